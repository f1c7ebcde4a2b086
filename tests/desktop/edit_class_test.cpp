// The class editor, offscreen, over classes it does not own: its pages,
// its checks and its preview; answered by a headless message dialog and
// scripted file dialogs.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/class_list.h"
#include "desktop/code_box.h"
#include "desktop/diagram_view.h"
#include "desktop/edit_class.h"
#include "desktop/macro_tester.h"
#include "desktop/main_window.h"
#include "desktop/sim_panel.h"
#include "gpssModel/gpss_model.h"
#include "desktop/scripted_file_dialogs.h"
#include "workspace/workspace.h"

using namespace kavrel;
using Lines = std::vector<std::string>;

namespace {

// Five lines of class code used by ownClass and checked at 335; the bracketed names Servidor and
// Tiempo are the properties that later tests look for among the label identifiers.
const Lines kServer{"IN Entrada", "RECIN [Servidor:'Servidor'='MAQ']", "ADV [Tiempo:'Tiempo de servicio'='10'], 2",
                    "RECOUT [Servidor]", "OUT Salida"};

// Everything a class shows of itself, to tell whether it changed.
std::string look(const TClassClass& c) {
  // The parts are joined in a fixed order: name, description, width x height, image, then each
  // code line followed by "/", then each part as name:value:ident followed by ";". Two calls give
  // equal strings only if none of these changed; for ownClass the string starts "Propia|Una
  // clase\r\nde prueba|80x40|".
  std::string s = c.getClassName() + "|" + c.getDescription() + "|" + std::to_string(c.getWidth()) + "x" +
                  std::to_string(c.getHeight()) + "|" + c.getImage() + "|";
  for (const auto& l : c.getModuleClass()->getMacroCode()) s += l + "/";
  for (const TPartType& p : c.parts()) s += p.name + ":" + p.value + ":" + p.ident + ";";
  return s;
}

}  // namespace

// The workspace is built once for the whole run, while init gives each test a fresh message
// dialog, fresh file dialogs and a fresh editor, so recorded dialogs never carry over between
// tests.
class EditClassTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TWorkspace> ws_;
  // editor_ is declared after dialog_ and files_ and holds references to both, so it is destroyed
  // before them.
  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  std::unique_ptr<TEditClass> editor_;

  // A class of its own: 80 x 40, a rectangle, the name label, the server code.
  std::unique_ptr<TClassClass> ownClass(const Lines& code = kServer) {
    // The returned pointer owns the class and no model holds it, so a test can edit it freely and
    // read the editor's changes straight from it.
    auto c = std::make_unique<TClassClass>(ws_->env());
    c->setModuleClass(TModuleClass::create(ws_->env(), code));
    c->setClassName("Propia");
    c->setDescription("Una clase\r\nde prueba");
    c->setWidth(80);
    c->setHeight(40);
    // The rectangle covers the whole 80 x 40 figure and the text part labels the "Nombre" box;
    // refreshInputOutputParts runs after the code is set so the ports follow that code.
    c->addPart("Rectangle", "0,0,80,40", "");
    c->addPart("Text", "5,5,45,25", "Nombre");
    c->refreshInputOutputParts();
    return c;
  }
  // An empty TClassAcceptance is passed, and the editor is shown so that isVisible checks mean
  // something.
  void start(TClassClass& c) {
    editor_->start(c, TClassAcceptance{});
    editor_->show();
  }
  // The last dialog: its title (without the leading blank) and text.
  std::pair<std::string, std::string> lastShown() const {
    // With nothing shown the pair is empty, which gives QVERIFY2 at 127 an empty message.
    if (dialog_.shown().empty()) return {};
    const auto& l = dialog_.shown().back().layout;
    // Titles carry a leading blank; substr(1) strips it so they compare directly with catalogue
    // messages.
    return {l.title.substr(1), l.message};
  }
  // Figure coordinates become widget pixels by adding kMargin on both axes, e.g. (70,30) becomes
  // (kMargin+70, kMargin+30).
  QPoint previewPoint(int x, int y) { return {TClassPreview::kMargin + x, TClassPreview::kMargin + y}; }

 private slots:
  void initTestCase() {
    // KAVREL_DATA_DIR is set at build time; every test depends on startUp succeeding here.
    ws_ = std::make_unique<TWorkspace>(TDataFiles({std::filesystem::path(KAVREL_DATA_DIR)}));
    QVERIFY(ws_->startUp());
  }
  void init() {
    // Fresh objects drop the previous test's records and any queued answers, so counts such as
    // shown().size() cover only this test.
    dialog_ = THeadlessMessageDialog();
    files_ = TScriptedFileDialogs();
    editor_ = std::make_unique<TEditClass>(ws_->env(), dialog_, files_);
  }
  // The editor is reset here so that none is left referring to dialog_ and files_ when the next
  // init reassigns them.
  void cleanup() { editor_.reset(); }

  // Opening shows the class's own name and description; cancelling after
  // edits leaves the model's class as it was (the editor works on a clone).
  void openingShowsTheClassAndCancellingKeepsIt() {
    // The class comes from the workspace's factory; the editor gets a clone, and look(*source)
    // taken now is compared after the cancel.
    const PClassClass source = ws_->scFactory().getClass("Servidor");
    QVERIFY(source != nullptr);
    const std::string before = look(*source);
    auto clone = source->clone();
    start(*clone);
    QCOMPARE(editor_->nameBox()->text().toStdString(), source->getClassName());
    QCOMPARE(editor_->descriptionBox()->toPlainText().toStdString(),
             QString::fromStdString(source->getDescription()).replace("\r\n", "\n").toStdString());
    QCOMPARE(editor_->codeBox().lines(), source->getModuleClass()->getMacroCode());
    // The editor opens on the first page, with Ellipse as the part kind offered.
    QCOMPARE(editor_->pages()->currentIndex(), 0);
    QCOMPARE(editor_->partKinds()->currentText(), QStringLiteral("Ellipse"));

    // Edits reach the name, code, page, width and parts, so the final comparison covers every
    // page.
    editor_->nameBox()->setText(QStringLiteral("OtroNombre"));
    editor_->codeBox().setLines({"IN Otra", "OUT Fuera"});
    editor_->pages()->setCurrentIndex(1);
    editor_->widthBox()->setValue(200);
    editor_->addPart();
    editor_->reject();
    QCOMPARE(look(*source), before);
  }

  // Accepting an unchanged class keeps its name and description.
  void acceptingAnUnchangedClassKeepsItsData() {
    auto c = ownClass();
    start(*c);
    editor_->aceptar();
    QVERIFY2(dialog_.shown().empty(), lastShown().second.c_str());
    QCOMPARE(editor_->result(), int(QDialog::Accepted));
    QCOMPARE(c->getClassName(), std::string("Propia"));
    QCOMPARE(c->getDescription(), std::string("Una clase\r\nde prueba"));
  }

  // Leaving the code page is where the code is checked: a failing parse shows one error and keeps
  // the page at 0.
  void unparsableCodeKeepsThePageGeneral() {
    auto c = ownClass();
    start(*c);
    // The error names Linea 1 for the second line, so lines are counted from zero in this message.
    editor_->codeBox().setLines({"IN Entrada", "NADA x"});
    editor_->pages()->setCurrentIndex(1);
    QCOMPARE(dialog_.shown().size(), size_t{1});
    QCOMPARE(lastShown(), std::make_pair(getMSG("DLG_ERROR_ON_VALIDATE"),
                                         std::string("ERROR en Linea 1: Instrucción NADA: Intrucción inválida.\r\n")));
    QCOMPARE(editor_->pages()->currentIndex(), 0);
  }

  // Renaming an input in the code sends it back to the top edge; the other
  // keeps the place it was given.
  void inputsFollowTheCode() {
    // Two inputs and a width of 90; clearGraphInputsOutputsParts removes the port parts so the
    // editor lays them out again.
    auto c = ownClass({"IN EntA", "IN EntB", "OUT Salida"});
    c->setWidth(90);
    c->clearGraphInputsOutputsParts();
    start(*c);
    editor_->pages()->setCurrentIndex(1);
    // Three entries: EntA, EntB and Salida.
    QCOMPARE(editor_->ioList()->count(), 3);
    // Inputs are spaced evenly along the top edge: with a width of 90 and two inputs they sit at
    // 90/3 = 30 and 60. With ownClass's single input and a width of 80 this gives 40, as the
    // preview test expects.
    QCOMPARE(c->getPartValue(std::string("EntA")), std::string("30,0"));
    QCOMPARE(c->getPartValue(std::string("EntB")), std::string("60,0"));
    QCOMPARE(editor_->ioX()->value(), 30);  // the first one's place, shown on entering
    editor_->ioList()->setCurrentRow(1);
    QCOMPARE(editor_->ioX()->value(), 60);
    editor_->ioList()->setCurrentRow(0);
    // Changing the spin box writes the part at once, keeping y at 0.
    editor_->ioX()->setValue(12);
    QCOMPARE(c->getPartValue(std::string("EntA")), std::string("12,0"));
    editor_->pages()->setCurrentIndex(0);
    // EntB is dropped and EntC is new: EntC takes the free second place at 60, EntA keeps the 12
    // it was given, and EntB's part disappears.
    editor_->codeBox().setLines({"IN EntA", "IN EntC", "OUT Salida"});
    editor_->pages()->setCurrentIndex(1);
    QCOMPARE(c->getPartValue(std::string("EntA")), std::string("12,0"));
    QCOMPARE(c->getPartValue(std::string("EntC")), std::string("60,0"));
    QCOMPARE(c->getPartValue(std::string("EntB")), std::string());
    QCOMPARE(editor_->ioList()->item(1)->text(), QStringLiteral("EntC"));
  }

  // A second label, for the Tiempo property, is added on top of ownClass's "Nombre" label.
  void labelsOfPropertiesTheCodeDropsDisappear() {
    auto c = ownClass();
    c->addPart("Text", "5,20,45,35", "Tiempo");
    start(*c);
    editor_->pages()->setCurrentIndex(1);
    // Two labels: Nombre and Tiempo. The ident combo offers only properties that have no label
    // yet, so Tiempo is absent.
    QCOMPARE(editor_->labelsList()->count(), 2);
    QVERIFY(editor_->labelIdents()->findText(QStringLiteral("Tiempo")) < 0);  // it has its label
    editor_->pages()->setCurrentIndex(0);
    // The ADV line declaring Tiempo is gone, so its label goes with it and only Servidor remains
    // to be offered.
    editor_->codeBox().setLines({"IN Entrada", "RECIN [Servidor:'Servidor'='MAQ']", "RECOUT [Servidor]", "OUT Salida"});
    editor_->pages()->setCurrentIndex(1);
    QCOMPARE(editor_->labelsList()->count(), 1);
    QCOMPARE(editor_->labelsList()->item(0)->text(), QStringLiteral("Nombre"));
    QVERIFY(editor_->labelIdents()->findText(QStringLiteral("Tiempo")) < 0);
    QVERIFY(editor_->labelIdents()->findText(QStringLiteral("Servidor")) >= 0);

    // A new label takes the default box; its size rewrites the value.
    editor_->labelIdents()->setCurrentText(QStringLiteral("Servidor"));
    // The new label gets the same default box as Nombre's, 5,5,45,25.
    editor_->addLabel();
    QCOMPARE(c->getPartValue(std::string("Servidor")), std::string("5,5,45,25"));
    // The third box is a width measured from x: 5 + 30 gives the new x2 of 35.
    editor_->labelBox(2)->setValue(30);
    QCOMPARE(c->getPartValue(std::string("Servidor")), std::string("5,5,35,25"));
    // Deleting the current label (Servidor) puts its ident back in the combo.
    editor_->deleteLabel();
    QVERIFY(editor_->labelIdents()->findText(QStringLiteral("Servidor")) >= 0);  // offered again
  }

  void polygonsKeepAtLeastTwoPointsAndTypedCoordinatesAreNeverNegative() {
    auto c = ownClass();
    start(*c);
    editor_->pages()->setCurrentIndex(1);
    // The add-point button is off for the selected rectangle, whose value is two corners.
    QVERIFY(!editor_->addPointButton()->isEnabled());  // the rectangle keeps its two corners
    editor_->partKinds()->setCurrentText(QStringLiteral("Polygonal"));
    editor_->addPart();
    QCOMPARE(editor_->partsList()->currentItem()->text(), QStringLiteral("Polygonal"));
    // A new polygon starts with two points, the minimum, so removing is disabled until a third is
    // added.
    QCOMPARE(editor_->pointsGrid()->rowCount(), 2);
    QVERIFY(!editor_->removePointButton()->isEnabled());
    editor_->addPoint();
    QCOMPARE(editor_->pointsGrid()->rowCount(), 3);
    QVERIFY(editor_->removePointButton()->isEnabled());
    editor_->removePoint();
    QCOMPARE(editor_->pointsGrid()->rowCount(), 2);
    QVERIFY(!editor_->removePointButton()->isEnabled());
    // Typing -5 as the second point's x stores 0 instead: the part's value becomes the pairs 0,0
    // and 0,40, and the cell itself is rewritten to 0.
    editor_->pointsGrid()->item(1, 0)->setText(QStringLiteral("-5"));
    QCOMPARE(c->getPartValue(c->partsCount() - 1), std::string("0,0,0,40"));
    QCOMPARE(editor_->pointsGrid()->item(1, 0)->text(), QStringLiteral("0"));

    // Deleting the last part selects the one before it.
    editor_->deletePart();
    // The list now holds only the rectangle, since the Nombre label and the ports are listed on
    // their own lists.
    QCOMPARE(editor_->partsList()->count(), 1);
    QCOMPARE(editor_->partsList()->currentRow(), 0);
  }

  // On focus out the failure is only recorded in errorString; the message appears when Return is
  // pressed, and the editor stays open.
  void theNameIsCheckedOnLeavingTheBox() {
    auto c = ownClass();
    start(*c);
    editor_->nameBox()->setText(QStringLiteral("Ab"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(editor_->nameBox(), &out);
    QVERIFY(dialog_.shown().empty());
    QCOMPARE(editor_->errorString(), getMSG("DLG_NAME_CLASS_ERROR"));
    QTest::keyClick(editor_->nameBox(), Qt::Key_Return);
    QCOMPARE(lastShown(), std::make_pair(getMSG("DLG_ERROR_ON_DATA"), getMSG("DLG_NAME_CLASS_ERROR")));
    QVERIFY(editor_->isVisible());
  }

  // Every collected message is shown at once, and the dialog stays open.
  void acceptingShowsEveryFailure() {
    // A zero width and a refused name are both reported in one message, and the result stays
    // Rejected.
    auto c = ownClass();
    c->setWidth(0);
    start(*c);
    editor_->nameBox()->setText(QStringLiteral("Ab"));
    editor_->aceptar();
    QCOMPARE(lastShown().first, getMSG("DLG_ERROR_ON_VALIDATE"));
    const std::string text = lastShown().second;
    QVERIFY2(text.find(getMSG("DLG_NAME_CLASS_ERROR")) != std::string::npos, text.c_str());
    QVERIFY2(text.find(getMSG("DLG_CLASSSHAPESWHZERO")) != std::string::npos, text.c_str());
    QVERIFY(editor_->isVisible());
    QCOMPARE(editor_->result(), int(QDialog::Rejected));
  }

  void thePreviewDrawsPartsLabelsAndPorts() {
    auto c = ownClass();
    // The value reads x1,y1,x2,y2; with both x equal to 10 the rectangle has no width and is
    // skipped.
    c->addPart("Rectangle", "10,10,10,20", "");  // not drawable: x1 is not below x2
    start(*c);
    editor_->pages()->setCurrentIndex(1);
    // 200 x 150 leaves room for the 80 x 40 figure plus margins on each side.
    editor_->preview()->resize(200, 150);
    QImage image = editor_->preview()->grab().toImage();
    // (70,30) lies inside the full rectangle but to the right of the Nombre box, which ends at x
    // 45.
    QCOMPARE(image.pixelColor(previewPoint(70, 30)), TClassPreview::kFill);  // inside the rectangle
    QCOMPARE(image.pixelColor(previewPoint(150, 100)), QColor(Qt::white));  // outside the figure
    // Four pixels right of the input at (40,0) falls on the dark ring drawn around the port.
    QVERIFY(image.pixelColor(previewPoint(44, 0)).lightness() < 100);     // the input's ring at (40,0)

    // The same class with only the malformed rectangle leaves its area white.
    auto bare = std::make_unique<TClassClass>(ws_->env());
    bare->setWidth(80);
    bare->setHeight(40);
    bare->addPart("Rectangle", "10,10,10,20", "");
    editor_->preview()->setClass(bare.get());
    image = editor_->preview()->grab().toImage();
    // (10,15) lies on the malformed rectangle's left edge, yet stays white.
    QCOMPARE(image.pixelColor(previewPoint(10, 15)), QColor(Qt::white));
    // The preview is detached before bare goes out of scope, since the editor lives on until
    // cleanup.
    editor_->preview()->setClass(nullptr);
  }

  void typedCodeAsksBeforeItIsThrownAway() {
    auto c = ownClass();
    start(*c);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("codigo.txt")).toStdString();
    // Typed text goes in at the cursor, at the start of the first line, and marks the code
    // modified.
    QTest::keyClicks(editor_->codeBox().editor(), QStringLiteral("// nota"));
    QVERIFY(editor_->codeBox().modified());
    // Answering No to the warning makes limpiar return false and keep the lines.
    dialog_.answerNext(DialogButton::No);
    QVERIFY(!editor_->codeBox().limpiar());
    QCOMPARE(lastShown(), std::make_pair(std::string("ADVERTENCIA"),
                                         std::string("El código ha sido modificado, se borrar los cambios.\r\n"
                                                     "¿Desea continuar de todos modos? ")));
    QVERIFY(!editor_->codeBox().lines().empty());

    // With no file name yet, guardar asks for one through the file dialogs and keeps the answer as
    // fileName.
    files_.answerNext(path);
    QVERIFY(editor_->codeBox().guardar());  // no file yet: Guardar Como
    QCOMPARE(editor_->codeBox().fileName(), path);
    const size_t asked = dialog_.shown().size();
    files_.answerNext(path);
    QVERIFY(editor_->codeBox().cargar());  // saved: no question
    QCOMPARE(dialog_.shown().size(), asked);
    // The text typed at 276 went ahead of the first code line, and the saved file brought it back
    // joined to it.
    QCOMPARE(editor_->codeBox().lines().front(), std::string("// notaIN Entrada"));
    // limpiar clears both the lines and the file name.
    QVERIFY(editor_->codeBox().limpiar());
    QVERIFY(editor_->codeBox().lines().empty());
    QVERIFY(editor_->codeBox().fileName().empty());
  }

  // A JPEG or PNG becomes a 40 x 40 bitmap kept as hexadecimal text.
  void anImportedIconIsKeptAsA40By40Bitmap() {
    auto c = ownClass();
    start(*c);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icono.png"));
    // A 120 x 60 picture, so a 40 x 40 result shows that it was scaled, not kept.
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    files_.answerNext(path.toStdString());
    QVERIFY(editor_->importIcon());
    QCOMPARE(files_.calls().back().kind, TFileKind::Icon);
    // The image is stored as hex text; decoded, it begins with the "BM" bitmap header.
    const QByteArray bmp = QByteArray::fromHex(QByteArray::fromStdString(c->getImage()));
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE(QString::fromStdString(c->getImage()), QString::fromStdString(c->getImage()).toUpper());
    QImage icon;
    QVERIFY(icon.loadFromData(bmp, "BMP"));
    QCOMPARE(icon.size(), QSize(40, 40));
    QVERIFY(!editor_->iconBox()->pixmap().isNull());
    // A file that does not exist is refused; one dialog in total shows that the good import above
    // raised none.
    files_.answerNext(dir.filePath(QStringLiteral("nada.jpg")).toStdString());
    QVERIFY(!editor_->importIcon());  // refused with the reason, the icon kept
    QCOMPARE(dialog_.shown().size(), size_t{1});
    QVERIFY(!c->getImage().empty());
    editor_->clearIcon();
    QVERIFY(c->getImage().empty());
  }

  // "Editar y Probar" hands the code to the test bench and takes back what it answers.
  void theTestBenchAnswerReplacesTheCode() {
    auto c = ownClass();
    start(*c);
    Lines handed;
    // codificar receives the current code and returns either the new code or nothing.
    editor_->codificar = [&](const Lines& lines) -> std::optional<Lines> {
      handed = lines;
      return Lines{"IN Nueva", "OUT Salida"};
    };
    editor_->editarYProbar();
    QCOMPARE(handed, kServer);
    QCOMPARE(editor_->codeBox().lines(), (Lines{"IN Nueva", "OUT Salida"}));
    // A nullopt answer leaves the code as it was.
    editor_->codificar = [](const Lines&) -> std::optional<Lines> { return std::nullopt; };
    editor_->editarYProbar();
    QCOMPARE(editor_->codeBox().lines(), (Lines{"IN Nueva", "OUT Salida"}));
  }

  void fontSteps() {
    auto c = ownClass();
    start(*c);
    QPlainTextEdit* box = editor_->codeBox().editor();
    // Each case gives a start size, a direction and the size expected: 50 grows to 52, 52 stays at
    // 52, 10 shrinks to 8 and 8 stays at 8.
    const std::tuple<int, bool, int> cases[] = {{50, true, 52}, {52, true, 52}, {10, false, 8}, {8, false, 8}};
    for (const auto& [from, larger, to] : cases) {
      QFont f = box->font();
      f.setPointSize(from);
      box->setFont(f);
      larger ? editor_->codeBox().largerFont() : editor_->codeBox().smallerFont();
      QCOMPARE(box->font().pointSize(), to);
    }
  }

  // A modeller's whole way: a class made in the editor, its code built and
  // tried in the test bench, accepted into the model, a module of it dropped
  // between an arrival and an exit, the model generated and run.
  void aNewClassGoesFromTheEditorToARunningModel() {
    // The main window shares this test's dialog and file dialogs, so every message it shows is
    // recorded and can be answered.
    TfPrincipal w(TDataFiles({std::filesystem::path(KAVREL_DATA_DIR)}), &dialog_, &files_);
    w.show();
    QVERIFY(w.startUp());
    w.action("acFileNew")->trigger();
    TgpssModel* m = w.desk().activeModel();
    QVERIFY(m != nullptr);
    const Lines code{"IN Entrada", "RECIN [Maquina:'Maquina'='TORNO']", "ADV [Tiempo:'Tiempo'='5'], 2",
                     "RECOUT [Maquina]", "OUT Salida"};
    std::string tried;
    // The hook stands in for the modal editor run: it drives the editor and returns whether it was
    // accepted.
    w.classEditorHook = [&](TEditClass& e, TClassClass& c, const TClassAcceptance& services) {
      e.start(c, services);
      e.show();
      e.nameBox()->setText(QStringLiteral("Torneria"));
      e.codificar = [&](const Lines&) -> std::optional<Lines> {
        // The bench is given the code and compiled, the value in column 1 of the first property
        // row is changed, generation runs and its output is kept in tried. The bench's code is
        // returned only if the bench accepts.
        TMacroTester bench(ws_->env(), dialog_, files_);
        bench.setCode(code);
        bench.show();
        if (!bench.compilarClase()) return std::nullopt;
        bench.propertiesList()->item(0, 1)->setText(QStringLiteral("Prueba"));
        bench.generar();
        tried = bench.execBox()->toPlainText().toStdString();
        bench.aceptar();
        return bench.accepted() ? std::optional<Lines>(bench.code()) : std::nullopt;
      };
      e.editarYProbar();
      e.pages()->setCurrentIndex(1);
      e.partKinds()->setCurrentText(QStringLiteral("Rectangle"));
      e.addPart();
      e.labelIdents()->setCurrentText(QStringLiteral("Nombre"));
      e.addLabel();
      e.aceptar();
      return e.result() == QDialog::Accepted;
    };
    // "Crear nueva clase" of the model's class list; the list shows the class made.
    QAction* create = w.modelClasses()->commandAction(TClassesListView::Create);
    QVERIFY(create->isEnabled());
    create->trigger();
    QCOMPARE(w.modelClasses()->findItems(QStringLiteral("Torneria"), Qt::MatchExactly).size(), 1);
    // The generated text contains TORNO, the default value of the Maquina property in the code.
    QVERIFY2(tried.find("TORNO") != std::string::npos, tried.c_str());
    const PClassClass made = m->getClasses().getModelClassByName("Torneria");
    QVERIFY(made != nullptr);
    QCOMPARE(made->getModuleClass()->getMacroCode(), code);
    // The newly made class is 100 wide; the later edits are measured against this.
    QCOMPARE(made->getWidth(), 100);

    // Drops as a class list's drag would make them (an offscreen drag never drops).
    QWidget* port = w.diagram()->viewport();
    // Enter, move and drop are sent in that order, as a real drag would send them, with data built
    // as a class list would build it. The flag is true for Llegadas and Sumidero and false for the
    // model's own class; the result is whether the drop was accepted.
    auto drop = [&](const char* name, bool system, int x, int y) {
      std::unique_ptr<QMimeData> data(ClassDragData(QString::fromLatin1(name), system));
      // Scene coordinates are mapped to viewport pixels, so the three modules sit 100 to 120 apart
      // vertically.
      const QPoint where = w.diagram()->mapFromScene(QPointF(x, y));
      QDragEnterEvent enter(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
      QApplication::sendEvent(port, &enter);
      QDragMoveEvent move(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
      QApplication::sendEvent(port, &move);
      QDropEvent dropped(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
      QApplication::sendEvent(port, &dropped);
      return dropped.isAccepted();
    };
    QVERIFY(drop("Llegadas", true, 100, 100));
    QVERIFY(drop("Torneria", false, 100, 200));
    QVERIFY(drop("Sumidero", true, 100, 320));
    // The three modules end up joined by two links.
    QCOMPARE(m->getActiveView().links().size(), size_t{2});

    // Editing it later works on a clone that takes its place and its modules;
    // a cancelled edit leaves it alone.
    w.classEditorHook = [](TEditClass& e, TClassClass& c, const TClassAcceptance& services) {
      e.start(c, services);
      e.pages()->setCurrentIndex(1);
      e.widthBox()->setValue(120);
      return false;
    };
    QVERIFY(!w.editClass("Torneria"));
    // After the cancel the model still holds the same object, unchanged.
    QCOMPARE(m->getClasses().getModelClassByName("Torneria"), made);
    QCOMPARE(made->getWidth(), 100);
    w.classEditorHook = [](TEditClass& e, TClassClass& c, const TClassAcceptance& services) {
      e.start(c, services);
      e.show();
      e.pages()->setCurrentIndex(1);
      e.widthBox()->setValue(120);
      e.aceptar();
      return e.result() == QDialog::Accepted;
    };
    // "Editar esta clase" on the class chosen in the model's class list.
    w.modelClasses()->setCurrentItem(w.modelClasses()->findItems(QStringLiteral("Torneria"), Qt::MatchExactly).front());
    QAction* edit = w.modelClasses()->commandAction(TClassesListView::Edit);
    QVERIFY(edit->isEnabled());
    edit->trigger();
    const PClassClass edited = m->getClasses().getModelClassByName("Torneria");
    // Accepting puts a different object in the model in place of the old one.
    QVERIFY(edited != made);
    QCOMPARE(edited->getWidth(), 120);
    const TComposedModule& main = m->getLogicModel().getMainModule();
    int moved = 0;
    // Every atomic module of class Torneria must now use the edited class's module class; exactly
    // one such module exists.
    for (int i = 0; i < main.getModulesCount(); ++i)
      if (const auto* a = dynamic_cast<const TAtomicModule*>(main.getModule(i)); a && a->getClassModuleName() == "Torneria") {
        QCOMPARE(a->getModuleClass(), edited->getModuleClass());
        ++moved;
      }
    QCOMPARE(moved, 1);

    w.action("acSimulate")->trigger();
    auto* panel = w.findChild<TSimPanel*>();
    QVERIFY(panel != nullptr);
    // The generated GPSS code contains SEIZE and the TORNO value.
    QVERIFY(panel->pageText(TSimPage::CodigoGPSS).contains(QStringLiteral("SEIZE")));
    QVERIFY(panel->pageText(TSimPage::CodigoGPSS).contains(QStringLiteral("TORNO")));
    panel->startBox()->setText(QStringLiteral("20"));
    // setText does not emit textEdited, so the signal is emitted by hand for the panel to take the
    // value.
    emit panel->startBox()->textEdited(QStringLiteral("20"));
    panel->command(TSimCommand::Play)->trigger();
    // The run goes on in the background; the test waits up to 20 seconds for it to stop.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->controller().isRunning(), 20000);
    QCOMPARE(panel->controller().getEndState(), S_FIN);
    QVERIFY(panel->pageText(TSimPage::Reporte).contains(QStringLiteral("TORNO")));
    // No is queued for the question that closing the changed model raises.
    dialog_.answerNext(DialogButton::No);
    w.desk().closeModel(*m);
  }
};

QTEST_MAIN(EditClassTest)
#include "edit_class_test.moc"
