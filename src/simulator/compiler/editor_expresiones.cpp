// TEditor: translation of VARIABLE, FVARIABLE, BVARIABLE and EQU expressions.
#include "simulator/compiler/editor.h"

#include <array>
#include <utility>

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"

namespace kavrel {

namespace {

void ReemplazarTodo(std::string& texto, std::string_view de, std::string_view a) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), a);
    pos += a.size();
  }
}

// The characters that end a token of an expression (besides the blank).
constexpr std::string_view kOperadores = "#%&()+-/<=>?@\\^|~";

}  // namespace

std::string TEditor::TraducirExpresion(std::string_view fuente) {
  std::string texto = upperCase(trim(fuente));
  // ORDER MATTERS: the replacements are applied in this order.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kPalabras = {{
      {"'AND'", "&"}, {"'OR'", "|"}, {"'NOT'", "NO"}, {"'E'", "="}, {"'G'", ">"},
      {"'L'", "<"},   {"'GE'", "%"}, {"'LE'", "?"},   {"'NE'", "~"}}};
  for (const auto& [de, a] : kPalabras) ReemplazarTodo(texto, de, a);
  return texto;
}

std::string TEditor::AnalizarExpresion(std::string_view entrada) {
  std::string texto = upperCase(trim(entrada));
  std::string resultado;
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t d = pos;
    while (d < texto.size() && texto[d] != ' ' && kOperadores.find(texto[d]) == std::string_view::npos) ++d;
    if (d == pos) {
      if (texto[d] != ' ') resultado += texto[d];
      ++pos;
      continue;
    }
    std::string token = trim(std::string_view(texto).substr(pos, d - pos));
    if (EsNumerico(token) || GetFuncionID(token) > 0) {
      resultado += token;
    } else {
      resultado += " [" + ConvertirSNA(token) + "] ";
    }
    if (d < texto.size() && texto[d] != ' ') resultado += texto[d];
    pos = d + 1;
  }
  return resultado;
}

std::string TEditor::ReemplazarSNAExpresion(std::string_view expresion) {
  std::string out;
  size_t pos = 0;
  while (pos < expresion.size()) {
    size_t abre = expresion.find('[', pos);
    if (abre == std::string_view::npos) break;
    size_t cierra = expresion.find(']', abre);
    if (cierra == std::string_view::npos) break;
    out.append(expresion.substr(pos, abre - pos));
    out += '1';
    pos = cierra + 1;
  }
  out.append(expresion.substr(std::min(pos, expresion.size())));
  return out;
}

}  // namespace kavrel
