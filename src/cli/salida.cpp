#include "cli/salida.h"

namespace kavrel::cli {

void Imprimir(std::FILE* f, std::string_view texto) {
  if (!texto.empty()) std::fwrite(texto.data(), 1, texto.size(), f);
}

bool SalidaCompleta(std::FILE* f) { return std::fflush(f) == 0 && !std::ferror(f); }

}  // namespace kavrel::cli
