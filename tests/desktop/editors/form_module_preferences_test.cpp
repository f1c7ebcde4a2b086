// The module preferences dialog over a real model, driven without its modal
// loop, offscreen.
#include "desktop/editors/form_module_preferences.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/scripted_file_dialogs.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

using namespace kavrel;
namespace fs = std::filesystem;

namespace {

// composed.gmdl: Llegada, Atencion { Caja }, Salida; Atencion (2) is 100 x 50.
const std::string kComposed = std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl";
// Module ids used by open and picture; id 0 is the main module.
constexpr int kAtencion = 2;

// The button is found by object name; because QVERIFY2 returns from this helper only, a failure
// stops the helper while the test itself goes on.
void Click(QWidget* form, const char* name) {
  auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(name));
  QVERIFY2(b != nullptr, name);
  b->click();
}

// Finds the generation checkbox named gen followed by its index.
QCheckBox* Gen(QWidget* form, int i) { return form->findChild<QCheckBox*>(QStringLiteral("gen%1").arg(i)); }

}  // namespace

// Each test opens composed.gmdl afresh in init and closes it in cleanup, so one test's changes
// never reach the next; dir_ lives for the whole run.
class FormModulePreferencesTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  std::unique_ptr<TWorkspace> ws_;
  std::unique_ptr<TDesktopWorkspace> desk_;
  TgpssModel* model_ = nullptr;
  QTemporaryDir dir_;

  // The form is loaded from the model for one module id and shown without its modal loop, so tests
  // click its buttons directly.
  std::unique_ptr<TFormModulePreferences> open(int id) {
    auto form = std::make_unique<TFormModulePreferences>(dialog_, files_);
    form->load(*model_, id);
    form->show();
    return form;
  }
  // A JPEG of 20 x 10 in the temporary folder.
  std::string jpeg() {
    // Every call writes the same path, overwriting the previous picture.
    const QString path = dir_.filePath(QStringLiteral("foto.jpg"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, "JPG");
    return path.toStdString();
  }
  // Unlike the class editor test, the title is kept with its leading blank.
  std::pair<std::string, std::string> lastShown() const {
    if (dialog_.shown().empty()) return {};
    return {dialog_.shown().back().layout.title, dialog_.shown().back().layout.message};
  }
  std::string picture() const { return model_->getCompositeModuleBackgroundImageAsHexString(kAtencion); }

 private slots:
  void init() {
    ws_ = std::make_unique<TWorkspace>(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
    desk_ = std::make_unique<TDesktopWorkspace>(*ws_, dialog_, files_);
    QVERIFY(desk_->startUp());
    model_ = desk_->openModel(kComposed);
    QVERIFY(model_ != nullptr);
  }
  // Models are closed before desk_ goes, and desk_ before ws_, which it refers to.
  void cleanup() {
    desk_->closeAll();
    desk_.reset();
    ws_.reset();
  }

  void opensWithTheModulesValues() {
    auto form = open(0);
    // The title ends in a blank.
    QCOMPARE(form->windowTitle(), QStringLiteral("Preferencias del Módulo "));
    QCOMPARE(form->pages()->currentIndex(), 0);
    QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("nameBox"))->text(), QStringLiteral("Modelo"));
    // The main module has no inputs: its grid is disabled and empty.
    auto* inputs = form->findChild<QTableWidget*>(QStringLiteral("inputsGrid"));
    QVERIFY(!inputs->isEnabled());
    QCOMPARE(inputs->rowCount(), 0);
    auto* order = form->findChild<QListWidget*>(QStringLiteral("orderList"));
    // The main module's three children appear in the order list.
    QCOMPARE(order->count(), 3);
    // The first entity class is shown at once.
    auto* classes = form->findChild<QListWidget*>(QStringLiteral("entityClasses"));
    QVERIFY(classes->count() > 0);
    QCOMPARE(classes->currentRow(), 0);
    QVERIFY(form->findChild<QListWidget*>(QStringLiteral("uniqueEntities"))->count() > 0);
    QVERIFY(!form->findChild<QPlainTextEdit*>(QStringLiteral("propertiesText"))->toPlainText().isEmpty());
  }

  void theMainModuleTakesNoPicture() {
    auto form = open(0);
    const size_t before = dialog_.shown().size();
    Click(form.get(), "loadPicture");
    QCOMPARE(dialog_.shown().size(), before + 1);
    // For the main module only a message is shown, and no file is ever asked for.
    QCOMPARE(lastShown(), std::make_pair(" " + getMSG("DLG_ERROR"), getMSG("MAIN_NOT_ALLOW_IMAGE")));
    QVERIFY(files_.calls().empty());
  }

  // The preview reads the stored text as the model files do: a trailing odd digit is dropped.
  void thePreviewReadsTheStoredPicture() {
    QFile file(QString::fromStdString(jpeg()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The hex text of a real JPEG file, as the model stores pictures.
    const std::string hex = file.readAll().toHex().toStdString();
    // An odd trailing digit is dropped, so the picture still shows; the short second text does not
    // load, so there is no preview.
    for (const auto& [text, shown] : {std::pair{hex + "A", true}, std::pair{std::string("FFD8FF00"), false}}) {
      QVERIFY(model_->setCompositeModuleBackgroundImage(kAtencion, text).ok());
      auto form = open(kAtencion);
      QCOMPARE(!form->findChild<QLabel*>(QStringLiteral("picturePreview"))->pixmap().isNull(), shown);
    }
  }

  void pictureSizesFollowTheFigure_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("size");
    // Each row gives the figure's width and height and the picture size expected after loading.
    QTest::newRow("130x65") << 130 << 65 << QSize(100, 65);
    QTest::newRow("40x200") << 40 << 200 << QSize(50, 100);
  }
  void pictureSizesFollowTheFigure() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, size);
    // The figure size is written straight into the graph record before the form reads it.
    TPersistentGraphModule* r = model_->getGraphRecords().find(kAtencion);
    r->width = width;
    r->height = height;
    auto form = open(kAtencion);
    files_.answerNext(" " + jpeg() + " ");  // the name is trimmed
    Click(form.get(), "loadPicture");
    QVERIFY(!form->findChild<QLabel*>(QStringLiteral("picturePreview"))->pixmap().isNull());
    Click(form.get(), "okButton");
    QVERIFY(!form->isVisible());
    // The stored hex decodes to a JPEG whose size is checked against the row.
    const QImage image = QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(picture())), "JPG");
    QCOMPARE(image.size(), size);
    QCOMPARE(files_.calls().back().kind, TFileKind::Jpeg);
  }

  void aFileThatIsNoJpegKeepsThePicture() {
    QVERIFY(model_->setCompositeModuleBackgroundImage(kAtencion, "FFD8FF00").ok());
    const std::string kept = picture();
    const std::string text = dir_.filePath(QStringLiteral("texto.jpg")).toStdString();
    // A file with a .jpg name whose content is not a picture.
    std::ofstream(text) << "no soy una imagen";
    auto form = open(kAtencion);
    files_.answerNext(text);
    Click(form.get(), "loadPicture");
    QCOMPARE(lastShown().second, getMSG("JPEG_FILE_WRONG"));
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("picturePreview"))->pixmap().isNull());
    files_.answerNext(dir_.filePath(QStringLiteral("nada.jpg")).toStdString());
    Click(form.get(), "loadPicture");
    QCOMPARE(lastShown().second, getMSG("JPEG_FILE_NOT_EXISTS"));
    Click(form.get(), "okButton");
    // Both refusals leave the stored picture untouched after Aceptar.
    QCOMPARE(picture(), kept);
  }

  // Whichever of clear and load comes last decides the outcome: loading after clearing sets the
  // picture, clearing after loading stores none.
  void clearingAndLoadingTheLastOneWins() {
    auto form = open(kAtencion);
    Click(form.get(), "clearPicture");
    files_.answerNext(jpeg());
    Click(form.get(), "loadPicture");
    QCOMPARE(form->entries().pictureChange, TModulePreferences::Picture::Set);
    QVERIFY(!form->clearsPicture());
    Click(form.get(), "okButton");
    QVERIFY(!picture().empty());

    auto again = open(kAtencion);
    files_.answerNext(jpeg());
    Click(again.get(), "loadPicture");
    Click(again.get(), "clearPicture");
    QCOMPARE(again->entries().pictureChange, TModulePreferences::Picture::Clear);
    Click(again.get(), "okButton");
    QCOMPARE(picture(), std::string());
  }

  // Checked whole first: a refused name leaves everything as it was, the
  // picture chosen included, and the dialog open with its entries.
  void aDuplicateNameChangesNothing() {
    auto form = open(kAtencion);
    files_.answerNext(jpeg());
    Click(form.get(), "loadPicture");
    Gen(form.get(), 3)->click();  // "Generación en profundidad."
    // "Caja" already names the module inside Atencion.
    form->findChild<QLineEdit*>(QStringLiteral("nameBox"))->setText(QStringLiteral("Caja"));
    Click(form.get(), "okButton");
    QCOMPARE(lastShown(), std::make_pair(" " + getMSG("DLG_ERROR"), std::string("Error: nombre de módulo duplicado.")));
    QVERIFY(form->isVisible());
    QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("nameBox"))->text(), QStringLiteral("Caja"));
    QCOMPARE(picture(), std::string());
    QVERIFY(model_->getLogicModel().GetGenPreferences(kAtencion).GenDeep);
    // The refused Aceptar wrote nothing at all, so no change is pending.
    QVERIFY(!model_->changesPendingForSave());

    form->findChild<QLineEdit*>(QStringLiteral("nameBox"))->setText(QStringLiteral("Mostrador"));
    Click(form.get(), "okButton");
    QVERIFY(!form->isVisible());
    QCOMPARE(model_->getLogicModel().getModuleName(kAtencion), std::string("Mostrador"));
    QVERIFY(!model_->getLogicModel().GetGenPreferences(kAtencion).GenDeep);
    QVERIFY(!picture().empty());
    QVERIFY(model_->changesPendingForSave());
    // One undo reverts the name and the picture together.
    QVERIFY(model_->undo().ok());  // the whole dialog at once
    QCOMPARE(model_->getLogicModel().getModuleName(kAtencion), std::string("Atencion"));
    QCOMPARE(picture(), std::string());
  }

  // Both order flags are stored off, and the form is expected to show force checked and locked.
  void forcingFollowsTheTwoOrderFlags() {
    TGenPreferences stored = model_->getLogicModel().GetGenPreferences(kAtencion);
    stored.GenNoInputsMod = false;
    stored.GenForce = false;
    model_->getLogicModel().setGenPreferences(kAtencion, stored);
    auto form = open(kAtencion);
    QCheckBox* force = Gen(form.get(), 4);
    QVERIFY(force->isChecked());
    QVERIFY(!force->isEnabled());
    // With gen1 and gen2 both checked, force is left to the user; while either is off, force is
    // checked and disabled.
    Gen(form.get(), 1)->click();  // both on: the user decides
    QVERIFY(force->isEnabled());
    force->click();
    QVERIFY(!force->isChecked());
    Gen(form.get(), 2)->click();  // "Generación guida por los links." off
    QVERIFY(force->isChecked());
    QVERIFY(!force->isEnabled());
    // Turning gen2 back on unlocks force but keeps it checked.
    Gen(form.get(), 2)->click();
    QVERIFY(force->isChecked());
    QVERIFY(force->isEnabled());
    Click(form.get(), "okButton");
    QVERIFY(model_->getLogicModel().GetGenPreferences(kAtencion).GenForce);
  }

  void defaultsLeaveHeadAndFoot() {
    auto form = open(kAtencion);
    auto* head = form->findChild<QCheckBox*>(QStringLiteral("headFoot0"));
    head->setChecked(true);
    form->findChild<QPlainTextEdit*>(QStringLiteral("headFootText0"))->setPlainText(QStringLiteral("* hola"));
    // gen0 and gen3 are cleared and gen5 is checked, so the defaults have something to undo.
    for (int i : {0, 3, 5}) Gen(form.get(), i)->setChecked(i == 5);
    Click(form.get(), "defaultsButton");
    // The defaults restore the generation flags but keep the head-and-foot checkbox and text as
    // typed.
    const TModulePreferences p = form->entries();
    QVERIFY(p.preferences.GenbyInputs && p.preferences.GenDeep && p.preferences.GenForce);
    QVERIFY(!p.preferences.GenAddExeModName);
    QVERIFY(p.headAndFoot.GenAddExeHead);
    QCOMPARE(p.headAndFoot.ExeHead, std::string("* hola"));
    QVERIFY(!model_->changesPendingForSave());  // nothing before "Aceptar"
  }

  void applyingToChildrenStaysAfterCancel() {
    auto form = open(0);
    const bool before = model_->getLogicModel().GetGenPreferences(kAtencion).GenAddNonExeModName;
    // gen7 is flipped against the value Atencion holds now.
    Gen(form.get(), 7)->setChecked(!before);
    Click(form.get(), "applyToChildrenButton");
    Click(form.get(), "cancelButton");
    // Applying to children writes to the model at once, so Cancel does not undo it, while the main
    // module's own name stays.
    QCOMPARE(model_->getLogicModel().GetGenPreferences(kAtencion).GenAddNonExeModName, !before);
    QCOMPARE(model_->getModulePreferences(0).name, std::string("Modelo"));
    QVERIFY(model_->changesPendingForSave());
  }

  void orderMovesTheSelectedName() {
    auto form = open(0);
    auto* order = form->findChild<QListWidget*>(QStringLiteral("orderList"));
    const QString first = order->item(0)->text();
    order->setCurrentRow(0);
    // Moving up from the top row changes nothing.
    Click(form.get(), "upButton");
    QCOMPARE(order->item(0)->text(), first);
    Click(form.get(), "downButton");
    Click(form.get(), "downButton");
    QCOMPARE(order->item(2)->text(), first);
    QCOMPARE(order->currentRow(), 2);
    // A third move down at the bottom row leaves the name where it is.
    Click(form.get(), "downButton");
    QCOMPARE(order->item(2)->text(), first);
    Click(form.get(), "okButton");
    // Aceptar stores the new order, with the first name now last.
    QCOMPARE(QString::fromStdString(model_->getModulePreferences(0).order.back()), first);
  }

};

QTEST_MAIN(FormModulePreferencesTest)
#include "form_module_preferences_test.moc"
