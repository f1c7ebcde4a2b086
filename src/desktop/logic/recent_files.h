#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kavrel {

// The models last opened or saved, most recent first, each once. Paths are
// kept absolute and normalised, so "a/../m.gmdl" and "m.gmdl" are one file.
class TRecentFiles {
 public:
  static constexpr std::size_t kMax = 8;

  TRecentFiles() = default;
  // A stored list, read back: repeats and empty entries are dropped, and
  // only the first kMax kept.
  explicit TRecentFiles(const std::vector<std::string>& stored);

  // The file was opened or saved: it moves to the front.
  void add(const std::string& path);
  // Drops the files that are no longer there (as a menu is about to show
  // them); answers whether any was dropped.
  bool dropMissing();
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

// The caption of the i-th (from 0) entry of the recent files menu: its
// access key number, then the path with every "&" doubled so that it shows.
std::string RecentFileCaption(std::size_t index, const std::string& path);

}  // namespace kavrel
