/*
 * The editor window for a GPSS program text. TGpsEditor owns a TTextModel, shows its text in a
 * TProgramEdit coloured by TGpsHighlighter, and lists compile and run messages in a pane below.
 * Typing reaches the model through textEdited, and the model calls back through marksChanged,
 * errorsChanged and documentChanged to repaint marked lines, refill the messages and retitle the
 * window. TProgramEdit paints the line numbers of its TGutter child itself and reads line marks
 * through the model pointer given to setMarks. The simulation panel is made on the first simulate
 * and released before the model is destroyed.
 */
#include "desktop/gps_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QSplitter>
#include <QTextBlock>
#include <QToolTip>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/qt_text.h"
#include "desktop/sim_panel.h"
#include "simulator/compiler/line_spans.h"

namespace kavrel {

namespace {

// The colour string is parsed by QColor, so any name it accepts works; italic is always set
// explicitly, bold only when asked.
QTextCharFormat Format(const char* colour, bool bold, bool italic) {
  QTextCharFormat f;
  f.setForeground(QColor(QString::fromLatin1(colour)));
  if (bold) f.setFontWeight(QFont::Bold);
  f.setFontItalic(italic);
  return f;
}

// The look of each span kind, in the order of TSpanKind.
const std::array<QTextCharFormat, 4>& SpanFormats() {
  // Built once, on the first call; highlightBlock indexes it with the span kind cast to a number,
  // so the kinds must stay 0 to 3 in this order.
  static const std::array<QTextCharFormat, 4> formats = {
      Format("#7A3E9D", true, false),   // label
      Format("#00008B", true, false),   // block or statement
      Format("#8B0000", false, false),  // operands
      Format("#2E7D32", false, true)};  // comment
  return formats;
}

// Paints nothing of its own: painting goes to TProgramEdit::paintGutter and the width comes from
// gutterWidth, and being the editor's child it is destroyed with it.
class TGutter : public QWidget {
 public:
  explicit TGutter(TProgramEdit* edit) : QWidget(edit), edit_(edit) {}
  QSize sizeHint() const override { return {edit_->gutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* e) override { edit_->paintGutter(e); }

 private:
  TProgramEdit* edit_;
};

struct TCommandInfo {
  const char* id;
  const char* caption;
  QKeySequence::StandardKey key;
};
// The ids become the actions' object names, which command() searches for; UnknownKey means no
// standard shortcut, and the constructor gives simulate F9 separately.
constexpr TCommandInfo kCommands[] = {{"acGpsSave", "Guardar", QKeySequence::Save},
                                      {"acGpsSaveAs", "Guardar como...", QKeySequence::SaveAs},
                                      {"acGpsSimulate", "Simular", QKeySequence::UnknownKey},
                                      {"acGpsClose", "Cerrar", QKeySequence::Close}};

}  // namespace

// ---- TGpsHighlighter -----------------------------------------------------------

TGpsHighlighter::TGpsHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TGpsHighlighter::highlightBlock(const QString& text) {
  // Spans count UTF-8 bytes; the block counts UTF-16 units.
  const std::string line = ss(text);
  // Maps a UTF-8 byte offset to a UTF-16 offset by converting the prefix up to it: a two-byte
  // character followed by a label start at byte 2 lands at unit 1.
  const auto units = [&line](std::size_t bytes) { return static_cast<int>(qs(line.substr(0, bytes)).size()); };
  for (const TLineSpan& s : LineSpans(line)) {
    const int from = units(s.start);
    // The length is the difference of two converted ends, so a multi-byte character inside a span
    // still counts as one unit.
    setFormat(from, units(s.start + s.length) - from, SpanFormats()[static_cast<std::size_t>(s.kind)]);
  }
}

// ---- TProgramEdit ----------------------------------------------------------------

TProgramEdit::TProgramEdit(QWidget* parent) : QPlainTextEdit(parent), gutter_(new TGutter(this)) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Without wrapping each block is one visual line, which is what the gutter's one number per
  // block assumes.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // A new digit in the line count widens the gutter: going from 999 to 1000 lines moves from 3 to
  // 4 reserved digits.
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
  // A scroll moves the gutter's pixels by the same dy; any other update repaints only the gutter
  // strip beside the changed rectangle.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
    if (dy != 0) gutter_->scroll(0, dy);
    else gutter_->update(0, r.y(), gutter_->width(), r.height());
  });
  // Reserves the gutter's room at once rather than waiting for a change in the block count.
  setViewportMargins(gutterWidth(), 0, 0, 0);
}

// The model is not owned; showMarks and the tooltips read it until another one, or nullptr, is
// given.
void TProgramEdit::setMarks(const TTextModel* model) {
  model_ = model;
  showMarks();
}

int TProgramEdit::gutterWidth() const {
  int digits = 1;
  // Counts the digits of the line count, at least one: 1234 lines go 1234, 123, 12, 1, giving 4
  // digits.
  for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
  // Ten pixels of padding plus room for at least three nines, so 50 lines reserve as much as 999.
  return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

void TProgramEdit::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  const QRect r = contentsRect();
  // The gutter sits in the left viewport margin, at the full height of the contents.
  gutter_->setGeometry(r.left(), r.top(), gutterWidth(), r.height());
}

bool TProgramEdit::viewportEvent(QEvent* e) {
  // Only tooltips are taken over, and only while a model is set; everything else goes to the base
  // class.
  if (e->type() != QEvent::ToolTip || model_ == nullptr) return QPlainTextEdit::viewportEvent(e);
  auto* help = static_cast<QHelpEvent*>(e);
  // The hovered point picks the block, whose 0-based number selects the mark.
  const TTextModel::LineMark& mark = model_->markOf(cursorForPosition(help->pos()).blockNumber());
  QStringList texts;
  for (const std::string& t : mark.texts) texts << qs(t);
  // A line with no texts hides any tooltip still showing; returning true keeps the base class from
  // showing its own.
  if (texts.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(help->globalPos(), texts.join(QLatin1Char('\n')), viewport());
  return true;
}

void TProgramEdit::paintGutter(QPaintEvent* e) {
  QPainter p(gutter_);
  p.fillRect(e->rect(), QColor(0xF0, 0xF0, 0xF0));
  p.setPen(QColor(0x80, 0x80, 0x80));
  QTextBlock block = firstVisibleBlock();
  // Translating by contentOffset gives the block's top in viewport coordinates, which the gutter
  // shares because both start at the top of the contents.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  // Walks down from the first visible block, adding each block's height, and stops once past the
  // bottom of the area to repaint.
  while (block.isValid() && top <= e->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    // Hidden blocks and blocks wholly above the repainted area get no number; the numbers are
    // 1-based and stop 5 px short of the gutter's right edge.
    if (block.isVisible() && top + height >= e->rect().top())
      p.drawText(0, top, gutter_->width() - 5, height, Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(block.blockNumber() + 1));
    block = block.next();
    top += height;
  }
}

// Rebuilds every extra selection: one full-width background per block whose mark kind is not 0,
// and none at all without a model.
void TProgramEdit::showMarks() {
  QList<QTextEdit::ExtraSelection> marks;
  if (model_ != nullptr) {
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
      const int kind = model_->markOf(b.blockNumber()).kind;
      if (kind == 0) continue;
      QTextEdit::ExtraSelection s;
      s.format.setBackground(QColor(QString::fromLatin1(markStyle(kind).colour)));
      s.format.setProperty(QTextFormat::FullWidthSelection, true);
      // A cursor with no selection plus FullWidthSelection paints the whole line.
      s.cursor = QTextCursor(b);
      marks << s;
    }
  }
  setExtraSelections(marks);
}

void TProgramEdit::goToLine(int line) {
  // The line is 0-based; a number outside the document leaves the cursor where it is.
  const QTextBlock b = document()->findBlockByNumber(line);
  if (!b.isValid()) return;
  setTextCursor(QTextCursor(b));
  centerCursor();
}

// ---- TGpsEditor ------------------------------------------------------------------

TGpsEditor::TGpsEditor(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialog_(dialog),
      files_(files),
      model_(std::make_unique<TTextModel>()),
      bar_(new QToolBar),
      split_(new QSplitter(Qt::Vertical)),
      edit_(new TProgramEdit),
      highlighter_(new TGpsHighlighter(edit_->document())),
      messages_(new QListWidget) {
  // The object names let command() and other callers find these children by name.
  setObjectName(QStringLiteral("gpsEditor"));
  bar_->setObjectName(QStringLiteral("gpsEditorBar"));
  edit_->setObjectName(QStringLiteral("gpsText"));
  messages_->setObjectName(QStringLiteral("gpsMessages"));
  // Each command goes on the toolbar and onto the window, so with the WidgetWithChildrenShortcut
  // context its shortcut works anywhere inside the window, the editor included.
  for (const TCommandInfo& c : kCommands) {
    QAction* a = bar_->addAction(qs(c.caption));
    a->setObjectName(QString::fromLatin1(c.id));
    if (c.key != QKeySequence::UnknownKey) a->setShortcut(c.key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  // Set after the loop because the simulate entry has no standard key.
  command("acGpsSimulate")->setShortcut(QKeySequence(Qt::Key_F9));
  // save and saveAs answer a bool that a triggered action has no use for, hence the lambdas.
  connect(command("acGpsSave"), &QAction::triggered, this, [this] { save(); });
  connect(command("acGpsSaveAs"), &QAction::triggered, this, [this] { saveAs(); });
  connect(command("acGpsSimulate"), &QAction::triggered, this, &TGpsEditor::simulate);
  connect(command("acGpsClose"), &QAction::triggered, this, &QWidget::close);

  split_->addWidget(edit_);
  split_->addWidget(messages_);
  // The editor takes four parts of any extra height to one for the messages.
  split_->setStretchFactor(0, 4);
  split_->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  layout->addWidget(split_, 1);

  // The listener is set before documentChanged runs, and the editor reads marks from the same
  // model.
  model_->setListener(this);
  edit_->setMarks(model_.get());
  connect(edit_, &QPlainTextEdit::textChanged, this, &TGpsEditor::textEdited);
  // Each message item holds its 0-based line under UserRole; -1 means no location, and a click on
  // it does nothing.
  const auto go = [this](QListWidgetItem* item) {
    const int line = item->data(Qt::UserRole).toInt();
    if (line < 0) return;
    edit_->goToLine(line);
    edit_->setFocus();
  };
  connect(messages_, &QListWidget::itemClicked, this, go);
  connect(messages_, &QListWidget::itemActivated, this, go);
  resize(900, 700);
  // Gives the empty model's title and modified state at once.
  documentChanged();
}

TGpsEditor::~TGpsEditor() {
  // The panel lets go of the model (stopping a run) before the model goes.
  if (sim_ != nullptr) sim_->release();
  // The model outlives this body as a member, so it is detached to keep it from calling back into
  // the editor.
  model_->setListener(nullptr);
}

QAction* TGpsEditor::command(const char* id) const {
  // nullptr when no action has that id.
  return bar_->findChild<QAction*>(QString::fromLatin1(id));
}

bool TGpsEditor::open(const std::string& path) {
  std::string error;
  // On a refused file the editor keeps its text and the reason is shown.
  if (!model_->load(path, error)) {
    showError(error);
    return false;
  }
  // loading_ makes textEdited ignore the change setPlainText causes, so the loaded text is not
  // written back into the model.
  loading_ = true;
  edit_->setPlainText(qs(model_->text()));
  loading_ = false;
  // Messages and marks are refreshed directly for the new text.
  errorsChanged();
  marksChanged();
  return true;
}

bool TGpsEditor::save() {
  // A program never saved has no file name, so saving asks for one.
  if (model_->fileName().empty()) return saveAs();
  std::string error;
  if (model_->save(error)) return true;
  showError(error);
  return false;
}

bool TGpsEditor::saveAs() {
  // Proposes the model's name with ".gps"; a cancelled dialog answers false and shows nothing.
  const auto chosen = files_.saveFile(TFileKind::Gps, model_->getGPSSModelName() + ".gps");
  if (!chosen) return false;
  std::string error;
  // The chosen path is trimmed and given the gps suffix before saving.
  if (model_->saveAs(WithSuffix(trim(*chosen), TFileKind::Gps), error)) return true;
  showError(error);
  return false;
}

void TGpsEditor::simulate() {
  // The first press adds the panel as a third splitter pane; with a splitter height of 700 the
  // sizes are 280, 70 and 350.
  if (sim_ == nullptr) {
    sim_ = new TSimPanel(dialog_, files_);
    sim_->setObjectName(QStringLiteral("gpsSimulation"));
    split_->addWidget(sim_);
    const int h = split_->height();
    split_->setSizes({h * 2 / 5, h / 10, h - h * 2 / 5 - h / 10});
    sim_->showModel(*model_);
  } else if (!sim_->controller().isRunning()) {
    sim_->showModel(*model_);
  }
  sim_->show();
}

void TGpsEditor::textEdited() {
  // Text set by open is already in the model.
  if (loading_) return;
  model_->setText(ss(edit_->toPlainText()));
  // The panel runs what the editor shows; a run going on keeps its program.
  if (sim_ != nullptr && !sim_->controller().isRunning()) sim_->showModel(*model_);
}

void TGpsEditor::marksChanged() { edit_->showMarks(); }

// Compile errors come first, then run errors, both coloured as compile errors; an item without a
// location gets line -1 so clicking it does nothing.
void TGpsEditor::errorsChanged() {
  messages_->clear();
  const auto list = [this](const std::vector<TCodeLineMessage>& messages) {
    for (const TCodeLineMessage& m : messages) {
      const std::string where = model_->getLocationByLine(m.line);
      auto* item = new QListWidgetItem(qs(where.empty() ? m.text : where + ": " + m.text), messages_);
      item->setData(Qt::UserRole, where.empty() ? -1 : m.line);
      item->setForeground(QColor(QString::fromLatin1(markStyle(markValue(TMarkKind::CompileError)).treeColour)));
    }
  };
  list(model_->compileErrors());
  list(model_->runErrors());
}

void TGpsEditor::documentChanged() {
  const std::string& file = model_->fileName();
  // Qt replaces the "[*]" placeholder with an asterisk while the window is marked modified.
  setWindowTitle(qs("Programa GPSS - " + (file.empty() ? model_->getGPSSModelName() : file)) +
                 QStringLiteral("[*]"));
  setWindowModified(model_->modified());
}

void TGpsEditor::closeEvent(QCloseEvent* e) {
  // With unsaved changes the user is asked, with save as the way to keep them; refusing, or a
  // failed save, leaves the window open.
  if (model_->modified() && !ConfirmClose(dialog_, [this] { return save(); })) {
    e->ignore();
    return;
  }
  // Only an accepted close releases the panel.
  if (sim_ != nullptr) sim_->release();
  e->accept();
}

// Every failure goes through one error dialog with a single OK button.
void TGpsEditor::showError(const std::string& text) {
  dialog_.showGDlg(getMSG("DLG_ERROR"), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

}  // namespace kavrel
