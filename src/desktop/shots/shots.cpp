// Renders the desktop's windows as a modeller sees them, one picture per
// scene: build/shots/NAME.png, and titles.txt with each scene's window title
// (the X server used for pictures draws no title bars). Each scene also
// checks that its named widgets are shown, not empty, and that their texts
// fit; any failure makes the program answer 1.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/class_list.h"
#include "desktop/code_box.h"
#include "desktop/code_panel.h"
#include "desktop/diagram_scene.h"
#include "desktop/diagram_view.h"
#include "desktop/edit_class.h"
#include "desktop/editors/form_oi_base.h"
#include "desktop/help_window.h"
#include "desktop/logic/autosave.h"
#include "desktop/logic/main_commands.h"
#include "desktop/macro_tester.h"
#include "desktop/main_window.h"
#include "desktop/model_tree.h"
#include "desktop/object_inspector.h"
#include "desktop/problems_panel.h"
#include "desktop/qt_message_dialog.h"
#include "desktop/qt_text.h"
#include "desktop/sim_panel.h"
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
    CheckButtons("simulation", panel);
    Grab("simulation_report", window.windowTitle());
  } else {
    Fail("simulation", "no hay panel de simulación");
  }
  window.toggleSimulation();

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

  // 2d. A diagram edited by hand: arrivals, a server, a composed module and an exit.
  ShootDiagram(window);

  // 2e. A model with problems: an output left unconnected and a refused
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

  // 2f. The class editor and the class code test bench.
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
