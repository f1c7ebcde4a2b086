/*
 * Builds and searches an ordered list of data folders, each tagged with the DataSource it comes
 * from. StandardFolders assembles the default order from the executable's folder, the user folder
 * and the build paths. It adds the source tree's data folder only when Inside finds the executable
 * within the build tree. standard() passes the compile-time paths when both macros are defined,
 * and no build paths otherwise. whereIs, find and findShipped scan folders_ in order and stop at
 * the first regular file, so earlier folders shadow later ones.
 */
#include "workspace/data_files.h"

#include <algorithm>
#include <system_error>

#include "workspace/user_data.h"

namespace kavrel {

namespace fs = std::filesystem;

namespace {

// Whether `path` is `folder` or lies inside it; both are made canonical as far
// as they exist, so that links and ".." do not fool the comparison.
bool Inside(const fs::path& path, const fs::path& folder) {
  // The error_code overloads make a failing filesystem call answer false instead of throwing,
  // which only leaves the build-tree folder out of the search.
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || f.empty()) return false;
  // Compares whole path components rather than string prefixes: "/b/x/bin" lies inside "/b/x", but
  // "/b/xy" does not.
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the trailing "" of a folder written with a final slash
    // Reaching p.end() means the path has fewer components than the folder, so it cannot lie
    // inside it.
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

}  // namespace

const char* DataSourceName(DataSource source) {
  switch (source) {
    case DataSource::Current: return "directorio actual";
    case DataSource::User: return "datos del usuario";
    case DataSource::Installed: return "instalado";
    case DataSource::Beside: return "junto al programa";
    case DataSource::BuildTree: return "árbol de fuentes";
    case DataSource::Given: return "carpeta indicada";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

TDataFiles::TDataFiles(std::vector<fs::path> dirs) {
  for (auto& d : dirs) folders_.push_back({std::move(d), DataSource::Given});
}

fs::path executableDir() {
  std::error_code ec;
  // Reads the /proc/self/exe link, which exists on Linux. On error the result is empty, and
  // StandardFolders then leaves out the Installed and Beside folders.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

std::vector<TDataFiles::Folder> StandardFolders(const fs::path& exeDir, const fs::path& userDir,
                                                const fs::path& buildDir, const fs::path& sourceData) {
  std::vector<TDataFiles::Folder> folders{{fs::path("."), DataSource::Current}};
  if (!userDir.empty()) folders.push_back({userDir, DataSource::User});
  if (!exeDir.empty()) {
    // lexically_normal folds the ".." without touching the disk: "/usr/bin/../share/kavrel"
    // becomes "/usr/share/kavrel".
    folders.push_back({(exeDir / ".." / "share" / "kavrel").lexically_normal(), DataSource::Installed});
    folders.push_back({exeDir / "data", DataSource::Beside});
  }
  if (!sourceData.empty() && !exeDir.empty() && !buildDir.empty() && Inside(exeDir, buildDir))
    folders.push_back({sourceData, DataSource::BuildTree});
  return folders;
}

TDataFiles TDataFiles::standard() {
#if defined(KAVREL_DATA_DIR) && defined(KAVREL_BUILD_DIR)
  return TDataFiles(StandardFolders(executableDir(), UserDataDir(), KAVREL_BUILD_DIR, KAVREL_DATA_DIR));
#else
  return TDataFiles(StandardFolders(executableDir(), UserDataDir(), {}, {}));
#endif
}

const TDataFiles::Folder* TDataFiles::whereIs(const std::string& name) const {
  for (const auto& folder : folders_) {
    std::error_code ec;
    // A folder whose check fails counts as not having the file. The returned pointer points into
    // folders_ and is valid while this object lives.
    if (fs::is_regular_file(folder.dir / name, ec)) return &folder;
  }
  return nullptr;
}

fs::path TDataFiles::find(const std::string& name) const {
  const Folder* folder = whereIs(name);
  return folder ? folder->dir / name : fs::path(name);
}

fs::path TDataFiles::findShipped(const std::string& name) const {
  for (const auto& folder : folders_) {
    // Skipping these two sources means a copy in the current directory or the user's folder never
    // shadows the shipped file.
    if (folder.source == DataSource::Current || folder.source == DataSource::User) continue;
    std::error_code ec;
    if (fs::is_regular_file(folder.dir / name, ec)) return folder.dir / name;
  }
  return fs::path(name);
}

std::vector<fs::path> TDataFiles::dirs() const {
  std::vector<fs::path> dirs;
  for (const auto& folder : folders_) dirs.push_back(folder.dir);
  return dirs;
}

fs::path TDataFiles::userDir() const {
  // Answers the first User folder in the search order.
  const auto it = std::find_if(folders_.begin(), folders_.end(),
                               [](const Folder& f) { return f.source == DataSource::User; });
  return it == folders_.end() ? fs::path() : it->dir;
}

}  // namespace kavrel
