#include "cli/salida.h"

#include "common/text_utils.h"

namespace kavrel::cli {

void Imprimir(std::FILE* f, std::string_view texto) {
  if (!texto.empty()) std::fwrite(texto.data(), 1, texto.size(), f);
}

void EscribirLineas(std::FILE* f, const std::vector<std::string>& textos, std::string_view sufijo) {
  for (const std::string& t : textos)
    for (const std::string& l : DividirLineas(t)) Imprimir(f, "{}{}\n", l, sufijo);
}

bool SalidaCompleta(std::FILE* f) { return std::fflush(f) == 0 && !std::ferror(f); }

}  // namespace kavrel::cli
