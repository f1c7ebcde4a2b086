// The multitransfer wizard over a real model, driven without its modal loop,
// offscreen.
#include "desktop/editors/form_wizard_multitransfer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/scripted_file_dialogs.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/classes/multitransfer_class.h"
#include "workspace/workspace.h"

using namespace kavrel;
namespace fs = std::filesystem;

class FormWizardMultitransferTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  std::unique_ptr<TWorkspace> ws_;
  std::unique_ptr<TDesktopWorkspace> desk_;
  TgpssModel* model_ = nullptr;

  // Each call builds a new wizard that reads the model as it is at that moment, so a class added
  // between calls changes the default name.
  std::unique_ptr<TFormWizardMultitransfer> open() {
    auto form = std::make_unique<TFormWizardMultitransfer>(dialog_, files_);
    form->load(*model_);
    form->show();
    return form;
  }
  std::string lastMessage() const { return dialog_.shown().empty() ? "" : dialog_.shown().back().layout.message; }
  static void ok(QWidget* form) { form->findChild<QPushButton*>(QStringLiteral("okButton"))->click(); }

 private slots:
  // A new, empty model, so only system classes and classes a test adds can clash with a name.
  void init() {
    ws_ = std::make_unique<TWorkspace>(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
    desk_ = std::make_unique<TDesktopWorkspace>(*ws_, dialog_, files_);
    QVERIFY(desk_->startUp());
    model_ = desk_->newModel();
    QVERIFY(model_ != nullptr);
  }
  void cleanup() {
    desk_->closeAll();
    desk_.reset();
    ws_.reset();
  }

  void theDefaultNameIsFreeOfTheModelsClasses() {
    auto form = open();
    QCOMPARE(form->windowTitle(), QStringLiteral("Ayudante para la creación de transferencias múltiples"));
    QCOMPARE(form->nameBox()->text(), QStringLiteral("Multifurcacion"));
    QCOMPARE(form->outputsBox()->value(), 3);
    QCOMPARE(form->outputsBox()->minimum(), 2);
    QCOMPARE(form->outputsBox()->maximum(), 50);
    // The clash check ignores case: MULTIFURCACION takes Multifurcacion, so the next default gets
    // the suffix 1.
    QVERIFY(model_->addModelClass(createBaseClass(model_->getLogicModel().env(), "MULTIFURCACION", 2)).ok());
    QCOMPARE(open()->nameBox()->text(), QStringLiteral("Multifurcacion1"));
  }

  // A system class's name is taken too: a model class under it would hide it.
  void aTakenNameIsReplacedWithAMessage() {
    auto form = open();
    form->nameBox()->setText(QStringLiteral("Servidor"));
    // Sent directly so the name check runs as when the user leaves the box. The system class
    // Servidor turns into Servidor1.
    QFocusEvent out(QEvent::FocusOut);  // the name box loses the focus
    QApplication::sendEvent(form->nameBox(), &out);
    QCOMPARE(form->nameBox()->text(), QStringLiteral("Servidor1"));
    QCOMPARE(lastMessage(), std::string("El nombre elegido ya existe en el sistema, fue reemplazado por:  Servidor1"));
    form->outputsBox()->setValue(4);
    ok(form.get());
    QVERIFY(!form->isVisible());
    QVERIFY(form->built() != nullptr);
    QCOMPARE(form->built()->getClassName(), std::string("Servidor1"));
    QCOMPARE(form->built()->getModuleClass()->getOutputsCount(), 4);
    // No picture was chosen, so the built class has no image.
    QCOMPARE(form->built()->getImage(), std::string());
  }

  void aBadNameKeepsTheWizardOpen() {
    auto form = open();
    // "Ab" is refused only at OK, the wizard stays open and nothing is built.
    form->nameBox()->setText(QStringLiteral("Ab"));
    ok(form.get());
    QCOMPARE(lastMessage(), std::string("No se puedo crear la clase"));
    QVERIFY(form->isVisible());
    QVERIFY(form->built() == nullptr);
  }

  void theIconIsABitmapOfTheChosenPicture() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icono.jpg"));
    // A 64x32 JPEG, so the 40x40 check below shows the picture was resized.
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "JPG"));
    auto form = open();
    // Scripts the path the next file dialog returns; the last check shows that dialog was asked
    // for JPEG files.
    files_.answerNext(path.toStdString());
    form->findChild<QPushButton*>(QStringLiteral("loadIcon"))->click();
    // iconHex is hex text of BMP bytes; decoding it back gives a 40x40 image.
    const QImage icon = QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(form->iconHex())), "BMP");
    QCOMPARE(icon.size(), QSize(40, 40));
    QVERIFY(form->iconHex().rfind("424D", 0) == 0);  // "BM"
    ok(form.get());
    // The built class stores the same hex text as its image.
    QCOMPARE(form->built()->getImage(), form->iconHex());
    QCOMPARE(files_.calls().back().kind, TFileKind::Jpeg);
  }
};

QTEST_MAIN(FormWizardMultitransferTest)
#include "form_wizard_multitransfer_test.moc"
