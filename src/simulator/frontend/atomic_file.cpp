/*
 * Writes a whole file so that it appears either complete or not at all. The content goes to a
 * freshly named temporary file beside the target, is closed, and is then renamed over the target.
 * Each failure removes the temporary file and leaves a Spanish reason in `error`.
 */
#include "simulator/frontend/atomic_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kavrel {

bool EscribirArchivoAtomico(const std::string& ruta, std::string_view contenido, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path destino(ruta);
  std::error_code ec;
  if (fs::is_directory(destino, ec)) {
    error = "\"" + ruta + "\" es una carpeta";
    return false;
  }
  // A fresh name beside the target ("wx": fail rather than reuse a file).
  std::FILE* f = nullptr;
  fs::path temporal;
  const auto semilla = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int intento = 0; intento < 100 && !f; ++intento) {
    temporal = destino;
    // The suffix is the clock count plus the attempt number, taken modulo 1000000007, so a clash
    // moves on to the next name for up to 100 tries.
    temporal += ".tmp" + std::to_string((semilla + intento) % 1000000007);
    f = std::fopen(temporal.string().c_str(), "wbx");
  }
  if (!f) {
    error = "no se pudo crear un archivo temporal junto a \"" + ruta + "\"";
    return false;
  }
  const bool escrito = std::fwrite(contenido.data(), 1, contenido.size(), f) == contenido.size();
  // The close is checked as well as the write, because buffered bytes can still fail to reach the
  // file when it is closed.
  const bool cerrado = std::fclose(f) == 0;
  if (!escrito || !cerrado) {
    fs::remove(temporal, ec);
    error = "no se pudo escribir \"" + temporal.string() + "\"";
    return false;
  }
  fs::rename(temporal, destino, ec);
  if (ec) {
    fs::remove(temporal, ec);
    error = "no se pudo reemplazar \"" + ruta + "\"";
    return false;
  }
  return true;
}

}  // namespace kavrel
