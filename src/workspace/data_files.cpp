#include "workspace/data_files.h"

#include <system_error>

namespace kavrel {

namespace fs = std::filesystem;

fs::path executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

TDataFiles TDataFiles::standard() {
  std::vector<fs::path> dirs{fs::path(".")};
  if (const fs::path exeDir = executableDir(); !exeDir.empty()) dirs.push_back(exeDir / "data");
#ifdef KAVREL_DATA_DIR
  dirs.emplace_back(KAVREL_DATA_DIR);
#endif
  return TDataFiles(std::move(dirs));
}

fs::path TDataFiles::find(const std::string& name) const {
  for (const auto& dir : dirs_) {
    std::error_code ec;
    const fs::path candidate = dir / name;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return fs::path(name);
}

}  // namespace kavrel
