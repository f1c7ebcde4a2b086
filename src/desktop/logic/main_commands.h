#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace kavrel {

// When a command of the main window may be used.
enum class TCommandNeeds {
  Nothing,  // always (after a sound start-up)
  Model,    // only while at least one model is open
};

// One command of the main window: its identifier (the action's object name),
// caption with its access key, hint for the status bar, shortcuts in the
// portable key-sequence form ("Ctrl+N"; several separated by "; "), and
// whether the menus show it.
struct TCommandInfo {
  std::string_view id;
  std::string_view caption;
  std::string_view hint;
  std::string_view shortcuts;
  TCommandNeeds needs;
  bool visible = true;
};

// Every command of the main window, in the order the menus list them.
std::span<const TCommandInfo> MainCommands();
// The command with that identifier, or nullptr.
const TCommandInfo* FindCommand(std::string_view id);
// The shortcuts of a command, split.
std::vector<std::string_view> CommandShortcuts(const TCommandInfo& c);

// A menu of the menu bar: its caption and the identifiers of its commands,
// kMenuSeparator where a separator stands and kMenuRecentFiles where the
// submenu of the recent files stands (its object name in the window).
inline constexpr std::string_view kMenuSeparator = "|";
inline constexpr std::string_view kMenuRecentFiles = "menuRecent";
inline constexpr std::string_view kRecentFilesCaption = "Abrir reciente";
struct TMenuInfo {
  std::string_view caption;
  std::vector<std::string_view> items;
};
const std::vector<TMenuInfo>& MainMenus();
// The tool bar, in order; kToolbarSearchBox stands for the search box.
inline constexpr std::string_view kToolbarSearchBox = "searchBox";
const std::vector<std::string_view>& MainToolbar();
// The search box's initial text (a value, not a placeholder: searching
// with it unchanged searches that text).
inline constexpr std::string_view kSearchBoxText = "<<Buscar>>";

// The diagram's context menu. Item indices count separators, which other
// code uses to enable items by position.
struct TContextItem {
  std::string_view id;  // empty for a separator
  std::string_view caption;
  std::string_view hint;
};
const std::vector<TContextItem>& DiagramContextMenu();

// The help page of a help context number; the introduction for an unknown one.
std::string_view HelpTopic(int context);
// Help context numbers of the windows that open help.
inline constexpr int kHelpContents = 1;
inline constexpr int kHelpClassEditor = 6;
inline constexpr int kHelpClassesImport = 7;
inline constexpr int kHelpReplaceClass = 8;
inline constexpr int kHelpReplaceInstanceClass = 9;
inline constexpr int kHelpWizard = 13;
inline constexpr int kHelpCodePanel = 14;
inline constexpr int kHelpExternalSimulator = 16;
inline constexpr int kHelpModulePreferences = 20;

}  // namespace kavrel
