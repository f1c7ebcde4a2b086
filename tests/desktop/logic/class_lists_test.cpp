// The class lists' commands headless: the import window's choices, import
// into the system store and into a model, rename, delete, export and the
// classes dragged between the lists.
#include "desktop/logic/class_lists.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/logic/test_files.h"
#include "desktop/scripted_file_dialogs.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(KAVREL_SOURCE_DIR) / "examples/models/two_servers.gmdl";

// Answers the rename prompt from a queue; an empty queue cancels.
struct TScriptedPrompt : ITextPrompt {
  // Answers are consumed front first; initials records every initial value offered, so a test can
  // check which text the prompt showed again.
  std::deque<std::string> answers;
  std::vector<std::string> initials;
  std::optional<std::string> askText(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override {
    // Every call must use the catalogue's title and prompt for naming a class.
    EXPECT_EQ(title, getMSG("DLG_INPUTNAMECLASSTITLE"));
    EXPECT_EQ(prompt, getMSG("DLG_INPUTNAMECLASS"));
    initials.push_back(initial);
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The import window: picks everything, renames as told, and accepts.
struct TPickingWindow : IClassImportWindow {
  std::vector<std::pair<std::string, std::string>> renames;  // class, new name
  std::vector<std::string> refusals;
  bool accept = true;
  // pickAll's refusals are kept for the test; then each listed rename is applied to every picked
  // class of that name and must be accepted (an empty refusal).
  bool choose(TClassImportChoice& choice) override {
    refusals = choice.pickAll();
    for (const auto& [from, to] : renames) {
      for (size_t i = 0; i < choice.picked().size(); ++i) {
        if (choice.picked()[i].className == from) {
          EXPECT_EQ(choice.rename(i, to), "");
        }
      }
    }
    // False stands for a cancelled window.
    return accept;
  }
};

class ClassLists : public ::testing::Test {
 protected:
  // The system class store is copied into the test folder and the workspace pointed at it, so
  // imports and drops write to the copy, not to the data folder's file.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kavrel_class_lists_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    store_ = dir_ / "gClasses.xml";
    fs::copy_file(fs::path(KAVREL_DATA_DIR) / "gClasses.xml", store_);
    ws_.overrideClassesPath(store_.string());
    // The prompt and import window are installed before startUp and before the sample model is
    // opened.
    desk_.setClassWindows(&prompt_, &window_);
    ASSERT_TRUE(desk_.startUp());
    model_ = desk_.openModel(kSample.string());
    ASSERT_NE(model_, nullptr);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A class file holding copies of system classes under the given names.
  fs::path classFile(const std::vector<std::pair<std::string, std::string>>& copies) {
    // Each named system class is cloned and the clone renamed, so the system store itself is left
    // unchanged.
    std::vector<PClassClass> classes;
    for (const auto& [from, to] : copies) {
      PClassClass c = ws_.scFactory().getClass(from)->clone();
      c->setClassName(to);
      classes.push_back(c);
    }
    const fs::path file = dir_ / "clases.gclass";
    exportClasses(classes, file.string());
    return file;
  }
  bool systemHas(const std::string& name) { return ws_.scFactory().getClass(name) != nullptr; }
  // Both helpers read dialog_.shown().back(), so they must only be called after some dialog was
  // shown.
  std::string lastMessage() const { return dialog_.shown().back().layout.message; }
  std::string lastTitle() const { return dialog_.shown().back().layout.title; }

  fs::path dir_;
  fs::path store_;
  TWorkspace ws_{TDataFiles({fs::path(KAVREL_DATA_DIR)})};
  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  TScriptedPrompt prompt_;
  TPickingWindow window_;
  // Declared after ws_, dialog_ and files_; members are built in declaration order, so all three
  // exist when desk_ is constructed from them.
  TDesktopWorkspace desk_{ws_, dialog_, files_};
  TgpssModel* model_ = nullptr;
};

TEST_F(ClassLists, TheImportChoiceRefusesWhatTheTargetWouldRefuseWithItsText) {
  // Into the model: Servidor is used by its modules, Mia is one of its classes.
  ASSERT_TRUE(model_->addModelClass(ws_.scFactory().getClass("Contador")->clone()).ok());
  // After the rename, the model owns a class called Mia.
  ASSERT_TRUE(model_->renameModelClass("Contador", "Mia").ok());
  std::vector<PClassClass> file;
  for (const char* name : {"Servidor", "Mia", "Nueva", "Otra"}) {
    PClassClass c = ws_.scFactory().getClass("Demora")->clone();
    c->setClassName(name);
    file.push_back(c);
  }
  // Refusals come from planImportIntoModel, given the model's classes and the names its modules
  // use.
  TClassImportChoice intoModel(file, [&](const auto& f, const auto& picks) {
    return planImportIntoModel(f, picks, model_->getClasses(), model_->getUsedClassesNames());
  });
  EXPECT_EQ(intoModel.pick("Servidor"), getMSG("EMBB_CLASS_SAME_NAME_USED"));
  EXPECT_EQ(intoModel.pick("Mia"), getMSG("EMBB_CLASS_EXISTS_IN_MODEL"));
  EXPECT_EQ(intoModel.pick("Nueva"), "");
  EXPECT_EQ(intoModel.pick("Otra"), "");
  // available lists the file's classes not picked, in file order.
  EXPECT_EQ(intoModel.available(), (std::vector<std::string>{"Servidor", "Mia"}));

  struct Rename {
    const char* to;
    std::string refusal;
  };
  // The name checks ignore case: "mia" meets the model class, "SERVIDOR" a used name and "otra"
  // another pick; " Cambiada " is accepted trimmed.
  const Rename renames[] = {
      {"  ", getMSG("DLG_INPUTNAMECLASSEMPTY")},
      {"Ab", "Nombre de Clase inválido"},
      {"mia", getMSG("EMBB_RENAMECLASS_EXISTS_IN_MODEL")},
      {"SERVIDOR", getMSG("EMBB_RENAMECLASS_SAME_NAME_USED")},
      {"otra", getMSG("EMBB_CLASSNAME_USED")},
      {" Cambiada ", ""},
  };
  for (const auto& r : renames) {
    SCOPED_TRACE(r.to);
    // Every attempt renames pick 0, which is Nueva, since Servidor and Mia were refused.
    EXPECT_EQ(intoModel.rename(0, r.to), r.refusal);
  }
  EXPECT_EQ(intoModel.picked()[0].name, "Cambiada");
  // The other pick may now take the freed name.
  EXPECT_EQ(intoModel.rename(1, "Nueva"), "");
  const auto result = intoModel.result();
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0]->getClassName(), "Cambiada");
  EXPECT_EQ(result[1]->getClassName(), "Nueva");
  // file[2] was Nueva from the start and keeps it; result[1] is Otra's copy renamed.
  EXPECT_EQ(file[2]->getClassName(), "Nueva") << "the file's classes are copied, never renamed";

  // Into the system store: every refusal of a pick-all is told, naming its class.
  TClassImportChoice intoSystem(file, [&](const auto& f, const auto& picks) {
    return planImportIntoSystem(f, picks, ws_.scFactory());
  });
  // Only Servidor clashes with the system store, and its refusal is prefixed with its class name.
  EXPECT_EQ(intoSystem.pickAll(), (std::vector<std::string>{"Servidor: " + getMSG("EMBB_CLASS_EXISTS_IN_SYSTEM")}));
  EXPECT_EQ(intoSystem.rename(0, "Demora"), getMSG("EMBB_RENAMECLASS_EXISTS_IN_SYSTEM"));
  // Mia, the first pick, returns to the available list beside the refused Servidor, keeping file
  // order.
  intoSystem.unpick(0);
  EXPECT_EQ(intoSystem.available(), (std::vector<std::string>{"Servidor", "Mia"}));
}

TEST_F(ClassLists, ImportIntoTheSystemStoreReachesTheFileAndEveryOpenModel) {
  const std::string before = ReadAll(store_);
  // A file without classes is told, and nothing opens.
  WriteAll(dir_ / "vacio.gclass", "<gmodel/>");
  files_.answerNext((dir_ / "vacio.gclass").string());
  // A null model makes the system store the target; the empty file is reported and the import
  // returns false.
  EXPECT_FALSE(desk_.importClasses(nullptr));
  EXPECT_EQ(lastMessage(), getMSG("MAIN_NOT_FOUND_CLASSES_IN_FILE"));
  EXPECT_EQ(files_.calls().back().kind, TFileKind::Class);

  // Cancelled in the window: nothing added.
  files_.answerNext(classFile({{"Demora", "Retardo"}}).string());
  window_.accept = false;
  EXPECT_FALSE(desk_.importClasses(nullptr));
  EXPECT_FALSE(systemHas("Retardo"));
  // The store file's bytes must be unchanged after the cancel.
  EXPECT_EQ(ReadAll(store_), before);

  window_.accept = true;
  window_.renames = {{"Cola2", "ColaNueva"}};
  // Three copies: Retardo is new, Servidor clashes with the system store, and Cola2 is renamed in
  // the window to ColaNueva.
  files_.answerNext(classFile({{"Demora", "Retardo"}, {"Servidor", "Servidor"}, {"Espera", "Cola2"}}).string());
  ASSERT_TRUE(desk_.importClasses(nullptr));
  EXPECT_EQ(window_.refusals, (std::vector<std::string>{"Servidor: " + getMSG("EMBB_CLASS_EXISTS_IN_SYSTEM")}));
  EXPECT_TRUE(systemHas("Retardo"));
  EXPECT_TRUE(systemHas("ColaNueva"));
  EXPECT_FALSE(systemHas("Cola2"));
  EXPECT_TRUE(ws_.scFactory().getClass("Retardo")->isSystemClass());
  // Open models see the classes added to the store.
  EXPECT_TRUE(model_->getClasses().getSystemClassByName("ColaNueva")) << "open models see the new classes";
  // A fresh workspace reading the same store path checks that the import reached the file.
  TWorkspace again(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
  again.overrideClassesPath(store_.string());
  ASSERT_TRUE(again.startUp());
  EXPECT_TRUE(again.scFactory().getClass("Retardo")) << "the store file was written";
}

TEST_F(ClassLists, ImportIntoAModelAddsModelClasses) {
  files_.answerNext(classFile({{"Demora", "Retardo"}, {"Servidor", "Servidor"}}).string());
  ASSERT_TRUE(desk_.importClasses(model_));
  // Into a model, Servidor is refused because the sample's modules use that name, so only Retardo
  // is added.
  EXPECT_EQ(window_.refusals, (std::vector<std::string>{"Servidor: " + getMSG("EMBB_CLASS_SAME_NAME_USED")}));
  EXPECT_EQ(model_->getClasses().getModelClassesNames(), std::vector<std::string>{"Retardo"});
  EXPECT_FALSE(systemHas("Retardo"));
  EXPECT_TRUE(model_->changesPendingForSave());
}

TEST_F(ClassLists, RenameAsksAgainAfterEachRefusalUntilAcceptedOrCancelled) {
  ASSERT_TRUE(model_->addModelClasses({ws_.scFactory().getClass("Demora")->clone(),
                                       ws_.scFactory().getClass("Contador")->clone()}).ok());
  // " " is empty once trimmed, and "contador" is refused as invalid because it meets the model's
  // Contador; each refusal shows one dialog and asks again with the refused text as the initial
  // value.
  prompt_.answers = {" ", "contador", "Pausa"};
  const size_t shown = dialog_.shown().size();
  ASSERT_TRUE(desk_.renameModelClass(*model_, "Demora"));
  ASSERT_EQ(dialog_.shown().size(), shown + 2);
  EXPECT_EQ(dialog_.shown()[shown].layout.message, getMSG("DLG_INPUTNAMECLASSEMPTY"));
  EXPECT_EQ(dialog_.shown()[shown + 1].layout.message, getMSG("DLG_INPUTNAMECLASSINVALID"));
  EXPECT_EQ(lastTitle(), " " + getMSG("DLG_ERROR_ON_VALIDATE"));
  EXPECT_EQ(prompt_.initials, (std::vector<std::string>{"Demora", " ", "contador"}));
  // The renamed class keeps its place ahead of Contador.
  EXPECT_EQ(model_->getClasses().getModelClassesNames(), (std::vector<std::string>{"Pausa", "Contador"}));
  // The name a system class has, while no module uses it: taken, and that
  // system class then shows greyed, as Contador does.
  prompt_.answers = {"Almacen"};
  ASSERT_TRUE(desk_.renameModelClass(*model_, "Pausa"));
  const auto items = SystemClassItems(ws_.scFactory(), model_);
  // Only Almacen and Contador show greyed, the two system classes whose names the model's own
  // classes now have.
  for (const auto& item : items) EXPECT_EQ(item.greyed, item.name == "Almacen" || item.name == "Contador") << item.name;
  // Cancelled: nothing changes.
  EXPECT_FALSE(desk_.renameModelClass(*model_, "Contador"));
  EXPECT_TRUE(model_->getClasses().getModelClassByName("Contador"));
}

TEST_F(ClassLists, DeleteAndExportAModelClass) {
  // Servidor embedded from the system list: its modules move to the model class.
  ASSERT_TRUE(desk_.canDropClass(false, "Servidor", true));
  dialog_.answerNext(DialogButton::Yes);
  ASSERT_TRUE(desk_.dropClass(false, "Servidor", true));
  EXPECT_EQ(lastMessage(), getMSG("DLG_EMBMODSHURE"));
  EXPECT_FALSE(desk_.canDropClass(false, "Servidor", true)) << "the model has it now";
  // Deletion is refused while the model's modules use the class.
  EXPECT_FALSE(desk_.deleteModelClass(*model_, "Servidor"));
  EXPECT_EQ(lastMessage(), getMSG("DLG_ERRDELMODCLASS"));
  EXPECT_EQ(lastTitle(), " " + getMSG("DLG_ERROR_ON_VALIDATE"));

  // The typed name lacks an extension; the export adds ".gclass", read back below.
  files_.answerNext((dir_ / "servidor").string());
  ASSERT_TRUE(desk_.exportClass(model_, "Servidor"));
  EXPECT_EQ(files_.calls().back().proposed, "Servidor.gclass");
  EXPECT_EQ(TSystemModelFactory::getFileClasses((dir_ / "servidor.gclass").string()),
            std::vector<std::string>{"Servidor"});

  ASSERT_TRUE(model_->addModelClass(ws_.scFactory().getClass("Contador")->clone()).ok());
  // No keeps the class, and the delete returns false after asking.
  dialog_.answerNext(DialogButton::No);
  EXPECT_FALSE(desk_.deleteModelClass(*model_, "Contador"));
  EXPECT_EQ(lastMessage(), getMSG("DLG_DELMODCLASS"));
  dialog_.answerNext(DialogButton::Yes);
  EXPECT_TRUE(desk_.deleteModelClass(*model_, "Contador"));
  EXPECT_FALSE(model_->getClasses().getModelClassByName("Contador"));
}

TEST_F(ClassLists, AModelClassDroppedOnTheSystemListJoinsTheStoreOnlyUnderANewName) {
  PClassClass own = ws_.scFactory().getClass("Demora")->clone();
  own->setClassName("Propia");
  ASSERT_TRUE(model_->addModelClasses({own, ws_.scFactory().getClass("Contador")->clone()}).ok());
  struct Case {
    const char* name;
    bool fromSystem;
    bool ontoSystem;
    bool accepted;
  };
  const Case cases[] = {
      {"Propia", false, true, true},     // a model class no system class names
      {"Contador", false, true, false},  // a system class has that name
      {"Demora", true, true, false},     // a system class onto its own list
      {"Propia", false, false, false},   // the model list has it already
      {"Demora", true, false, true},     // a system class the model lacks
      {"", true, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(desk_.canDropClass(c.ontoSystem, c.name, c.fromSystem), c.accepted) << c.name << c.ontoSystem;

  const std::string before = ReadAll(store_);
  // Answering No refuses the drop and leaves the store file as it was.
  dialog_.answerNext(DialogButton::No);
  EXPECT_FALSE(desk_.dropClass(true, "Propia", false));
  EXPECT_EQ(lastMessage(), getMSG("DLG_EMBSYSSHURE"));
  EXPECT_EQ(ReadAll(store_), before);
  // The last message is still the previous question's, which shows that no new dialog was shown.
  EXPECT_FALSE(desk_.dropClass(true, "Contador", false)) << "refused without a question";
  EXPECT_EQ(lastMessage(), getMSG("DLG_EMBSYSSHURE"));
  dialog_.answerNext(DialogButton::Yes);
  // Yes copies Propia into the store as a system class, and the model keeps its own class of that
  // name.
  ASSERT_TRUE(desk_.dropClass(true, "Propia", false));
  EXPECT_TRUE(ws_.scFactory().getClass("Propia")->isSystemClass());
  EXPECT_TRUE(model_->getClasses().getModelClassByName("Propia")->isModelClass()) << "the model keeps its own";
  EXPECT_NE(ReadAll(store_), before);
  // In the system list the new class shows greyed: the model's hides it.
  const auto items = SystemClassItems(ws_.scFactory(), model_);
  // The new system class is listed last and greyed, since the model's class of the same name hides
  // it.
  ASSERT_EQ(items.back().name, "Propia");
  EXPECT_TRUE(items.back().greyed);
  EXPECT_EQ(ModelClassItems(model_).size(), 2u);
  // With no model there are no model class items.
  EXPECT_TRUE(ModelClassItems(nullptr).empty());
}

}  // namespace
}  // namespace kavrel
