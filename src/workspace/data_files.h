#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavrel {

// Where a data folder of the search comes from.
enum class DataSource {
  Current,    // the current directory: a bare name, as the desktop always read it
  User,       // the user's own data folder (XDG)
  Installed,  // <prefix>/share/kavrel beside the installed program
  Beside,     // <directory of the executable>/data
  BuildTree,  // the source tree's data folder, for programs run from their build tree
  Given,      // a folder named by the caller
};

// A short Spanish name of the source, as `kavrel-cli config --where` prints it.
const char* DataSourceName(DataSource source);

// Where the shipped data files are looked for, in order. A bare name is first
// taken relative to the current directory; then the user's folder, so that the
// user's own copy of a file (the class store) wins over the shipped one; then
// the installed share folder and, for a program run from its build tree, the
// source tree's data folder.
class TDataFiles {
 public:
  struct Folder {
    std::filesystem::path dir;
    DataSource source;
  };

  // Folders named by the caller, searched in that order.
  explicit TDataFiles(std::vector<std::filesystem::path> dirs);
  explicit TDataFiles(std::vector<Folder> folders) : folders_(std::move(folders)) {}

  // The current directory, the user's data folder, `<exe>/../share/kavrel`,
  // `<exe>/data`, then the source tree's data folder when the executable lies
  // in the build tree it was built in (an installed copy never reads the
  // checkout it was built from).
  static TDataFiles standard();

  // The first existing regular file of that name in the search folders; the
  // bare name when none has it (so that the reader reports it as missing).
  std::filesystem::path find(const std::string& name) const;
  // Like find(), over the shipped folders only (neither the current
  // directory nor the user's folder): what the program came with.
  std::filesystem::path findShipped(const std::string& name) const;
  // The folder of that name's file, as find() picks it; nullptr when none has it.
  const Folder* whereIs(const std::string& name) const;

  std::vector<std::filesystem::path> dirs() const;
  const std::vector<Folder>& folders() const { return folders_; }
  // The user's data folder of the search; empty when it has none.
  std::filesystem::path userDir() const;

 private:
  std::vector<Folder> folders_;
};

// The folder of the running program, empty when it cannot be told.
std::filesystem::path executableDir();

// The folders of a standard search for a program in `exeDir` whose user
// folder is `userDir` (none when empty); `buildDir` and `sourceData` are the
// build tree and the source tree's data folder it was built with.
std::vector<TDataFiles::Folder> StandardFolders(const std::filesystem::path& exeDir,
                                                const std::filesystem::path& userDir,
                                                const std::filesystem::path& buildDir,
                                                const std::filesystem::path& sourceData);

}  // namespace kavrel
