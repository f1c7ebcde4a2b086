/*
 * Exercises the desktop workspace logic with no real windows: the fixture builds a workspace over
 * the data directory, a scripted message dialog, scripted file dialogs and a recording view,
 * starts it up, then drives opening, saving, closing, autosave, recovery and exit through it.
 * Answers are queued on the dialogs before the call that shows them. Each test then checks what
 * was shown and the effects on disk, on the model list, on the enabled commands and on the
 * caption. Each fixture test works in its own temporary folder, which tear-down removes. Two
 * standalone tests build their own workspace: one over an empty data folder so start-up fails, one
 * over a writable copy of the system class store.
 */
#include "desktop/logic/desktop_workspace.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/headless_message_dialog.h"
#include "desktop/logic/test_files.h"
#include "common/message_catalogue.h"
#include "desktop/logic/main_commands.h"
#include "desktop/scripted_file_dialogs.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// A readable model file from the source tree that the tests open, copy and compare code lines
// against.
const fs::path kSample = fs::path(KAVREL_SOURCE_DIR) / "examples/models/two_servers.gmdl";

// Records what the windows would be told.
struct TRecordingView : IWorkspaceView {
  // Notifications in call order; the caption test compares the whole sequence, so order matters as
  // much as content.
  std::vector<std::string> events;
  void modelOpened(TgpssModel&, const std::string& name) override { events.push_back("opened " + name); }
  void modelClosing(TgpssModel&) override { events.push_back("closing"); }
  // A null model means none is active and is recorded as "none active".
  void activeModelChanged(TgpssModel* m) override { events.push_back(m ? "active" : "none active"); }
};

class DesktopWorkspace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and test name keep concurrent runs and separate tests from sharing files; remove_all
    // clears anything an aborted earlier run left behind.
    dir_ = fs::temp_directory_path() / ("kavrel_desktop_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The view is attached before startUp, so every notification from then on is recorded.
    desk_.setView(&view_);
    ASSERT_TRUE(desk_.startUp());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Ids of the model-dependent commands the workspace enables right now: empty with no model open,
  // 23 once one is open.
  std::vector<std::string> enabledModelCommands() const {
    std::vector<std::string> r;
    for (const auto& c : MainCommands())
      if (c.needs == TCommandNeeds::Model && desk_.commandEnabled(c.id)) r.emplace_back(c.id);
    return r;
  }
  // Needs at least one shown dialog, since back() on an empty list is undefined.
  const THeadlessMessageDialog::Shown& lastDialog() const { return dialog_.shown().back(); }

  fs::path dir_;
  TWorkspace ws_{TDataFiles({fs::path(KAVREL_DATA_DIR)})};
  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  TRecordingView view_;
  // Declared after ws_, dialog_ and files_ and built from them, so those members already exist
  // when the workspace is constructed.
  TDesktopWorkspace desk_{ws_, dialog_, files_};
};

// A model's simulation page counts the models loaded with it, at that time.
TEST_F(DesktopWorkspace, SimulationPagesCountTheModelsLoadedWithThem) {
  TgpssModel* first = desk_.newModel();
  TgpssModel* second = desk_.openModel(kSample.string());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(desk_.simulationCaption(*first), "Sim 1");
  EXPECT_EQ(desk_.simulationCaption(*second), "Sim 2");
  // Answers the unsaved-changes question that closing the new, never-saved first model will ask.
  dialog_.answerNext(DialogButton::No);
  ASSERT_TRUE(desk_.closeModel(*first));
  EXPECT_EQ(desk_.simulationCaption(*second), "Sim 2") << "a page keeps its caption";
  TgpssModel* third = desk_.newModel();
  // Only the second model is open now, so the new one counts two models and gets "Sim 2"; the next
  // new one makes three open and gets "Sim 3".
  EXPECT_EQ(desk_.simulationCaption(*third), "Sim 2");
  EXPECT_EQ(desk_.simulationCaption(*desk_.newModel()), "Sim 3");
}

TEST_F(DesktopWorkspace, CommandsAndCaptionFollowTheOpenModels) {
  // With no model open, the caption carries the " - RELEASE" suffix; a new active model without a
  // file shows the bare title.
  EXPECT_EQ(desk_.caption(), "Kavrel - RELEASE");
  EXPECT_TRUE(enabledModelCommands().empty());
  EXPECT_TRUE(desk_.commandEnabled("acFileNew"));

  TgpssModel* first = desk_.newModel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(desk_.modelName(*first), "Modelo1");
  EXPECT_EQ(desk_.caption(), "Kavrel");
  EXPECT_EQ(enabledModelCommands().size(), 23u);
  // A model that was never saved counts as changed, so closing it asks.
  EXPECT_TRUE(first->changesPendingForSave()) << "a new model asks before closing";

  TgpssModel* second = desk_.newModel();
  EXPECT_EQ(desk_.modelName(*second), "Modelo2");
  EXPECT_EQ(desk_.activeModel(), second);
  dialog_.answerNext(DialogButton::No);
  ASSERT_TRUE(desk_.closeModel(*first));
  // Names count the open models, so the next one is Modelo2 again.
  EXPECT_EQ(desk_.modelName(*desk_.newModel()), "Modelo2");

  desk_.closeAll();
  EXPECT_TRUE(desk_.models().empty());
  EXPECT_EQ(desk_.activeModel(), nullptr);
  EXPECT_TRUE(enabledModelCommands().empty());
  EXPECT_EQ(desk_.caption(), "Kavrel - RELEASE");
  // Each newModel records "opened" then "active"; closing the first, inactive model records only
  // "closing"; closeAll closes the two left and then reports "none active".
  EXPECT_EQ(view_.events, (std::vector<std::string>{"opened Modelo1", "active", "opened Modelo2", "active",
                                                    "closing", "opened Modelo2", "active", "closing", "closing",
                                                    "none active"}));
}

TEST_F(DesktopWorkspace, CloseAsksAndClosesOnlyWhenNothingIsLost) {
  struct Case {
    const char* name;
    int answer;
    bool hasFile;
    std::optional<std::string> saveAs;  // what the save dialog answers
    bool closes;
    bool written;
  };
  // Each case gives the answer to the unsaved-changes question, whether the model already has a
  // file, what the save dialog answers, and whether the model should close and the file be
  // written.
  const Case cases[] = {
      {"yes, saved under its name", dialogResult(DialogButton::Yes), true, std::nullopt, true, true},
      {"yes, save as chosen", dialogResult(DialogButton::Yes), false, "nuevo", true, true},
      {"yes, save as cancelled", dialogResult(DialogButton::Yes), false, std::nullopt, false, false},
      {"no", dialogResult(DialogButton::No), true, std::nullopt, true, false},
      {"cancel", dialogResult(DialogButton::Cancel), true, std::nullopt, false, false},
      {"escape", kDialogEscape, true, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A model with a file writes m.gmdl; without one, save as "nuevo" is expected to produce
    // nuevo.gmdl, so the workspace adds the extension.
    const fs::path file = dir_ / (c.hasFile ? "m.gmdl" : "nuevo.gmdl");
    // Removes the file an earlier case may have written, so the exists check reflects this case
    // only.
    fs::remove(file);
    TgpssModel* m = desk_.newModel();
    if (c.hasFile) m->setSaveFileName(file.string());
    if (c.saveAs) files_.answerNext((dir_ / *c.saveAs).string());
    // Counted before the call, so the check below proves exactly one question was shown.
    const size_t shown = dialog_.shown().size();
    dialog_.answerNext(c.answer);
    EXPECT_EQ(desk_.closeModel(*m), c.closes);
    ASSERT_EQ(dialog_.shown().size(), shown + 1);
    const auto& layout = lastDialog().layout;
    EXPECT_EQ(layout.message, getMSG("MODEL_NOT_SAVED"));
    ASSERT_EQ(layout.buttons.size(), 3u);
    // The focused button is Yes, so Enter saves.
    EXPECT_EQ(layout.buttons[layout.focusIndex].button, DialogButton::Yes);
    EXPECT_EQ(desk_.models().size(), c.closes ? 0u : 1u);
    EXPECT_EQ(fs::exists(file), c.written);
    if (!c.closes) {
      EXPECT_TRUE(m->changesPendingForSave());
      EXPECT_EQ(enabledModelCommands().size(), 23u);
      // Removes the model left open here, so the next case starts with an empty list, as its model
      // count check needs.
      desk_.closeModel(*m, true);
    }
  }
}

TEST_F(DesktopWorkspace, AFailedSaveIsShownAndKeepsTheChanges) {
  TgpssModel* m = desk_.newModel();
  // The parent folder does not exist, so writing fails.
  const fs::path target = dir_ / "no_such_folder" / "m.gmdl";
  m->setSaveFileName(target.string());
  EXPECT_FALSE(desk_.save(*m));
  EXPECT_EQ(lastDialog().layout.kind, DialogKind::Error);
  EXPECT_NE(lastDialog().layout.message.find("m.gmdl"), std::string::npos) << lastDialog().layout.message;
  EXPECT_TRUE(m->changesPendingForSave());
  // Closing with Yes now keeps the model open: the save failed again.
  dialog_.answerNext(DialogButton::Yes);
  EXPECT_FALSE(desk_.closeModel(*m));
  EXPECT_EQ(desk_.models().size(), 1u);

  // Save without a file name asks; cancelling writes nothing.
  TgpssModel* blank = desk_.newModel();
  EXPECT_FALSE(desk_.save(*blank));
  ASSERT_FALSE(files_.calls().empty());
  EXPECT_TRUE(files_.calls().back().save);
  // The first model is still open, so the blank one is Modelo2 and that name is proposed.
  EXPECT_EQ(files_.calls().back().proposed, "Modelo2");
  EXPECT_TRUE(blank->changesPendingForSave());
  // The failed save created no folder and the cancelled one wrote nothing.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(DesktopWorkspace, SavedModelsReadBackAndNameTheCaption) {
  TgpssModel* m = desk_.openModel(kSample.string());
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->changesPendingForSave());
  // A model with a file shows its full path in the caption, while modelName gives only the file
  // name.
  EXPECT_EQ(desk_.caption(), "Kavrel - " + kSample.string());
  EXPECT_EQ(desk_.modelName(*m), "two_servers.gmdl");
  files_.answerNext((dir_ / "copia").string());
  ASSERT_TRUE(desk_.saveAs(*m));
  // The save dialog answer "copia" gets the .gmdl extension added.
  EXPECT_EQ(m->getSaveFileName(), (dir_ / "copia.gmdl").string());
  EXPECT_EQ(desk_.caption(), "Kavrel - " + (dir_ / "copia.gmdl").string());
  EXPECT_TRUE(dialog_.shown().empty());
  TgpssModel* again = desk_.openModel((dir_ / "copia.gmdl").string());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getCodeLines(), m->getCodeLines());
  // Opened and saved files are the recent ones, each once.
  EXPECT_EQ(desk_.recentFiles().paths(), (std::vector<std::string>{(dir_ / "copia.gmdl").string(), kSample.string()}));
}

TEST_F(DesktopWorkspace, SaveAsksWhenTheFileChangedOnDisk) {
  const std::string theirs = "escrito por otro programa";
  struct Case {
    const char* name;
    bool changed;  // someone wrote over the file after it was opened
    bool removed;  // someone removed it
    int answer;
    std::optional<std::string> saveAs;
    bool saved;
    bool overwritten;
  };
  // An answer of -1 means no question is expected, so none is queued.
  const Case cases[] = {
      {"unchanged", false, false, -1, std::nullopt, true, true},
      {"removed: written again", false, true, -1, std::nullopt, true, true},
      {"yes overwrites", true, false, dialogResult(DialogButton::Yes), std::nullopt, true, true},
      {"no saves as", true, false, dialogResult(DialogButton::No), "otro", true, false},
      {"no, save as cancelled", true, false, dialogResult(DialogButton::No), std::nullopt, false, false},
      {"cancel", true, false, dialogResult(DialogButton::Cancel), std::nullopt, false, false},
      {"escape", true, false, kDialogEscape, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / "m.gmdl";
    fs::remove(dir_ / "otro.gmdl");
    // A fresh copy each time, so an earlier case's overwrite or removal does not carry over.
    fs::copy_file(kSample, file, fs::copy_options::overwrite_existing);
    TgpssModel* m = desk_.openModel(file.string());
    ASSERT_NE(m, nullptr);
    // Marks the model changed so save has something to write.
    m->notifyChangesPendingForSave();
    // Simulates another program writing over the file after it was opened.
    if (c.changed) WriteAll(file, theirs);
    if (c.removed) fs::remove(file);
    if (c.saveAs) files_.answerNext((dir_ / *c.saveAs).string());
    const size_t shown = dialog_.shown().size();
    if (c.answer >= 0) dialog_.answerNext(c.answer);
    EXPECT_EQ(desk_.save(*m), c.saved);
    ASSERT_EQ(dialog_.shown().size(), shown + (c.changed ? 1 : 0));
    if (c.changed) {
      const auto& layout = lastDialog().layout;
      EXPECT_EQ(layout.message.rfind("El archivo \"" + file.string() + "\" fue modificado en el disco", 0), 0u)
          << layout.message;
      EXPECT_EQ(layout.buttons.size(), 3u);
      EXPECT_EQ(layout.kind, DialogKind::Warning);
    }
    // The file keeps the other program's text only when it changed and was not overwritten; for
    // "no saves as", changed is true and overwritten false, so the file must still equal theirs.
    EXPECT_EQ(ReadAll(file) != theirs, c.overwritten || !c.changed);
    EXPECT_EQ(fs::exists(dir_ / "otro.gmdl"), c.saveAs.has_value());
    EXPECT_EQ(m->changesPendingForSave(), !c.saved);
    // After a successful save, the workspace has recorded the file's new state, so saving again
    // raises no conflict question.
    if (c.saved) {
      // Its own save is remembered: the next one asks nothing.
      m->notifyChangesPendingForSave();
      EXPECT_TRUE(desk_.save(*m));
      EXPECT_EQ(dialog_.shown().size(), shown + (c.changed ? 1 : 0));
    }
    // Removes the model so the next case starts empty.
    desk_.closeModel(*m, true);
  }
}

TEST_F(DesktopWorkspace, AutosaveWritesPendingModelsUntilSavedOrClosed) {
  TAutosaveStore store((dir_ / "autosave").string());
  TManualTimer timer;
  desk_.setAutosave(&store, &timer, 5);
  EXPECT_TRUE(timer.armed);
  // The interval is given in minutes: 5 becomes 5 * 60 * 1000 = 300000 ms.
  EXPECT_EQ(timer.interval, 5 * 60 * 1000);
  auto written = [&] {
    size_t n = 0;
    std::error_code ec;
    // The error code makes a missing folder count as zero instead of throwing.
    for (const auto& e : fs::directory_iterator(dir_ / "autosave", ec)) n += e.path().extension() == ".gmdl" ? 1 : 0;
    return n;
  };

  desk_.openModel(kSample.string());  // nothing pending: not written
  TgpssModel* fresh = desk_.newModel();
  TgpssModel* other = desk_.newModel();
  // Cleared so the check after autosaveNow proves that a tick re-arms the timer.
  timer.armed = false;
  desk_.autosaveNow();
  EXPECT_TRUE(timer.armed) << "every N minutes, not once";
  // The opened sample has no pending changes; only the two new models are written.
  EXPECT_EQ(written(), 2u);

  files_.answerNext((dir_ / "guardado").string());
  ASSERT_TRUE(desk_.save(*fresh));
  // Saving a model removes its autosave copy; closing does the same below.
  EXPECT_EQ(written(), 1u);
  dialog_.answerNext(DialogButton::No);
  ASSERT_TRUE(desk_.closeModel(*other));
  EXPECT_EQ(written(), 0u);
  // The only dialog so far is the close question.
  EXPECT_TRUE(dialog_.shown().size() == 1u) << "autosave asks nothing";

  // A folder that cannot be written is reported once, not at every tick.
  WriteAll(dir_ / "bloqueo", "x");
  TAutosaveStore blocked((dir_ / "bloqueo" / "autosave").string());
  desk_.setAutosave(&blocked, &timer, 5);
  desk_.newModel();
  desk_.autosaveNow();
  desk_.autosaveNow();
  // Two ticks but one new dialog (1 to 2): the failure is reported once.
  EXPECT_EQ(dialog_.shown().size(), 2u);
  // The sample and the saved model are still open, so the new model counts three and is Modelo3.
  EXPECT_EQ(lastDialog().layout.message.rfind("No se pudo guardar automáticamente el modelo \"Modelo3\"", 0), 0u)
      << lastDialog().layout.message;
  // Null store and timer turn autosave off and disarm the timer.
  desk_.setAutosave(nullptr, nullptr, 0);
  EXPECT_FALSE(timer.armed);
}

TEST_F(DesktopWorkspace, ModelsLeftByAnEndedRunAreOfferedBack) {
  // The child exits at once and is reaped, so its pid names a process that has ended; files
  // written under that mark look left behind by a dead run.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const TProcessMark ended{static_cast<long>(child), 0};
  struct Case {
    const char* name;
    int answer;
    size_t opened;
    size_t left;  // files in the folder afterwards
  };
  const Case cases[] = {
      {"yes", dialogResult(DialogButton::Yes), 1, 1},  // the unreadable one is set aside
      {"no", dialogResult(DialogButton::No), 0, 0},
      {"escape keeps them for the next start", kDialogEscape, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    std::string error;
    // Writes as the ended run: the first entry holds the sample model, the second text that does
    // not load as a model.
    TAutosaveStore theirs(folder.string(), ended);
    ASSERT_TRUE(theirs.write(1, "two_servers.gmdl", kSample.string(), ReadAll(kSample), error)) << error;
    ASSERT_TRUE(theirs.write(2, "Modelo2", "", "no es un modelo", error)) << error;
    // The store for the current run over the same folder, which finds the ended run's files.
    TAutosaveStore mine(folder.string());
    // No timer and a zero interval: only recovery is exercised here.
    desk_.setAutosave(&mine, nullptr, 0);
    const size_t shown = dialog_.shown().size();
    dialog_.answerNext(c.answer);
    desk_.recoverAutosaved();
    ASSERT_GT(dialog_.shown().size(), shown);
    const auto& question = dialog_.shown()[shown].layout;
    // Each left model is listed, with its path in parentheses when it had one.
    EXPECT_EQ(question.message, "Se encontraron modelos guardados automáticamente de una sesión del programa que no "
                                "terminó normalmente:\r\n- two_servers.gmdl (" + kSample.string() +
                                    ")\r\n- Modelo2\r\n\r\n¿Desea recuperarlos?");
    EXPECT_EQ(desk_.models().size(), c.opened);
    // Yes opens the readable model and sets the unreadable one aside, leaving 1 file; No leaves
    // none; Escape leaves all 4 for the next start.
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator())), c.left);
    if (c.opened == 1) {
      TgpssModel* m = desk_.models()[0];
      EXPECT_EQ(desk_.modelName(*m), "two_servers.gmdl");
      EXPECT_TRUE(m->changesPendingForSave());
      // The recovered model has no file name, so Save asks where to write it.
      EXPECT_EQ(m->getSaveFileName(), "");
      EXPECT_EQ(m->getCodeLines(), desk_.openModel(kSample.string())->getCodeLines());
      EXPECT_EQ(lastDialog().layout.kind, DialogKind::Error) << "the unreadable one is reported";
      // The unreadable entry is renamed with the .ilegible suffix rather than deleted.
      EXPECT_TRUE(fs::exists(folder / (std::to_string(child) + "-2.gmdl.ilegible")));
      // Save asks where to write it.
      EXPECT_FALSE(desk_.save(*m));
      EXPECT_EQ(files_.calls().back().proposed, "two_servers.gmdl");
    }
    desk_.setAutosave(nullptr, nullptr, 0);
    desk_.closeAll();
  }
}

TEST_F(DesktopWorkspace, RefusedFilesAreExplainedAndLeaveTheWorkspaceAsItWas) {
  // A class the system lacks.
  std::string text = ReadAll(kSample);
  const std::string cls = "moduleclass=\"Llegadas\"";
  ASSERT_NE(text.find(cls), std::string::npos);
  // Points the model at a class the system does not have.
  text.replace(text.find(cls), cls.size(), "moduleclass=\"NoExiste\"");
  WriteAll(dir_ / "falta.gmdl", text);
  EXPECT_EQ(desk_.openModel((dir_ / "falta.gmdl").string()), nullptr);
  // The error lists each missing class after the catalogue message.
  EXPECT_EQ(lastDialog().layout.message, getMSG("OPEN_MODEL_CLASSESERROR") + "\r\n- NoExiste");
  EXPECT_EQ(lastDialog().layout.kind, DialogKind::Error);

  // A file that is not there: the dialog says which and why.
  EXPECT_EQ(desk_.openModel((dir_ / "nada.gmdl").string()), nullptr);
  const std::string& msg = lastDialog().layout.message;
  EXPECT_EQ(msg.rfind(getMSG("OPEN_MODEL_FATALERROR"), 0), 0u) << msg;
  EXPECT_NE(msg.find("nada.gmdl"), std::string::npos) << msg;
  // Both refusals leave no model open and no model command enabled.
  EXPECT_TRUE(desk_.models().empty());
  EXPECT_TRUE(enabledModelCommands().empty());
}

TEST_F(DesktopWorkspace, CommandLineOpensOnlyModelFilesAndPrograms) {
  // Only a.gmdl opens as a model below: b.GMDL and c.txt are not opened, while both p.gps and
  // q.GPS go to the program opener.
  for (const char* name : {"a.gmdl", "b.GMDL", "c.txt"}) fs::copy_file(kSample, dir_ / name);
  std::vector<std::string> programs;
  desk_.setProgramOpener([&](const std::string& path) { programs.push_back(path); });
  const std::string p = (dir_ / "p.gps").string(), q = (dir_ / "q.GPS").string();
  desk_.openFromCommandLine({(dir_ / "a.gmdl").string(), (dir_ / "b.GMDL").string(), (dir_ / "c.txt").string(), p, q});
  ASSERT_EQ(desk_.models().size(), 1u);
  EXPECT_EQ(desk_.models()[0]->getSaveFileName(), (dir_ / "a.gmdl").string());
  EXPECT_EQ(programs, (std::vector<std::string>{p, q}));
  // Abrir offers programs beside models and hands them to the opener too.
  const auto filters = FileFilters(TFileKind::Model);
  EXPECT_TRUE(std::any_of(filters.begin(), filters.end(), [](const TFileFilter& f) { return f.pattern == "*.gps"; }));
  EXPECT_EQ(filters.back().pattern, "*");
  files_.answerNext(p);
  // Choosing a program in the open dialog returns no model and hands the path to the opener.
  EXPECT_EQ(desk_.openModelAsked(), nullptr);
  EXPECT_EQ(programs.back(), p);
  EXPECT_EQ(desk_.models().size(), 1u);
}

TEST_F(DesktopWorkspace, ExitAsksOnceOnlyWhenSomethingWouldBeLost) {
  desk_.openModel(kSample.string());
  // No pending changes: exit is allowed without a question.
  EXPECT_TRUE(desk_.exitQuery());
  EXPECT_TRUE(dialog_.shown().empty());
  desk_.newModel();
  dialog_.answerNext(DialogButton::No);
  // With a new model pending, No refuses exit; focus is on No, and both models stay open.
  EXPECT_FALSE(desk_.exitQuery());
  EXPECT_EQ(lastDialog().layout.message, getMSG("DLG_EXIT_SYSTEM_MODEL_NOT_SAVED"));
  EXPECT_EQ(lastDialog().layout.buttons[lastDialog().layout.focusIndex].button, DialogButton::No);
  EXPECT_EQ(desk_.models().size(), 2u);
  dialog_.answerNext(DialogButton::Yes);
  EXPECT_TRUE(desk_.exitQuery());
  desk_.closeAll();
  // After Yes to exit, closeAll shows no further question, so the count stays at 2.
  EXPECT_EQ(dialog_.shown().size(), 2u) << "closing after the question asks nothing more";
}

// An empty data folder makes start-up fail with one error dialog; afterwards only exit, help and
// about are enabled, and creating or opening a model gives null.
TEST(DesktopWorkspaceStartUp, AFailedStartLeavesOnlyWhatNeedsNothing) {
  const fs::path empty = fs::temp_directory_path() / ("kavrel_desktop_empty_" + std::to_string(::getpid()));
  fs::create_directories(empty);
  TWorkspace ws(TDataFiles({empty}));
  THeadlessMessageDialog dialog;
  TScriptedFileDialogs files;
  TDesktopWorkspace desk(ws, dialog, files);
  EXPECT_FALSE(desk.startUp());
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].layout.kind, DialogKind::Error);
  std::vector<std::string> enabled;
  for (const auto& c : MainCommands())
    if (desk.commandEnabled(c.id)) enabled.emplace_back(c.id);
  EXPECT_EQ(enabled, (std::vector<std::string>{"acExit", "acHelp", "acAbout"}));
  EXPECT_EQ(desk.newModel(), nullptr);
  EXPECT_EQ(desk.openModel((fs::path(KAVREL_SOURCE_DIR) / "examples/models/queue.gmdl").string()), nullptr);
  fs::remove_all(empty);
}

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

TEST(DesktopClasses, ASystemClassGoesOnlyWhenNoModelUsesItAndClassesAndModulesExportToFiles) {
  const fs::path dir = fs::temp_directory_path() / ("kavrel_desktop_classes_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path store = dir / "gClasses.xml";
  // A copy of the class store, so deletions do not write the data directory file.
  fs::copy_file(fs::path(KAVREL_DATA_DIR) / "gClasses.xml", store);
  TWorkspace ws(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
  ws.overrideClassesPath(store.string());
  THeadlessMessageDialog dialog;
  TScriptedFileDialogs files;
  TDesktopWorkspace desk(ws, dialog, files);
  ASSERT_TRUE(desk.startUp());
  TgpssModel* m = desk.openModel(kSample.string());
  ASSERT_NE(m, nullptr);
  auto registered = [&](const std::string& name) {
    const auto names = ws.scFactory().getRegisteredSystemClassesNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const std::string before = ReadAll(store);

  // Used by the open model: explained, nothing deleted.
  EXPECT_FALSE(desk.deleteSystemClass("Servidor"));
  EXPECT_EQ(dialog.shown().back().layout.message, getMSG("DLG_SYSUSEDCLASS"));
  // Not used: asked first, "No" keeps it.
  dialog.answerNext(DialogButton::No);
  EXPECT_FALSE(desk.deleteSystemClass("Contador"));
  EXPECT_EQ(dialog.shown().back().layout.message, getMSG("DLG_DELSYSCLASS"));
  EXPECT_TRUE(registered("Contador"));
  // After No, the store file is byte for byte unchanged.
  EXPECT_EQ(ReadAll(store), before);
  dialog.answerNext(DialogButton::Yes);
  EXPECT_TRUE(desk.deleteSystemClass("Contador"));
  EXPECT_FALSE(registered("Contador"));
  EXPECT_NE(ReadAll(store), before);
  EXPECT_EQ(ReadAll(fs::path(KAVREL_DATA_DIR) / "gClasses.xml"), before) << "the shipped store is never written";

  // A class to a class file, a composed module to a module file.
  files.answerNext((dir / "servidor").string());
  ASSERT_TRUE(desk.exportSystemClass("Servidor"));
  // The proposed name is the class name with the .gclass extension.
  EXPECT_EQ(files.calls().back().proposed, "Servidor.gclass");
  EXPECT_EQ(TSystemModelFactory::getFileClasses((dir / "servidor.gclass").string()),
            std::vector<std::string>{"Servidor"});
  files.answerNext((dir / "atencion").string());
  // Exports module 2 of the open model; the .gmod extension is added to "atencion".
  ASSERT_TRUE(desk.exportModule(*m, 2));
  EXPECT_EQ(files.calls().back().kind, TFileKind::Module);
  // Imported into a separate blank model to prove the exported file reads back.
  TgpssModel other(ws.env(), ws.scFactory());
  other.loadBlankModel();
  const TEditResult imported = other.importModule((dir / "atencion.gmod").string(), 0, TPlacement{}, desk.factory());
  EXPECT_TRUE(imported.ok()) << imported.message;
  // A folder that is not there: the failure is shown.
  const size_t shown = dialog.shown().size();
  // The folder does not exist, so the export fails and shows one error.
  files.answerNext((dir / "nada" / "atencion").string());
  EXPECT_FALSE(desk.exportModule(*m, 2));
  ASSERT_EQ(dialog.shown().size(), shown + 1);
  EXPECT_EQ(dialog.shown().back().layout.kind, DialogKind::Error);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrel
