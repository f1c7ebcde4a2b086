/*
 * Finds the user's data folder from an XDG variable or HOME, and makes a per-user copy of the
 * shipped class store the first time it is needed.
 */
#include "desktop/logic/user_data.h"

#include <cstdlib>

#include "common/atomic_file.h"

namespace kavrel {

namespace fs = std::filesystem;

namespace {

// The largest class store read back for the copy.
constexpr std::size_t kMaxStore = 64u << 20;

}  // namespace

fs::path XdgFolder(const char* variable, const char* fallback) {
  // A relative value is ignored; with XDG_DATA_HOME unset and HOME "/home/u", UserDataDir gives
  // "/home/u/.local/share/kavrel".
  if (const char* xdg = std::getenv(variable); xdg != nullptr && *xdg == '/') return fs::path(xdg) / "kavrel";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return fs::path(home) / fallback / "kavrel";
  return {};
}

fs::path PrepareUserClasses(const fs::path& shipped, const fs::path& userDir, std::string& error) {
  if (userDir.empty()) {
    error = "no se sabe cuál es la carpeta de datos del usuario";
    return {};
  }
  const fs::path store = userDir / shipped.filename();
  std::error_code ec;
  // An existing copy is returned as it is, so later changes to the shipped file never reach it.
  if (fs::is_regular_file(store, ec)) return store;
  std::string bytes;
  std::string why;
  // The read is capped at kMaxStore (64 MiB); a failure that gives no reason is reported as the
  // file being too large.
  if (!LeerArchivo(shipped.string(), bytes, why, kMaxStore) || bytes.size() > kMaxStore) {
    error = "no se pudo leer \"" + shipped.string() + "\": " + (why.empty() ? "es demasiado grande" : why);
    return {};
  }
  fs::create_directories(userDir, ec);
  if (ec) {
    error = "no se pudo crear la carpeta \"" + userDir.string() + "\": " + ec.message();
    return {};
  }
  // Reached only once the folder exists; any failure leaves the caller an empty path and a reason
  // naming the file.
  if (!EscribirArchivoAtomico(store.string(), bytes, why)) {
    error = "no se pudo escribir \"" + store.string() + "\": " + why;
    return {};
  }
  return store;
}

}  // namespace kavrel
