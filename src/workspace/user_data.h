#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavrel {

// The program's folder of one kind in the user's home, after the XDG rule:
// $VARIABLE/kavrel when the variable holds an absolute path, else
// ~/FALLBACK/kavrel; empty when neither can be told.
std::filesystem::path XdgFolder(const char* variable, const char* fallback);

// The user's own data folder: $XDG_DATA_HOME/kavrel, else ~/.local/share/kavrel.
inline std::filesystem::path UserDataDir() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// What PrepareUserClasses did.
struct TUserClasses {
  std::filesystem::path store;      // the user's store; empty when there is none
  bool copied = false;              // made now from the shipped store
  std::vector<std::string> added;   // shipped classes added now to an existing store
  std::string error;                // why there is no store, or why it could not be completed
};

// The system class store that the programs read and rewrite is the user's own
// copy in `userDir`, so that the shipped (perhaps installed, read-only) file
// is never written. The first time, the copy is made from the shipped store.
// Afterwards, every shipped class that the user's copy has never been offered
// (a later version ships it) and that it lacks by name is appended to it; a
// class the user has is never replaced, and one the user deleted is not
// brought back. The names offered so far are kept beside the store in
// kOfferedClassesFile. The store is rewritten under its lock, atomically.
TUserClasses PrepareUserClasses(const std::filesystem::path& shipped, const std::filesystem::path& userDir);

// What the user is told about the preparation: the classes added, or why the
// store could not be made or completed; empty when there is nothing to say.
std::string UserClassesNotice(const TUserClasses& r);

// The list, beside the user's store, of the shipped class names it was offered.
inline constexpr const char* kOfferedClassesFile = "gClasses.offered";

}  // namespace kavrel
