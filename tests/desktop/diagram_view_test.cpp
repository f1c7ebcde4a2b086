// The diagram view edited with the mouse, offscreen: every gesture reaches
// the model as an undoable command, and the scene follows the model.
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "desktop/class_list.h"
#include "desktop/diagram_scene.h"
#include "desktop/diagram_view.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

using namespace kavrel;

namespace {

// Hears what each step of the command processor changed.
struct TRecorder : ICommandProcessorListener {
  std::vector<TDiagramChanges> changes;
  void diagramChanged(const TGraphModel&, const TDiagramChanges& c) override { changes.push_back(c); }
};

}  // namespace

// Fixture for the diagram view tests. The workspace is started once for all tests, while each test
// gets a fresh blank model and a shown 800x600 view bound to it. Gestures are sent to the view's
// viewport and then checked against the model's graph, its command processor and the scene's
// items.
class DiagramViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TWorkspace> ws_;
  // Owned here and handed to the view as a raw pointer, so the view must always be dropped or
  // detached before this model is replaced or destroyed.
  std::unique_ptr<TgpssModel> model_;
  std::unique_ptr<TDiagramView> view_;
  // Every edit result the view reports through its result handler, cleared in init, so a test can
  // read the outcome of its last gesture.
  std::vector<TEditResult> results_;

  // The graph of the module being shown, so it changes when a test opens a composite module or
  // goes back up.
  TGraphModel& diagram() { return model_->getActiveView(); }
  TCommandProcessor& processor() { return model_->getCommandProcessor(); }
  QWidget* port() { return view_->viewport(); }
  // Tests name points in diagram coordinates; mapping them through the view keeps each gesture
  // correct whatever the zoom or scroll position.
  QPoint at(int x, int y) { return view_->mapFromScene(QPointF(x, y)); }
  TGraphID figureOf(int logicID) { return diagram().figureByLogicID(logicID).graphic_id; }
  const TGraphFigure& figure(int logicID) { return diagram().figureByLogicID(logicID); }
  // Creates a module of the class through the model, not the view, and answers its logic ID.
  int add(const char* cls, int x, int y) {
    const TEditResult r = model_->CreateModule(cls, x, y);
    // QVERIFY2 returns from the enclosing function, which a function returning int cannot do, so
    // it runs inside a void lambda; a failure is recorded and the id is still returned.
    [&] { QVERIFY2(r.ok(), r.message.c_str()); }();
    return r.id;
  }
  // The midpoint move gives the view a motion between press and release, so the view treats it as
  // a drag rather than a click.
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(port(), Qt::LeftButton, {}, from);
    QTest::mouseMove(port(), (from + to) / 2);
    QTest::mouseMove(port(), to);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, to);
  }
  // A class dragged from a list and dropped at the view point; answers whether the view accepted it.
  bool dropClass(const QString& name, QPoint where, bool system = true) {
    // The data is owned here and must outlive the three events that point at it.
    std::unique_ptr<QMimeData> data(ClassDragData(name, system));
    QDragEnterEvent enter(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(port(), &enter);
    if (!enter.isAccepted()) return false;
    // The move between enter and drop lets the view propose a nearby free output before the class
    // is dropped, as a real drag would.
    QDragMoveEvent move(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(port(), &move);
    QDropEvent drop(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(port(), &drop);
    return drop.isAccepted();
  }
  // The whole model as saved text, so states before and after edits can be compared as strings.
  std::string document() { return ws_->sysModFactory().saveToText(model_->parts()); }
  // A picture as the preferences dialog gives it: a JPEG file's bytes in upper-case hex.
  static std::string jpegHex(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 keeps the decoded colour close to the fill; isRed still allows for the JPEG
    // rounding that is left.
    image.save(&buffer, "JPG", 100);
    return bytes.toHex().toUpper().toStdString();
  }
  // The colour shown at a diagram point, JPEG's rounding aside.
  QColor shownAt(int x, int y) { return view_->viewport()->grab().toImage().pixelColor(at(x, y)); }
  static bool isRed(const QColor& c) { return c.red() > 230 && c.green() < 30 && c.blue() < 30; }
  // The scene shows exactly the model's figures and links.
  void sceneMatchesModel() {
    for (const TGraphFigure& f : diagram().figures()) {
      const TModuleItem* item = view_->diagramScene()->figureItem(f.graphic_id);
      QVERIFY(item != nullptr);
      QCOMPARE(item->pos(), QPointF(f.x, f.y));
    }
    for (const TGraphLink& l : diagram().links()) QVERIFY(view_->diagramScene()->linkItem(l.id) != nullptr);
    int figures = 0, links = 0;
    for (QGraphicsItem* item : view_->diagramScene()->items()) {
      figures += item->type() == TModuleItem::Type;
      links += item->type() == TLinkItem::Type;
    }
    QCOMPARE(figures, static_cast<int>(diagram().figures().size()));
    QCOMPARE(links, static_cast<int>(diagram().links().size()));
  }

 private slots:
  // Shared by every test; each model built in init uses its environment and class factory.
  void initTestCase() {
    ws_ = std::make_unique<TWorkspace>(TDataFiles({std::filesystem::path(KAVREL_DATA_DIR)}));
    QVERIFY(ws_->startUp());
  }

  void init() {
    // The old view goes before the model is replaced, so it never holds a pointer to a destroyed
    // model.
    view_.reset();
    model_ = std::make_unique<TgpssModel>(ws_->env(), ws_->scFactory());
    model_->loadBlankModel();
    view_ = std::make_unique<TDiagramView>();
    view_->resize(800, 600);
    view_->setModel(model_.get());
    results_.clear();
    view_->setResultHandler([this](const TEditResult& r) { results_.push_back(r); });
    view_->show();
    // Pixel grabs and mouse events need a window that is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }

  void cleanup() {
    // Same order as in init: view first, then the model it points at.
    view_.reset();
    model_.reset();
  }

  // A composed module's picture is drawn in its figure's box from the
  // accepted preferences on, follows undo and redo and the facade's own
  // clearing, and is read back with the model; its text is decoded once.
  void aComposedModuleDrawsItsPicture() {
    // A composite module is made in the shown diagram at (100,100), so it appears in this view.
    const TEditResult made = model_->createCompositeModuleIn(model_->getLogicIDOfActiveView(), {100, 100});
    QVERIFY2(made.ok(), made.message.c_str());
    const int id = made.id;
    const TGraphFigure f = figure(id);
    // A quarter into the box: clear of the caption in its middle and of the ports on its sides.
    const int x = f.x + f.width / 4, y = f.y + f.height / 4;
    const TModuleItem* item = view_->diagramScene()->figureItem(f.graphic_id);
    // Before any preferences, there is no picture and the sample point is the plain white body.
    QVERIFY(item->picture().isNull());
    QCOMPARE(shownAt(x, y), QColor(Qt::white));

    TModulePreferences p = model_->getModulePreferences(id);
    p.pictureChange = TModulePreferences::Picture::Set;
    // The JPEG is made at the figure's own size, so the check below can require the item's picture
    // to be exactly that size.
    p.picture = jpegHex(QSize(f.width, f.height), Qt::red);
    const TEditResult set = model_->applyModulePreferences(id, p);
    QVERIFY2(set.ok(), set.message.c_str());
    QCOMPARE(item->picture().size(), QSize(f.width, f.height));
    QVERIFY2(isRed(shownAt(x, y)), qPrintable(shownAt(x, y).name()));
    // Undo and redo of the preferences take the picture away and bring it back.
    QVERIFY(model_->undo().ok());
    QVERIFY(item->picture().isNull());
    QCOMPARE(shownAt(x, y), QColor(Qt::white));
    QVERIFY(model_->redo().ok());
    QVERIFY(isRed(shownAt(x, y)));
    // One decode after set, undo and redo means the picture decoded for the set is kept and
    // reused, not decoded again on redo.
    QCOMPARE(view_->diagramScene()->pictures().decodes(), 1);
    QVERIFY(model_->clearCompositeModuleBackgroundImage(id).ok());
    QCOMPARE(shownAt(x, y), QColor(Qt::white));
    // The clearing is no step of its own: the preferences are undone and done again.
    QVERIFY(model_->undo().ok());
    QVERIFY(model_->redo().ok());
    QVERIFY(isRed(shownAt(x, y)));

    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("retrato.gmdl")).toStdString();
    model_->save(path, ws_->sysModFactory());
    // The view is detached before the model it points at is replaced by the reloaded one.
    view_->setModel(nullptr);
    model_ = std::make_unique<TgpssModel>(ws_->env(), ws_->scFactory());
    QCOMPARE(model_->load(path, ws_->sysModFactory()), kModelLoaded);
    view_->setModel(model_.get());
    QVERIFY(isRed(shownAt(x, y)));
    // The count still reads 1 after the model is read back, so loading the same text did not
    // decode the picture again.
    QCOMPARE(view_->diagramScene()->pictures().decodes(), 1);
  }

  // A text that gives no picture draws the plain figure; a trailing odd digit is no harm.
  void aPictureThatDoesNotDecodeDrawsThePlainFigure() {
    const TEditResult made = model_->createCompositeModuleIn(model_->getLogicIDOfActiveView(), {100, 100});
    QVERIFY2(made.ok(), made.message.c_str());
    const TGraphFigure f = figure(made.id);
    const int x = f.x + f.width / 4, y = f.y + f.height / 4;
    const std::string jpeg = jpegHex(QSize(f.width, f.height), Qt::red);
    // The text written as the picture, and whether a picture should come of it.
    const struct {
      std::string text;
      bool drawn;
    } cases[] = {
        {jpeg + "A", true},
        {"FFD8FF00", false},                                 // a JPEG's start, nothing after it
        {jpeg.substr(0, 40) + "ZZ" + jpeg.substr(42), false},  // not hex
        {"424D" + jpeg.substr(4), false},                    // not a JPEG's bytes
    };
    for (const auto& c : cases) {
      // Each case replaces the previous picture, so a case that fails to decode must also clear
      // the red left by an earlier one.
      QVERIFY(model_->setCompositeModuleBackgroundImage(made.id, c.text).ok());
      // Looked up again on every case, so the item checked is whatever the scene holds after that
      // edit.
      const TModuleItem* item = view_->diagramScene()->figureItem(f.graphic_id);
      QCOMPARE(item->picture().isNull(), !c.drawn);
      if (c.drawn) QVERIFY(isRed(shownAt(x, y)));
      else QCOMPARE(shownAt(x, y), QColor(Qt::white));
    }
  }

  void aLinkIsDrawnFromAnOutputToAnInputOnce() {
    const int source = add("Llegadas", 100, 100);  // output at (140,140)
    const int first = add("Servidor", 100, 300);   // input at (140,300)
    const int second = add("Servidor", 300, 300);  // input at (340,300)
    // Undo steps before the gesture, so each later check counts only the commands the gestures
    // added.
    const int done = processor().undoCount();
    // Output (140,140) to the first Servidor's input (140,300): one link and one undo step named
    // "Nuevo link".
    drag(at(140, 140), at(140, 300));
    QCOMPARE(diagram().links().size(), size_t{1});
    const TGraphLink& l = diagram().links().front();
    QCOMPARE(l.sourceModule, figureOf(source));
    QCOMPARE(l.sourcePort, figure(source).outputs.front().graphic_id);
    QCOMPARE(l.targetModule, figureOf(first));
    QCOMPARE(l.targetPort, figure(first).inputs.front().graphic_id);
    QCOMPARE(processor().undoCount(), done + 1);
    QCOMPARE(processor().getNextUndoDescription(), std::string("Nuevo link"));
    QVERIFY(view_->diagramScene()->linkItem(l.id) != nullptr);
    // The same output already carries its link: a second one is refused.
    drag(at(140, 140), at(340, 300));
    // The refused link adds neither a link nor an undo step.
    QCOMPARE(diagram().links().size(), size_t{1});
    QCOMPARE(processor().undoCount(), done + 1);
    // The link's target end dragged to the other input moves it there.
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(140, 220));
    QCOMPARE(diagram().activeLink(), l.id);
    // Dragging from the link's target end at (140,300) to the second Servidor's input reconnects
    // it as a second command.
    drag(at(140, 300), at(340, 300));
    QCOMPARE(diagram().links().front().targetModule, figureOf(second));
    QCOMPARE(processor().undoCount(), done + 2);
    // The reconnection was also reported to the result handler as a success.
    QVERIFY(results_.back().ok());
  }

  void aDroppedClassGoesToTheGridAndLinksToAFreeOutputAbove() {
    const int done = processor().undoCount();
    // Dropped at (13,22), the figure lands at (12,20): both coordinates come to multiples of 4,
    // the same step the arrow keys move by below.
    QVERIFY(dropClass(QStringLiteral("Servidor"), at(13, 22)));
    // A dropped class becomes the only selection, which is how the test finds the module it made.
    const int dropped = model_->getSelectedModulesLogicIDs().front();
    QCOMPARE(QPoint(figure(dropped).x, figure(dropped).y), QPoint(12, 20));
    QCOMPARE(processor().undoCount(), done + 1);

    const int source = add("Llegadas", 300, 100);  // a free output at (340,140)
    // While the class is dragged 60 below it, that output is proposed.
    std::unique_ptr<QMimeData> data(ClassDragData(QStringLiteral("Servidor"), true));
    // (340,200) is 60 below the free output at (340,140).
    QDragEnterEvent enter(at(340, 200), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(port(), &enter);
    QDragMoveEvent move(at(340, 200), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(port(), &move);
    const TPortItem* proposed = view_->diagramScene()->proposedPort();
    QVERIFY(proposed != nullptr);
    QCOMPARE(proposed->portID(), figure(source).outputs.front().graphic_id);
    // The proposed output is painted in this green while the drag is over it.
    QCOMPARE(proposed->brush().color(), QColor(0x0F, 0xFF, 0x0F));
    QDragLeaveEvent leave;
    QApplication::sendEvent(port(), &leave);
    // Leaving the view withdraws the proposal.
    QVERIFY(view_->diagramScene()->proposedPort() == nullptr);

    QVERIFY(dropClass(QStringLiteral("Servidor"), at(340, 200)));
    const int linked = model_->getSelectedModulesLogicIDs().front();
    QCOMPARE(diagram().links().size(), size_t{1});
    const TGraphFigure& f = figure(linked);
    // The new module is placed so its input sits at (340,180), 40 below the proposed output,
    // rather than at the drop point (340,200).
    QCOMPARE(diagram().portXY(f.graphic_id, f.inputs.front().graphic_id), (TPoint{340, 180}));
    sceneMatchesModel();

    // Far from every free output: no link.
    QVERIFY(dropClass(QStringLiteral("Servidor"), at(600, 500)));
    // The third drop far from any free output made a module but no second link.
    QCOMPARE(diagram().links().size(), size_t{1});
    // Only classes are accepted.
    QMimeData text;
    text.setText(QStringLiteral("Servidor"));
    QDragEnterEvent other(at(20, 20), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(port(), &other);
    // Plain text is refused at drag enter, so no drop would follow.
    QVERIFY(!other.isAccepted());
  }

  void theClassListsDragTheirClasses() {
    for (bool system : {true, false}) {
      // The first argument decides which origin is written into the drag data, as the read-back
      // below shows.
      TClassesListView list(system, !system);
      list.addItem(QStringLiteral("Servidor"));
      std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(0, 0)}));
      QString name;
      // Starts as the opposite of the expected value, so the check below proves ReadClassDrag set
      // it.
      bool fromSystem = !system;
      QVERIFY(ReadClassDrag(data.get(), name, fromSystem));
      QCOMPARE(name, QStringLiteral("Servidor"));
      QCOMPARE(fromSystem, system);
    }
  }

  void aRubberBandSelectsWhatItEncloses() {
    const int a = add("Servidor", 100, 100);
    const int b = add("Servidor", 300, 100);
    add("Servidor", 100, 400);
    // The band from (60,60) to (420,200) encloses the modules at (100,100) and (300,100) but not
    // the one at (100,400).
    drag(at(60, 60), at(420, 200));
    std::vector<int> selected = model_->getSelectedModulesLogicIDs();
    // Sorted because the selection order is not part of the check.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (std::vector<int>{a, b}));
    // A click on empty space clears the selection.
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(700, 550));
    QVERIFY(model_->getSelectedModulesLogicIDs().empty());
  }

  void eachDragOfTheSelectionIsOneMove() {
    const int a = add("Servidor", 100, 100);
    // (170,130) lies inside the body of the module at (100,100).
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(170, 130));
    QCOMPARE(model_->getSelectedModulesLogicIDs(), std::vector<int>{a});
    const int done = processor().undoCount();
    // One drag with several moves: one command.
    QTest::mousePress(port(), Qt::LeftButton, {}, at(170, 130));
    // Four moves of (5,10) each end at (190,170), an offset of (20,40) from the press, so the
    // module goes to (120,140) in one command.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(port(), at(170 + 5 * step, 130 + 10 * step));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, at(190, 170));
    QCOMPARE(processor().undoCount(), done + 1);
    QCOMPARE(QPoint(figure(a).x, figure(a).y), QPoint(120, 140));
    // A second drag of the same selection: a second command.
    drag(at(190, 170), at(200, 170));
    QCOMPARE(processor().undoCount(), done + 2);
    QCOMPARE(processor().getNextUndoDescription(), std::string("Cambiar tamaño y/o mover modulos"));
    sceneMatchesModel();
    // Two undos take back both drags and return the module to (100,100).
    QVERIFY(model_->undo().ok());
    QVERIFY(model_->undo().ok());
    QCOMPARE(QPoint(figure(a).x, figure(a).y), QPoint(100, 100));
    sceneMatchesModel();
  }

  void theKeyboardMovesSelectsOpensAndGoesUp() {
    const int a = add("Servidor", 100, 100);
    // The composite made next is placed at the point last passed to mouseMove, as the double-click
    // at (450,125) in another test relies on.
    diagram().mouseMove({300, 100});
    const TEditResult group = model_->CreateCompositeBlankModule(true);
    QVERIFY(group.ok());
    model_->selectModulesByLogicID({a});
    // The selection was set through the model; this pushes it into the scene before the keys are
    // sent.
    view_->selectionFromModel();
    view_->setFocus();
    const int done = processor().undoCount();
    // Each arrow moves the selection by the grid, as a move of its own.
    QTest::keyClick(view_.get(), Qt::Key_Right);
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QTest::keyClick(view_.get(), Qt::Key_Down);
    // One step right and two down from (100,100) give (104,108), three separate commands.
    QCOMPARE(QPoint(figure(a).x, figure(a).y), QPoint(104, 108));
    QCOMPARE(processor().undoCount(), done + 3);
    // Tab walks the figures in the diagram's order and comes round.
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    // The diagram holds the Servidor and then the composite, so Tab from the Servidor reaches the
    // composite, a second Tab wraps back, and Backtab goes the other way.
    QCOMPARE(model_->getSelectedModulesLogicIDs(), std::vector<int>{group.id});
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    QCOMPARE(model_->getSelectedModulesLogicIDs(), std::vector<int>{a});
    QTest::keyClick(view_.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(model_->getSelectedModulesLogicIDs(), std::vector<int>{group.id});
    // Return opens the selected composite as the shown diagram; Backspace goes back up to the main
    // module, id 0.
    QTest::keyClick(view_.get(), Qt::Key_Return);
    QCOMPARE(model_->getLogicIDOfActiveView(), group.id);
    QTest::keyClick(view_.get(), Qt::Key_Backspace);
    QCOMPARE(model_->getLogicIDOfActiveView(), 0);
    model_->selectModulesByLogicID({a});
    view_->selectionFromModel();
    QTest::keyClick(view_.get(), Qt::Key_Delete);
    // Delete removed the Servidor, leaving only the composite.
    QCOMPARE(diagram().figures().size(), size_t{1});
  }

  void anEditRemakesOnlyTheItemsItChanges() {
    const int a = add("Servidor", 100, 100);
    const int b = add("Servidor", 300, 100);
    TDiagramScene& scene = *view_->diagramScene();
    // Tags each figure item, so after undo and redo the test can tell whether an item was kept or
    // made anew.
    for (int id : {a, b}) scene.figureItem(figureOf(id))->setData(0, id);
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(370, 130));
    // The click selects the second module; the drag moves it by (10,70), from (300,100) to
    // (310,170).
    drag(at(370, 130), at(380, 200));
    QVERIFY(model_->undo().ok());
    QVERIFY(model_->redo().ok());
    // Both tags survive, so neither undo nor redo replaced these items, including the one whose
    // figure moved.
    for (int id : {a, b}) QCOMPARE(scene.figureItem(figureOf(id))->data(0).toInt(), id);
    QCOMPARE(scene.figureItem(figureOf(b))->pos(), QPointF(310, 170));
  }

  void doubleClicksOpenGoUpAndEditBreakPoints() {
    const int a = add("Llegadas", 100, 100);
    const int b = add("Servidor", 100, 300);
    // The link is made straight from (140,140) to (140,300) through the model, so its midpoint
    // (140,220) lies on it.
    QVERIFY(model_->linkCreated(figureOf(a), figure(a).outputs.front().graphic_id, figureOf(b),
                                figure(b).inputs.front().graphic_id).ok());
    const TGraphID link = diagram().links().front().id;
    QTest::mouseDClick(port(), Qt::LeftButton, {}, at(140, 220));
    // A double-click on the link adds a break point where it was clicked; one on the break point
    // removes it again.
    QCOMPARE(diagram().link(link)->points, (TBreakPoints{{140, 220}}));
    QCOMPARE(processor().getNextUndoDescription(), std::string("Nuevo punto de quiebre"));
    QTest::mouseDClick(port(), Qt::LeftButton, {}, at(140, 220));
    QVERIFY(diagram().link(link)->points.empty());
    QCOMPARE(processor().getNextUndoDescription(), std::string("Eliminar punto de quiebre"));

    diagram().mouseMove({400, 100});
    const TEditResult made = model_->CreateCompositeBlankModule(true);
    QVERIFY(made.ok());
    // (450,125) is inside the composite made at (400,100), so this opens it.
    QTest::mouseDClick(port(), Qt::LeftButton, {}, at(450, 125));
    QCOMPARE(model_->getLogicIDOfActiveView(), made.id);
    QCOMPARE(view_->diagramScene()->shownModule(), made.id);
    // A double-click on empty space goes back up to the main module.
    QTest::mouseDClick(port(), Qt::LeftButton, {}, at(700, 500));
    QCOMPARE(model_->getLogicIDOfActiveView(), 0);
    sceneMatchesModel();
  }

  void theContextMenuEnablesByWhatIsClicked() {
    diagram().mouseMove({400, 100});
    QVERIFY(model_->CreateCompositeBlankModule(true).ok());
    add("Servidor", 100, 100);
    QMenu* menu = view_->contextMenu();
    const auto enabled = [&](int i) { return menu->actions().at(i)->isEnabled(); };
    // Opened with the menu's own event loop, closed at once.
    const auto open = [&](QPoint where) {
      // Each open is a right press followed by the context menu event at the same point.
      QTest::mousePress(port(), Qt::RightButton, {}, where);
      QTimer::singleShot(0, menu, &QMenu::close);
      QContextMenuEvent e(QContextMenuEvent::Mouse, where, port()->mapToGlobal(where));
      QApplication::sendEvent(port(), &e);
    };
    // On the composite: export and preferences are enabled, and class replacement is not.
    open(at(450, 125));
    QVERIFY(enabled(kMenuExportModule));
    QVERIFY(enabled(kMenuPreferences));
    QVERIFY(!enabled(kMenuReplaceClass));
    // On the Servidor: class replacement is enabled, module export is not, and there is a
    // selection to delete.
    open(at(170, 130));
    QVERIFY(enabled(kMenuReplaceClass));
    QVERIFY(!enabled(kMenuExportModule));
    QVERIFY(enabled(kMenuDeleteSelected));
    // On empty space the click cleared the selection, so delete is disabled.
    open(at(700, 500));
    QVERIFY(!enabled(kMenuDeleteSelected));
    QVERIFY(!enabled(kMenuAddInput));  // the main module has no inputs of its own
    // "Nuevo modulo compuesto" puts it where the menu was opened.
    menu->actions().at(kMenuNewComposite)->trigger();
    const int made = model_->getSelectedModulesLogicIDs().front();
    // The new composite is placed at (700,500), where the menu was last opened.
    QCOMPARE(QPoint(figure(made).x, figure(made).y), QPoint(700, 500));
  }

  void zoomStepsStayWithinBounds() {
    // Each zoom step is 0.1, so three steps in give 1.3.
    for (int i = 0; i < 3; ++i) view_->zoomIn();
    QVERIFY(qFuzzyCompare(view_->transform().m11(), 1.3));
    view_->zoomCancel();
    QCOMPARE(view_->transform().m11(), 1.0);
    // Twelve steps out would go below 0.1; the zoom stops there.
    for (int i = 0; i < 12; ++i) view_->zoomOut();
    QVERIFY(qFuzzyCompare(view_->transform().m11(), 0.1));
    view_->zoomCancel();
    // Ctrl with one wheel notch (120) zooms in by a single step, to 1.1.
    QWheelEvent wheel(QPointF(400, 300), port()->mapToGlobal(QPointF(400, 300)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port(), &wheel);
    QVERIFY(qFuzzyCompare(view_->transform().m11(), 1.1));
    // Each diagram keeps its zoom.
    QCOMPARE(diagram().zoom(), 110);
    // F: the largest step at which every object shows.
    add("Servidor", 100, 100);
    // A module at (1500,400) cannot fit an 800x600 view at 100%, so fitting has to zoom out.
    add("Servidor", 1500, 400);
    view_->setFocus();
    QTest::keyClick(view_.get(), Qt::Key_F);
    const QRectF shown = view_->mapToScene(port()->rect()).boundingRect();
    QVERIFY(shown.contains(view_->diagramScene()->itemsBoundingRect()));
    QVERIFY(diagram().zoom() < 100);
    // One step more no longer shows every object, so F chose the largest fitting step.
    view_->zoomIn();
    QVERIFY(!view_->mapToScene(port()->rect()).boundingRect().contains(view_->diagramScene()->itemsBoundingRect()));
  }

  void theMiddleButtonPansAndThePointerIsReported() {
    // A far module makes the scene large enough to scroll in both directions.
    add("Servidor", 2000, 1500);
    QSignalSpy cursor(view_.get(), &TDiagramView::cursorMoved);
    QMouseEvent move(QEvent::MouseMove, QPointF(at(123, 45)), port()->mapToGlobal(QPointF(at(123, 45))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port(), &move);
    QVERIFY(!cursor.isEmpty());
    // The signal carries diagram coordinates, not viewport pixels.
    QCOMPARE(cursor.last(), (QList<QVariant>{123, 45}));
    const int x = view_->horizontalScrollBar()->value(), y = view_->verticalScrollBar()->value();
    // A middle-button drag of (-100,-80) in the viewport moves the scroll bars by (+100,+80): the
    // content follows the pointer.
    QTest::mousePress(port(), Qt::MiddleButton, {}, QPoint(400, 300));
    QTest::mouseMove(port(), QPoint(300, 220));
    QTest::mouseRelease(port(), Qt::MiddleButton, {}, QPoint(300, 220));
    QCOMPARE(view_->horizontalScrollBar()->value(), x + 100);
    QCOMPARE(view_->verticalScrollBar()->value(), y + 80);
  }

  void theSelectionPictureShowsOnlyTheSelection() {
    const int a = add("Servidor", 100, 100);
    // The mark would colour b's body, so a white body at (170,132) proves b was left out of the
    // picture.
    const int b = add("Servidor", 140, 110);  // over a's box, its body marked
    model_->getLogicModel().FindModule(b).setMark(3);
    model_->highlightModel();
    model_->selectModulesByLogicID({a});
    view_->selectionFromModel();
    const QImage picture = view_->selectionImage();
    // The picture's corner is a's box less the room for handles and badge;
    // where b lies over a's body, a's white body shows.
    const QRectF area = view_->diagramScene()->figureItem(figureOf(a))->sceneBoundingRect().adjusted(-4, -4, 4, 4);
    QCOMPARE(picture.size(), area.size().toSize());
    QCOMPARE(picture.pixelColor((QPointF(170, 132) - area.topLeft()).toPoint()), QColor(Qt::white));
    QCOMPARE(model_->getSelectedModulesLogicIDs(), std::vector<int>{a});
    // The selection picture leaves the selection unchanged and b visible in the scene.
    QVERIFY(view_->diagramScene()->figureItem(figureOf(b))->isVisible());
  }

  void marksPaintTheBodyAndABadge() {
    const int a = add("Servidor", 100, 100);
    model_->selectModulesByLogicID({});
    view_->selectionFromModel();
    struct Case {
      int mark;
      QColor body;
    };
    // Mark 3 and mark 2 each paint the body in their own colour.
    for (const Case& c : {Case{3, QColor(0xFF, 0xC6, 0xC6)}, Case{2, QColor(0xFF, 0xD0, 0x6F)}}) {
      model_->resetMarks();  // a mark only ever rises
      model_->getLogicModel().FindModule(a).setMark(c.mark);
      model_->highlightModel();
      const QImage shot = view_->viewport()->grab().toImage();
      QCOMPARE(shot.pixelColor(at(170, 132)), c.body);
      // (176,100) lies on the badge, which differs from both the body colour and white.
      QVERIFY(shot.pixelColor(at(176, 100)) != c.body && shot.pixelColor(at(176, 100)) != QColor(Qt::white));
    }
    model_->resetMarks();
    model_->highlightModel();
    // With no marks the body is white again.
    QCOMPARE(view_->viewport()->grab().toImage().pixelColor(at(170, 132)), QColor(Qt::white));
  }

  // Legends and identifier labels are shown and hidden on every module figure
  // as the model says, never on the nodes of the shown module's own IOs.
  void legendsAndIdentifiersFollowTheModel() {
    const int a = add("Servidor", 100, 100);
    const TModuleItem* item = view_->diagramScene()->figureItem(figureOf(a));
    QVERIFY(item != nullptr);
    QVERIFY(item->legend().isEmpty() && item->idLabel().isEmpty());
    const QRectF plain = item->boundingRect();
    // Identifier labels show the module's logic ID.
    model_->ShowHideIdLabels();
    QCOMPARE(item->idLabel(), QString::number(a));
    model_->ShowHideLeyends();
    QVERIFY(!model_->findLeyend(a).empty());
    QCOMPARE(item->legend(), QString::fromStdString(model_->findLeyend(a)));
    // The legend widens the figure's bounding rectangle, which still contains the plain one.
    QVERIFY(item->boundingRect().contains(plain) && item->boundingRect().width() > plain.width());
    // A module added while they are shown shows them too.
    const int b = add("Demora", 100, 300);
    QCOMPARE(view_->diagramScene()->figureItem(figureOf(b))->idLabel(), QString::number(b));
    model_->ShowHideIdLabels();
    model_->ShowHideLeyends();
    QVERIFY(item->legend().isEmpty() && item->idLabel().isEmpty());
    // Hidden again, the figure returns to its plain bounding rectangle.
    QCOMPARE(item->boundingRect(), plain);
  }

  // The tooltip is read when the pointer rests on a figure, so it shows the
  // values of that moment; a port keeps its own.
  void aFigureTellsItsClassAndValuesWhenHovered() {
    const int server = add("Servidor", 100, 100);
    const TGraphFigure f = figure(server);
    const QPoint body = at(f.x + f.width / 2, f.y + f.height / 2);
    // Sends the tooltip event a resting pointer would and answers the text then shown.
    auto hover = [this](QPoint where) {
      QHelpEvent e(QEvent::ToolTip, where, port()->mapToGlobal(where));
      QApplication::sendEvent(port(), &e);
      return QToolTip::text();
    };
    QVERIFY(model_->setModuleProperty(server, "Media", "42").ok());
    QString tip = hover(body);
    QVERIFY2(tip.startsWith(QStringLiteral("Clase: Servidor\nNombre: ")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("\nMedia: 42")), qPrintable(tip));
    QVERIFY(model_->setModuleProperty(server, "Media", "17").ok());
    tip = hover(body);
    // The second hover shows 17 and not 42, so the text was read again, not kept from the first
    // hover.
    QVERIFY2(tip.contains(QStringLiteral("\nMedia: 17")) && !tip.contains(QStringLiteral("42")), qPrintable(tip));
    const TGraphPort& input = f.inputs.front();
    // A port inside the figure gives its own tooltip, without the class line.
    const QString portTip = hover(at(f.x + input.dx, f.y + input.dy));
    QVERIFY(!portTip.isEmpty());
    QVERIFY(!portTip.contains(QStringLiteral("Clase:")));
    QToolTip::hideText();
  }

  void theDiagramIsExportedInEveryFormat() {
    add("Servidor", 100, 100);
    QTemporaryDir dir;
    // PNG and BMP are expected at exactly the scene rectangle's size.
    const QSize size = view_->diagramScene()->sceneRect().size().toSize();
    const QString svg = dir.filePath(QStringLiteral("d.svg"));
    QVERIFY(view_->exportImage(svg, TFileKind::Svg));
    QVERIFY(QSvgRenderer(svg).isValid());
    for (auto [name, kind] : {std::pair{"d.png", TFileKind::Png}, std::pair{"d.bmp", TFileKind::Bmp}}) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      QVERIFY(view_->exportImage(path, kind));
      QCOMPARE(QImage(path).size(), size);
    }
    const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
    QVERIFY(view_->exportImage(pdf, TFileKind::Pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes.
    QVERIFY(file.read(5) == "%PDF-");
    // A folder that does not exist: refused, nothing written.
    QVERIFY(!view_->exportImage(dir.filePath(QStringLiteral("no/d.png")), TFileKind::Png));
  }

  void everyGestureIsUndoneAndRedone() {
    const std::string blank = document();
    TRecorder recorder;
    processor().addListener(&recorder);
    QVERIFY(dropClass(QStringLiteral("Llegadas"), at(100, 100)));
    // Dropped below the arrivals' free output, so it is linked to it as in the drop test.
    QVERIFY(dropClass(QStringLiteral("Servidor"), at(100, 200)));  // linked to the arrivals
    // Its input is at (340,300) until it is moved below.
    add("Sumidero", 300, 300);  // input at (340,300)
    const TGraphLink first = diagram().links().front();
    const TGraphFigure& server = *diagram().figure(first.targetModule);
    const TPoint out = diagram().portXY(server.graphic_id, server.outputs.front().graphic_id);
    drag(at(out.x, out.y), at(340, 300));  // server -> exit
    QCOMPARE(diagram().links().size(), size_t{2});
    // The click selects the exit at (300,300); the drag moves it by (20,20), so its input goes to
    // (360,320).
    QTest::mouseClick(port(), Qt::LeftButton, {}, at(370, 330));
    drag(at(370, 330), at(390, 350));
    // The midpoint between the server's output and the moved input lies on the second link, so
    // this adds a break point.
    QTest::mouseDClick(port(), Qt::LeftButton, {}, at((out.x + 360) / 2, (out.y + 320) / 2));
    const std::string built = document();
    const int steps = processor().undoCount();
    // At least the two drops, the module, the link, the move and the break point: six steps.
    QVERIFY(steps >= 6);
    processor().removeListener(&recorder);
    // Every step of the processor named what it changed: the scene updated only those.
    QVERIFY(!recorder.changes.empty());
    // Every notification named some change; none reported an empty set.
    for (const TDiagramChanges& ch : recorder.changes) QVERIFY(!ch.empty());
    // Saved and read again, the layout the gestures made comes back as it was.
    TgpssModel reread(ws_->env(), ws_->scFactory());
    const int answer = ws_->sysModFactory().loadFromText(built, reread.parts());
    // Either 0 or 1 is taken as a successful read.
    QVERIFY(answer == 0 || answer == 1);
    QCOMPARE(ws_->sysModFactory().saveToText(reread.parts()), built);

    // Two rounds show that undoing everything and redoing everything can be repeated with the same
    // results.
    for (int round = 0; round < 2; ++round) {
      while (processor().canUndo()) QVERIFY(model_->undo().ok());
      QCOMPARE(document(), blank);
      sceneMatchesModel();
      while (processor().canRedo()) QVERIFY(model_->redo().ok());
      QCOMPARE(document(), built);
      sceneMatchesModel();
    }
  }
};

QTEST_MAIN(DiagramViewTest)
#include "diagram_view_test.moc"
