#pragma once

#include <filesystem>
#include <string>

namespace kavrel {

// The program's folder of one kind in the user's home, after the XDG rule:
// $VARIABLE/kavrel when the variable holds an absolute path, else
// ~/FALLBACK/kavrel; empty when neither can be told.
std::filesystem::path XdgFolder(const char* variable, const char* fallback);

// The user's own data folder: $XDG_DATA_HOME/kavrel, else ~/.local/share/kavrel.
inline std::filesystem::path UserDataDir() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// The system class store the desktop reads and rewrites is the user's own
// copy in `userDir`, made from the shipped one the first time, so that the
// shipped (perhaps installed, read-only) file is never written. Answers the
// store's path, or an empty path with the reason in `error`.
std::filesystem::path PrepareUserClasses(const std::filesystem::path& shipped, const std::filesystem::path& userDir,
                                         std::string& error);

}  // namespace kavrel
