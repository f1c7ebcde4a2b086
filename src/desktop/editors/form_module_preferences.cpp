/*
 * Edits one logic module's preferences across five tabs: name, caption, background picture and
 * input/output captions; the entity lists; generation flags and module order; header and footer
 * code; and a read-only property listing. load reads everything from the model and selects the
 * first tab. The user edits the widgets. accept gathers them through entries and applies them to
 * the model in one call, closing only when that succeeds. Arrays of member pointers pair each
 * check box and text box with its struct field, so load and entries walk the same index order. A
 * picture change is only recorded in hexStrImg_ and flagClearImage_ until accept.
 */
#include "desktop/editors/form_module_preferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/message_catalogue.h"
#include "common/message_dialog.h"
#include "common/text_utils.h"
#include "desktop/logic/file_dialogs.h"
#include "desktop/logic/main_commands.h"
#include "desktop/logic/module_preferences.h"
#include "desktop/editors/picture_hex.h"
#include "desktop/picture_cache.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// ORDER GEN FLAGS: as TGenPreferences lists them, and gen_ holds them.
constexpr const char* kGenTexts[9] = {
    "Generar a través de las entradas.",         "Generar primero módulos sin entradas.",
    "Generación guida por los links.",           "Generación en profundidad.",
    "Forzar generación de módulos no enlazados.", "Agregar nombre del módulo como comentario",
    "Agregar etiqueta del módulo como comentario", "Agregar nombre del módulo como comentario",
    "Agregar etiqueta del módulo como comentario"};
// Indexes into gen_ of the three boxes the force rule reads. They must match kGenFields: 1 is
// GenNoInputsMod, 2 is GenByLinks and 4 is GenForce.
constexpr int kNoInputsMod = 1, kByLinks = 2, kForce = 4;
// Index i in kGenTexts, gen_ and kGenFields names the same flag. Entries 5 to 8 repeat two texts,
// and the label added after each box in generationPage tells the executable pair from the
// non-executable pair.
bool TGenPreferences::*const kGenFields[9] = {
    &TGenPreferences::GenbyInputs,         &TGenPreferences::GenNoInputsMod,     &TGenPreferences::GenByLinks,
    &TGenPreferences::GenDeep,             &TGenPreferences::GenForce,           &TGenPreferences::GenAddExeModName,
    &TGenPreferences::GenAddExeModCaption, &TGenPreferences::GenAddNonExeModName, &TGenPreferences::GenAddNonExeModCaption};
// ORDER HEAD FOOT: as headFoot_ holds them.
constexpr const char* kHeadFootTexts[4] = {"Encabezado en código ejecutable:", "Encabezado en código no ejecutable:",
                                           "Pie en código ejecutable:", "Pie en código no ejecutable:"};
// Paired by index with kHeadFootStrings and headFootText_: 0 and 1 are the headers, 2 and 3 the
// footers, executable first in each pair.
bool THeadAndFoot::*const kHeadFootFlags[4] = {&THeadAndFoot::GenAddExeHead, &THeadAndFoot::GenAddNonExeHead,
                                               &THeadAndFoot::GenAddExeFoot, &THeadAndFoot::GenAddNonExeFoot};
std::string THeadAndFoot::*const kHeadFootStrings[4] = {&THeadAndFoot::ExeHead, &THeadAndFoot::nonExeHead,
                                                        &THeadAndFoot::ExeFoot, &THeadAndFoot::nonExeFoot};

// The grid has no parent until a layout takes it. The first column holds the name and the second
// the caption.
QTableWidget* IOGrid(const char* name, const QString& first) {
  auto* grid = new QTableWidget(0, 2);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels({first, QStringLiteral("Etiqueta")});
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->verticalHeader()->hide();
  return grid;
}

// An empty list disables the grid. Names are read-only and only captions can be edited.
void fillIOGrid(QTableWidget* grid, const std::vector<TLogicIODescription>& list) {
  grid->setRowCount(0);
  grid->setEnabled(!list.empty());
  for (const TLogicIODescription& io : list) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* name = new QTableWidgetItem(qs(io.name));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, 0, name);
    grid->setItem(row, 1, new QTableWidgetItem(qs(io.caption)));
  }
}

// Reads every row back in grid order. Both cells of each row must exist, which fillIOGrid
// guarantees by setting both.
std::vector<TLogicIODescription> ioGridEntries(const QTableWidget* grid) {
  std::vector<TLogicIODescription> out;
  for (int row = 0; row < grid->rowCount(); ++row) {
    TLogicIODescription io;
    io.name = ss(grid->item(row, 0)->text());
    io.caption = ss(grid->item(row, 1)->text());
    out.push_back(io);
  }
  return out;
}

QListWidget* NamedList(const char* name) {
  auto* list = new QListWidget;
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

// A null list adds nothing. The list is not cleared here, so callers clear it first.
void fillList(QListWidget* list, const TSortedStringList<>* items) {
  if (items == nullptr) return;
  for (int i = 0; i < items->count(); ++i) list->addItem(qs(items->key(i)));
}

// autoDefault is off so Enter does not press these buttons and goes to the default Aceptar button
// instead.
QPushButton* Button(const QString& caption, const char* name) {
  auto* b = new QPushButton(caption);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Each page builder creates and stores its member widgets, so all of them exist before load runs.
TFormModulePreferences::TFormModulePreferences(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QDialog(parent), dialog_(dialog), files_(files) {
  setObjectName(QStringLiteral("formModulePreferences"));
  setWindowTitle(QStringLiteral("Preferencias del Módulo "));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("pages"));
  pages_->addTab(generalPage(), QStringLiteral("General"));
  pages_->addTab(entitiesPage(), QStringLiteral("Entidades"));
  pages_->addTab(generationPage(), QStringLiteral("Generación de código"));
  pages_->addTab(headAndFootPage(), QStringLiteral("Encabezado y pie"));
  pages_->addTab(propertiesPage(), QStringLiteral("Properties"));
  layout->addWidget(pages_);
  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));
  // accepted goes to the overridden accept, which applies the entries to the model before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormModulePreferences::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFormModulePreferences::reject);
  layout->addWidget(buttons);
  resize(560, 520);
}

QWidget* TFormModulePreferences::generalPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* general = new QGroupBox(QStringLiteral(" General "));
  auto* form = new QFormLayout(general);
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("nameBox"));
  form->addRow(QStringLiteral("Nombre: "), name_);
  caption_ = new QPlainTextEdit;
  caption_->setObjectName(QStringLiteral("captionBox"));
  caption_->setMaximumHeight(60);
  form->addRow(QStringLiteral("Descripción:"), caption_);
  auto* pictureRow = new QHBoxLayout;
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("picturePreview"));
  picture_->setFixedSize(100, 100);
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setAlignment(Qt::AlignCenter);
  pictureRow->addWidget(picture_);
  auto* pictureButtons = new QVBoxLayout;
  QPushButton* load = Button(QStringLiteral("Cargar una nueva imagen"), "loadPicture");
  QPushButton* clear = Button(QStringLiteral("Eliminar imagen actual"), "clearPicture");
  connect(load, &QPushButton::clicked, this, &TFormModulePreferences::loadPicture);
  connect(clear, &QPushButton::clicked, this, &TFormModulePreferences::clearPicture);
  pictureButtons->addWidget(load);
  pictureButtons->addWidget(clear);
  pictureButtons->addStretch();
  pictureRow->addLayout(pictureButtons);
  pictureRow->addStretch();
  form->addRow(QStringLiteral("Imagen:"), pictureRow);
  layout->addWidget(general);

  auto* ios = new QGroupBox(QStringLiteral(" Etiquetas de las entradas y salidas "));
  auto* grids = new QHBoxLayout(ios);
  inputs_ = IOGrid("inputsGrid", QStringLiteral("Entrada"));
  outputs_ = IOGrid("outputsGrid", QStringLiteral("Salida"));
  for (auto [title, grid] : {std::pair{"Entradas:", inputs_}, std::pair{"Salidas:", outputs_}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QString::fromUtf8(title)));
    column->addWidget(grid);
    grids->addLayout(column);
  }
  layout->addWidget(ios, 1);
  return page;
}

QWidget* TFormModulePreferences::entitiesPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral(" Entidades declaradas y utilizadas en este módulo "));
  auto* grid = new QGridLayout(group);
  entityClasses_ = NamedList("entityClasses");
  uniqueEntities_ = NamedList("uniqueEntities");
  defEntities_ = NamedList("defEntities");
  useEntities_ = NamedList("useEntities");
  const std::pair<const char*, QListWidget*> lists[] = {{"Tipos de entidad: ", entityClasses_},
                                                        {"Entidades únicas:", uniqueEntities_},
                                                        {"Entidades definidas:", defEntities_},
                                                        {"Entidades utilizadas:", useEntities_}};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(lists[i].first)), 0, i);
    grid->addWidget(lists[i].second, 1, i);
  }
  // Any change in the chosen entity class refills the other three lists.
  connect(entityClasses_, &QListWidget::itemSelectionChanged, this, &TFormModulePreferences::showEntityClass);
  layout->addWidget(group);
  return page;
}

QWidget* TFormModulePreferences::generationPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral(" Preferencias de generación "));
  auto* boxes = new QVBoxLayout(group);
  for (int i = 0; i < 9; ++i) {
    gen_[i] = new QCheckBox(QString::fromUtf8(kGenTexts[i]));
    gen_[i]->setObjectName(QStringLiteral("gen%1").arg(i));
    // Every toggle re-evaluates the rule that drives the force box.
    connect(gen_[i], &QCheckBox::toggled, this, &TFormModulePreferences::applyGenForceRule);
    boxes->addWidget(gen_[i]);
    // Boxes 5 and 6 are followed by "en código ejecutable." and boxes 7 and 8 by "en código no
    // ejecutable.", indented 22 pixels under their box.
    if (i >= 5) {
      auto* line = new QLabel(i < 7 ? QStringLiteral("en código ejecutable.") : QStringLiteral("en código no ejecutable."));
      line->setContentsMargins(22, 0, 0, 4);
      boxes->addWidget(line);
    }
  }
  QPushButton* defaults = Button(QStringLiteral("Configuración por defecto."), "defaultsButton");
  QPushButton* children = Button(QStringLiteral("Aplicar a todos los módulos hijos."), "applyToChildrenButton");
  connect(defaults, &QPushButton::clicked, this, &TFormModulePreferences::setDefaults);
  connect(children, &QPushButton::clicked, this, &TFormModulePreferences::applyToChildren);
  boxes->addWidget(defaults);
  boxes->addWidget(children);
  boxes->addStretch();
  layout->addWidget(group, 3);

  auto* orderGroup = new QGroupBox(QStringLiteral(" Orden de generación de módulos "));
  auto* orderLayout = new QHBoxLayout(orderGroup);
  order_ = NamedList("orderList");
  orderLayout->addWidget(order_, 1);
  auto* arrows = new QVBoxLayout;
  for (auto [arrow, step, name] : {std::tuple{Qt::UpArrow, -1, "upButton"}, std::tuple{Qt::DownArrow, 1, "downButton"}}) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    // step is -1 for the up arrow and +1 for the down arrow.
    connect(b, &QToolButton::clicked, this, [this, step] { moveSelectedName(step); });
    arrows->addWidget(b);
  }
  arrows->addStretch();
  orderLayout->addLayout(arrows);
  layout->addWidget(orderGroup, 2);
  return page;
}

QWidget* TFormModulePreferences::headAndFootPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  for (int g = 0; g < 2; ++g) {
    auto* group = new QGroupBox(g == 0 ? QStringLiteral(" Encabezado de código ") : QStringLiteral(" Pie de código "));
    auto* inside = new QVBoxLayout(group);
    // Group 0 creates boxes 0 and 1, the header; group 1 creates boxes 2 and 3, the footer.
    for (int i = 2 * g; i < 2 * g + 2; ++i) {
      headFoot_[i] = new QCheckBox(QString::fromUtf8(kHeadFootTexts[i]));
      headFoot_[i]->setObjectName(QStringLiteral("headFoot%1").arg(i));
      headFootText_[i] = new QPlainTextEdit;
      headFootText_[i]->setObjectName(QStringLiteral("headFootText%1").arg(i));
      inside->addWidget(headFoot_[i]);
      inside->addWidget(headFootText_[i]);
    }
    layout->addWidget(group);
  }
  return page;
}

// The read-only text edit is itself the whole page, shown in the system's fixed-width font.
QWidget* TFormModulePreferences::propertiesPage() {
  properties_ = new QPlainTextEdit;
  properties_->setObjectName(QStringLiteral("propertiesText"));
  properties_->setReadOnly(true);
  properties_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return properties_;
}

// Clears any picture choice left from an earlier run and keeps the module's rectangle for
// loadPicture's checks. Entity classes are listed and the first one is chosen; showEntityClass is
// then called directly so the three lists are also cleared when there is no class. Each property
// line ends with a line break.
void TFormModulePreferences::load(TgpssModel& model, int logicModuleID) {
  model_ = &model;
  logicModuleID_ = logicModuleID;
  hexStrImg_.clear();
  flagClearImage_ = false;
  moduleRect_ = model.getModuleRect(logicModuleID);
  showPicture(model.getCompositeModuleBackgroundImageAsHexString(logicModuleID));
  const TModulePreferences p = model.getModulePreferences(logicModuleID);
  showPreferences(p.preferences, p.headAndFoot);
  for (int i = 0; i < 4; ++i) headFootText_[i]->setPlainText(qs(p.headAndFoot.*kHeadFootStrings[i]));
  fillIOGrid(inputs_, p.inputs);
  fillIOGrid(outputs_, p.outputs);
  name_->setText(qs(p.name));
  caption_->setPlainText(qs(p.caption));

  entsManager_ = model.getLogicModel().getEntitiesValuesOf(logicModuleID);
  entityClasses_->clear();
  for (const std::string& c : entsManager_.getEntityClasses()) entityClasses_->addItem(qs(c));
  // Even a lone class is shown at once: empty lists would look like no entities.
  if (entityClasses_->count() > 0) entityClasses_->setCurrentRow(0);
  showEntityClass();

  order_->clear();
  for (const std::string& n : p.order) order_->addItem(qs(n));
  std::vector<std::string> lines;
  model.getLogicModel().ListModuleProps(lines, logicModuleID);
  properties_->clear();
  QString text;
  for (const std::string& l : lines) text += qs(l) + QLatin1Char('\n');
  properties_->setPlainText(text);
  pages_->setCurrentIndex(0);
}

// Returns true only when accept managed to apply the entries and closed the dialog.
bool TFormModulePreferences::Open(TgpssModel& model, int logicModuleID) {
  load(model, logicModuleID);
  return exec() == QDialog::Accepted;
}

// The generation boxes are set with signals blocked, so the force rule never runs on half-loaded
// flags. It runs once at the end instead. The head and foot boxes have no handlers, so they need
// no blocking.
void TFormModulePreferences::showPreferences(const TGenPreferences& p, const THeadAndFoot& h) {
  for (int i = 0; i < 9; ++i) {
    const QSignalBlocker block(gen_[i]);
    gen_[i]->setChecked(p.*kGenFields[i]);
  }
  for (int i = 0; i < 4; ++i) headFoot_[i]->setChecked(h.*kHeadFootFlags[i]);
  applyGenForceRule();
}

// genForceState decides the force box from the three flags. The box is updated under a blocker so
// its own toggled signal does not run this rule again.
void TFormModulePreferences::applyGenForceRule() {
  const TGenForceState s =
      genForceState(gen_[kNoInputsMod]->isChecked(), gen_[kByLinks]->isChecked(), gen_[kForce]->isChecked());
  const QSignalBlocker block(gen_[kForce]);
  gen_[kForce]->setChecked(s.checked);
  gen_[kForce]->setEnabled(s.enabled);
}

// Gathers every widget into preferences, in the same index order load used. A newly loaded picture
// is reported as Set; otherwise a cleared picture is reported as Clear; otherwise pictureChange
// keeps its default.
TModulePreferences TFormModulePreferences::entries() const {
  TModulePreferences p;
  p.name = ss(name_->text());
  p.caption = ss(caption_->toPlainText());
  for (int i = 0; i < 9; ++i) p.preferences.*kGenFields[i] = gen_[i]->isChecked();
  for (int i = 0; i < 4; ++i) {
    p.headAndFoot.*kHeadFootFlags[i] = headFoot_[i]->isChecked();
    p.headAndFoot.*kHeadFootStrings[i] = ss(headFootText_[i]->toPlainText());
  }
  p.inputs = ioGridEntries(inputs_);
  p.outputs = ioGridEntries(outputs_);
  for (int i = 0; i < order_->count(); ++i) p.order.push_back(ss(order_->item(i)->text()));
  if (!hexStrImg_.empty()) {
    p.pictureChange = TModulePreferences::Picture::Set;
    p.picture = hexStrImg_;
  } else if (flagClearImage_) {
    p.pictureChange = TModulePreferences::Picture::Clear;
  }
  return p;
}

// Does nothing without a model. If the model rejects the entries, the error is shown and the
// dialog stays open with the user's edits.
void TFormModulePreferences::accept() {
  if (model_ == nullptr) return;
  const TEditResult r = model_->applyModulePreferences(logicModuleID_, entries());
  if (!r.ok()) return showError("DLG_ERROR", r.message);
  QDialog::accept();
}

void TFormModulePreferences::showError(const std::string& titleKey, const std::string& text) {
  dialog_.showGDlg(getMSG(titleKey), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

// A string that does not decode gives a null pixmap and clears the preview. Otherwise the picture
// is scaled to fit the 100 x 100 box, keeping its proportions.
void TFormModulePreferences::showPicture(const std::string& hex) {
  const QPixmap pixmap = QPixmap::fromImage(DecodePicture(hex));
  if (pixmap.isNull()) {
    picture_->clear();
    return;
  }
  picture_->setPixmap(pixmap.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormModulePreferences::loadPicture() {
  // A module whose rectangle has a right or bottom edge of 0 cannot take a picture. The target
  // size comes from the rectangle; for example, left 10, right 210, top 0, bottom 100 asks for 200
  // x 100.
  if (moduleRect_.right == 0 || moduleRect_.bottom == 0) return showError("DLG_ERROR", getMSG("MAIN_NOT_ALLOW_IMAGE"));
  const auto chosen = files_.openFile(TFileKind::Jpeg);
  if (!chosen) return;
  const QString path = qs(trim(*chosen));
  if (!QFileInfo(path).isFile()) return showError("DLG_ERROR", getMSG("JPEG_FILE_NOT_EXISTS"));
  const TPictureSize size =
      pictureTargetSize(moduleRect_.right - moduleRect_.left, moduleRect_.bottom - moduleRect_.top);
  // An empty result means the JPEG could not be used. The preview is cleared and hexStrImg_ stays
  // empty, so entries reports no new picture.
  hexStrImg_ = jpegFileAsHex(path, size.width, size.height);
  if (hexStrImg_.empty()) {
    picture_->clear();
    return showError("DLG_ERROR", getMSG("JPEG_FILE_WRONG"));
  }
  showPicture(hexStrImg_);
  // A picture loaded after a clear cancels the clear.
  flagClearImage_ = false;
}

// Only marks the clear. The model changes at accept, and loading a new picture before then undoes
// the mark.
void TFormModulePreferences::clearPicture() {
  picture_->clear();
  hexStrImg_.clear();
  flagClearImage_ = true;
}

// Resets only the nine generation flags to the model's defaults. The head and foot settings are
// left as they are.
void TFormModulePreferences::setDefaults() {
  if (model_ == nullptr) return;
  const TGenPreferences p = model_->GetGenPreferencesDefault();
  for (int i = 0; i < 9; ++i) {
    const QSignalBlocker block(gen_[i]);
    gen_[i]->setChecked(p.*kGenFields[i]);
  }
  applyGenForceRule();
}

// Sends the current generation flags and head and foot settings from the boxes to the child
// modules straight away, without waiting for accept.
void TFormModulePreferences::applyToChildren() {
  if (model_ == nullptr) return;
  const TModulePreferences p = entries();
  const TEditResult r = model_->ProrrogeGenPreferen(logicModuleID_, p.preferences, p.headAndFoot);
  if (!r.ok()) showError("DLG_ERROR", r.message);
}

// Moves the first selected name one step and keeps it selected. For example, with A, B, C and B
// selected, step -1 gives B, A, C. A move past either end does nothing.
void TFormModulePreferences::moveSelectedName(int step) {
  const QList<QListWidgetItem*> selected = order_->selectedItems();
  if (selected.isEmpty()) return;
  const int row = order_->row(selected.front());
  const int to = row + step;
  if (to < 0 || to >= order_->count()) return;
  QListWidgetItem* item = order_->takeItem(row);
  order_->insertItem(to, item);
  order_->setCurrentItem(item);
}

// The three lists are cleared first, so no selection leaves them empty. Only the first selected
// class is shown.
void TFormModulePreferences::showEntityClass() {
  uniqueEntities_->clear();
  defEntities_->clear();
  useEntities_->clear();
  const QList<QListWidgetItem*> selected = entityClasses_->selectedItems();
  if (selected.isEmpty()) return;
  const std::string entClass = ss(selected.front()->text());
  fillList(useEntities_, entsManager_.getUseEntitiesOf(entClass));
  fillList(defEntities_, entsManager_.getDefEntitiesOf(entClass));
  fillList(uniqueEntities_, entsManager_.getUniqueEntitiesOf(entClass));
}

// F1 asks for this dialog's help and is consumed. Other keys keep the dialog's default handling.
void TFormModulePreferences::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(kHelpModulePreferences);
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace kavrel
