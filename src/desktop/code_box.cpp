/*
 * Wraps a QPlainTextEdit as a line-based code editor with a modified flag, a current file name,
 * and load, save, clear and font commands. setLines and lines() convert between the editor text
 * and a vector of lines. loading_ is raised around text set in code, so only typing sets the
 * modified flag, and every change of that flag is signalled. Loading and clearing ask first
 * through askDiscard; saving goes through writeCodeFile, and only a successful write records the
 * file name and clears the flag.
 */
#include "desktop/code_box.h"

#include <QFile>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QStringDecoder>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "desktop/logic/edit_class_rules.h"
#include "desktop/qt_text.h"

namespace kavrel {

TCodeBox::TCodeBox(QPlainTextEdit* editor, IMessageDialog& dialog, IFileDialogs& files, QObject* parent)
    : QObject(parent), editor_(editor), dialog_(dialog), files_(files) {
  QFont font(QStringLiteral("Monospace"), 10);
  font.setStyleHint(QFont::TypeWriter);
  editor_->setFont(font);
  editor_->setTabChangesFocus(false);
  // Only typing counts: the text set by loading or clearing does not.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    // Every keystroke emits modifiedChanged(true), even when the flag is already set.
    if (!loading_) setModified(true);
  });
}

void TCodeBox::setModified(bool on) {
  modified_ = on;
  emit modifiedChanged(on);
}

void TCodeBox::setLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& l : lines) text << qs(l);
  loading_ = true;
  // Lines are joined with '\n': {"a","b"} becomes "a\nb".
  editor_->setPlainText(text.join(QLatin1Char('\n')));
  loading_ = false;
  setModified(false);
}

std::vector<std::string> TCodeBox::lines() const {
  std::vector<std::string> out;
  for (const QString& l : editor_->toPlainText().split(QLatin1Char('\n'))) out.push_back(ss(l));
  // An empty editor splits into one empty string, which is returned as no lines, so setLines({})
  // reads back as {}; "a\n" still gives {"a",""}.
  if (out.size() == 1 && out.front().empty()) out.clear();
  return out;
}

bool TCodeBox::askDiscard(DialogKind kind) {
  if (!modified_) return true;
  // No is the default button, so a plain Enter keeps the typed code.
  return dialog_.showGDlg(kCodeModifiedTitle, kCodeModifiedQuestion, kind, DialogButton::Yes | DialogButton::No,
                          DialogButton::No) == dialogResult(DialogButton::Yes);
}

void TCodeBox::showError(const std::string& text) {
  dialog_.showGDlg(getMSG("DLG_ERROR"), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

bool TCodeBox::cargar() {
  if (!askDiscard(DialogKind::Confirmation)) return false;
  const auto path = files_.openFile(TFileKind::Text);
  if (!path) return false;
  QFile file(qs(*path));
  if (!file.open(QIODevice::ReadOnly)) {
    showError(*path + ": " + ss(file.errorString()));
    return false;
  }
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // Bytes that are not valid UTF-8 are decoded again as Latin-1, one character per byte.
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  setLines(DividirLineas(ss(text)));
  fileName_ = *path;
  if (fileLogged) fileLogged("Código macro cargado con éxito de " + *path);
  return true;
}

bool TCodeBox::write(const std::string& path, const char* logText) {
  std::string error;
  if (!writeCodeFile(path, lines(), error)) {
    showError(error);
    return false;
  }
  fileName_ = path;
  setModified(false);
  if (fileLogged) fileLogged(logText + path);
  return true;
}

bool TCodeBox::guardar() {
  // With no file yet, saving falls back to Save As.
  if (fileName_.empty()) return guardarComo();
  return write(fileName_, "Código macro guardado en ");
}

bool TCodeBox::guardarComo() {
  const auto path = files_.saveFile(TFileKind::Text, fileName_);
  // A cancelled dialog returns false; the chosen name goes through WithSuffix for text files
  // before writing.
  return path && write(WithSuffix(*path, TFileKind::Text), "Código macro guardado como ");
}

bool TCodeBox::limpiar() {
  if (!askDiscard(DialogKind::Confirmation)) return false;
  setLines({});
  fileName_.clear();
  return true;
}

void TCodeBox::chooseFont() {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, editor_->font(), editor_);
  if (ok) editor_->setFont(f);
}

void TCodeBox::largerFont() {
  QFont f = editor_->font();
  f.setPointSize(largerFontSize(f.pointSize()));
  editor_->setFont(f);
}

void TCodeBox::smallerFont() {
  QFont f = editor_->font();
  f.setPointSize(smallerFontSize(f.pointSize()));
  editor_->setFont(f);
}

}  // namespace kavrel
