/*
 * Keeps the recent-files list as normalised absolute paths with the newest first, capped at kMax,
 * and builds its menu captions.
 */
#include "desktop/logic/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kavrel {

namespace {

namespace fs = std::filesystem;

std::string Normalised(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  // If no absolute form can be made, the path as given is normalised instead.
  return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

}  // namespace

TRecentFiles::TRecentFiles(const std::vector<std::string>& stored) {
  // Added oldest first, so the first stored stays the most recent.
  for (auto it = stored.rbegin(); it != stored.rend(); ++it)
    if (!it->empty()) add(*it);
}

void TRecentFiles::add(const std::string& path) {
  const std::string p = Normalised(path);
  std::erase(paths_, p);
  paths_.insert(paths_.begin(), p);
  if (paths_.size() > kMax) paths_.resize(kMax);
}

bool TRecentFiles::dropMissing() {
  std::error_code ec;
  // A file whose status cannot be read counts as missing and is dropped.
  return std::erase_if(paths_, [&](const std::string& p) { return !fs::is_regular_file(p, ec); }) > 0;
}

std::string RecentFileCaption(std::size_t index, const std::string& path) {
  // Index 0 gives "&1 "; a path "a&b" then shows as "a&&b".
  std::string r = "&" + std::to_string(index + 1) + " ";
  for (char c : path) {
    if (c == '&') r += '&';
    r += c;
  }
  return r;
}

}  // namespace kavrel
