/*
 * Writes text to C streams, splits texts into lines followed by a suffix, reports whether a stream
 * received everything, and refuses outputs that are the same regular file as an input by comparing
 * device and inode through stat.
 */
#include "cli/salida.h"

#include <sys/stat.h>

#include "common/text_utils.h"

namespace kavrel::cli {

void Imprimir(std::FILE* f, std::string_view texto) {
  if (!texto.empty()) std::fwrite(texto.data(), 1, texto.size(), f);
}

void EscribirLineas(std::FILE* f, const std::vector<std::string>& textos, std::string_view sufijo) {
  for (const std::string& t : textos)
    for (const std::string& l : DividirLineas(t)) Imprimir(f, "{}{}\n", l, sufijo);
}

// Flushes first so that pending writes reach the error indicator before ferror reads it.
bool SalidaCompleta(std::FILE* f) { return std::fflush(f) == 0 && !std::ferror(f); }

std::string SalidaQueEsEntrada(const std::string& salida, const std::vector<std::string>& entradas) {
  struct stat out {};
  // Only a regular file loses its content: a device or a pipe named twice is
  // written as it is read.
  if (salida.empty() || ::stat(salida.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return {};
  for (const std::string& e : entradas) {
    struct stat in {};
    // An input that is empty or cannot be stat'ed is skipped rather than refused.
    if (e.empty() || ::stat(e.c_str(), &in) != 0 || in.st_dev != out.st_dev || in.st_ino != out.st_ino) continue;
    // For example, salida "./a.gps" against the input "a.gps" ends the message with (" a.gps ")
    // naming that input as written.
    return "no se puede escribir \"" + salida + "\": es también un archivo de entrada" +
           (e == salida ? std::string() : " (\"" + e + "\")");
  }
  return {};
}

bool SalidasDistintasDeEntradas(const std::vector<std::string>& salidas, const std::vector<std::string>& entradas,
                                std::string_view orden) {
  for (const std::string& s : salidas) {
    if (const std::string error = SalidaQueEsEntrada(s, entradas); !error.empty()) {
      Imprimir(stderr, "{}: {}\n", orden, error);
      return false;
    }
  }
  return true;
}

}  // namespace kavrel::cli
