// The editing commands and their processor over a logic model and the main
// module's diagram.
#include <gtest/gtest.h>

#include "graphEngine/command_processor.h"
#include "graphEngine/graph_model_factory.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

// Fixture that gives each test an empty module 0: a class storage copied from the shipped classes,
// a record store, the module's diagram built by the factory, and a processor with empty undo and
// redo stacks.
class Commands : public testing::ShippedClassesFixture {
 protected:
  TClassesStorage classes{*shipped_};
  TGraphRecordStore records;
  // Members are initialised in declaration order, so classes and records must stay declared above
  // view, which is built from them.
  std::unique_ptr<TGraphModel> view = TGraphModelFactory::getModuleView(model, classes, records, 0);
  TCommandProcessor processor;

  // Hands the command to the processor and runs it. The tests read 0 as success and -1 as a
  // refused execution, as in AFailedExecuteLeavesNothingToUndo.
  int run(std::unique_ptr<TCommand> c) {
    processor.setCommand(std::move(c));
    return processor.executeCommand();
  }
  // Creates a module of the named class at (x, y) through the undoable command. It returns the
  // first selected module, so it relies on the command leaving the new figure selected.
  TGraphID newModule(const std::string& cls, int x, int y) {
    const int id = static_cast<int>(classes.getPrioritizedClassIDByName(cls));
    EXPECT_EQ(run(std::make_unique<TCmdNewModule>(*view, model, classes.getPrioritizedClassByName(cls), id, TPoint{x, y})), 0);
    return view->getSelectedModules().front();
  }
  // Draws a link in the view from the first output of from to the first input of to, leaves only
  // that link selected, and lets TCmdNewLink enter it in the logic model. It returns the id the
  // view keeps selected after the command, not the one AddLink gave.
  TGraphID drawLink(TGraphID from, TGraphID to) {
    const TGraphID l = view->AddLink(from, view->figure(from)->outputs.front().graphic_id, to,
                                     view->figure(to)->inputs.front().graphic_id);
    view->unselectAll();
    view->selectLinks({l});
    EXPECT_EQ(run(std::make_unique<TCmdNewLink>(*view, model)), 0);
    return view->getSelectedLinks().front();
  }
  // Module names of module 0, in the order the model keeps them; the deletion tests compare this
  // order before and after an undo.
  std::vector<std::string> names() const { return model.getModuleNamesListOf(0); }
};

TEST_F(Commands, NewModuleComesBackWithItsGraphicIdentities) {
  const TGraphID id = newModule("Servidor", 40, 60);
  // Taken before the undo so that the port identities after the redo can be checked against the
  // first ones.
  const TModuleProperties before = view->getModuleProperties(id);
  EXPECT_EQ(processor.getNextUndoDescription(), "Nuevo modulo");
  EXPECT_EQ(names(), std::vector<std::string>{"Servidor"});
  ASSERT_EQ(processor.undo(), 0);
  EXPECT_EQ(view->figure(id), nullptr);
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(model.isModuleNameTaken("Servidor"));
  ASSERT_EQ(processor.redo(), 0);
  const TModuleProperties after = view->getModuleProperties(id);
  EXPECT_EQ(after.graphic_id, id);
  EXPECT_EQ(after.outputs.front().graphic_id, before.outputs.front().graphic_id);
  EXPECT_EQ(after.outputs.front().logic_id, before.outputs.front().logic_id);
  EXPECT_EQ((TPoint{after.PosX, after.PosY}), (TPoint{40, 60}));
  EXPECT_TRUE(model.isModuleNameTaken("Servidor"));
}

// The undo stack ends up holding module a, module b, the link and a move. Undoing the link and
// redoing it gives the link a new id, so the later redo of the move must act on that new id.
TEST_F(Commands, ARecreatedLinkIdReachesTheCommandsThatKeepIt) {
  const TGraphID a = newModule("Servidor", 0, 0), b = newModule("Sumidero", 0, 200);
  TGraphID link = drawLink(a, b);
  view->newLinkPoint(link, {40, 100});
  view->unselectAll();
  view->selectLinks({link});
  // True only on the first report for this drag and selection, so the move below is recorded as
  // one undo step.
  ASSERT_TRUE(view->reportMoveResize());
  // The move command is recorded before the selection is moved. Undoing it must then bring the
  // break point back to (40,100).
  processor.setCommand(std::make_unique<TCmdMoveResize>(*view, model));
  EXPECT_EQ(processor.getNextUndoDescription(), "Mover links");
  view->moveSelection(30, 0);  // the point to (70,100)
  ASSERT_EQ(processor.undo(), 0);
  ASSERT_EQ(processor.undo(), 0);
  EXPECT_TRUE(view->links().empty());
  ASSERT_EQ(processor.redo(), 0);
  ASSERT_EQ(view->links().size(), 1u);
  const TGraphID again = view->links().front().id;
  EXPECT_NE(again, link);
  ASSERT_EQ(processor.redo(), 0);  // the move, told the new id
  EXPECT_EQ(view->link(again)->points, (TBreakPoints{{70, 100}}));
  EXPECT_EQ(model.linksCount(), 1);
}

// With nothing selected a move command is not recorded, and executeCommand still returns 0 when
// there is nothing to run.
TEST_F(Commands, RecordingRules) {
  view->unselectAll();
  processor.setCommand(std::make_unique<TCmdMoveResize>(*view, model));  // nothing selected
  EXPECT_EQ(processor.undoCount(), 0);
  EXPECT_EQ(processor.executeCommand(), 0);  // and nothing to run

  newModule("Servidor", 0, 0);
  newModule("Servidor", 100, 0);
  newModule("Servidor", 200, 0);
  // Two of the three modules go to the redo stack; one stays done.
  processor.undo();
  processor.undo();
  EXPECT_EQ(processor.redoCount(), 2);
  EXPECT_EQ(processor.getNextRedoDescription(), "Nuevo modulo");
  // Class names are matched without regard to case: the modules were made as "Servidor".
  EXPECT_TRUE(processor.classNameUsedByUndoRedoCommands("SERVIDOR"));
  newModule("Tabla", 0, 100);  // a new command drops both
  EXPECT_EQ(processor.redoCount(), 0);
  // The first Servidor plus Tabla; the two undone Servidor commands are gone for good.
  EXPECT_EQ(processor.undoCount(), 2);
  EXPECT_EQ(processor.getNextRedoDescription(), "");

  processor.clearUndoRedoStacks();
  newModule("Sumidero", 0, 200);
  processor.undo();  // only the redo stack knows the class now
  // The model lists only the classes of the modules it still has, so the undone Sumidero is
  // missing here.
  EXPECT_EQ(model.getClassesList(), (std::vector<std::string>{"Servidor", "Tabla"}));
  EXPECT_TRUE(processor.classNameUsedByUndoRedoCommands("sumidero"));
  EXPECT_FALSE(processor.classNameUsedByUndoRedoCommands("Llegadas"));
}

// Listeners are told only when the pair of next undo and next redo descriptions changes, or when a
// clear empties stacks that held something.
TEST_F(Commands, ListenersHearEachChangeOfWhatUndoAndRedoOffer) {
  struct Recorder : ICommandProcessorListener {
    std::vector<std::string> heard;
    // Writes "-" for a side that offers nothing, so each entry reads as "undo|redo".
    void undoRedoChanged(const TCommandProcessor& p) override {
      heard.push_back((p.canUndo() ? p.getNextUndoDescription() : "-") + "|" +
                      (p.canRedo() ? p.getNextRedoDescription() : "-"));
    }
  } recorder;
  processor.addListener(&recorder);
  const TGraphID a = newModule("Servidor", 0, 0);
  const TGraphID b = newModule("Sumidero", 0, 200);  // offers the same as before: nothing to hear
  drawLink(a, b);
  processor.undo();
  processor.undo();
  processor.redo();
  view->unselectAll();
  processor.setCommand(std::make_unique<TCmdMoveResize>(*view, model));  // not recorded
  processor.clearUndoRedoStacks();
  processor.clearUndoRedoStacks();  // already empty
  // In order: the first module, the link, two undos, one redo, and the clear. The second module,
  // the unrecorded move and the second clear add nothing.
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"Nuevo modulo|-", "Nuevo link|-", "Nuevo modulo|Nuevo link",
                                                      "Nuevo modulo|Nuevo modulo", "Nuevo modulo|Nuevo link", "-|-"}));
  processor.removeListener(&recorder);
  newModule("Tabla", 0, 400);
  // After removeListener the recorder no longer hears anything, though the new module changes the
  // offer.
  EXPECT_EQ(recorder.heard.size(), 6u);
}

// A history holds every recorded description, the done ones first, together with the count of done
// commands. The redoable ones follow that count.
TEST_F(Commands, TheHistoryListsTheDoneCommandsThenTheRedoableOnes) {
  struct Recorder : ICommandProcessorListener {
    std::vector<TCommandProcessor::THistory> heard;
    void undoHistoryChanged(const TCommandProcessor& p) override { heard.push_back(p.history()); }
  } recorder;
  processor.addListener(&recorder);
  const TGraphID a = newModule("Servidor", 0, 0);
  const TGraphID b = newModule("Sumidero", 0, 200);  // the same offer, a longer history
  view->selectModule(a);
  // Setting a move command with a selected module records it, and the history grows, without
  // executeCommand being called.
  processor.setCommand(std::make_unique<TCmdMoveResize>(*view, model));
  drawLink(a, b);
  processor.undo();
  processor.undo();
  using H = TCommandProcessor::THistory;
  const std::vector<std::string> all{"Nuevo modulo", "Nuevo modulo", "Cambiar tamaño y/o mover modulos", "Nuevo link"};
  EXPECT_EQ(processor.history(), (H{all, 2}));
  // One notice each for the two modules, the move, the link and the two undos.
  ASSERT_EQ(recorder.heard.size(), 6u);
  EXPECT_EQ(recorder.heard[1], (H{{all[0], all[1]}, 2}));
  processor.clearUndoRedoStacks();
  EXPECT_EQ(recorder.heard.back(), (H{{}, 0}));
  processor.removeListener(&recorder);
}

// From the compared values, a TDiagramChanges lists added, removed and changed figures, then
// added, removed and changed links, followed by a flag.
TEST_F(Commands, ARecordingSceneHearsExactlyWhatEachStepChanged) {
  struct Scene : ICommandProcessorListener {
    std::vector<TDiagramChanges> heard;
    void diagramChanged(const TGraphModel&, const TDiagramChanges& c) override { heard.push_back(c); }
    // Expects exactly one diagram notice per step, returns it and clears the list. An empty
    // TDiagramChanges stands in when none came.
    TDiagramChanges take() {
      EXPECT_EQ(heard.size(), 1u);
      const TDiagramChanges c = heard.empty() ? TDiagramChanges{} : heard.back();
      heard.clear();
      return c;
    }
  } scene;
  // Made before the scene listens, so its notice is not recorded.
  const TGraphID a = newModule("Servidor", 0, 0);
  processor.addListener(&scene);
  const TGraphID b = newModule("Sumidero", 0, 200);
  EXPECT_EQ(scene.take(), (TDiagramChanges{{b}, {}, {}, {}, {}, {}, true}));
  const TGraphID link = drawLink(a, b);  // drawn by the user: the command captions it
  // The link already exists in the view when the command runs, so it is reported as changed, not
  // added.
  EXPECT_EQ(scene.take(), (TDiagramChanges{{}, {}, {}, {}, {}, {link}, false}));

  // A rename changes the renamed module's figure alone.
  const int logicA = view->figure(a)->logic_id;
  // The wrapped command takes a do action and an undo action. TCmdModuleChange reports the
  // module's figure as changed for both.
  auto rename = std::make_unique<TCmdChangeModule>(
      model, logicA, "Renombrar", [&] { model.setModuleName(logicA, "Caja"); },
      [&] { model.setModuleName(logicA, "Servidor"); });
  ASSERT_EQ(run(std::make_unique<TCmdModuleChange>(*view, model, std::move(rename))), 0);
  EXPECT_EQ(scene.take(), (TDiagramChanges{{}, {}, {a}, {}, {}, {}, false}));
  ASSERT_EQ(processor.undo(), 0);
  EXPECT_EQ(scene.take(), (TDiagramChanges{{}, {}, {a}, {}, {}, {}, false}));

  view->unselectAll();
  view->selectModules({b});
  ASSERT_EQ(run(std::make_unique<TCmdDelete>(*view, model, classes)), 0);
  // Deleting b also removes the link into it, and both are reported in the one notice.
  EXPECT_EQ(scene.take(), (TDiagramChanges{{}, {b}, {}, {}, {link}, {}, true}));
  ASSERT_EQ(processor.undo(), 0);
  const TGraphID again = view->links().front().id;  // a link comes back with a new identity
  EXPECT_NE(again, link);
  // The restored link is reported as added under its new id.
  EXPECT_EQ(scene.take(), (TDiagramChanges{{b}, {}, {}, {again}, {}, {}, true}));
  ASSERT_EQ(processor.undo(), 0);  // the link (the rename left the stacks with the delete)
  EXPECT_EQ(scene.take(), (TDiagramChanges{{}, {}, {}, {}, {again}, {}, true}));
}

TEST_F(Commands, DeletingLinkedModulesRemovesTheLinkFirstAndUndoPutsAllBack) {
  const TGraphID a = newModule("Servidor", 0, 0), b = newModule("Tabla", 0, 200), c = newModule("Sumidero", 0, 400);
  const TGraphID ab = drawLink(a, b);
  drawLink(b, c);
  view->newLinkPoint(ab, {60, 100});
  // Taken before the deletion, to check that undo puts each name back in its place and not at the
  // end.
  const std::vector<std::string> order = names();
  view->unselectAll();
  view->selectModules({a, b});
  auto del = std::make_unique<TCmdDelete>(*view, model, classes);
  EXPECT_TRUE(del->isUndoable());
  ASSERT_EQ(run(std::move(del)), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"Sumidero"});
  EXPECT_EQ(model.linksCount(), 0);
  EXPECT_EQ(view->figures().size(), 1u);

  ASSERT_EQ(processor.undo(), 0);
  EXPECT_EQ(names(), order);  // each module at its former place among its siblings
  EXPECT_EQ(model.linksCount(), 2);
  // Undo also restores the selection of the deleted modules, in their order.
  EXPECT_EQ(view->getSelectedModules(), (std::vector<TGraphID>{a, b}));
  const TGraphLink* back = view->linkFromPort(view->figure(a)->outputs.front().graphic_id);
  ASSERT_NE(back, nullptr);
  // The break point and the caption of the link come back along with the link.
  EXPECT_EQ(back->points, (TBreakPoints{{60, 100}}));
  EXPECT_EQ(back->caption, "Salida");
  ASSERT_EQ(processor.redo(), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"Sumidero"});
}

TEST_F(Commands, UndoingADeletionKeepsTheGenerationOrder) {
  newModule("Servidor", 0, 0);
  const TGraphID middle = newModule("Servidor", 100, 0);
  newModule("Servidor", 200, 0);
  view->unselectAll();
  view->selectModule(middle);
  ASSERT_EQ(run(std::make_unique<TCmdDelete>(*view, model, classes)), 0);
  ASSERT_EQ(processor.undo(), 0);
  // Undoing the deletion of the middle module puts Servidor1 back between the other two.
  EXPECT_EQ(names(), (std::vector<std::string>{"Servidor", "Servidor1", "Servidor2"}));
}

TEST_F(Commands, RedoOfANewComposedModuleTakesItsNameAgain) {
  ASSERT_EQ(run(std::make_unique<TCmdNewCompositeBlankModule>(*view, model, TPoint{0, 0})), 0);
  EXPECT_EQ(processor.getNextUndoDescription(), "Nuevo modulo compuesto");
  processor.undo();
  EXPECT_FALSE(model.isModuleNameTaken("NuevoModulo"));
  processor.redo();
  EXPECT_TRUE(model.isModuleNameTaken("NuevoModulo"));
  // Redo has taken "NuevoModulo" again, so the next composed module needs the suffix 1.
  EXPECT_EQ(model.CreateComposedModule("NuevoModulo", 0)->getName(), "NuevoModulo1");
}

TEST_F(Commands, AFailedUndoIsReportedAndLeavesTheStacksAsTheyWere) {
  const TGraphID a = newModule("Servidor", 0, 0);
  // A link made behind the commands' back keeps the module from going.
  const int other = model.CreateAtomicModule(0, classes.getPrioritizedClassByName("Sumidero")->getModuleClass())->getModuleID();
  // This link exists only in the logic model, so undoing the module's creation is refused.
  model.createLink(view->figure(a)->logic_id, 2, other, 1);
  EXPECT_NE(processor.undo(), 0);
  EXPECT_EQ(processor.getLastError(), "El módulo Servidor tiene links, NO se puede eliminar.");
  // The refused command stays on the undo stack, and nothing is moved to redo.
  EXPECT_EQ(processor.undoCount(), 1);
  EXPECT_EQ(processor.redoCount(), 0);
  EXPECT_NE(view->figure(a), nullptr);
  model.removeLink(view->figure(a)->logic_id, 2);
  // Once the link has been removed, the same undo goes through and moves the command to redo.
  EXPECT_EQ(processor.undo(), 0);  // and it can be undone once the link is gone
  EXPECT_EQ(processor.redoCount(), 1);
}

TEST_F(Commands, AFailedExecuteLeavesNothingToUndo) {
  const TGraphID a = newModule("Servidor", 0, 0);
  // A drawn link the logic model refuses: its target port stands for no input.
  const TGraphID l = view->AddLink(a, view->figure(a)->outputs.front().graphic_id, a,
                                   view->figure(a)->inputs.front().graphic_id);
  view->figure(a)->inputs.front().logic_id = 99;  // a port whose input the logic model does not have
  view->unselectAll();
  view->selectLinks({l});
  // A failed execute returns -1 and sets the error text. The command is not recorded, so only the
  // module's creation is left to undo.
  EXPECT_EQ(run(std::make_unique<TCmdNewLink>(*view, model)), -1);
  EXPECT_EQ(processor.getLastError(), "ERROR: el IO Destino es inváido.");
  EXPECT_EQ(processor.undoCount(), 1);
  EXPECT_EQ(processor.getNextUndoDescription(), "Nuevo modulo");
}

TEST_F(Commands, BreakPointCommands) {
  const TGraphID a = newModule("Servidor", 0, 0), b = newModule("Sumidero", 0, 200);
  const TGraphID l = drawLink(a, b);
  // TCmdNewBreakPoint with true places the point at the last mouse position.
  view->mouseMove({50, 100});
  ASSERT_EQ(run(std::make_unique<TCmdNewBreakPoint>(*view, model, true)), 0);
  EXPECT_EQ(view->link(l)->points, (TBreakPoints{{50, 100}}));
  view->contextMenu({40, 0});  // on the link's source end: no break point there
  // It is checked without being run: with no break point under the menu position, the command is
  // not undoable.
  EXPECT_FALSE(TCmdDeleteBreakPoint(*view, model, false).isUndoable());
  // (51,99) is one unit off each axis from the point at (50,100) and still picks it.
  view->contextMenu({51, 99});
  ASSERT_EQ(run(std::make_unique<TCmdDeleteBreakPoint>(*view, model, false)), 0);
  EXPECT_TRUE(view->link(l)->points.empty());
  processor.undo();
  EXPECT_EQ(view->link(l)->points, (TBreakPoints{{50, 100}}));
  // The second undo removes the break point the first command added.
  processor.undo();
  EXPECT_TRUE(view->link(l)->points.empty());
  processor.redo();
  EXPECT_EQ(view->link(l)->points, (TBreakPoints{{50, 100}}));
}

}  // namespace
}  // namespace kavrel
