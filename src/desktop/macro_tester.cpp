/*
 * Builds the dialog where class code is edited, compiled and tried: a code editor that takes
 * templates dragged from a list, a page of the instantiated class's properties, inputs and
 * outputs, and a page of the GPSS code generated from it. The widgets only show and collect data.
 * The work is done by run_, to which each command hands the code or the table values, and whose
 * logs and results are then shown. A caller uses Codificar: it loads the code and runs the dialog
 * modally, then answers the code only after Aceptar has compiled it without errors. Leaving any
 * other way first asks before discarding changes.
 */
#include "desktop/macro_tester.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "common/message_catalogue.h"
#include "desktop/code_box.h"
#include "desktop/qt_text.h"
#include "logicEngine/Macro/mconfig.h"

namespace kavrel {

// ---- The code editor and the template list ---------------------------------------

bool TMacroCodeEdit::canInsertFromMimeData(const QMimeData* source) const {
  // Only data that carries the template format is accepted here.
  return source->hasFormat(QString::fromLatin1(kTemplateMimeType));
}

void TMacroCodeEdit::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  QString text = QString::fromUtf8(source->data(QString::fromLatin1(kTemplateMimeType)));
  // Line ends become "\n" and a final one is added, so a template always fills whole lines.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  // The drop sets the caret where the mouse is; the lines go before that line.
  QTextCursor c = textCursor();
  // Inserting at the start of the caret's line puts the template above that line, whatever column
  // the drop hit.
  c.movePosition(QTextCursor::StartOfBlock);
  // Only on a last line that is empty is the final break dropped, so no extra empty line is left
  // at the end.
  if (c.block().next().isValid() || !c.block().text().isEmpty()) {
    c.insertText(text);
  } else {
    text.chop(1);  // the last, empty line takes the template's last line
    c.insertText(text);
  }
  setTextCursor(c);
}

void TMacroCodeEdit::selectLine(int n) {
  // n counts from 0; a number past the last line leaves the selection alone.
  const QTextBlock block = document()->findBlockByNumber(n);
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

TTemplateList::TTemplateList(QWidget* parent) : QListWidget(parent) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

QMimeData* TTemplateList::mimeData(const QList<QListWidgetItem*>& items) const {
  auto* data = new QMimeData;
  // Only the first dragged item's text travels; an empty drag gives data without the template
  // format, which the editor refuses.
  if (!items.isEmpty()) data->setData(QString::fromLatin1(kTemplateMimeType), items.first()->data(kTextRole).toString().toUtf8());
  return data;
}

TTablaDeSimbolos::TTablaDeSimbolos(QWidget* parent) : QDialog(parent), table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("tablaDeSimbolos"));
  setWindowTitle(QStringLiteral("Tabla De Simbolos"));
  // Modeless, so the symbol table can stay open beside the tester.
  setModal(false);
  table_->setColumnCount(static_cast<int>(kSymbolTableHeadings.size()));
  QStringList headings;
  for (const char* h : kSymbolTableHeadings) headings << QString::fromUtf8(h);
  table_->setHorizontalHeaderLabels(headings);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(900, 300);
}

void TTablaDeSimbolos::fill(const std::vector<std::array<std::string, 11>>& rows) {
  // Setting the row count first drops the rows of an earlier fill; the table owns the new items.
  table_->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      table_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(qs(rows[r][c])));
}

// ---- The window ------------------------------------------------------------------

namespace {

QPlainTextEdit* readOnlyBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  return box;
}

QTableWidget* keyValueTable(QWidget* parent) {
  auto* t = new QTableWidget(0, 2, parent);
  t->setHorizontalHeaderLabels({QStringLiteral("Clave"), QStringLiteral("Valor")});
  t->horizontalHeader()->setStretchLastSection(true);
  t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  t->setWordWrap(false);
  t->verticalHeader()->hide();
  // Enter in a value moves on to the next row.
  QObject::connect(t->itemDelegate(), &QAbstractItemDelegate::closeEditor, t,
          [t](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Enter closes an editor with SubmitModelCache; on the last row the cell stays where
            // it is.
            if (hint == QAbstractItemDelegate::SubmitModelCache && t->currentRow() + 1 < t->rowCount())
              t->setCurrentCell(t->currentRow() + 1, 1);
          });
  return t;
}

void fillTable(QTableWidget* t, const std::vector<TMacroTesterRow>& rows) {
  t->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* key = new QTableWidgetItem(qs(rows[i].key));
    // Keys are read-only, so only the value column can be edited.
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    t->setItem(static_cast<int>(i), 0, key);
    t->setItem(static_cast<int>(i), 1, new QTableWidgetItem(qs(rows[i].value)));
  }
}

void takeValues(const QTableWidget* t, std::vector<TMacroTesterRow>& rows) {
  // Stops at the shorter of the rows and the table; a cell without an item leaves that row's value
  // unchanged.
  for (size_t i = 0; i < rows.size() && static_cast<int>(i) < t->rowCount(); ++i)
    if (const QTableWidgetItem* item = t->item(static_cast<int>(i), 1)) rows[i].value = ss(item->text());
}

QFont fixedFont() {
  QFont f(QStringLiteral("Monospace"), 10);
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

}  // namespace

TMacroTester::TMacroTester(const TMacroEnv& env, IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QDialog(parent), run_(env), dialog_(dialog) {
  setObjectName(QStringLiteral("macroTester"));
  setWindowTitle(QStringLiteral("Edición y prueba de código de clase"));
  editor_ = new TMacroCodeEdit(this);
  editor_->setObjectName(QStringLiteral("mCodigoMacro"));
  codeBox_ = new TCodeBox(editor_, dialog, files, this);
  // Each line the code box logs is added to the build log, and the Registro tab is refreshed.
  codeBox_->fileLogged = [this](const std::string& line) {
    run_.logBuild(line);
    logs_[1]->setPlainText(qs(run_.buildLog()));
  };
  templates_ = new TTemplateList(this);
  templates_->setObjectName(QStringLiteral("lbMacroInst"));
  // Each template stores its description and its code text under separate roles: the description
  // shows in the first log tab, and the text travels when dragged.
  const auto& instList = env.mc.getinstList();
  for (int i = 0; i < instList.count(); ++i) {
    const MIDrag& t = instList.object(i);
    auto* item = new QListWidgetItem(qs(t.getName()), templates_);
    item->setData(TTemplateList::kDescriptionRole, qs(t.getDescrip()));
    item->setData(TTemplateList::kTextRole, qs(t.getLine()));
  }
  // Box 0 holds the instruction description, box 1 the build log, and box 2 the generation log on
  // the class page.
  for (QPlainTextEdit*& log : logs_) log = readOnlyBox(this);
  logBox_ = new QTabWidget(this);
  logBox_->addTab(logs_[0], QStringLiteral("Descripción de Instruccion"));
  logBox_->addTab(logs_[1], QStringLiteral("Registro"));
  connect(templates_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!item) return;
    logs_[0]->setPlainText(item->data(TTemplateList::kDescriptionRole).toString());
    logBox_->setCurrentIndex(0);
  });

  // Commands as data: caption, hint, what they do.
  struct Command {
    const char* caption;
    const char* hint;
    std::function<void()> run;
  };
  // The array order is the tool bar's order. The undo entry undoes while anything can be undone
  // and redoes otherwise. The first "Fuente" entry sets the editor's font through the code box,
  // and the second sets the font of the generated-code boxes.
  const Command commands[] = {
      {"Crear Clase", "Compilar Clase", [this] { compilarClase(); }},
      {"Generar", "Generár Código", [this] { generar(); }},
      {"Simbolos", "Ver Simbolos", [this] { simbolos(); }},
      {"Cargar", "Cargar Código", [this] { codeBox_->cargar(); }},
      {"Guardar", "Guardar Código", [this] { codeBox_->guardar(); }},
      {"Guardar Como...", "Guardar Como...", [this] { codeBox_->guardarComo(); }},
      {"Limpiar", "Limpiar Código", [this] { codeBox_->limpiar(); }},
      {"Cortar", "Cortar", [this] { editor_->cut(); }},
      {"Copiar", "Copiar", [this] { editor_->copy(); }},
      {"Paste", "Pegar", [this] { editor_->paste(); }},
      {"Deshacer y Rehacer", "Deshacer y Rehacer",
       [this] { editor_->document()->isUndoAvailable() ? editor_->undo() : editor_->redo(); }},
      {"Fuente", "Fuente", [this] { codeBox_->chooseFont(); }},
      {"Fuente", "Cambiar Fuente",
       [this] {
         bool ok = false;
         // Starts from the executable box's font and gives the chosen font to both generated-code
         // boxes.
         const QFont f = QFontDialog::getFont(&ok, exec_->font(), this);
         if (ok) {
           exec_->setFont(f);
           nonExec_->setFont(f);
         }
       }},
      {"Aumentar", "Aumentar", [this] { codeBox_->largerFont(); }},
      {"Disminuir", "Disminuir", [this] { codeBox_->smallerFont(); }},
      {"Copiar Todo ", "Copiar Todo ", [this] { copiarTodo(); }},
  };
  auto* bar = new QToolBar(this);
  for (const Command& c : commands) {
    QAction* a = bar->addAction(QString::fromUtf8(c.caption));
    a->setToolTip(QString::fromUtf8(c.hint));
    a->setStatusTip(QString::fromUtf8(c.hint));
    // c.run is copied into the connection, so each action keeps working after the local array is
    // gone.
    connect(a, &QAction::triggered, this, c.run);
  }

  // Page "Codigo Macro G".
  auto* codePage = new QWidget(this);
  auto* split = new QSplitter(Qt::Horizontal, codePage);
  split->addWidget(editor_);
  split->addWidget(templates_);
  split->setStretchFactor(0, 3);
  auto* statusBar = new QStatusBar(codePage);
  statusBar->setSizeGripEnabled(false);
  // status_ holds the line, column and modified labels in that order, as refreshStatus fills them.
  for (QLabel*& l : status_) {
    l = new QLabel(codePage);
    statusBar->addWidget(l);
  }
  auto* codeLayout = new QVBoxLayout(codePage);
  codeLayout->addWidget(split, 3);
  codeLayout->addWidget(statusBar);
  codeLayout->addWidget(logBox_, 1);
  connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &TMacroTester::refreshStatus);
  // A new change withdraws an earlier acceptance, so done() asks again before discarding.
  connect(codeBox_, &TCodeBox::modifiedChanged, this, [this](bool on) {
    if (on) aceptar_ = false;
    refreshStatus();
  });

  // Page "Clase Intanciada".
  auto* classPage = new QWidget(this);
  const char* tableNames[] = {"PropertiesList", "InputList", "OutputList"};
  // tables_ 0, 1 and 2 are properties, inputs and outputs; fillTables and takeTableValues rely on
  // that order.
  for (int i = 0; i < 3; ++i) {
    tables_[i] = keyValueTable(classPage);
    tables_[i]->setObjectName(QString::fromLatin1(tableNames[i]));
  }
  inputListBox_ = new QListWidget(classPage);
  inputListBox_->setObjectName(QStringLiteral("InputListBox"));
  outputListBox_ = new QListWidget(classPage);
  outputListBox_->setObjectName(QStringLiteral("outputListBox"));
  auto* classLayout = new QHBoxLayout(classPage);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Propiedades"), classPage));
  left->addWidget(tables_[0], 2);
  left->addWidget(new QLabel(QStringLiteral("Entradas"), classPage));
  left->addWidget(tables_[1], 1);
  left->addWidget(new QLabel(QStringLiteral("Salidas"), classPage));
  left->addWidget(tables_[2], 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Entradas"), classPage));
  right->addWidget(inputListBox_, 1);
  right->addWidget(new QLabel(QStringLiteral("Salidas (marcadas: destino ya generado)"), classPage));
  right->addWidget(outputListBox_, 1);
  right->addWidget(logs_[2], 2);
  classLayout->addLayout(left, 3);
  classLayout->addLayout(right, 2);

  // Page "Codigo GPSS Generado".
  auto* gpssPage = new QWidget(this);
  exec_ = readOnlyBox(gpssPage);
  exec_->setObjectName(QStringLiteral("mCodigoGPSSExec"));
  nonExec_ = readOnlyBox(gpssPage);
  nonExec_->setObjectName(QStringLiteral("mCodigoGPSSNonExec"));
  auto* gpssLayout = new QVBoxLayout(gpssPage);
  for (auto [title, box] : {std::pair{" Código GPSS ejecutable generado ", exec_},
                            std::pair{" Código GPSS no ejecutable generado  ", nonExec_}}) {
    // Both generated-code boxes get the fixed-width font and a framed title.
    box->setFont(fixedFont());
    auto* group = new QGroupBox(QString::fromUtf8(title), gpssPage);
    auto* l = new QVBoxLayout(group);
    l->addWidget(box);
    gpssLayout->addWidget(group);
  }

  pages_ = new QTabWidget(this);
  pages_->addTab(codePage, QStringLiteral("Codigo Macro G"));
  pages_->addTab(classPage, QStringLiteral("Clase Intanciada"));
  pages_->addTab(gpssPage, QStringLiteral("Codigo GPSS Generado"));

  auto* ok = new QPushButton(QStringLiteral("&Aceptar"), this);
  ok->setObjectName(QStringLiteral("aceptar"));
  auto* cancel = new QPushButton(QStringLiteral("Ca&ncelar"), this);
  cancel->setObjectName(QStringLiteral("cancelar"));
  // Aceptar does not close at once: aceptar() compiles first and closes only on success.
  connect(ok, &QPushButton::clicked, this, &TMacroTester::aceptar);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  resize(1040, 660);
  // Run once here so the labels show from the start, before any caret move.
  refreshStatus();
}

TMacroTester::~TMacroTester() = default;

void TMacroTester::setCode(const std::vector<std::string>& lines) {
  codeBox_->setLines(lines);
  // Freshly set code is not yet accepted, and the code page is shown first.
  aceptar_ = false;
  pages_->setCurrentIndex(0);
}

std::vector<std::string> TMacroTester::code() const { return codeBox_->lines(); }

std::optional<std::vector<std::string>> TMacroTester::Codificar(const std::vector<std::string>& lines) {
  setCode(lines);
  // Blocks until the dialog closes; aceptar_ then tells an accepted close from a rejected one.
  exec();
  if (!aceptar_) return std::nullopt;
  return code();
}

void TMacroTester::refreshStatus() {
  const QTextCursor c = editor_->textCursor();
  // Both numbers count from 0, as QTextCursor gives them.
  status_[0]->setText(QStringLiteral("Lin: %1").arg(c.blockNumber()));
  status_[1]->setText(QStringLiteral("Col: %1").arg(c.positionInBlock()));
  status_[2]->setText(codeBox_->modified() ? QStringLiteral("MODIFICADO") : QString());
}

void TMacroTester::showMessage(const std::string& text) {
  dialog_.showGDlg(getMSG("DLG_INFORMATION"), text, DialogKind::Information, buttonBit(DialogButton::OK),
                   DialogButton::OK);
}

bool TMacroTester::compilarClase() {
  pages_->setCurrentIndex(0);
  const bool built = run_.compilarClase(code());
  // The build log is shown on the Registro tab whatever the outcome.
  logs_[1]->setPlainText(qs(run_.buildLog()));
  logBox_->setCurrentIndex(1);
  if (!built) {
    // A negative faultyLine means there is no line to point to.
    if (run_.faultyLine() >= 0) editor_->selectLine(run_.faultyLine());
    return false;
  }
  // Only a successful build refills the class tables, replacing any values typed there with the
  // new class's.
  fillTables();
  logs_[2]->setPlainText(qs(run_.generationLog()));
  pages_->setCurrentIndex(1);
  return true;
}

void TMacroTester::fillTables() {
  fillTable(tables_[0], run_.properties());
  fillTable(tables_[1], run_.inputs());
  fillTable(tables_[2], run_.outputs());
  inputListBox_->clear();
  for (const auto& row : run_.inputs()) inputListBox_->addItem(qs(row.key));
  outputListBox_->clear();
  for (const auto& row : run_.outputs()) {
    auto* item = new QListWidgetItem(qs(row.key), outputListBox_);
    // Outputs start unchecked; a check marks that output's destination as already generated, and
    // takeTableValues passes it to run_.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void TMacroTester::takeTableValues() {
  // Edited values and output checks go back to run_ before each generation, so generar uses what
  // the tables show.
  takeValues(tables_[0], run_.properties());
  takeValues(tables_[1], run_.inputs());
  takeValues(tables_[2], run_.outputs());
  for (int i = 0; i < outputListBox_->count() && i < static_cast<int>(run_.outputs().size()); ++i)
    run_.outputs()[static_cast<size_t>(i)].checked = outputListBox_->item(i)->checkState() == Qt::Checked;
}

void TMacroTester::generar() {
  takeTableValues();
  const auto outcome = run_.generar();
  logs_[2]->setPlainText(qs(run_.generationLog()));
  // Without a built class, the log text becomes the message and the code page comes back.
  if (outcome == TMacroTesterRun::GenOutcome::NoClass) {
    showMessage(run_.generationLog());
    pages_->setCurrentIndex(0);
    return;
  }
  QStringList exec, nonExec;
  for (const auto& l : run_.execLines()) exec << qs(l);
  for (const auto& l : run_.nonExecLines()) nonExec << qs(l);
  exec_->setPlainText(exec.join(QLatin1Char('\n')));
  nonExec_->setPlainText(nonExec.join(QLatin1Char('\n')));
  // Other outcomes still show the lines produced but leave the current page in place.
  if (outcome == TMacroTesterRun::GenOutcome::Generated) pages_->setCurrentIndex(2);
}

void TMacroTester::simbolos() {
  if (!run_.moduleClass()) {
    showMessage("La clase no fue creada.");
    return;
  }
  // Made once and kept as this dialog's child; later calls refill and show the same window.
  if (!symbols_) symbols_ = new TTablaDeSimbolos(this);
  symbols_->fill(run_.symbolTable());
  symbols_->show();
}

void TMacroTester::copiarTodo() { QApplication::clipboard()->setText(qs(run_.allGeneratedText())); }

void TMacroTester::aceptar() {
  // Accepting always compiles the current code again, so changed code is never accepted unbuilt.
  if (!compilarClase()) {
    showMessage("El código tiene errores.");
    pages_->setCurrentIndex(0);
    return;
  }
  // Set before accept() so that done() sees an accepted close and does not ask.
  aceptar_ = true;
  accept();
}

void TMacroTester::done(int r) {
  // Leaving without accepting throws typed code away: ask first.
  if (r == QDialog::Rejected && !aceptar_ && !codeBox_->askDiscard(DialogKind::Warning)) return;
  QDialog::done(r);
}

}  // namespace kavrel
