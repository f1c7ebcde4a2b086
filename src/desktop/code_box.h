#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/message_dialog.h"
#include "desktop/logic/file_dialogs.h"

class QPlainTextEdit;

namespace kavrel {

// The MGPSS code box of the class editor and of the test bench: its lines,
// whether it was typed into, the text file it came from, and the file and
// font commands both windows offer. Files are written through the atomic
// writer; read as UTF-8, or Latin-1 when they are not UTF-8.
class TCodeBox : public QObject {
  Q_OBJECT

 public:
  TCodeBox(QPlainTextEdit* editor, IMessageDialog& dialog, IFileDialogs& files, QObject* parent);

  // Replaces the text; the box counts as not typed into.
  void setLines(const std::vector<std::string>& lines);
  std::vector<std::string> lines() const;
  bool modified() const { return modified_; }
  void setModified(bool on);
  const std::string& fileName() const { return fileName_; }
  QPlainTextEdit* editor() const { return editor_; }

  // Asks before typed code is thrown away; true to go on.
  bool askDiscard(DialogKind kind);
  // Each answers whether it did its work; a refused or failed one changes nothing.
  bool cargar();
  bool guardar();
  bool guardarComo();
  bool limpiar();
  void chooseFont();
  void largerFont();
  void smallerFont();

  // Told of each file loaded or saved: "Código macro cargado con éxito de ",
  // "Código macro guardado en " or "Código macro guardado como " and the file.
  std::function<void(const std::string&)> fileLogged;

 signals:
  void modifiedChanged(bool modified);

 private:
  bool write(const std::string& path, const char* logText);
  void showError(const std::string& text);

  QPlainTextEdit* editor_;
  IMessageDialog& dialog_;
  IFileDialogs& files_;
  std::string fileName_;
  bool modified_ = false;
  bool loading_ = false;
};

}  // namespace kavrel
