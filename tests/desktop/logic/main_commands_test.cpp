/*
 * Checks the desktop's command table and its helpers as plain data, with no widget involved. It
 * covers shortcuts owned by exactly one command, the set of commands that need an open model,
 * menus and toolbar that name only known commands in fixed places, help contexts mapped to pages,
 * typed file names given the right extension, and the code panel's font steps and saved text. Each
 * test only reads what MainCommands, MainMenus, MainToolbar, DiagramContextMenu and the free
 * helpers return, so no test depends on another.
 */
#include "desktop/logic/main_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "desktop/logic/code_panel_rules.h"
#include "desktop/logic/file_dialogs.h"

namespace kavrel {
namespace {

TEST(MainCommands, EveryShortcutWorksAndOnlyTheModelCommandsNeedAModel) {
  // Two commands on one key leave the key dead, so no key may repeat.
  std::map<std::string, std::string> owner;
  for (const auto& c : MainCommands())
    for (auto key : CommandShortcuts(c)) {
      // emplace refuses a key already present, so fresh turns false on a key's second owner and
      // the message names both commands.
      const auto [it, fresh] = owner.emplace(std::string(key), std::string(c.id));
      EXPECT_TRUE(fresh) << key << " on " << it->second << " and " << c.id;
    }
  // Ctrl+B and Ctrl+A both belong to acFileOpen: one command may carry several keys, but a key may
  // not be shared.
  EXPECT_EQ(owner.at("Ctrl+Z"), "acUndo");
  EXPECT_EQ(owner.at("Ctrl+B"), "acFileOpen");
  EXPECT_EQ(owner.at("Ctrl+A"), "acFileOpen");

  // Comparing sets ignores table order but catches both an extra model command and a lost one.
  const std::set<std::string> expected{"acFileSave",    "acFileSaveAs",  "acGenerateCode", "acSimulate",
                                       "acSimulateSrv", "acSimulateVS",  "acCreateClass",  "acReplaceClass",
                                       "acWizardMultitransfer", "acClearMarks", "acCloseModel", "acFormSearch",
                                       "acSave2SVG",    "acSave2BMP",    "acZoomIn",       "acZoomOut",
                                       "acZoomCancel",  "acUndo",        "acRedo",         "acSelectAll",
                                       "acZoomFit",     "acSave2PNG",    "acSave2PDF"};
  std::set<std::string> model;
  for (const auto& c : MainCommands())
    if (c.needs == TCommandNeeds::Model) model.emplace(c.id);
  EXPECT_EQ(model, expected);
}

TEST(MainCommands, MenusAndToolbarNameOnlyKnownCommands) {
  std::vector<std::string> captions;
  for (const auto& m : MainMenus()) {
    captions.emplace_back(m.caption);
    for (auto id : m.items) {
      // kMenuSeparator and kMenuRecentFiles are markers in the item lists, not commands, so they
      // are skipped before the lookup.
      if (id != kMenuSeparator && id != kMenuRecentFiles) {
        EXPECT_NE(FindCommand(id), nullptr) << id;
      }
    }
  }
  // As Qt menu text, & marks the mnemonic letter, so A&yuda takes its key from the y.
  EXPECT_EQ(captions, (std::vector<std::string>{"&Archivo", "&Edición", "&Ver", "&Modelo", "A&yuda"}));
  // Commands added later come last in their menus: the earlier ones keep their places.
  EXPECT_EQ(MainMenus()[2].items,
            (std::vector<std::string_view>{"acZoomIn", "acZoomOut", "acZoomCancel", "acShowHideLeyends",
                                           "acMostrarOcultarPanels", "acZoomFit", "acHistory"}));
  // The last four items of menu 3 are the exports, taken from the end so that earlier items can
  // change without breaking this check.
  const std::vector<std::string_view> exports(MainMenus()[3].items.end() - 4, MainMenus()[3].items.end());
  EXPECT_EQ(exports, (std::vector<std::string_view>{"acSave2BMP", "acSave2SVG", "acSave2PNG", "acSave2PDF"}));
  // The recent files open from a submenu right after "Abrir...".
  EXPECT_EQ(MainMenus()[0].items,
            (std::vector<std::string_view>{"acFileNew", "acFileOpen", kMenuRecentFiles, "acFileSave", "acFileSaveAs",
                                           "acCloseModel", kMenuSeparator, "acPrintPreview", kMenuSeparator,
                                           "acExit"}));
  // kToolbarSearchBox is a toolbar entry that is not a command, so it is not looked up.
  for (auto id : MainToolbar()) {
    if (id != kToolbarSearchBox) {
      EXPECT_NE(FindCommand(id), nullptr) << id;
    }
  }
  // Other code enables the context menu's items by position.
  const auto& menu = DiagramContextMenu();
  // ASSERT stops here on a wrong size, because the index checks below would otherwise read past
  // the end.
  ASSERT_EQ(menu.size(), 20u);
  // An empty id marks a separator, and these six positions must stay separators so that every item
  // keeps its index.
  for (size_t sep : {3u, 6u, 8u, 12u, 16u, 18u}) EXPECT_TRUE(menu[sep].id.empty()) << sep;
  EXPECT_EQ(menu[17].caption, "Reemplazar clase instanciada");
  EXPECT_EQ(menu[19].caption, "Preferencias");
}

TEST(MainCommands, HelpContextsNameTheirPages) {
  // Contexts without a page of their own (0, 19, 99 and -3 here) fall back to introduction, while
  // 1 opens the table of contents.
  const std::map<int, std::string> cases{{1, "toc"},          {0, "introduction"},      {14, "generacion_codigo"},
                                         {19, "introduction"}, {20, "preferencias_compuesto"}, {99, "introduction"},
                                         {-3, "introduction"}, {7, "importacion_exportacion_clases"}};
  for (const auto& [context, page] : cases) EXPECT_EQ(HelpTopic(context), page) << context;
  // The named contexts must reach the same pages as contexts 20 and 7 above.
  EXPECT_EQ(HelpTopic(kHelpModulePreferences), "preferencias_compuesto");
  EXPECT_EQ(HelpTopic(kHelpClassesImport), "importacion_exportacion_clases");
}

TEST(FileDialogs, ChosenNamesGetTheKindsExtension) {
  struct Case {
    std::string typed;
    TFileKind kind;
    std::string written;
  };
  // Picture kinds (Svg, Bmp, Png, Pdf) keep their own extension in any case and replace another
  // picture extension, wmf included. Model and Report append their own extension after a foreign
  // one, as in x.svg.gmdl and r.pdf.txt. Report also accepts .JSON and .csv unchanged.
  const Case cases[] = {
      {"vista", TFileKind::Svg, "vista.svg"},      {"vista.SVG", TFileKind::Svg, "vista.SVG"},
      {"vista.bmp", TFileKind::Svg, "vista.svg"},  {"v.wmf", TFileKind::Bmp, "v.bmp"},
      {"modelo", TFileKind::Model, "modelo.gmdl"}, {"a.b.gmdl", TFileKind::Model, "a.b.gmdl"},
      {"x.svg", TFileKind::Model, "x.svg.gmdl"},   {"prog", TFileKind::Gps, "prog.gps"},
      {"vista", TFileKind::Png, "vista.png"},      {"vista.svg", TFileKind::Pdf, "vista.pdf"},
      {"vista.PDF", TFileKind::Pdf, "vista.PDF"},  {"v.pdf", TFileKind::Bmp, "v.bmp"},
      {"Reporte", TFileKind::Report, "Reporte.txt"}, {"r.JSON", TFileKind::Report, "r.JSON"},
      {"r.csv", TFileKind::Report, "r.csv"},       {"r.pdf", TFileKind::Report, "r.pdf.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithSuffix(c.typed, c.kind), c.written) << c.typed;
  // PreselectedFilter is an index into the same kind's FileFilters, and it must point at the
  // kind's own pattern.
  EXPECT_EQ(FileFilters(TFileKind::Module)[PreselectedFilter(TFileKind::Module)].pattern, "*.gmod");
  EXPECT_EQ(FileFilters(TFileKind::Class)[PreselectedFilter(TFileKind::Class)].pattern, "*.gclass");
  EXPECT_EQ(FileFilters(TFileKind::Model)[PreselectedFilter(TFileKind::Model)].pattern, "*.gmdl");
}

TEST(CodePanel, FontSizesStopAtTheirEndsAndSavedCodeIsNumberedOrPlain) {
  // Steps go up by 2 with 52 as the top: 50 becomes 52, while 51 and 52 stay because one more step
  // would pass 52.
  const std::pair<int, int> larger[] = {{10, 12}, {50, 52}, {51, 51}, {52, 52}};
  for (auto [from, to] : larger) EXPECT_EQ(LargerCodeFont(from), to) << from;
  // Steps go down by 2 with 4 as the bottom: 5 stays because 3 is below it.
  const std::pair<int, int> smaller[] = {{10, 8}, {6, 4}, {5, 5}, {4, 4}};
  for (auto [from, to] : smaller) EXPECT_EQ(SmallerCodeFont(from), to) << from;
  const std::vector<std::string> lines{"       GENERATE 10", "       TERMINATE 1", "       START 1"};
  // Numbered text puts the line's index times 10, a colon and one space before the line's own
  // leading blanks. Plain text only ends each line with a newline.
  EXPECT_EQ(CodePanelText(lines, true), "0:        GENERATE 10\n10:        TERMINATE 1\n20:        START 1\n");
  EXPECT_EQ(CodePanelText(lines, false), "       GENERATE 10\n       TERMINATE 1\n       START 1\n");
}

}  // namespace
}  // namespace kavrel
