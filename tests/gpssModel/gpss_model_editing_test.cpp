// Editing a model through the facade: every command kind undone and redone
// against the saved document, and the facade's own rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "common/message_catalogue.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {

// A scene's change record as a test failure shows it.
void PrintTo(const TDiagramChanges& c, std::ostream* os) {
  // Each group is written as its label, the ids and a closing "; ", and only when it has ids. A
  // record with no ids and no selection change therefore prints as an empty string.
  const auto list = [&](const char* what, const std::vector<TGraphID>& ids) {
    if (ids.empty()) return;
    *os << what << ":";
    for (TGraphID id : ids) *os << " " << id;
    *os << "; ";
  };
  list("figures added", c.figuresAdded);
  list("figures removed", c.figuresRemoved);
  list("figures changed", c.figuresChanged);
  list("links added", c.linksAdded);
  list("links removed", c.linksRemoved);
  list("links changed", c.linksChanged);
  // The selection flag is printed last and without a separator, so a record with one added figure
  // 7 that also selected prints as "figures added: 7; selection".
  if (c.selectionChanged) *os << "selection";
}

namespace {

// The facade and a model factory share the shipped classes. The saved text of the facade's parts
// is what each test compares to decide whether an edit changed the model.
class FacadeEditing : public testing::ShippedClassesFixture {
 protected:
  TgpssModel facade{*env_, *shipped_};
  TSystemModelFactory factory{*shipped_};

  // Two models count as equal when their saved texts match exactly, so undo must restore every
  // saved detail, not just the shape of the diagram.
  std::string doc() { return factory.saveToText(facade.parts()); }
  TGraphModel& view() { return facade.getActiveView(); }
  // Logic ids name modules in the model and graphic ids name figures in the shown diagram, so fig
  // translates between them. It only finds modules drawn in the diagram now shown.
  TGraphID fig(int logicID) { return view().figureByLogicID(logicID).graphic_id; }
  // out and in take the first port of the figure. Their precondition is that the figure has at
  // least one output or input, since front() is called on the port list.
  TGraphID out(int logicID) { return view().figure(fig(logicID))->outputs.front().graphic_id; }
  TGraphID in(int logicID) { return view().figure(fig(logicID))->inputs.front().graphic_id; }
  // Besides checking the result code, add checks that the new module ends up first in the facade's
  // selection. Later steps that rely on the selection depend on this.
  int add(const std::string& cls, int x, int y) {
    const TEditResult r = facade.CreateModule(cls, x, y);
    EXPECT_EQ(r.code, EditCode::Done) << r.message;
    EXPECT_EQ(r.id, facade.getSelectedModulesLogicIDs().front());
    return r.id;
  }
  // CreateCompositeBlankModule takes no coordinates, so the cursor is moved first and the new
  // composed module is placed from it.
  int composite(int x, int y) {
    view().mouseMove({x, y});
    const TEditResult r = facade.CreateCompositeBlankModule(true);
    EXPECT_EQ(r.code, EditCode::Done) << r.message;
    return r.id;
  }
  // link returns the result instead of checking it, so tests can inspect refusals. join is the
  // form that requires success.
  TEditResult link(int a, int b) { return facade.linkCreated(fig(a), out(a), fig(b), in(b)); }
  void join(int a, int b) {
    const TEditResult r = link(a, b);
    EXPECT_EQ(r.code, EditCode::Done) << r.message;
  }
  // The selection is cleared first so that only the link leaving a's first output is selected.
  // This is the link that break-point and relink edits act on.
  void selectLinkFrom(int a) {
    view().unselectAll();
    view().selectLinks({view().linkFromPort(out(a))->id});
  }
  // A composed module with one input linked inside to a new Sumidero; its diagram shown.
  int compositeFeedingInside() {
    // The input node is added with the cursor at (50,20) and looked up as nodeOf(true, 1). Its
    // single output is then linked to the new Sumidero's input.
    const int c = composite(300, 300);
    facade.treeViewNodeSelected(c);
    view().mouseMove({50, 20});
    EXPECT_TRUE(facade.NewActiveModuleInput(true).ok());
    const int sink = add("Sumidero", 40, 200);
    const TGraphFigure& node = *view().nodeOf(true, 1);
    EXPECT_TRUE(facade.linkCreated(node.graphic_id, node.outputs.front().graphic_id, fig(sink), in(sink)).ok());
    return c;
  }
};

// Each case starts from a blank model and runs its setup, and the stacks are then cleared so that
// one undo reaches only the edit. The edit must change the saved text, and two undo/redo rounds
// must give back exactly the texts from before and after it.
TEST_F(FacadeEditing, EveryCommandKindUndoesAndRedoesToTheSavedDocument) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<TEditResult()> edit;
  };
  // These ids are captured by reference: each setup assigns them and the matching edit reads them.
  // Since the model is reset before every setup, each edit sees only the ids from its own setup.
  int a = 0, b = 0, c = 0;
  // The three modules get distinct classes and places, giving the link and move cases a Servidor
  // with an output and a Tabla and Sumidero with inputs.
  auto three = [&] {
    a = add("Servidor", 20, 20);
    b = add("Tabla", 20, 200);
    c = add("Sumidero", 200, 200);
  };
  const Case cases[] = {
      {"new module", [] {}, [&] { return facade.CreateModule("Servidor", 40, 40); }},
      {"new composed module", [] {}, [&] {
         // The composed module takes its position from the cursor, so the cursor is set inside the
         // edit itself.
         view().mouseMove({200, 100});
         return facade.CreateCompositeBlankModule(true);
       }},
      {"new input", [&] { facade.treeViewNodeSelected(composite(0, 0)); }, [&] {
         view().contextMenu({60, 10});
         return facade.NewActiveModuleInput(false);
       }},
      {"new output", [&] { facade.treeViewNodeSelected(composite(0, 0)); }, [&] { return facade.NewActiveModuleOutput(true); }},
      {"new link", three, [&] { return link(a, b); }},
      {"link source changed", [&] { three(); join(a, c); selectLinkFrom(a); },
       [&] { return facade.linkSourceChanged(fig(a), out(a), fig(b), out(b)); }},
      {"link target changed", [&] { three(); join(a, b); selectLinkFrom(a); },
       [&] { return facade.linkTargetChanged(fig(b), in(b), fig(c), in(c)); }},
      {"move", [&] { three(); join(a, b); view().unselectAll(); view().selectModule(fig(a)); }, [&] {
         // The move is bracketed by BeginMoveResize and endMoveResize, which together record the
         // whole drag as one command.
         facade.BeginMoveResize();
         view().moveSelection(8, 12);
         return facade.endMoveResize();
       }},
      {"align", [&] { three(); view().unselectAll(); view().selectModules({fig(a), fig(c)}); },
       [&] { return facade.alineSelectedModules(16); }},
      {"new break point", [&] { three(); join(a, b); selectLinkFrom(a); }, [&] {
         // The new break point goes on the selected link at the cursor position (100,120).
         view().mouseMove({100, 120});
         return facade.newLinkPoint(true);
       }},
      {"delete break point", [&] { three(); join(a, b); selectLinkFrom(a); view().mouseMove({100, 120}); (void)facade.newLinkPoint(true); },
       [&] { return facade.deleteLinkPoint(true); }},
      {"delete linked modules", [&] { three(); join(a, b); join(b, c); view().unselectAll(); view().selectModule(fig(b)); },
       [&] { return facade.deleteSelectedObjects(); }},
      {"delete an input node linked inside", [&] {
         compositeFeedingInside();
         view().unselectAll();
         view().selectModule(view().nodeOf(true, 1)->graphic_id);
       }, [&] { return facade.deleteSelectedObjects(); }},
      {"delete a composed module with its inside", [&] {
         // The composed module's figure lives in the owner's diagram, so the setup returns to node
         // 0 before selecting it. Deleting it takes its inner diagram and link along.
         const int inside = compositeFeedingInside();
         facade.treeViewNodeSelected(0);
         view().unselectAll();
         view().selectModule(fig(inside));
       }, [&] { return facade.deleteSelectedObjects(); }},
      // The edits of a module's data.
      {"property value", [&] { a = add("Servidor", 20, 20); }, [&] { return facade.setModuleProperty(a, "Media", "42"); }},
      {"taken unique value", [&] {
         a = add("Servidor", 20, 20);
         b = add("Servidor", 200, 20);
         ASSERT_TRUE(facade.setModuleProperty(b, "Cola", "OTRA").ok());
       }, [&] {
         return facade.setModuleProperty(b, "Cola", facade.getLogicModel().getPropertyValueOfModule(a, "Cola"));
       }},
      {"value read from the owner", [&] {
         c = composite(0, 0);
         facade.treeViewNodeSelected(c);
         a = add("Servidor", 20, 20);
       }, [&] { return facade.setModuleProperty(a, "Media", "[Espera]"); }},
      {"module name", [&] { a = add("Servidor", 20, 20); }, [&] { return facade.setModuleProperty(a, "Nombre", "Caja"); }},
      {"model name", [] {}, [&] { return facade.setModuleProperty(0, "Nombre", "Banco"); }},
      {"caption", [&] { c = composite(0, 0); }, [&] { return facade.setModuleProperty(c, "Etiqueta", "Zona de [Nombre]"); }},
      {"preferences, head and foot", [&] { c = composite(0, 0); }, [&] {
         TGenPreferences p = facade.getLogicModel().GetGenPreferences(c);
         THeadAndFoot h = facade.getLogicModel().getHeadAndFoot(c);
         p.GenAddExeModName = true;
         h.ExeHead = "* entra";
         h.GenAddExeHead = true;
         return facade.setModulePreferences(c, p, h);
       }},
      {"input captions", [&] {
         // The composed module is entered and given an input, because the captions written next
         // are those of its input.
         facade.treeViewNodeSelected(c = composite(0, 0));
         ASSERT_TRUE(facade.NewActiveModuleInput(true).ok());
       }, [&] { return facade.setInputsDescription(c, {{"Entrada 1", "Llegan"}}); }},
      {"output captions", [&] {
         facade.treeViewNodeSelected(c = composite(0, 0));
         ASSERT_TRUE(facade.NewActiveModuleOutput(true).ok());
       }, [&] { return facade.setOutputsDescription(c, {{"Salida 1", "Salen"}}); }},
      {"generation order", three, [&] {
         const TlogicModel& l = facade.getLogicModel();
         return facade.ChangeModuleOrderOf(0, {l.getModuleName(c), l.getModuleName(a), l.getModuleName(b)});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case runs on a fresh blank model, so ids and commands never carry over between cases.
    facade.loadBlankModel();
    k.setup();
    // Without this, the first undo would reach the last command of the setup instead of the edit.
    facade.getCommandProcessor().clearUndoRedoStacks();
    const std::string before = doc();
    const TEditResult r = k.edit();
    ASSERT_EQ(r.code, EditCode::Done) << r.message;
    const std::string after = doc();
    // This check keeps the undo checks meaningful: an edit that changed nothing would pass them
    // trivially.
    EXPECT_NE(before, after);
    // Two rounds show that after a redo the same command can be undone again and gives the same
    // text.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(facade.undo().code, EditCode::Done);
      EXPECT_EQ(doc(), before);
      ASSERT_EQ(facade.redo().code, EditCode::Done);
      EXPECT_EQ(doc(), after);
    }
  }
}

// The figures start at (21,39) and (200,40). A grid of 0 is refused, and a grid of 20 moves only
// a, as one command. Aligning again moves nothing and must record nothing.
TEST_F(FacadeEditing, AligningRecordsOneMoveOnlyWhenAFigureMoves) {
  const int a = add("Servidor", 21, 39), b = add("Servidor", 200, 40);
  facade.selectModulesByLogicID({a, b});
  EXPECT_EQ(facade.alineSelectedModules(0).code, EditCode::NotValid);
  ASSERT_EQ(facade.alineSelectedModules(20).code, EditCode::Done);
  // Each coordinate goes to the nearest multiple of 20: 21 becomes 20 and 39 becomes 40. b at
  // (200,40) is already on the grid and does not move.
  EXPECT_EQ((TPoint{view().figure(fig(a))->x, view().figure(fig(a))->y}), (TPoint{20, 40}));
  EXPECT_EQ(facade.getCommandProcessor().getNextUndoDescription(), "Cambiar tamaño y/o mover modulos");
  const int undos = facade.getCommandProcessor().undoCount();
  EXPECT_EQ(facade.alineSelectedModules(20).code, EditCode::NothingDone);  // all on the grid already
  EXPECT_EQ(facade.getCommandProcessor().undoCount(), undos);
}

// The input node is linked from outside, at the owner's level, so deleting it from inside is
// refused. Nothing is changed or recorded by the refusal.
TEST_F(FacadeEditing, AnInputNodeLinkedOneLevelUpIsNotDeleted) {
  const int feeder = add("Llegadas", 20, 20);
  const int c = composite(20, 200);
  facade.treeViewNodeSelected(c);
  ASSERT_TRUE(facade.NewActiveModuleInput(true).ok());
  // The feeder is linked to the composed module's new input from the owner's diagram, where both
  // figures are drawn.
  facade.treeViewNodeSelected(0);
  join(feeder, c);
  facade.treeViewNodeSelected(c);
  view().selectModule(view().nodeOf(true, 1)->graphic_id);
  const std::string before = doc();
  const TEditResult refused = facade.deleteSelectedObjects();
  EXPECT_EQ(refused.code, EditCode::NotValid);
  EXPECT_EQ(refused.message, getMSG("DLG_ERRIOUSED"));
  EXPECT_STREQ(errorTitleKey(refused.code), "DLG_ERROR_ON_VALIDATE");
  EXPECT_EQ(doc(), before);
  // The count is zero here because entering c's diagram emptied the stacks. The refusal itself
  // added no entry.
  EXPECT_EQ(facade.getCommandProcessor().undoCount(), 0);
  view().unselectAll();
  // With an empty selection the result is NothingDone rather than a refusal, so no error is
  // reported.
  EXPECT_EQ(facade.deleteSelectedObjects().code, EditCode::NothingDone);  // nothing selected: nothing at all
}

// The module was added in the top diagram, and entering c empties both stacks. Undo and redo then
// do nothing and each returns a notice instead of an error.
TEST_F(FacadeEditing, UndoNeverCrossesAChangeOfDiagram) {
  const int c = composite(0, 0);
  add("Servidor", 200, 0);
  facade.treeViewNodeSelected(c);
  EXPECT_EQ(facade.getCommandProcessor().undoCount(), 0);
  const std::string before = doc();
  const TEditResult r = facade.undo();
  EXPECT_EQ(r.code, EditCode::NothingDone);
  EXPECT_EQ(r.notices, std::vector<std::string>{"No hay nada que deshacer."});
  EXPECT_EQ(facade.redo().notices, std::vector<std::string>{"No hay nada que rehacer."});
  EXPECT_EQ(doc(), before);
}

// The inspector writes to the single selected module. With several selected it does nothing; with
// none it writes to the shown module, here the model with id 0. Names and values are trimmed, and
// invalid names or the class are refused.
TEST_F(FacadeEditing, TheInspectorWritesTheOneSelectedModuleOrTheShownOne) {
  const int a = add("Servidor", 0, 0), b = add("Servidor", 100, 0);
  // b is still selected from its creation and selectModule adds a to it, so two modules are
  // selected.
  view().selectModule(fig(a));  // both selected
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Media", "99").code, EditCode::NothingDone);
  // Neither module took 99: both still hold the class default of "10".
  EXPECT_EQ(facade.getLogicModel().getPropertyValueOfModule(a, "Media"), "10");
  EXPECT_EQ(facade.getLogicModel().getPropertyValueOfModule(b, "Media"), "10");
  facade.selectModulesByLogicID({b});
  // The spaces around both name and value are ignored, so this sets b's Media to "99".
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector(" Media ", " 99 ").code, EditCode::Done);
  EXPECT_EQ(facade.getLogicModel().getPropertyValueOfModule(b, "Media"), "99");
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Nombre", "Caja").code, EditCode::Done);
  EXPECT_EQ(view().figureByLogicID(b).labels.front().sLabel, "Caja");  // the figure follows
  const TEditResult refused = facade.setActiveModulePropertySayObjectInspector("Nombre", "1x");
  EXPECT_EQ(refused.code, EditCode::InvalidData);
  EXPECT_EQ(refused.message, "Error: nombre de módulo inválido.");
  EXPECT_STREQ(errorTitleKey(refused.code), "DLG_ERROR_ON_DATA");
  EXPECT_EQ(facade.getLogicModel().getModuleName(b), "Caja");
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Clase", "Tabla").code, EditCode::InvalidData);
  view().unselectAll();
  // With nothing selected the name goes to the model shown, which is the top model.
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Nombre", "Banco").code, EditCode::Done);
  EXPECT_EQ(facade.getLogicModel().getModelName(), "Banco");
}

TEST_F(FacadeEditing, TheInspectorAndTheCodeLinesFollowTheSelection) {
  // Follower records the id the inspector shows and each set of code lines marked. The -1 it
  // receives stands for several selected modules.
  struct Follower : TGPSSModelObserver, IModelMonitor {
    std::vector<int> inspected;
    std::vector<std::vector<int>> lines;
    void inspectedModuleChanged(int id) override { inspected.push_back(id); }
    void ModelChange(TgpssModel*) override {}
    void MarckCodeLines(const std::vector<int>& l, int) override { lines.push_back(l); }
  } follower;
  const int a = add("Servidor", 0, 0), b = add("Servidor", 100, 0);
  // Code is generated before lines are asked for. The test requires that a's lines are not empty,
  // so the later comparisons are meaningful.
  facade.getCodeLines();
  facade.addObserver(&follower);
  facade.addMonitor(&follower);
  const std::vector<int> linesOfA = facade.getLinesfromSelectedModules({a});
  ASSERT_FALSE(linesOfA.empty());

  view().unselectAll();
  view().selectModule(fig(a));
  // selectionChanged returns the notices for the new selection, and the last one describes it. One
  // module gives its graphic and logic ids.
  EXPECT_EQ(facade.selectionChanged().back(), (TSelectionNotice{TSelectionEvent::atomicModuleSelected, fig(a), a}));
  view().selectModule(fig(b));
  EXPECT_EQ(facade.selectionChanged().back().event, TSelectionEvent::modulesSelected);
  view().unselectAll();
  EXPECT_EQ(facade.selectionChanged().back().event, TSelectionEvent::parentCompositeModuleSelected);
  // The inspector receives a, then -1 for the two selected modules, then 0 for the shown module
  // once nothing is selected.
  EXPECT_EQ(follower.inspected, (std::vector<int>{a, -1, 0}));  // the module shown when nothing is selected
  ASSERT_EQ(follower.lines.size(), 3u);
  EXPECT_EQ(follower.lines[0], linesOfA);
  // The lines marked for a and b together outnumber those for a alone, and an empty selection
  // marks none.
  EXPECT_GT(follower.lines[1].size(), linesOfA.size());
  EXPECT_TRUE(follower.lines[2].empty());
  facade.removeObserver(&follower);
  facade.removeMonitors();

  // Selections the facade makes reach a scene as a change of the selection.
  struct Scene : ICommandProcessorListener {
    // The scene counts only records that report a change of selection.
    int selections = 0;
    void diagramChanged(const TGraphModel&, const TDiagramChanges& c) override { selections += c.selectionChanged; }
  } scene;
  facade.getCommandProcessor().addListener(&scene);
  facade.selectAllOnView();
  EXPECT_EQ(view().getSelectedModules().size(), 2u);
  facade.selectModulesByLogicID({b});
  facade.selectModulesByLogicID({b});  // the same selection: nothing to hear
  // selectAllOnView and the first selection of b each count once. Repeating the same selection is
  // not reported, so the total is 2.
  EXPECT_EQ(scene.selections, 2);
  facade.getCommandProcessor().removeListener(&scene);
}

TEST_F(FacadeEditing, ThePathTooltipsAndHistoryOfTheDiagramShown) {
  // outer is renamed and entered, then inner is made inside it and entered. inner keeps its
  // default name in the path.
  const int outer = composite(0, 0);
  ASSERT_TRUE(facade.setModuleProperty(outer, "Nombre", "Atencion").ok());
  facade.treeViewNodeSelected(outer);
  const int inner = composite(0, 0);
  facade.treeViewNodeSelected(inner);
  EXPECT_EQ(facade.diagramPath(),
            (std::vector<TDiagramPathStep>{{0, "Modelo"}, {outer, "Atencion"}, {inner, "NuevoModulo"}}));

  const int s = add("Servidor", 20, 20);
  ASSERT_TRUE(facade.setModuleProperty(s, "Media", "42").ok());
  const std::string tip = facade.figureTooltip(fig(s));
  // rfind with position 0 is a prefix test. The tooltip must open with the Clase, Nombre and
  // Etiqueta lines, and the property lines follow.
  EXPECT_EQ(tip.rfind("Clase: Servidor\nNombre: " + facade.getLogicModel().getModuleName(s) + "\nEtiqueta: ", 0), 0u) << tip;
  EXPECT_NE(tip.find("\nMedia: 42"), std::string::npos) << tip;
  facade.treeViewNodeSelected(outer);
  EXPECT_EQ(facade.figureTooltip(fig(inner)).rfind("Nombre: NuevoModulo\n", 0), 0u);
  // Graphic id 0 names no figure, so its tooltip is empty.
  EXPECT_EQ(facade.figureTooltip(0), "");

  // Going back and forth in the history.
  facade.treeViewNodeSelected(0);
  const std::string empty = doc();
  add("Servidor", 200, 0);
  const std::string one = doc();
  add("Tabla", 200, 200);
  const std::string two = doc();
  EXPECT_EQ(facade.getCommandProcessor().history().descriptions.size(), 2u);
  // Position counts the commands applied: 0 is before both additions and 2 is after both. Jumping
  // 0, then 2, then 1 must give the matching saved texts each time.
  const std::pair<int, std::string> steps[] = {{0, empty}, {2, two}, {1, one}};
  for (const auto& [position, expected] : steps) {
    EXPECT_EQ(facade.undoRedoTo(position).code, EditCode::Done);
    EXPECT_EQ(facade.getCommandProcessor().history().position, position);
    EXPECT_EQ(doc(), expected);
  }
  // Going to the current position does nothing, and position 3 lies past the two recorded
  // commands, so it is refused and the model stays at one.
  EXPECT_EQ(facade.undoRedoTo(1).code, EditCode::NothingDone);
  EXPECT_EQ(facade.undoRedoTo(3).code, EditCode::NotValid);
  EXPECT_EQ(doc(), one);
}

// Both Servidor modules get default queue values. Giving b the value a holds makes the facade
// assign a different value and name both values in a notice.
TEST_F(FacadeEditing, ATakenUniqueValueGivesAVariantAndANoticeNamingTheValueGiven) {
  const int a = add("Servidor", 0, 0), b = add("Servidor", 100, 0);
  const std::string taken = facade.getLogicModel().getPropertyValueOfModule(a, "Cola");
  const TEditResult r = facade.setModuleProperty(b, "Cola", taken);
  EXPECT_EQ(r.code, EditCode::Done);
  const std::string given = facade.getLogicModel().getPropertyValueOfModule(b, "Cola");
  EXPECT_NE(given, taken);
  EXPECT_EQ(r.notices,
            std::vector<std::string>{"El valor " + taken + " de Cola ya estaba en uso; se asignó " + given + "."});
  // OTRA is used by no other module, so it is taken as given and no notice is produced.
  EXPECT_TRUE(facade.setModuleProperty(b, "Cola", "OTRA").notices.empty());
}

TEST_F(FacadeEditing, ADropBelowAFreeOutputLinksTheNewModule) {
  // The dropped Servidor at (141,203) is placed so that its input sits at (140,180), straight
  // below the free output. It is linked to it, and the link is the last command recorded.
  const int source = add("Llegadas", 100, 100);  // output at (140,140)
  const TEditResult dropped = facade.dragDrop("Servidor", 141, 203);
  ASSERT_EQ(dropped.code, EditCode::Done) << dropped.message;
  EXPECT_EQ(dropped.id, facade.getSelectedModulesLogicIDs().front());
  const TGraphFigure& f = view().figureByLogicID(dropped.id);
  EXPECT_EQ((TPoint{f.x + f.inputs.front().dx, f.y + f.inputs.front().dy}), (TPoint{140, 180}));
  EXPECT_EQ(facade.getLogicModel().getModuleAttributes(source).outputs.front().ToModuleid, dropped.id);
  EXPECT_EQ(facade.getCommandProcessor().getNextUndoDescription(), "Nuevo link");

  // The second drop is too far from the free output, so no link is made. The Sumidero's figure
  // lands at (388,288).
  const TEditResult far = facade.dragDrop("Sumidero", 390, 290);  // 150 away from the free output
  ASSERT_EQ(far.code, EditCode::Done);
  EXPECT_EQ(facade.getLogicModel().linksCount(), 1);
  EXPECT_EQ((TPoint{view().figureByLogicID(far.id).x, view().figureByLogicID(far.id).y}), (TPoint{388, 288}));
}

// What the facade changes on the diagram besides its commands reaches the
// scene as the commands' steps do, each change once.
TEST_F(FacadeEditing, ARecordingSceneHearsTheChangesMadeOutsideTheCommands) {
  // Every record the command processor sends is kept in order, so the test can compare the whole
  // sequence.
  struct Scene : ICommandProcessorListener {
    std::vector<TDiagramChanges> heard;
    void diagramChanged(const TGraphModel&, const TDiagramChanges& c) override { heard.push_back(c); }
  } scene;
  using Heard = std::vector<TDiagramChanges>;
  const int source = add("Llegadas", 100, 100);
  facade.getCommandProcessor().addListener(&scene);

  const TEditResult dropped = facade.dragDrop("Servidor", 141, 203);
  ASSERT_EQ(dropped.code, EditCode::Done) << dropped.message;
  // The link id is read after the drop because the link is made by the drop itself.
  const TGraphID made = fig(dropped.id), link = view().linkFromPort(out(source))->id;
  // A drop is heard as five records: the module's creation, the figure lined up, the link drawn
  // and selected, the link captioned by its command, and the new module selected.
  EXPECT_EQ(scene.heard, (Heard{{{made}, {}, {}, {}, {}, {}, true},     // the module's command
                                {{}, {}, {made}, {}, {}, {}, false},    // lined up below the output
                                {{}, {}, {}, {link}, {}, {}, true},     // the link drawn and selected
                                {{}, {}, {}, {}, {}, {link}, false},    // its command captions it
                                {{}, {}, {}, {}, {}, {}, true}}));      // the new module selected
  scene.heard.clear();

  // A paste makes the diagram again: the scene hears the new figure, the
  // selection that went, and the link, which comes back with a new identity.
  std::string clipboard;
  // The source module is copied into a text clipboard and pasted into the model. imported gets the
  // logic ids of the pasted modules, one here.
  ASSERT_EQ(facade.copyModules({source}, 0, clipboard, factory).code, EditCode::Done);
  std::vector<int> imported;
  ASSERT_EQ(facade.pasteModules(clipboard, 0, TPlacement{}, factory, imported).code, EditCode::Done);
  ASSERT_EQ(imported.size(), 1u);
  // The link from source's output is looked up again after the paste: the diagram was rebuilt and
  // the link now has a different graphic id.
  const TGraphID again = view().linkFromPort(out(source))->id;
  EXPECT_NE(again, link);
  // The paste is heard as a single record: the new figure and new link added, the old link
  // removed, and the selection changed.
  EXPECT_EQ(scene.heard, (Heard{{{fig(imported.front())}, {}, {}, {again}, {link}, {}, true}}));
  facade.getCommandProcessor().removeListener(&scene);
}

// Legends and id labels are view settings: toggling them neither changes the saved text nor the
// pending-save flag. Diagrams made later show them too.
TEST_F(FacadeEditing, LegendsAndIdLabelsAreShownOnEveryDiagramAndNeverSaved) {
  struct Scene : ICommandProcessorListener {
    std::vector<TDiagramChanges> heard;
    void diagramChanged(const TGraphModel&, const TDiagramChanges& c) override { heard.push_back(c); }
  } scene;
  const int c = composite(0, 0), s = add("Servidor", 200, 0);
  // A value changed behind the commands' back: the legend is stale until updated.
  ASSERT_TRUE(facade.getLogicModel().setPropertyOfModule(s, "Media", "77").empty());
  const std::string stale = view().figureByLogicID(s).leyend;
  const std::string before = doc();
  const bool pending = facade.changesPendingForSave();
  facade.getCommandProcessor().addListener(&scene);

  EXPECT_FALSE(facade.hasVisibleLeyends());
  // Showing legends recomputes them, so the stale text is replaced with the current one from
  // findLeyend. The scene hears one look change naming s.
  facade.ShowHideLeyends();
  EXPECT_TRUE(facade.hasVisibleLeyends());
  EXPECT_TRUE(view().hasVisibleLeyends());
  EXPECT_NE(stale, facade.findLeyend(s));
  EXPECT_EQ(view().figureByLogicID(s).leyend, facade.findLeyend(s));
  TDiagramChanges shown;
  shown.figuresChanged = {fig(s)};
  shown.lookChanged = true;
  EXPECT_EQ(scene.heard, std::vector<TDiagramChanges>{shown});

  // Showing id labels is heard as a second look change.
  facade.ShowHideIdLabels();
  EXPECT_TRUE(view().idLabelsVisible());
  EXPECT_EQ(scene.heard.size(), 2u);
  EXPECT_TRUE(scene.heard.back().lookChanged);
  // c's diagram is made after both toggles, and it still shows legends and id labels.
  facade.treeViewNodeSelected(c);  // a diagram made now looks the same
  EXPECT_TRUE(view().hasVisibleLeyends());
  EXPECT_TRUE(view().idLabelsVisible());
  facade.treeViewNodeSelected(0);
  // Legends are hidden again on the top diagram, while the id labels stay shown.
  facade.ShowHideLeyends();
  EXPECT_FALSE(view().hasVisibleLeyends());
  EXPECT_TRUE(view().idLabelsVisible());
  EXPECT_EQ(doc(), before);
  EXPECT_EQ(facade.changesPendingForSave(), pending);
  facade.getCommandProcessor().removeListener(&scene);
}

// Every diagram is visited so that each is kept. outer is then removed straight from the logic
// model, and the collector must drop the views and graph records of outer and of inner nested in
// it.
TEST_F(FacadeEditing, TheGarbageCollectorDropsTheDiagramsAndRecordsOfModulesGone) {
  const int outer = composite(0, 0), kept = composite(200, 0);
  facade.treeViewNodeSelected(outer);
  const int inner = composite(0, 0);
  facade.treeViewNodeSelected(inner);
  add("Servidor", 20, 20);
  // Visiting a diagram keeps its view, and ending on 0 leaves the top diagram shown.
  for (int id : {outer, inner, kept, 0}) facade.treeViewNodeSelected(id);
  ASSERT_TRUE(facade.viewIsCached(outer));
  // The module goes behind the commands' back.
  ASSERT_TRUE(facade.getLogicModel().removeModule(outer));
  // The collector returns the ids it dropped, the removed module and the one nested in it, in that
  // order.
  EXPECT_EQ(facade.garbageCollector(), (std::vector<int>{outer, inner}));
  for (int id : {outer, inner}) {
    EXPECT_FALSE(facade.viewIsCached(id));
    EXPECT_EQ(facade.getGraphRecords().find(id), nullptr);
  }
  EXPECT_TRUE(facade.viewIsCached(kept));
  EXPECT_NE(facade.getGraphRecords().find(kept), nullptr);
  EXPECT_EQ(facade.getGraphRecords().ids().size(), 2u);  // the main module and kept
  // A second run finds nothing more to drop and returns an empty list.
  EXPECT_TRUE(facade.garbageCollector().empty());
}

TEST_F(FacadeEditing, ALinkTheRulesRefuseIsReportedAndNotDrawn) {
  const int c = composite(0, 0);
  facade.treeViewNodeSelected(c);
  ASSERT_TRUE(facade.NewActiveModuleInput(true).ok());
  ASSERT_TRUE(facade.NewActiveModuleOutput(true).ok());
  const int sink = add("Sumidero", 0, 100);
  // Input node 1 and output node 2 are looked up in c's diagram; from is the input node's only
  // output port.
  const TGraphID input = view().nodeOf(true, 1)->graphic_id, output = view().nodeOf(false, 2)->graphic_id;
  const TGraphID from = view().nodeOf(true, 1)->outputs.front().graphic_id;
  ASSERT_TRUE(facade.linkCreated(input, from, fig(sink), in(sink)).ok());
  // An input node carries one link.
  const TEditResult refused = facade.linkCreated(input, from, output, view().nodeOf(false, 2)->inputs.front().graphic_id);
  EXPECT_EQ(refused.code, EditCode::NotValid);
  EXPECT_EQ(refused.message, "ERROR: IO origen ya tiene un destino asociado.");
  EXPECT_EQ(view().links().size(), 1u);
}

TEST_F(FacadeEditing, APlacementOrMoveOutOfTheDiagramIsRefusedAndChangesNothing) {
  // Coordinates range from 0 to INT32_MAX. The module is placed 5 short of the far edge so that
  // one move of 10 would pass it while a move of 5 would not.
  constexpr int kEdge = INT32_MAX;
  const int a = add("Servidor", kEdge - 5, 20);  // the last places are inside
  const std::string before = doc();
  const int undos = facade.getCommandProcessor().undoCount();
  const auto moved = [&](const std::function<void(const TGraphFigure&)>& move) {
    // move is copied into the returned lambda because the std::function the caller passes is a
    // temporary. a and the facade are taken by reference; they outlive every call.
    return [&, move] {
      view().unselectAll();
      view().selectModule(fig(a));
      facade.BeginMoveResize();
      move(*view().figure(fig(a)));
      return facade.endMoveResize();
    };
  };
  const std::pair<const char*, std::function<TEditResult()>> cases[] = {
      {"moved past the far edge", moved([&](const TGraphFigure&) { EXPECT_FALSE(view().moveSelection(10, 0)); })},
      {"set below zero",
       moved([&](const TGraphFigure& f) { view().setModuleGeometry(f.graphic_id, 20, -1, f.width, f.height); })},
      {"new module", [&] { return facade.CreateModule("Servidor", -1, 20); }},
      {"new composed module", [&] {
         // The cursor sits 8 above the diagram, so the composed module would be placed at a
         // negative y.
         view().mouseMove({20, -8});
         return facade.CreateCompositeBlankModule(true);
       }},
  };
  for (const auto& [name, edit] : cases) {
    SCOPED_TRACE(name);
    // Every case gets the same refusal message. a keeps its place, no figure is added, neither
    // stack gains an entry, and the saved text is the same.
    const TEditResult r = edit();
    EXPECT_EQ(r.code, EditCode::NotValid);
    EXPECT_EQ(r.message, "La posición quedaría fuera del diagrama: x e y van de 0 a 2147483647.");
    EXPECT_EQ(view().figure(fig(a))->x, kEdge - 5);
    EXPECT_EQ(view().figure(fig(a))->y, 20);
    EXPECT_EQ(view().figures().size(), 1u);
    EXPECT_EQ(facade.getCommandProcessor().undoCount(), undos);
    EXPECT_EQ(facade.getCommandProcessor().redoCount(), 0);
    EXPECT_EQ(doc(), before);
  }
  // A move that stays inside still goes through.
  EXPECT_EQ(moved([&](const TGraphFigure&) { EXPECT_TRUE(view().moveSelection(5, 0)); })().code, EditCode::Done);
  EXPECT_EQ(view().figure(fig(a))->x, kEdge);
}

// The recorder keeps each observer event as text, and take returns what was heard since the
// previous call. Each step below must produce exactly the listed events.
TEST_F(FacadeEditing, ARecordingObserverSeesExactlyTheEventsOfEachEdit) {
  struct Recorder : TGPSSModelObserver {
    std::vector<std::string> seen;
    void say(const std::string& what, int id) { seen.push_back(what + " " + std::to_string(id)); }
    void compositeBlankModuleCreated(int id, int owner, const std::string& caption) override {
      seen.push_back("created " + std::to_string(id) + " in " + std::to_string(owner) + " " + caption);
    }
    void compositeModuleDeleted(int id) override { say("deleted", id); }
    void setModuleCaption(int id) override { say("caption", id); }
    void modulePropertiesChanged(int id) override { say("properties", id); }
    void CompositeModuleSelected(int id) override { say("shown", id); }
    void marksChanged() override { seen.push_back("marks"); }
    void refreshTreeView() override { seen.push_back("replaced"); }
    void classListsChanged() override { seen.push_back("classes"); }
    void changesPendingChanged(bool pending) override { seen.push_back(pending ? "unsaved" : "saved"); }
    // What the edits since the last call made heard.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
  } recorder;
  using Heard = std::vector<std::string>;
  facade.addObserver(&recorder);

  const int c = composite(0, 0);
  // The first composed module gets id 1 in the model (id 0) and its default caption.
  EXPECT_EQ(recorder.take(), Heard{"created 1 in 0 NuevoModulo"});
  facade.treeViewNodeSelected(c);
  const int s = add("Servidor", 20, 20);  // an atomic module is no row of the tree
  // Entering c is heard as "shown 1". Adding the Servidor inside it is not heard, since the event
  // list is only "shown 1".
  EXPECT_EQ(recorder.take(), Heard{"shown 1"});
  ASSERT_TRUE(facade.setModuleProperty(c, "Nombre", "Atencion").ok());
  EXPECT_EQ(recorder.take(), Heard{"caption 1"});
  // A value read from the owner gives the owner that property.
  ASSERT_TRUE(facade.setModuleProperty(s, "Media", "[Espera]").ok());
  // The value read from the owner adds the Espera property to c (id 1) as well as setting s (id
  // 2), so both are reported.
  EXPECT_EQ(recorder.take(), (Heard{"properties 1", "properties 2"}));
  ASSERT_TRUE(facade.setModuleProperty(c, "Espera", "7").ok());  // the child reads it
  // Changing the owner's Espera also reports s, the module that reads it.
  EXPECT_EQ(recorder.take(), (Heard{"properties 1", "properties 2"}));
  facade.treeViewNodeSelected(0);
  facade.selectModulesByLogicID({c});
  ASSERT_EQ(facade.deleteSelectedObjects().code, EditCode::Done);
  // Deleting c first returns to the top diagram, heard as "shown 0", and then reports the
  // deletion.
  EXPECT_EQ(recorder.take(), (Heard{"shown 0", "deleted 1"}));
  ASSERT_EQ(facade.undo().code, EditCode::Done);
  EXPECT_EQ(recorder.take(), Heard{"created 1 in 0 NuevoModulo"});  // the caption, not the name
  // The picture services change no value yet the figure draws anew.
  ASSERT_TRUE(facade.setCompositeModuleBackgroundImage(c, "FFD8FF00").ok());
  ASSERT_TRUE(facade.clearCompositeModuleBackgroundImage(c).ok());
  EXPECT_EQ(recorder.take(), (Heard{"properties 1", "properties 1"}));

  const std::string path = (std::filesystem::temp_directory_path() / "kavrel_observed.gmdl").string();
  facade.save(path, factory);
  std::filesystem::remove(path);
  // The save is heard as the pending flag turning false. The temporary file is removed right
  // after.
  EXPECT_EQ(recorder.take(), Heard{"saved"});
  facade.resetMarks();
  EXPECT_EQ(recorder.take(), Heard{"marks"});
  ASSERT_EQ(facade.addModelClass(shipped_->getClass("Tabla")->clone()).code, EditCode::Done);
  // Adding a class reports the class lists and then the flag turning back to unsaved.
  EXPECT_EQ(recorder.take(), (Heard{"classes", "unsaved"}));
  facade.loadBlankModel();
  // Loading a blank model is heard as one event that replaces the whole tree.
  EXPECT_EQ(recorder.take(), Heard{"replaced"});  // rebuild everything, class lists too
  facade.removeObserver(&recorder);
  composite(0, 0);
  // Once removed, the recorder hears nothing from further edits.
  EXPECT_TRUE(recorder.take().empty());
}

TEST_F(FacadeEditing, DiagramsAreKeptPerComposedModuleUntilTheRecordsMayDiffer) {
  // a and b are made at the top, inner inside b. a's diagram is then shown and a Servidor added in
  // it; the new figure is left selected.
  const int a = composite(0, 0), b = composite(200, 0);
  facade.treeViewNodeSelected(b);
  const int inner = composite(0, 0);
  facade.treeViewNodeSelected(a);
  const TGraphModel* shownA = &view();
  add("Servidor", 100, 100);
  const TGraphID figureInA = view().getSelectedModules().front();

  // Switching back to a kept diagram finds the same one, the stacks emptied.
  facade.treeViewNodeSelected(b);
  EXPECT_EQ(facade.getCommandProcessor().undoCount(), 0);
  facade.treeViewNodeSelected(a);
  EXPECT_EQ(&view(), shownA);
  EXPECT_EQ(view().getSelectedModules(), std::vector<TGraphID>{figureInA});
  EXPECT_TRUE(facade.viewIsCached(b));

  // A picture set while another diagram is shown reaches the kept owner's figure.
  facade.treeViewNodeSelected(0);
  facade.treeViewNodeSelected(b);
  ASSERT_TRUE(facade.viewIsCached(0));
  const TGraphModel* shownB = &view();
  // a's picture is set while b's diagram is shown. The shown view is not replaced, and the
  // uppercase hex reaches a's figure in the top diagram.
  ASSERT_TRUE(facade.setCompositeModuleBackgroundImage(a, "ffd8").ok());
  EXPECT_EQ(&view(), shownB);
  facade.treeViewNodeSelected(0);
  EXPECT_EQ(view().figureByLogicID(a).img, "FFD8");

  // Deleting b drops its diagram and the one below it; the undo brings b
  // back and its diagram is made again from the records.
  const std::string before = doc();
  view().unselectAll();
  view().selectModule(fig(b));
  // Deleting b drops its kept view and that of inner. The undo restores b in the records, but its
  // view is only made again on the next visit.
  ASSERT_EQ(facade.deleteSelectedObjects().code, EditCode::Done);
  EXPECT_FALSE(facade.viewIsCached(b));
  EXPECT_FALSE(facade.viewIsCached(inner));
  ASSERT_EQ(facade.undo().code, EditCode::Done);
  EXPECT_FALSE(facade.viewIsCached(b));
  facade.treeViewNodeSelected(b);
  EXPECT_TRUE(facade.viewIsCached(b));
  EXPECT_EQ(view().figureByLogicID(inner).logic_id, inner);
  EXPECT_EQ(doc(), before);

  // A new input of a is drawn on a's figure in the diagram above it.
  ASSERT_TRUE(facade.createModuleIOIn(a, true, {10, 10}).ok());
  facade.treeViewNodeSelected(0);
  EXPECT_EQ(view().figureByLogicID(a).inputs.size(), 1u);

  // A class change keeps only the diagram shown, made anew.
  facade.treeViewNodeSelected(a);
  facade.treeViewNodeSelected(0);
  // Adding a class drops every kept view except the shown one, which is made anew.
  // clearAllCachedViews then drops that one too, and the next access rebuilds it from the records.
  ASSERT_EQ(facade.addModelClass(shipped_->getClass("Tabla")->clone()).code, EditCode::Done);
  EXPECT_FALSE(facade.viewIsCached(a));
  EXPECT_TRUE(facade.viewIsCached(0));
  facade.clearAllCachedViews();
  EXPECT_FALSE(facade.viewIsCached(0));
  EXPECT_EQ(view().figureByLogicID(a).inputs.size(), 1u);  // made again from the records
}

}  // namespace
}  // namespace kavrel
