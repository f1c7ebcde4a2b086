/*
 * Turns operand text into a TParametro and turns numeric text into doubles. Text is split on
 * blanks; a first word that is an SNA kind sets tipo1, and an optional second kind sets tipo2.
 * After that, a matrix kind reads a number plus row and column kind/number pairs, and any other
 * kind reads the remaining words as one number. Text that does not start with a kind is read whole
 * as a number.
 */
#include "simulator/engine/blocks/parametro.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

double LeerNumero(std::string_view texto) {
  std::string t = trim(texto);
  if (t.empty()) return 0;
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars rejects a leading '+', so it is skipped.
  if (*b == '+') ++b;
  double v = 0;
  // Only a leading number is parsed, so "12abc" gives 12; text with no number gives 0.
  auto r = std::from_chars(b, e, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large saturates like every other value beyond the range; too small
    // (a negative exponent) is 0.
    const std::string_view resto(b, static_cast<size_t>(e - b));
    const size_t exp = resto.find_first_of("eE");
    if (exp != std::string_view::npos && exp + 1 < resto.size() && resto[exp + 1] == '-') return 0;
    return *b == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  if (r.ec != std::errc()) return 0;
  return v;
}

namespace {
std::vector<std::string_view> Palabras(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string Unir(const std::vector<std::string_view>& w, size_t desde) {
  std::string out;
  for (size_t i = desde; i < w.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += w[i];
  }
  return out;
}
}  // namespace

void TParametro::InsertarParametro(std::string_view texto) {
  Leer(texto);
  entero = Truncar32(numero);
}

void TParametro::Leer(std::string_view texto) {
  *this = TParametro{};
  std::vector<std::string_view> w = Palabras(texto);
  size_t i = 0;
  // When the first word is not an SNA kind, or there is no word, the whole text is read as a plain
  // number.
  int32_t k = w.empty() ? -1 : BuscarSnaKind(w[0]);
  if (k < 0) {
    numero = LeerNumero(texto);
    return;
  }
  tipo1 = k;
  ++i;
  if (i < w.size()) {
    int32_t k2 = BuscarSnaKind(w[i]);
    if (k2 >= 0) {
      tipo2 = k2;
      ++i;
    }
  }
  if (tipo1 == SNA_MX) {
    if (i < w.size()) numero = LeerNumero(w[i++]);
    // Each coordinate is an optional kind followed by an optional number; a missing part stays 0.
    for (int coord = 0; coord < 2; ++coord) {
      int32_t tk = 0;
      double num = 0;
      if (i < w.size()) {
        int32_t kk = BuscarSnaKind(w[i]);
        if (kk >= 0) {
          tk = kk;
          ++i;
        }
      }
      if (i < w.size()) num = LeerNumero(w[i++]);
      if (coord == 0) {
        tipo_fila = tk;
        numero_fila = num;
      } else {
        tipo_columna = tk;
        numero_columna = num;
      }
    }
    return;
  }
  // The remaining words are joined with single spaces and read as one number.
  numero = LeerNumero(Unir(w, i));
}

}  // namespace kavrel
