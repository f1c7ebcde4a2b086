// Renders the desktop's windows as a modeller sees them, one picture per
// scene: build/shots/NAME.png, and titles.txt with each scene's window title
// (the X server used for pictures draws no title bars). Each scene also
// checks that its named widgets are shown, not empty, and that their texts
// fit; any failure makes the program answer 1.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "common/texto_fuente.h"
#include "desktop/class_import_dialog.h"
#include "desktop/class_list.h"
#include "desktop/code_box.h"
#include "desktop/code_panel.h"
#include "desktop/diagram_path_bar.h"
#include "desktop/diagram_scene.h"
#include "desktop/diagram_view.h"
#include "desktop/editors/form_module_preferences.h"
#include "desktop/edit_class.h"
#include "desktop/editors/form_oi_base.h"
#include "desktop/editors/form_replace_class.h"
#include "desktop/editors/form_wizard_multitransfer.h"
#include "desktop/editors/picture_hex.h"
#include "desktop/gps_editor.h"
#include "desktop/help_window.h"
#include "desktop/logic/autosave.h"
#include "desktop/logic/main_commands.h"
#include "desktop/macro_tester.h"
#include "desktop/main_window.h"
#include "desktop/model_tree.h"
#include "desktop/object_inspector.h"
#include "desktop/problems_panel.h"
#include "desktop/qt_message_dialog.h"
#include "desktop/qt_file_dialogs.h"
#include "desktop/qt_text.h"
#include "desktop/qt_file_dialogs.h"
#include "desktop/remote_control_window.h"
#include "desktop/sim_experiment_page.h"
#include "desktop/sim_monitor_panel.h"
#include "desktop/sim_panel.h"
#include "simulator/frontend/program_model.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

namespace {

using kavrel::TfPrincipal;

QString g_out;
QStringList g_titles;
int g_failures = 0;

void Fail(const QString& scene, const QString& what) {
  std::cerr << scene.toStdString() << ": " << what.toStdString() << "\n";
  ++g_failures;
}

// Whether every figure of the shown diagram whose module carries mark
// `kind` shows the mark's colour in its body, near its lower right corner
// (away from its name and its ports), and there is at least one.
bool MarkedFiguresShowTheirColour(kavrel::TfPrincipal& window, kavrel::TgpssModel& m, int kind) {
  auto* scene = qobject_cast<kavrel::TDiagramScene*>(window.diagram()->scene());
  if (scene == nullptr) return false;
  const QImage shown = window.diagram()->viewport()->grab().toImage();
  const QColor colour(QString::fromLatin1(kavrel::markStyle(kind).colour));
  int found = 0;
  for (const kavrel::TGraphFigure& f : m.getActiveView().figures()) {
    if (f.isNode() || m.getLogicModel().getModuleMark(f.logic_id) != kind) continue;
    const kavrel::TModuleItem* item = scene->figureItem(f.graphic_id);
    if (item == nullptr) return false;
    const QRectF body = item->shape().boundingRect();  // the box, without ports and badge
    const QPoint at = window.diagram()->mapFromScene(item->mapToScene(body.bottomRight() - QPointF(10, 8)));
    if (shown.pixelColor(at) != colour) return false;
    ++found;
  }
  return found > 0;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Grabs the whole screen, menus and modal dialogs included.
void Grab(const QString& name, const QString& title) {
  Settle();
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  if (!shot.save(g_out + "/" + name + ".png")) Fail(name, "no se pudo escribir la imagen");
  g_titles << name + ": " + title;
}

// The widget must be shown with a size, hold something, and show its text whole.
void Check(const QString& scene, QWidget* root, const QString& objectName) {
  auto* w = root->objectName() == objectName ? root : root->findChild<QWidget*>(objectName);
  if (w == nullptr) return Fail(scene, objectName + " no existe");
  if (!w->isVisible() || w->width() < 8 || w->height() < 8) return Fail(scene, objectName + " no se ve");
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty()) Fail(scene, objectName + " vacío");
    if (!label->wordWrap() && label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
      Fail(scene, objectName + " cortado: " + label->text());
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    if (list->count() == 0) Fail(scene, objectName + " vacío");
  } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
    if (tree->topLevelItemCount() == 0) Fail(scene, objectName + " vacío");
  } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
    if (table->rowCount() == 0) Fail(scene, objectName + " vacío");
  }
}

// Every button of the window shows its caption whole.
void CheckButtons(const QString& scene, QWidget* root) {
  for (auto* b : root->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty()) continue;
    // A tool button that shows only its icon shows no text to cut.
    if (auto* t = qobject_cast<QToolButton*>(b); t != nullptr && !t->icon().isNull() &&
                                                 t->toolButtonStyle() == Qt::ToolButtonIconOnly)
      continue;
    QString text = b->text();
    text.remove(QLatin1Char('&'));
    if (b->fontMetrics().horizontalAdvance(text) > b->width()) Fail(scene, "botón cortado: " + text);
  }
}

// File dialogs that are never answered: the scenes open no files.
struct TNoFiles : kavrel::IFileDialogs {
  std::optional<std::string> openFile(kavrel::TFileKind) override { return std::nullopt; }
  std::optional<std::string> saveFile(kavrel::TFileKind, const std::string&) override { return std::nullopt; }
};

// The class editor on a clone of the shipped server class, on both pages;
// the test bench on the class code example, built and generated.
void ShootClassEditing(TfPrincipal& window) {
  kavrel::TWorkspace& ws = window.desk().workspace();
  kavrel::THeadlessMessageDialog quiet;
  TNoFiles files;
  const kavrel::PClassClass server = ws.scFactory().getClass("Servidor");
  if (!server) return Fail("class_editor", "no hay clase Servidor");
  auto clone = server->clone();
  kavrel::TEditClass editor(ws.env(), quiet, files, &window);
  editor.start(*clone, kavrel::TClassAcceptance{});
  editor.move(120, 60);
  editor.show();
  Settle();
  Check("class_editor_general", &editor, "className");
  Check("class_editor_general", &editor, "classCode");
  CheckButtons("class_editor_general", &editor);
  Grab("class_editor_general", editor.windowTitle());
  editor.pages()->setCurrentIndex(1);
  Settle();
  if (editor.pages()->currentIndex() != 1) Fail("class_editor_grafica", "la página no se mostró");
  Check("class_editor_grafica", &editor, "graphicParts");
  Check("class_editor_grafica", &editor, "classPreview");
  CheckButtons("class_editor_grafica", &editor);
  Grab("class_editor_grafica", editor.windowTitle());
  editor.reject();

  kavrel::TMacroTester bench(ws.env(), quiet, files, &window);
  bench.setCode({"IN Entrada", "// atiende con el servidor", "RECIN [Servidor:'Servidor'='MAQ'], ...",
                 "[Cola:'Cola de espera'='COLA']", "ADV [Tiempo:'Tiempo de servicio'='10'], 2", "RECOUT [Servidor]",
                 "OUT Salida"});
  bench.move(120, 60);
  bench.show();
  if (!bench.compilarClase()) Fail("macro_tester_instance", "la clase no compiló");
  bench.propertiesList()->item(0, 1)->setText(QStringLiteral("Caja"));
  bench.outputList()->item(0, 1)->setText(QStringLiteral("Salida1"));
  Settle();
  Check("macro_tester_instance", &bench, "PropertiesList");
  Check("macro_tester_instance", &bench, "outputListBox");
  CheckButtons("macro_tester_instance", &bench);
  Grab("macro_tester_instance", bench.windowTitle());
  bench.generar();
  Settle();
  if (bench.execBox()->toPlainText().isEmpty()) Fail("macro_tester_gpss", "no se generó código");
  Grab("macro_tester_gpss", bench.windowTitle());
  bench.codeBox().setModified(false);
  bench.reject();
}

// The diagram scenes: link captions, a selected link with break points, an
// error mark, a class dragged near a free output, the context menu over a
// composed module.
void ShootDiagram(TfPrincipal& window) {
  using namespace kavrel;
  window.desk().newModel();
  TgpssModel* m = window.desk().activeModel();
  TDiagramView* view = window.diagram();
  if (m == nullptr) return Fail("diagram", "no hay modelo");
  auto made = [&](const TEditResult& r) {
    if (!r.ok()) Fail("diagram", QString::fromStdString(r.message));
    return r.id;
  };
  const int arrivals = made(m->CreateModule("Llegadas", 60, 40));
  const int server = made(m->CreateModule("Servidor", 60, 160));
  const int group = made(m->createCompositeModuleIn(0, {60, 280}));
  made(m->createModuleIOIn(group, true, {40, 20}));
  made(m->createModuleIOIn(group, false, {40, 200}));
  m->treeViewNodeSelected(0);
  const int exit = made(m->CreateModule("Sumidero", 60, 420));
  const int spare = made(m->CreateModule("Llegadas", 300, 40));
  TGraphModel& d = m->getActiveView();
  auto fig = [&](int id) -> const TGraphFigure& { return d.figureByLogicID(id); };
  auto join = [&](int from, int to) {
    made(m->linkCreated(fig(from).graphic_id, fig(from).outputs.front().graphic_id, fig(to).graphic_id,
                        fig(to).inputs.front().graphic_id));
  };
  join(arrivals, server);
  join(server, group);
  join(group, exit);
  (void)spare;
  m->selectModulesByLogicID({});
  view->selectionFromModel();
  view->setFocus();
  Settle();
  Check("diagram", &window, "diagramView");
  Grab("diagram_sample", window.windowTitle());

  // Legends and logic identifiers shown.
  window.action("acShowHideLeyends")->trigger();
  window.action("acShowHideIdLabels")->trigger();
  Settle();
  Grab("diagram_legends", window.windowTitle());
  window.action("acShowHideLeyends")->trigger();
  window.action("acShowHideIdLabels")->trigger();

  // The link from the server, with two break points, selected.
  const TGraphLink* l = d.linkFromPort(fig(server).outputs.front().graphic_id);
  if (l == nullptr) return Fail("diagram", "no hay link");
  d.unselectAll();
  d.selectLinks({l->id});
  for (TPoint p : {TPoint{40, 230}, TPoint{40, 260}}) {
    d.mouseMove(p);
    made(m->newLinkPoint(true));
  }
  view->selectionFromModel();
  Settle();
  Grab("diagram_link_selected", window.windowTitle());

  // The server marked with an error.
  m->selectModulesByLogicID({});
  view->selectionFromModel();
  m->getLogicModel().FindModule(server).setMark(3);
  m->highlightModel();
  Settle();
  Grab("diagram_error_mark", window.windowTitle());
  m->resetMarks();
  m->highlightModel();

  // A class dragged 60 below the spare arrivals' free output: that output is proposed.
  const QPoint below = view->mapFromScene(QPointF(340, 140));
  std::unique_ptr<QMimeData> data(ClassDragData(QStringLiteral("Servidor"), true));
  QDragEnterEvent enter(below, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &enter);
  QDragMoveEvent move(below, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(view->viewport(), &move);
  if (view->diagramScene()->proposedPort() == nullptr) Fail("diagram_drag", "no hay salida propuesta");
  Grab("diagram_drag_proposal", window.windowTitle());
  QDragLeaveEvent leave;
  QApplication::sendEvent(view->viewport(), &leave);

  // The context menu over the composed module.
  const QPoint over = view->mapFromScene(QPointF(110, 305));
  m->selectModulesByLogicID({group});
  view->selectionFromModel();
  QTimer::singleShot(300, [&] {
    Grab("diagram_context_menu", window.windowTitle());
    view->contextMenu()->close();
  });
  QContextMenuEvent menu(QContextMenuEvent::Mouse, over, view->viewport()->mapToGlobal(over));
  QApplication::sendEvent(view->viewport(), &menu);

  // The history of this diagram's edits with the last one undone.
  made(m->undo());
  window.action("acHistory")->trigger();
  Settle();
  Check("diagram_history", &window, "historyList");
  Grab("diagram_history", window.windowTitle());
  made(m->redo());
  window.action("acHistory")->trigger();

  // Two levels down: the breadcrumb leads back up.
  // The tree shows captions, the breadcrumb names: both given.
  for (const char* key : {"Nombre", "Etiqueta"}) made(m->setModuleProperty(group, key, "Atencion"));
  m->treeViewNodeSelected(group);
  const int inner = made(m->createCompositeModuleIn(group, {160, 100}));
  for (const char* key : {"Nombre", "Etiqueta"}) made(m->setModuleProperty(inner, key, "Caja"));
  m->treeViewNodeSelected(inner);
  made(m->createModuleIOIn(inner, true, {40, 20}));
  made(m->CreateModule("Servidor", 40, 120));
  m->selectModulesByLogicID({});
  view->selectionFromModel();
  Settle();
  Check("diagram_path", &window, "diagramPath");
  CheckButtons("diagram_path", &window);
  if (window.diagramPath()->steps().size() != 3) Fail("diagram_path", "el camino no tiene tres pasos");
  Grab("diagram_path", window.windowTitle());
  window.desk().closeModel(*m, true);
}

// A simulation panel on its own, showing a GPSS program file as a model.
struct TProgramPanel {
  kavrel::THeadlessMessageDialog messages;
  kavrel::TQtFileDialogs files{nullptr};
  std::unique_ptr<kavrel::TProgramModel> model;
  kavrel::TSimPanel panel{messages, files};

  // False, with the scene failed, when the program cannot be read.
  bool show(const char* scene, const QString& program, const std::string& name) {
    std::string text, error;
    if (!kavrel::LeerTextoFuente(program.toStdString(), text, error)) {
      Fail(scene, QString::fromStdString(error));
      return false;
    }
    model = std::make_unique<kavrel::TProgramModel>(name, kavrel::DividirLineas(text));
    panel.setWindowTitle(QStringLiteral("Micro Tessaro"));
    panel.resize(1280, 800);
    panel.move(0, 0);
    panel.show();
    panel.showModel(*model);
    return true;
  }
};

// A GPSS program in its editor: coloured, one line that does not compile
// marked and listed under the text, the simulation panel that told it.
void ShootProgramEditor(TfPrincipal& window, const QString& program, const QString& folder) {
  using namespace kavrel;
  QFile in(program);
  if (!in.open(QIODevice::ReadOnly)) return Fail("program", "no se pudo abrir " + program);
  QString text = QString::fromUtf8(in.readAll());
  text.replace(QStringLiteral("ADVANCE   16,4"), QStringLiteral("ADVANCE   X$$,4"));
  const QString path = folder + QStringLiteral("/peluqueria.gps");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0) return Fail("program", "no se pudo escribir");
  out.close();
  TGpsEditor* editor = window.openProgram(path.toStdString());
  if (editor == nullptr) return Fail("program", "no se abrió el programa");
  editor->resize(1280, 800);
  editor->move(0, 0);
  editor->command("acGpsSimulate")->trigger();
  TSimPanel* panel = editor->simulation();
  panel->startBox()->setText(QStringLiteral("100"));
  emit panel->startBox()->textEdited(QStringLiteral("100"));
  panel->command(TSimCommand::Play)->trigger();
  for (int i = 0; i < 2000 && panel->controller().isRunning(); ++i) QApplication::processEvents();
  if (panel->controller().getEndState() != S_ERR) Fail("program", "el programa compiló");
  Settle();
  Check("program", editor, "gpsText");
  Check("program", editor, "gpsMessages");
  CheckButtons("program", editor);
  Grab("gps_editor", editor->windowTitle().remove(QStringLiteral("[*]")));
  editor->close();
  Settle();
}

// The "Monitor" page: a facility pie, queue bars with the member table, a
// table histogram, the transactions of the future events chain and the
// queue's contents over simulated time.
void ShootMonitors(const QString& program) {
  using namespace kavrel;
  TProgramPanel shown;
  if (!shown.show("monitors", program, "single_server")) return;
  TSimPanel& panel = shown.panel;
  TSimController& c = panel.controller();
  c.setStartText("60");
  c.acPlay();
  for (int i = 0; i < 2000 && c.isRunning(); ++i) QApplication::processEvents();
  // On, step by step, to a moment with clients in the queue.
  c.setStartText("40");
  const auto waiting = [&c] {
    const TReport* r = c.reports().getLast();
    const TrQueue* q = r ? r->getQueueByName("FILA") : nullptr;
    return q != nullptr && q->CONT >= 2;
  };
  for (int i = 0; i < 3000 && !waiting(); ++i) c.acStep();
  if (!waiting()) Fail("monitors", "nadie espera en la fila");
  TSimMonitorPage* page = panel.monitorPage();
  panel.pages()->setCurrentWidget(page);
  const struct {
    TSimEntity entity;
    const char* name;
  } monitors[] = {{TSimEntity::Facility, "SILLON"}, {TSimEntity::Queue, "FILA"}, {TSimEntity::Table, "ESPERA"}};
  for (const auto& m : monitors) {
    page->entityClass()->setCurrentIndex(static_cast<int>(m.entity));
    page->entityBox()->setEditText(QString::fromUtf8(m.name));
    page->addButton()->click();
  }
  page->command(TMonitorCommand::AddFEC)->trigger();
  page->refreshNow();
  Settle();
  if (page->frames().size() < 5) Fail("monitors", "faltan monitores");
  for (TSimMonitorFrame* f : page->frames())
    if (f->title()->text().contains(QStringLiteral("NO encontrado"))) Fail("monitors", f->title()->text());
  Check("monitors", &panel, "timeChart");
  Check("monitors", &panel, "monitorGrid");
  CheckButtons("monitors", &panel);
  Grab("simulation_monitors", panel.windowTitle());
}

// The "Experimento" page after eight replications of the M/M/1 example:
// the summary of every figure.
void ShootExperiment(const QString& program) {
  using namespace kavrel;
  TProgramPanel shown;
  if (!shown.show("experiment", program, "mm1")) return;
  TSimPanel& panel = shown.panel;
  const THeadlessMessageDialog& messages = shown.messages;
  TSimExperimentPage* page = panel.experimentPage();
  panel.pages()->setCurrentWidget(page);
  page->field(TCampoDeExperimento::Replicaciones)->setText(QStringLiteral("8"));
  page->field(TCampoDeExperimento::Hilos)->setText(QStringLiteral("2"));
  page->runButton()->click();
  QElapsedTimer waited;
  waited.start();
  while (page->experiment().Corriendo() && waited.elapsed() < 120000) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  if (page->experiment().Corriendo()) return Fail("experiment", "el experimento no terminó");
  if (!messages.shown().empty()) Fail("experiment", QString::fromStdString(messages.shown().back().layout.message));
  Check("experiment", &panel, "experimentTable");
  Check("experiment", &panel, "experimentStatus");
  CheckButtons("experiment", &panel);
  Grab("simulation_experiment", panel.windowTitle());
}

// The class lists of a model with classes of its own (the system class it
// hides greyed), in icons and as a list; then the class import window with
// two classes picked, one of them renamed.
void ShootClassLists(TfPrincipal& window) {
  if (window.desk().models().empty()) return Fail("class_lists", "no hay modelo");
  kavrel::TgpssModel* m = window.desk().models().front();
  window.desk().enableModel(*m);
  kavrel::TSystemClassFactory& store = window.desk().workspace().scFactory();
  kavrel::PClassClass atencion = store.getClass("Servidor")->clone();
  atencion->setClassName("Atencion");
  atencion->setDescription("Un servidor con su cola, para la atención al público");
  if (!m->addModelClasses({store.getClass("Demora")->clone(), atencion}).ok()) Fail("class_lists", "no se agregaron clases");
  window.systemClasses()->setClasses(kavrel::SystemClassItems(store, m));
  window.modelClasses()->setClasses(kavrel::ModelClassItems(m));
  for (const char* view : {"class_lists_icons", "class_lists_list"}) {
    // The greyed class in sight.
    for (QListWidgetItem* grey : window.systemClasses()->findItems(QStringLiteral("Demora"), Qt::MatchExactly))
      window.systemClasses()->scrollToItem(grey, QAbstractItemView::PositionAtCenter);
    Check(view, &window, "lvSysClasses");
    Check(view, &window, "lvModClasses");
    Grab(view, window.windowTitle());
    window.systemClasses()->toggleView();
    window.modelClasses()->toggleView();
  }

  kavrel::THeadlessMessageDialog messages;
  kavrel::TQtTextPrompt prompt(&window);
  kavrel::TClassImportDialog importWindow(messages, prompt, &window);
  std::vector<kavrel::PClassClass> file;
  for (const char* name : {"Demora", "Puerta", "Contador", "Almacen", "Servidor"}) file.push_back(store.getClass(name)->clone());
  file.front()->setClassName("Retardo");
  kavrel::TClassImportChoice choice(file, [m](const auto& classes, const auto& picks) {
    return kavrel::planImportIntoModel(classes, picks, m->getClasses(), m->getUsedClassesNames());
  });
  if (!choice.pick("Retardo").empty() || !choice.pick("Puerta").empty() || !choice.rename(1, "Barrera").empty())
    Fail("class_import", "no se eligieron las clases");
  importWindow.load(choice);
  importWindow.move(360, 200);
  importWindow.show();
  Settle();
  Check("class_import", &importWindow, "fileClasses");
  Check("class_import", &importWindow, "pickedClasses");
  CheckButtons("class_import", &importWindow);
  Grab("class_import", importWindow.windowTitle());
  importWindow.close();
}

// A composed module's figure drawing its picture, the module preferences of
// that module ("General" with its picture and both captions grids,
// "Generación de código" with forcing locked on), the multitransfer wizard,
// its class's module on a diagram with its three outputs linked, and a class
// replacement dialog.
void ShootClassDialogs(TfPrincipal& window, const QString& folder) {
  using namespace kavrel;
  TgpssModel* m = window.desk().openModel((folder + QStringLiteral("/composed.gmdl")).toStdString());
  if (m == nullptr) return Fail("preferences", "no se pudo abrir composed.gmdl");
  const int group = m->moduleIdByPath("Modelo/Atencion");
  QTemporaryDir dir;
  const QString photo = dir.filePath(QStringLiteral("foto.jpg"));
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(QColor(0x98, 0xC9, 0xFE));
  for (int x = 0; x < 100; ++x) image.setPixelColor(x, x / 2, Qt::darkBlue);
  image.save(photo, "JPG");
  if (!m->setCompositeModuleBackgroundImage(group, jpegFileAsHex(photo, 100, 50)).ok()) Fail("preferences", "imagen");
  // Its figure in the main diagram draws the picture under its caption and ports.
  m->treeViewNodeSelected(m->getLogicModel().getMainModuleId());
  m->selectModulesByLogicID({});
  window.diagram()->selectionFromModel();
  Settle();
  const TModuleItem* figure =
      window.diagram()->diagramScene()->figureItem(m->getActiveView().figureByLogicID(group).graphic_id);
  if (figure == nullptr || figure->picture().isNull()) Fail("diagram_picture", "la figura no muestra la imagen");
  Check("diagram_picture", &window, "diagramView");
  Grab("diagram_picture", window.windowTitle());
  THeadlessMessageDialog messages;
  TQtFileDialogs files(&window);
  {
    TFormModulePreferences form(messages, files, &window);
    form.load(*m, group);
    form.show();
    form.move(330, 120);
    Settle();
    for (const char* name : {"inputsGrid", "outputsGrid", "nameBox", "captionBox"}) Check("preferences_general", &form, name);
    CheckButtons("preferences_general", &form);
    Grab("preferences_general", form.windowTitle());
    form.pages()->setCurrentIndex(2);
    if (auto* byLinks = form.findChild<QAbstractButton*>(QStringLiteral("gen2"))) byLinks->click();
    Settle();
    auto* force = form.findChild<QAbstractButton*>(QStringLiteral("gen4"));
    if (force == nullptr || !force->isChecked() || force->isEnabled()) Fail("preferences_generation", "forzar");
    Check("preferences_generation", &form, "orderList");
    CheckButtons("preferences_generation", &form);
    Grab("preferences_generation", form.windowTitle());
  }
  {
    TFormReplaceClass form(messages, &window);
    form.load(*m);
    form.currentList()->setCurrentRow(form.currentList()->count() - 1);
    const auto servers = form.newList()->findItems(QStringLiteral("Servidor (Sistema)"), Qt::MatchExactly);
    if (!servers.isEmpty()) form.newList()->setCurrentItem(servers.front());
    form.show();
    form.move(330, 180);
    Settle();
    Check("replace_class", &form, "compatibility");
    CheckButtons("replace_class", &form);
    Grab("replace_class", form.windowTitle());
  }
  window.desk().closeModel(*m, true);

  // The wizard, accepted as it opens; its class joins the new model.
  window.desk().newModel();
  m = window.desk().activeModel();
  QTimer::singleShot(300, [&] {
    auto* wizard = qobject_cast<TFormWizardMultitransfer*>(QApplication::activeModalWidget());
    if (wizard == nullptr) return Fail("wizard", "no hay asistente");
    Check("wizard", wizard, "nameBox");
    CheckButtons("wizard", wizard);
    Grab("wizard", wizard->windowTitle());
    wizard->accept();
  });
  window.openMultitransferWizard();
  const std::string name = "Multifurcacion";
  if (window.modelClasses()->findItems(QString::fromStdString(name), Qt::MatchExactly).isEmpty())
    Fail("wizard", "la clase no está en la lista del modelo");
  auto made = [&](const TEditResult& r) {
    if (!r.ok()) Fail("multitransfer", QString::fromStdString(r.message));
    return r.id;
  };
  const int arrivals = made(m->CreateModule("Llegadas", 220, 40));
  const int branch = made(m->CreateModule(name, 240, 150));
  TGraphModel& d = m->getActiveView();
  auto fig = [&](int id) -> const TGraphFigure& { return d.figureByLogicID(id); };
  made(m->linkCreated(fig(arrivals).graphic_id, fig(arrivals).outputs.front().graphic_id, fig(branch).graphic_id,
                      fig(branch).inputs.front().graphic_id));
  for (int j = 0; j < 3; ++j) {
    const int sink = made(m->CreateModule("Sumidero", 80 + 160 * j, 280));
    made(m->linkCreated(fig(branch).graphic_id, fig(branch).outputs[static_cast<size_t>(j)].graphic_id,
                        fig(sink).graphic_id, fig(sink).inputs.front().graphic_id));
  }
  m->selectModulesByLogicID({});
  window.diagram()->selectionFromModel();
  Settle();
  Check("multitransfer", &window, "lvModClasses");
  Grab("multitransfer_module", window.windowTitle());
  window.desk().closeModel(*m, true);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavrel"));
  g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/shots");
  const QString sample = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("examples/models/two_servers.gmdl");
  QDir().mkpath(g_out);

  TfPrincipal window(kavrel::TDataFiles::standard());
  window.resize(1280, 800);
  window.move(0, 0);
  window.show();
  if (!window.startUp()) Fail("empty", "el arranque falló");

  // 1. The empty workspace.
  Check("empty", &window, "lvSysClasses");
  Check("empty", &window, "statusPanel3");
  Check("empty", &window, "statusPanel2");
  Check("empty", &window, "treeFrameTitle");
  Check("empty", &window, "inspectorFrameTitle");
  Check("empty", &window, "systemFrameTitle");
  Check("empty", &window, "modelFrameTitle");
  Grab("empty_workspace", window.windowTitle());

  // 2. A sample model with its tree, inspector and code.
  window.desk().openModel(sample.toStdString());
  window.toggleCodePanel();
  Settle();
  Check("model", &window, "tvInsp");
  Check("model", &window, "oInspector");
  Check("model", &window, "codeLines");
  Check("model", &window, "diagramView");
  CheckButtons("model", &window);
  Grab("model_open", window.windowTitle());

  // 2b. The same model simulated to the end of 100 terminations: the report.
  window.toggleCodePanel();
  window.toggleSimulation();
  if (auto* panel = window.findChild<kavrel::TSimPanel*>()) {
    panel->startBox()->setText(QStringLiteral("100"));
    emit panel->startBox()->textEdited(QStringLiteral("100"));
    panel->command(kavrel::TSimCommand::Play)->trigger();
    for (int i = 0; i < 2000 && panel->controller().isRunning(); ++i) QApplication::processEvents();
    Settle();
    Check("simulation", &window, "simulations");
    Check("simulation", &window, "simulationsFrameTitle");
    for (const char* name : {"startBox", "clockBox", "statusPanel2", "statusPanel3", "delayLabel"})
      Check("simulation", panel, QString::fromLatin1(name));
    if (panel->startBox()->text() != QStringLiteral("0") ||
        !panel->startBox()->styleSheet().contains(QStringLiteral("#FFFF00")))
      Fail("simulation", "Start: " + panel->startBox()->text());
    if (!panel->statusPanel(kavrel::TSimPanel::Status)->text().contains(QStringLiteral("Duración")))
      Fail("simulation", "estado: " + panel->statusPanel(kavrel::TSimPanel::Status)->text());
    CheckButtons("simulation", panel);
    Grab("simulation_report", window.windowTitle());
  } else {
    Fail("simulation", "no hay panel de simulación");
  }
  window.toggleSimulation();

  // 2b'. The monitor page over a run of the single-server example.
  ShootMonitors(QFileInfo(sample).absolutePath() + QStringLiteral("/../single_server.gps"));
  ShootExperiment(QFileInfo(sample).absolutePath() + QStringLiteral("/../mm1.gps"));
  {
    QTemporaryDir programs;
    ShootProgramEditor(window, QFileInfo(sample).absolutePath() + QStringLiteral("/../single_server.gps"),
                       programs.path());
  }

  // 2c. Property editors over the inspector of a module: a matrix in its
  // grid, and an expression with its keypad.
  if (kavrel::TgpssModel* model = window.desk().activeModel()) {
    model->selectModulesByLogicID({1});
    window.diagram()->rebuild();
    emit window.diagram()->selectionChanged();
    const struct {
      kavrel::TPropertyEditorKind kind;
      const char* value;
      const char* scene;
      const char* filled;
      const char* entityClass;
    } editors[] = {
        {kavrel::TPropertyEditorKind::TSNAMatrix, "{{10;20;30};{Q:COLA;RN1;5}}", "matrix_editor", "valueGrid", "SNA"},
        {kavrel::TPropertyEditorKind::Expresion, "((Q:COLA+2)#RN1)", "expression_editor", "valueBox", "Expresion"},
        {kavrel::TPropertyEditorKind::Sna, "Q:COLA", "sna_editor", "snaClasses", "SNA"},
    };
    for (const auto& e : editors) {
      kavrel::THeadlessMessageDialog messages;
      auto form = kavrel::makeFormOI(e.kind, messages, &window);
      form->load(kavrel::TPropertyEditorSession::chained(model, e.kind, e.value, e.entityClass));
      form->show();
      form->move(330, 180);
      Settle();
      Check(e.scene, form.get(), e.filled);
      CheckButtons(e.scene, form.get());
      Grab(e.scene, form->windowTitle());
      form->close();
    }
  } else {
    Fail("matrix_editor", "no hay modelo");
  }

  // 2c'. A model whose program does not compile: the errors in the report
  // page and the faulty module marked on the diagram.
  {
    const QString faulty = QFileInfo(sample).absolutePath() + QStringLiteral("/errors/compile_error.gmdl");
    kavrel::TgpssModel* m = window.desk().openModel(faulty.toStdString());
    if (m == nullptr) {
      Fail("simulation_compile_error", "no se pudo abrir " + faulty);
    } else {
      window.toggleSimulation();
      kavrel::TSimPanel* panel = window.simulationOf(*m);
      {
        panel->startBox()->setText(QStringLiteral("10"));
        emit panel->startBox()->textEdited(QStringLiteral("10"));
        panel->command(kavrel::TSimCommand::Play)->trigger();
        Settle();
        if (!panel->controller().endedInCompileError()) Fail("simulation_compile_error", "no hubo error de compilación");
        if (!panel->pageText(kavrel::TSimPage::Reporte).contains(QStringLiteral("Error en linea")))
          Fail("simulation_compile_error", "el reporte no muestra el error");
        Settle();
        if (!MarkedFiguresShowTheirColour(window, *m, kavrel::markValue(kavrel::TMarkKind::CompileError)))
          Fail("simulation_compile_error", "el módulo marcado no muestra el color del error");
        Grab("simulation_compile_error", window.windowTitle());
      }
      window.toggleSimulation();
      window.desk().closeModel(*m, true);
    }
  }

  // 2d. A diagram edited by hand: arrivals, a server, a composed module and an exit.
  ShootDiagram(window);
  ShootClassDialogs(window, QFileInfo(sample).absolutePath());

  // 2e. The sample run on the external simulator (the stand-in built beside
  // the desktop): its window once the run of 100 terminations finished, the
  // question after the run answered No.
  if (window.desk().models().empty()) {
    Fail("remote_control", "no hay modelo");
  } else {
    window.desk().enableModel(*window.desk().models().front());
    int ticks = 0;
    bool started = false;
    std::function<void()> drive = [&] {
      auto* rc = window.findChild<kavrel::TfmRemoteControl*>();
      QWidget* modal = QApplication::activeModalWidget();
      if (++ticks > 1500) {
        Fail("remote_control", "la simulación no terminó");
        if (modal != nullptr) modal->close();
        return;
      }
      if (rc != nullptr && modal != nullptr && modal != rc) {
        if (auto* no = modal->findChild<QAbstractButton*>(QStringLiteral("button1"))) no->click();
      } else if (rc != nullptr && rc->isVisible() && rc->control().getState() == 2 && !started) {
        started = true;
        rc->move(260, 250);
        rc->startBox()->setText(QStringLiteral("100"));
        rc->command(kavrel::TRemoteCommand::Play)->trigger();
      } else if (rc != nullptr && rc->isVisible() && rc->control().getState() == 5) {
        Settle();
        Check("remote_control", rc, "status");
        CheckButtons("remote_control", rc);
        Grab("remote_control", rc->windowTitle());
        rc->command(kavrel::TRemoteCommand::Quit)->trigger();
        return;
      }
      QTimer::singleShot(20, drive);
    };
    QTimer::singleShot(100, drive);
    window.action("acSimulateVS")->trigger();  // modal until Quit
    if (!started) Fail("remote_control", "no se abrió la ventana del simulador externo");
  }

  // 2f. A model with problems: an output left unconnected and a refused
  // value, the second row opened on the diagram.
  {
    const QString broken = QFileInfo(sample).absolutePath() + QStringLiteral("/errors/unconnected_output.gmdl");
    kavrel::TgpssModel* m = window.desk().openModel(broken.toStdString());
    kavrel::TProblemsPanel* dock = window.problemsPanel();
    if (m == nullptr) {
      Fail("problems", "no se pudo abrir " + broken);
    } else {
      const int llegada = m->moduleIdByPath("Modelo/Llegada");
      if (m->setModuleProperty(llegada, "Media", "X$$").ok()) Fail("problems", "el valor no fue rechazado");
      QTreeWidget* list = dock->list();
      if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        emit list->itemActivated(list->topLevelItem(0), 0);
      }
      Settle();
      Check("problems", &window, "problemsList");
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int c = 0; c < list->columnCount(); ++c) {
          const QString text = list->topLevelItem(i)->text(c);
          if (list->fontMetrics().horizontalAdvance(text) > list->columnWidth(c))
            Fail("problems", "columna cortada: " + text);
        }
      if (dock->windowTitle() != QStringLiteral("Problemas (2)")) Fail("problems", "título: " + dock->windowTitle());
      Grab("problems", window.windowTitle());
      window.desk().closeModel(*m, true);
    }
  }

  // 2f. The class lists and the class import window.
  ShootClassLists(window);

  // 2g. The class editor and the class code test bench.
  ShootClassEditing(window);

  // 3. The question before closing a changed model, answered Cancel.
  window.desk().newModel();
  QTimer::singleShot(300, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) {
      Fail("save_question", "no hay diálogo");
      return;
    }
    Check("save_question", dialog, "message");
    CheckButtons("save_question", dialog);
    Grab("save_question", dialog->windowTitle());
    if (auto* cancel = dialog->findChild<QAbstractButton*>(QStringLiteral("button3"))) cancel->click();
    else dialog->close();
  });
  window.desk().closeModel(*window.desk().activeModel());

  // 4. The question at start when a run ended leaving autosaved models,
  // answered No.
  {
    QTemporaryDir folder;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    std::ifstream in(sample.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const kavrel::TProcessMark ended{static_cast<long>(child), 0};
    kavrel::TAutosaveStore left(folder.path().toStdString(), ended);
    if (!left.write(1, "Modelo1", "", text.str(), error) ||
        !left.write(2, "two_servers.gmdl", QFileInfo(sample).absoluteFilePath().toStdString(), text.str(), error))
      Fail("recovery_question", QString::fromStdString(error));
    QTimer::singleShot(300, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) {
        Fail("recovery_question", "no hay diálogo");
        return;
      }
      Check("recovery_question", dialog, "message");
      CheckButtons("recovery_question", dialog);
      Grab("recovery_question", dialog->windowTitle());
      if (auto* no = dialog->findChild<QAbstractButton*>(QStringLiteral("button1"))) no->click();
      else dialog->close();
    });
    window.startAutosave(folder.path().toStdString(), 0);
  }

  // 5. The help window on its contents.
  if (!window.showHelp(kavrel::kHelpContents)) {
    Fail("help", "no hay páginas de ayuda");
  } else {
    window.helpWindow()->move(200, 100);
    Settle();
    Grab("help_toc", window.helpWindow()->windowTitle());
    window.helpWindow()->close();
  }

  QFile titles(g_out + "/titles.txt");
  if (titles.open(QIODevice::WriteOnly | QIODevice::Truncate)) QTextStream(&titles) << g_titles.join("\n") << "\n";
  window.desk().closeAll();
  std::cout << "shots: " << g_titles.size() << " escenas en " << g_out.toStdString()
            << (g_failures ? ", con fallas" : "") << "\n";
  return g_failures == 0 ? 0 : 1;
}
