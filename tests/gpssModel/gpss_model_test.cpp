// The model facade without windows: monitors, changes pending, marks and the
// program seen through the simulation interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/error.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/model/model_builder.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// Tests the model facade with no windows attached, driving it through its own calls and through
// the simulation interface it implements. The fixture builds one facade and one system model
// factory over the shipped classes, and most tests load the composed example before probing it.
// Recorder is a monitor that appends its name plus ":change" or ":gone" to a shared log, depending
// on whether the facade passes a model or a null pointer, and keeps the last lines and last index
// it was asked to mark. The tests cover the pending-changes flag across load, save and blank
// models, selection and the inspector, marks, undoable edits, regeneration of the program, and
// mark styles.
struct Recorder : IModelMonitor {
  explicit Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void ModelChange(TgpssModel* m) override { log.push_back(name + (m ? ":change" : ":gone")); }
  void MarckCodeLines(const std::vector<int>& l, int last) override {
    lines = l;
    lastIndex = last;
  }
  std::vector<std::string>& log;
  std::string name;
  std::vector<int> lines;
  // Stays at -2 only while MarckCodeLines has never been called, so a test can tell a real index
  // from no call at all.
  int lastIndex = -2;
};

class ModelFacade : public testing::ShippedClassesFixture {
 protected:
  // Each test gets a fresh facade over the fixture's environment and shipped classes; before any
  // load it counts as a new, unsaved model.
  TgpssModel facade{*env_, *shipped_};
  TSystemModelFactory factory{*shipped_};
  // The composed example; the tests rely on its module ids 0 (Modelo), 1 (Llegada), 2 (Atencion,
  // composed), 3 (Caja) and 4 (Salida), and on its nine-line program.
  std::string example = std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl";
};

// Adding a monitor a second time keeps a single entry, so every notification yields one log entry
// per distinct monitor, in the order they were added.
TEST_F(ModelFacade, MonitorsAreToldInOrderUnlessNotificationsAreOff) {
  std::vector<std::string> log;
  Recorder a(log, "a"), b(log, "b");
  facade.addMonitor(&a);
  facade.addMonitor(&b);
  facade.addMonitor(&a);  // once only
  // First pair of entries: a marked change notifies every monitor.
  facade.notifyChangesPendingForSave();
  facade.diseaableNofications();
  // Nothing is logged here while notifications are off; the expected log holds its second pair
  // only once they are enabled again.
  facade.notifyMonitors();
  facade.enebleNotifications();
  // Each removed monitor is told with a null model, which gives the ":gone" entries; the
  // notifyMonitors call after it reaches no one.
  facade.removeMonitors();
  facade.notifyMonitors();
  EXPECT_EQ(log, (std::vector<std::string>{"a:change", "b:change", "a:change", "b:change", "a:gone", "b:gone"}));
}

// A successful load or save clears the pending flag and records the save file name; a failed save
// or load, a blank model and a fresh facade all leave the flag set.
TEST_F(ModelFacade, ChangesPendingFollowOpeningEditingAndSaving) {
  EXPECT_TRUE(facade.changesPendingForSave());  // a new model is unsaved
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  EXPECT_FALSE(facade.changesPendingForSave());
  EXPECT_EQ(facade.getSaveFileName(), example);
  facade.notifyChangesPendingForSave();

  // A folder named after the process id keeps test runs that overlap apart.
  const fs::path dir = fs::temp_directory_path() / ("kavrel_facade_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  // Saving onto an existing folder throws Error, and the check after it shows the pending flag is
  // not cleared by the failed attempt.
  EXPECT_THROW(facade.save((dir / "sub").string(), factory), Error);  // a folder cannot be replaced
  EXPECT_TRUE(facade.changesPendingForSave());
  facade.save((dir / "m.gmdl").string(), factory);
  EXPECT_FALSE(facade.changesPendingForSave());
  EXPECT_EQ(facade.getSaveFileName(), (dir / "m.gmdl").string());
  fs::remove_all(dir);

  // A blank model has no modules below the main one and counts as unsaved.
  facade.loadBlankModel();
  EXPECT_TRUE(facade.changesPendingForSave());
  EXPECT_EQ(facade.getLogicModel().getMainModule().getModulesCount(), 0);
  // A missing file gives kModelFatal; the facade then reports pending changes and has no save file
  // name.
  EXPECT_EQ(facade.load(example + ".no", factory), kModelFatal);
  EXPECT_TRUE(facade.changesPendingForSave());
  EXPECT_TRUE(facade.getSaveFileName().empty());
}

// A class element of the document that could not be built is kept for the
// model's own file only: a blank model started afterwards writes none of it.
TEST_F(ModelFacade, ABlankModelForgetsTheClassesThePreviousModelCouldNotBuild) {
  std::ifstream in(example, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  // The example has an empty class list; it is swapped for one class element that has no width
  // attribute, so the reader cannot build it.
  const std::string noClasses = "<gclasses />";
  ASSERT_NE(doc.find(noClasses), std::string::npos);
  doc.replace(doc.find(noClasses), noClasses.size(),
              "<gclasses><moduleclass className=\"Rota\" ClassDescrip=\"\" height=\"40\"><graph />"
              "<macrocode><line text=\"ADV%205\" /></macrocode></moduleclass></gclasses>");
  // The text goes through the factory straight into the facade's parts, bypassing facade.load, and
  // saving those parts still writes the kept element.
  ASSERT_EQ(factory.loadFromText(doc, facade.parts()), kModelLoaded);
  ASSERT_NE(factory.saveToText(facade.parts()).find("Rota"), std::string::npos);
  // After the blank model the kept element is gone from the saved text.
  facade.loadBlankModel();
  EXPECT_EQ(factory.saveToText(facade.parts()).find("Rota"), std::string::npos);
}

// Selecting modules 4 then 1 hands the monitor their code lines in the same order, 8 and 1, and
// the simulation interface gives the same lines when asked directly.
TEST_F(ModelFacade, SelectedModulesShowTheirLinesAndLinesLeadBackToModules) {
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  IModelForSimulations& sim = facade;
  const std::vector<std::string> program = sim.getCodeLines();
  // Nine lines are generated for the composed example.
  ASSERT_EQ(program.size(), 9u);
  std::vector<std::string> log;
  Recorder r(log, "r");
  facade.addMonitor(&r);
  facade.notifyMonitorSelectedModule({4, 1});  // Salida, then Llegada
  EXPECT_EQ(r.lines, (std::vector<int>{8, 1}));
  EXPECT_EQ(r.lastIndex, 1);
  EXPECT_EQ(sim.getLinesfromSelectedModules({4, 1}), r.lines);  // as the monitor panel asks
  EXPECT_EQ(sim.getLocationByLine(5), "Modelo/Atencion/Caja");
  // Marking that line puts the given mark kind, 99, on module 3; resetMarks brings it back to 0.
  sim.markOnCodeLine(5, "Error en la línea", 99);
  EXPECT_EQ(facade.getLogicModel().getModuleMark(3), 99);
  sim.resetMarks();
  EXPECT_EQ(facade.getLogicModel().getModuleMark(3), 0);

  // The stored results stay hidden from refreshSimResult for module 3 until showSimResult(true) is
  // called.
  sim.setSimResult(2, 7, 3);
  EXPECT_TRUE(facade.refreshSimResult(3).empty());  // counters hidden
  facade.showSimResult(true);
  EXPECT_FALSE(facade.refreshSimResult(3).empty());
}

// The inspector shows the single selected module, the shown diagram's own module when nothing is
// selected, and nothing when several things are selected.
TEST_F(ModelFacade, TheInspectorFollowsTheSelectionOfTheShownDiagram) {
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  // Nothing selected: the shown diagram's own module.
  EXPECT_EQ(facade.inspectedModuleID(), 0);
  EXPECT_EQ(facade.inspectorRows().front().key, "Nombre");
  // The main diagram's view name is empty.
  EXPECT_EQ(facade.getActiveViewName(), "");
  // With module 1 alone selected it becomes the inspected module, and its rows begin with its
  // class instead of its name.
  facade.selectModulesByLogicID({1});
  EXPECT_EQ(facade.inspectedModuleID(), 1);
  EXPECT_EQ(facade.inspectorRows().front().key, "Clase");
  // Several things selected: nothing to inspect.
  facade.selectAllOnView();
  // selectAllOnView selects every figure and every link of the shown diagram, which counts as
  // several things.
  EXPECT_EQ(facade.getActiveView().getSelectedModules().size(), facade.getActiveView().figures().size());
  EXPECT_EQ(facade.getActiveView().getSelectedLinks().size(), facade.getActiveView().links().size());
  EXPECT_EQ(facade.inspectedModuleID(), -1);
  EXPECT_TRUE(facade.inspectorRows().empty());
  // Opening tree node 2, the composed module Atencion, makes its diagram the shown one and gives
  // the view name " - Atencion".
  facade.treeViewNodeSelected(2);
  EXPECT_EQ(facade.getActiveViewName(), " - Atencion");

  int marks = 0;
  // An unnamed local struct cannot declare a constructor, so the counter pointer is set after
  // construction.
  struct : TGPSSModelObserver {
    int* count;
    void marksChanged() override { ++*count; }
  } observer;
  observer.count = &marks;
  facade.addObserver(&observer);
  // Searching for Caja with default settings marks module 3 but not module 1 and calls
  // marksChanged once.
  facade.markWhoHas("Caja", TSearchSetings{});
  EXPECT_NE(facade.getLogicModel().getModuleMark(3), 0);
  EXPECT_EQ(facade.getLogicModel().getModuleMark(1), 0);
  EXPECT_EQ(marks, 1);
  facade.removeObserver(&observer);
}

// getCodeLines regenerates only after a change has been notified; a rename made directly on the
// logic model is invisible until notifyChangesPendingForSave.
TEST_F(ModelFacade, TheProgramIsGeneratedAgainOnlyWhenAskedForAfterAChange) {
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  IModelForSimulations& sim = facade;
  const std::vector<std::string> program = sim.getCodeLines();
  ASSERT_EQ(program.at(3), "Caja            QUEUE            COLA ");
  // A change behind the facade's back shows whether a call generates.
  facade.getLogicModel().setModuleName(3, "Caja9");
  EXPECT_EQ(sim.getCodeLines(), program);
  facade.notifyChangesPendingForSave();
  // Entry 3 now carries the new name, still padded so the operation begins in the same column.
  EXPECT_EQ(sim.getCodeLines().at(3), "Caja9           QUEUE            COLA ");

  THeadlessMessageDialog dialog;
  std::string clipboard;
  std::vector<int> pasted;
  const std::string dir = std::string(KAVREL_SOURCE_DIR) + "/examples/models/";
  // Each named change must leave the program out of date, and the next getCodeLines must equal a
  // fresh generation by the logic model; undo comes right after the edit and redo right after
  // undo, so each has something to act on.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"edit", [&] { ASSERT_TRUE(facade.setModuleProperty(3, "Cola", "FILA").ok()); }},
      {"undo", [&] { ASSERT_EQ(facade.undo().code, EditCode::Done); }},
      {"redo", [&] { ASSERT_EQ(facade.redo().code, EditCode::Done); }},
      {"class", [&] {
         // Embedding a system class asks a question; the headless dialog is primed to answer Yes
         // so the call goes through.
         dialog.answerNext(DialogButton::Yes);
         ASSERT_EQ(facade.embedSystemClass("Servidor", dialog).code, EditCode::Done);
       }},
      {"paste", [&] {
         // Module 1 is copied into the clipboard string and pasted back into module 0; the ids of
         // the pasted modules land in pasted.
         ASSERT_EQ(facade.copyModules({1}, 0, clipboard, factory).code, EditCode::Done);
         ASSERT_EQ(facade.pasteModules(clipboard, 0, TPlacement{}, factory, pasted).code, EditCode::Done);
       }},
      {"import", [&] { ASSERT_EQ(facade.importModule(dir + "atencion.gmod", 0, TPlacement{}, factory).code, EditCode::Done); }},
      {"read", [&] { ASSERT_EQ(facade.load(dir + "single_server.gmdl", factory), kModelLoaded); }},
      {"blank", [&] { facade.loadBlankModel(); }},
  };
  // The getCodeLines call at the start of each round brings the program up to date, so
  // programOutOfDate is false before every change.
  for (const auto& [kind, change] : changes) {
    SCOPED_TRACE(kind);
    const std::vector<std::string> before = sim.getCodeLines();
    EXPECT_FALSE(facade.programOutOfDate());
    change();
    EXPECT_TRUE(facade.programOutOfDate());
    std::vector<std::string> now;
    // The logic model generates directly, bypassing the facade's stored program, so the comparison
    // checks that the facade regenerated.
    facade.getLogicModel().GenerateGPSSCode(now);
    EXPECT_EQ(sim.getCodeLines(), now);
  }
}

// Modules 0 (main) and 1 (atomic) both refuse a picture with the same NotValid message, keep none,
// and leave the model unchanged.
TEST_F(ModelFacade, OnlyAComposedModuleBelowTheMainOneTakesAPicture) {
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  for (int id : {0, 1}) {  // the main module, an atomic module
    SCOPED_TRACE(id);
    const TEditResult refused = facade.setCompositeModuleBackgroundImage(id, "FFD8FF00");
    EXPECT_EQ(refused.code, EditCode::NotValid);
    EXPECT_EQ(refused.message, getMSG("MAIN_NOT_ALLOW_IMAGE"));
    EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(id), "");
  }
  EXPECT_FALSE(facade.changesPendingForSave());
  // Module 2, composed, accepts one; the stored string loses its surrounding spaces and is
  // upper-cased, " ffd8ff00 " becoming "FFD8FF00", and the model is marked changed.
  ASSERT_EQ(facade.setCompositeModuleBackgroundImage(2, " ffd8ff00 ").code, EditCode::Done);
  EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "FFD8FF00");
  EXPECT_TRUE(facade.changesPendingForSave());
  ASSERT_EQ(facade.clearCompositeModuleBackgroundImage(2).code, EditCode::Done);
  EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "");

  // The diagram shown writes its figures back after every edit: a picture set
  // while it is shown must survive the next edit.
  facade.getActiveView();
  ASSERT_EQ(facade.setCompositeModuleBackgroundImage(2, "FFD8FF01").code, EditCode::Done);
  // Creating a module is the next edit after which the shown diagram writes its figures back.
  ASSERT_EQ(facade.CreateModule("Servidor", 400, 400).code, EditCode::Done);
  EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "FFD8FF01");
}

// applyModulePreferences checks every field before changing any, and an accepted dialog is one
// undo step.
TEST_F(ModelFacade, ModulePreferencesAreOneStepCheckedWholeFirst) {
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  // Module 2's rectangle comes from its figure; the main module has none and gives an empty
  // rectangle.
  EXPECT_EQ(facade.getModuleRect(2), (TModuleRect{160, 20, 260, 70}));
  EXPECT_EQ(facade.getModuleRect(0), TModuleRect{});
  const TModulePreferences before = facade.getModulePreferences(2);
  EXPECT_EQ(before.name, "Atencion");

  // One set of changes covering caption, generation preferences, head and foot, and picture,
  // reused by every case below.
  TModulePreferences p = before;
  p.caption = "Atención al público";
  p.preferences.GenDeep = false;
  p.headAndFoot.GenAddExeHead = true;
  p.headAndFoot.ExeHead = "* cabecera";
  p.pictureChange = TModulePreferences::Picture::Set;
  p.picture = "ffd8ff00";
  // A refused name or picture changes nothing at all, the picture included.
  const struct {
    std::string name;
    int id;
    std::string message;
  } refusals[] = {{"Caja", 2, "Error: nombre de módulo duplicado."},
                  {"Mal nombre", 2, "Error: nombre de módulo inválido."},
                  {"Modelo", 0, getMSG("MAIN_NOT_ALLOW_IMAGE")}};
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    TModulePreferences q = p;
    q.name = c.name;
    // Each case keeps the target's own child order, so only the name or the picture can cause the
    // refusal.
    q.order = facade.getModulePreferences(c.id).order;
    const TEditResult r = facade.applyModulePreferences(c.id, q);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(facade.getModulePreferences(2).caption, before.caption);
    EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "");
    EXPECT_FALSE(facade.changesPendingForSave());
  }

  // With a free name the same preferences are accepted in full, the picture stored upper-cased.
  p.name = "Mostrador";
  ASSERT_EQ(facade.applyModulePreferences(2, p).code, EditCode::Done);
  EXPECT_TRUE(facade.changesPendingForSave());
  const TModulePreferences after = facade.getModulePreferences(2);
  EXPECT_EQ(after.name, "Mostrador");
  EXPECT_EQ(after.caption, "Atención al público");
  EXPECT_FALSE(after.preferences.GenDeep);
  EXPECT_EQ(after.headAndFoot.ExeHead, "* cabecera");
  EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "FFD8FF00");
  // The main module's children in another order, as a second step.
  TModulePreferences main = facade.getModulePreferences(0);
  std::reverse(main.order.begin(), main.order.end());
  ASSERT_EQ(facade.applyModulePreferences(0, main).code, EditCode::Done);
  EXPECT_EQ(facade.getModulePreferences(0).order, main.order);

  // The first undo restores only the order; the second reverts every field of the earlier dialog,
  // picture included, and redo brings them back.
  ASSERT_TRUE(facade.undo().ok());
  EXPECT_NE(facade.getModulePreferences(0).order, main.order);
  ASSERT_TRUE(facade.undo().ok());  // the whole dialog at once
  const TModulePreferences undone = facade.getModulePreferences(2);
  EXPECT_EQ(undone.name, "Atencion");
  EXPECT_EQ(undone.caption, before.caption);
  EXPECT_TRUE(undone.preferences.GenDeep);
  EXPECT_EQ(undone.headAndFoot.ExeHead, "");
  EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "");
  ASSERT_TRUE(facade.redo().ok());
  EXPECT_EQ(facade.getModulePreferences(2).name, "Mostrador");
  EXPECT_EQ(facade.getCompositeModuleBackgroundImageAsHexString(2), "FFD8FF00");
}

// ProrrogeGenPreferen gives the preferences to module 0 and also to the modules below it, as
// module 2 shows, and one undo restores both.
TEST_F(ModelFacade, HandingPreferencesDownIsOneUndoableStep) {
  ASSERT_EQ(facade.load(example, factory), kModelLoaded);
  // The defaults turn on the five generation switches and none of the options that add names or
  // captions to the code.
  TGenPreferences p = facade.GetGenPreferencesDefault();
  EXPECT_TRUE(p.GenbyInputs && p.GenNoInputsMod && p.GenByLinks && p.GenDeep && p.GenForce);
  EXPECT_FALSE(p.GenAddExeModName || p.GenAddExeModCaption || p.GenAddNonExeModName || p.GenAddNonExeModCaption);
  const TlogicModel& logic = facade.getLogicModel();
  const bool before = logic.GetGenPreferences(2).GenAddNonExeModCaption;
  p.GenAddNonExeModCaption = !before;
  // Module 0's own head and foot are passed along, so only the preferences differ.
  ASSERT_EQ(facade.ProrrogeGenPreferen(0, p, logic.getHeadAndFoot(0)).code, EditCode::Done);
  EXPECT_EQ(logic.GetGenPreferences(0).GenAddNonExeModCaption, !before);
  EXPECT_EQ(logic.GetGenPreferences(2).GenAddNonExeModCaption, !before);
  EXPECT_TRUE(facade.changesPendingForSave());
  ASSERT_TRUE(facade.undo().ok());
  EXPECT_EQ(logic.GetGenPreferences(0).GenAddNonExeModCaption, before);
  EXPECT_EQ(logic.GetGenPreferences(2).GenAddNonExeModCaption, before);
}

// A blank model has no module classes, so a free name comes back unchanged, while SERVIDOR
// collides with a system class and gets the suffix 1.
TEST_F(ModelFacade, AUniqueClassNameAvoidsModelAndSystemClasses) {
  facade.loadBlankModel();
  EXPECT_EQ(facade.uniqueClassName("Multifurcacion"), "Multifurcacion");
  EXPECT_EQ(facade.uniqueClassName("SERVIDOR"), "SERVIDOR1");
}

// markStyle maps each mark kind to a fill colour, an icon name and a tree colour; kind 99 shares
// kind 3's fill and icon but takes the tree colour used by kinds 2 and 5 to 20.
TEST(MarkStyles, EachMarkKindHasItsColourAndIcon) {
  const struct {
    int kind;
    std::string colour, icon, tree;
  } cases[] = {{1, "#A8D3F7", "InfoImage", "#000080"},  {2, "#FFD06F", "warningImage", "#808000"},
               {3, "#FFC6C6", "ErrorImage", "#800000"}, {99, "#FFC6C6", "ErrorImage", "#808000"},
               {4, "#BFF0C2", "SearchImage", "#008000"}, {5, "#FFC6C6", "TrCHAIN", "#808000"},
               {6, "#D2D2D2", "TrCHAIN", "#808000"},    {7, "#CBB3FD", "TrFEC", "#808000"},
               {8, "#D0E68E", "TrFutura", "#808000"},   {9, "#BFD3DD", "TrCEC", "#808000"},
               {10, "#98C9FE", "TrActive", "#808000"},  {20, "#D7FB6A", "locateimage", "#808000"}};
  for (const auto& c : cases) {
    EXPECT_EQ(markStyle(c.kind).colour, c.colour) << c.kind;
    EXPECT_EQ(markStyle(c.kind).icon, c.icon) << c.kind;
    EXPECT_EQ(markStyle(c.kind).treeColour, c.tree) << c.kind;
  }
}

}  // namespace
}  // namespace kavrel
