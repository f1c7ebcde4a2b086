#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavrel {

// Where the shipped data files are looked for, in order. A bare name is first
// taken relative to the current directory, as the desktop program does; the
// command-line tool then also looks in its own data folder so that it works
// from any directory.
class TDataFiles {
 public:
  explicit TDataFiles(std::vector<std::filesystem::path> dirs) : dirs_(std::move(dirs)) {}

  // The current directory, then `<directory of the executable>/data`, then the
  // source tree's data folder (for programs run inside their build tree).
  static TDataFiles standard();

  // The first existing regular file of that name in the search folders; the
  // bare name when none has it (so that the reader reports it as missing).
  std::filesystem::path find(const std::string& name) const;

  const std::vector<std::filesystem::path>& dirs() const { return dirs_; }

 private:
  std::vector<std::filesystem::path> dirs_;
};

// The folder of the running program, empty when it cannot be told.
std::filesystem::path executableDir();

}  // namespace kavrel
