/*
 * Tests how TWorkspace starts up from data files found by TDataFiles, and how TDataFiles orders
 * and searches its folders. The fixture makes two empty temporary folders, "first" and "second",
 * searched in that order. Each test writes a configuration (gmacroconfig.gmcfg) and sometimes a
 * class store (gClasses.xml) into them, then calls startUp, optionally with a
 * THeadlessMessageDialog that records every dialog shown. The results are read through mc(),
 * SNATable(), errorText(), startUpMessages() and scFactory(). startUp may be called again on the
 * same workspace, and it then reflects the current files.
 */
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/headless_message_dialog.h"
#include "gpssModel/gpss_model.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kavrel_ws_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Both folders start empty. Each test decides which one holds which file.
    fs::create_directories(dir_ / "first");
    fs::create_directories(dir_ / "second");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  fs::path dir_;
};

TEST_F(WorkspaceTest, FindsTheConfigurationInTheFirstFolderThatHasIt) {
  // Only the later folder has the file, so the search must pass over "first".
  write(dir_ / "second" / "gmacroconfig.gmcfg", R"(<gmgpsscongif mgpssversion="second"/>)");
  TWorkspace ws(TDataFiles({dir_ / "first", dir_ / "second"}));
  ASSERT_TRUE(ws.startUp());
  EXPECT_EQ(ws.mc().getVersion(), "second");
  // A configuration holding only the version attribute gives an empty SNA table.
  EXPECT_EQ(ws.SNATable().GetSNACount(), 0);
  EXPECT_EQ(fs::path(ws.configPath()), dir_ / "second" / "gmacroconfig.gmcfg");

  write(dir_ / "first" / "gmacroconfig.gmcfg", R"(<gmgpsscongif mgpssversion="first"/>)");
  // The same workspace started again searches again and now finds the copy in "first".
  ASSERT_TRUE(ws.startUp());
  EXPECT_EQ(ws.mc().getVersion(), "first");
}

TEST_F(WorkspaceTest, MissingOrMalformedConfigurationIsReportedInAnErrorDialog) {
  struct Case {
    const char* content;  // nullptr: no file at all
    const char* messagePart;
  } cases[] = {
      {nullptr, "gmacroconfig.gmcfg"},
      {"<gmgpsscongif><gpssblocks></gmgpsscongif>", "no es un XML válido"},
      {R"(<gmgpsscongif><listedvalues><listed listedname="a%09b" listedval="1:Si"/></listedvalues></gmgpsscongif>)",
       "Error al Cargar Enumerados."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messagePart);
    // The file is removed first so content from the previous case cannot leak into this one. With
    // a null content the folder is left without the file.
    fs::remove(dir_ / "first" / "gmacroconfig.gmcfg");
    if (c.content) write(dir_ / "first" / "gmacroconfig.gmcfg", c.content);
    TWorkspace ws(TDataFiles({dir_ / "first"}));
    THeadlessMessageDialog dlg;
    EXPECT_FALSE(ws.startUp(&dlg));
    EXPECT_FALSE(ws.started());
    EXPECT_NE(ws.errorText().find(c.messagePart), std::string::npos) << ws.errorText();
    // A failed start shows exactly one error dialog. Its title has a leading space and its message
    // is errorText() unchanged.
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].layout.title, " Error");
    EXPECT_EQ(dlg.shown()[0].layout.message, ws.errorText());
    EXPECT_EQ(dlg.shown()[0].layout.kind, DialogKind::Error);
    // After a failed load the block list stays empty.
    EXPECT_TRUE(ws.mc().getblockList().empty());
  }
}

TEST_F(WorkspaceTest, AnOverriddenPathIsReadInsteadOfTheSearch) {
  write(dir_ / "first" / "gmacroconfig.gmcfg", R"(<gmgpsscongif mgpssversion="searched"/>)");
  write(dir_ / "other.xml", R"(<gmgpsscongif mgpssversion="given"/>)");
  TWorkspace ws(TDataFiles({dir_ / "first"}));
  // The given path replaces the folder search, even though "first" holds a configuration.
  ws.overrideConfigPath((dir_ / "other.xml").string());
  ASSERT_TRUE(ws.startUp());
  EXPECT_EQ(ws.mc().getVersion(), "given");
}

TEST_F(WorkspaceTest, AnUnreadableClassStoreOrClassIsReportedAndStartUpGoesOn) {
  write(dir_ / "first" / "gmacroconfig.gmcfg", R"(<gmgpsscongif mgpssversion="1"/>)");
  TWorkspace ws(TDataFiles({dir_ / "first"}));
  THeadlessMessageDialog dlg;
  // No gClasses.xml in any folder does not stop the start. It gives one message naming the file,
  // shown as a warning, and no system classes are registered.
  ASSERT_TRUE(ws.startUp(&dlg));
  ASSERT_EQ(ws.startUpMessages().size(), 1u);
  EXPECT_NE(ws.startUpMessages()[0].find("gClasses.xml"), std::string::npos) << ws.startUpMessages()[0];
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(dlg.shown()[0].layout.kind, DialogKind::Warning);
  EXPECT_TRUE(ws.scFactory().getRegisteredSystemClasses().empty());

  write(dir_ / "first" / "gClasses.xml", R"(<gmodel><gclasses>
    <moduleclass className="Ab" width="80" height="40"><graph/><macrocode/></moduleclass>
    <moduleclass className="Buena" width="80" height="40"><graph/><macrocode/></moduleclass>
  </gclasses></gmodel>)");
  // Started without a dialog, the messages are still collected. The earlier gClasses.xml message
  // is gone, so the list is rebuilt on each start.
  ASSERT_TRUE(ws.startUp());
  EXPECT_EQ(ws.startUpMessages(), std::vector<std::string>{"La clase Ab no se cargó: Nombre de Clase inválido. Se conserva sin "
                                                           "cambios en el archivo."});
  // Ab is rejected and Buena is still registered, so one bad class does not stop the others.
  EXPECT_EQ(ws.scFactory().getRegisteredSystemClassesNames(), std::vector<std::string>{"Buena"});
  // Asking for the lowercase name still finds "Buena", so the lookup ignores case.
  EXPECT_TRUE(ws.scFactory().getClass("buena")->isSystemClass());
}

TEST(WorkspaceStartUp, TheModelFileFactoryReadsModelsOverTheSystemClasses) {
  // Uses the real data folder, so the shipped configuration and classes are loaded.
  TWorkspace ws(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
  ASSERT_TRUE(ws.startUp());
  const std::string models = std::string(KAVREL_SOURCE_DIR) + "/examples/models/";
  TgpssModel model(ws.env(), ws.scFactory());
  EXPECT_EQ(model.load(models + "composed.gmdl", ws.sysModFactory()), kModelLoaded);
  EXPECT_EQ(model.getLogicModel().getModuleName(3), "Caja");
  // A model naming an unknown class loads as kModelMissingClasses, and sysModFactory lists the
  // missing names.
  EXPECT_EQ(model.load(models + "broken/missing_class.gmdl", ws.sysModFactory()), kModelMissingClasses);
  EXPECT_EQ(ws.sysModFactory().getMissingClasses(), std::vector<std::string>{"Inexistente"});
}

TEST_F(WorkspaceTest, ANoticeIsShownWithTheStartUpMessagesOfEveryStartUp) {
  write(dir_ / "first" / "gmacroconfig.gmcfg", R"(<gmgpsscongif mgpssversion="1"/>)");
  write(dir_ / "first" / "gClasses.xml", "<gmodel><gclasses/></gmodel>");
  TWorkspace ws(TDataFiles({dir_ / "first"}));
  ws.addNotice("clases nuevas: Cola");
  // The notice is kept across starts. Both starts report it and show one warning dialog.
  for (int start = 0; start < 2; ++start) {
    THeadlessMessageDialog dlg;
    ASSERT_TRUE(ws.startUp(&dlg));
    EXPECT_EQ(ws.startUpMessages(), std::vector<std::string>{"clases nuevas: Cola"});
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].layout.kind, DialogKind::Warning);
  }
}

TEST(DataFiles, StandardSearchFromTheBuildTreeEndsInTheSourceData) {
  const auto files = TDataFiles::standard();
  ASSERT_GE(files.dirs().size(), 2u);
  EXPECT_EQ(files.dirs().front(), fs::path("."));
  EXPECT_EQ(files.dirs().back(), fs::path(KAVREL_DATA_DIR));
  EXPECT_TRUE(fs::is_regular_file(files.find("gmacroconfig.gmcfg")));
  // A name found in no folder comes back as the bare name, unchanged.
  EXPECT_EQ(files.find("no-such-file.xml"), fs::path("no-such-file.xml"));
}

TEST(DataFiles, StandardFoldersInOrderAndTheSourceDataOnlyInsideTheBuildTree) {
  using S = DataSource;
  struct Case {
    const char* exe;
    const char* user;
    std::vector<std::pair<const char*, S>> want;
  };
  const std::vector<Case> cases{
      {"/opt/k/bin", "/home/ana/.local/share/kavrel",
       {{".", S::Current},
        {"/home/ana/.local/share/kavrel", S::User},
        {"/opt/k/share/kavrel", S::Installed},
        {"/opt/k/bin/data", S::Beside}}},
      {"/src/build/test/src/cli", "",
       {{".", S::Current},
        {"/src/build/test/src/share/kavrel", S::Installed},
        {"/src/build/test/src/cli/data", S::Beside},
        {"/src/data", S::BuildTree}}},
      // A sibling whose name only starts like the build tree is not inside it.
      {"/src/build/test-installed/bin", "", {{".", S::Current}, {"/src/build/test-installed/share/kavrel", S::Installed},
                                             {"/src/build/test-installed/bin/data", S::Beside}}},
      {"", "/u", {{".", S::Current}, {"/u", S::User}}},
  };
  for (const auto& c : cases) {
    // The third argument is the build folder and the fourth the source data folder. Installed is
    // the executable's parent folder plus share/kavrel, for example /opt/k/bin gives
    // /opt/k/share/kavrel, and Beside is the executable folder plus data. User appears only when
    // given. BuildTree appears only when the executable sits below the build folder by whole path
    // components. An empty executable path yields only Current and User.
    const auto got = StandardFolders(c.exe, c.user, "/src/build/test", "/src/data");
    ASSERT_EQ(got.size(), c.want.size()) << c.exe;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].dir, fs::path(c.want[i].first)) << c.exe << " #" << i;
      EXPECT_EQ(got[i].source, c.want[i].second) << c.exe << " #" << i;
    }
  }
}

TEST_F(WorkspaceTest, TheUsersCopyWinsOverTheShippedFileWhichStaysFindable) {
  write(dir_ / "first" / "gClasses.xml", "user");
  write(dir_ / "second" / "gClasses.xml", "shipped");
  // find returns the first listed folder that has the file, and whereIs returns that folder's
  // entry or null. findShipped skips the User folder, and userDir is the folder tagged User.
  const TDataFiles files({{".", DataSource::Current}, {dir_ / "first", DataSource::User},
                          {dir_ / "second", DataSource::Installed}});
  EXPECT_EQ(files.find("gClasses.xml"), dir_ / "first" / "gClasses.xml");
  ASSERT_NE(files.whereIs("gClasses.xml"), nullptr);
  EXPECT_EQ(files.whereIs("gClasses.xml")->source, DataSource::User);
  EXPECT_EQ(files.findShipped("gClasses.xml"), dir_ / "second" / "gClasses.xml");
  EXPECT_EQ(files.userDir(), dir_ / "first");
  EXPECT_EQ(files.whereIs("nothing.xml"), nullptr);
}

}  // namespace
}  // namespace kavrel
