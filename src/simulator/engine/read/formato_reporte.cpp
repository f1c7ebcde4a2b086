/*
 * Writes entity names and report columns. Nombre maps a negative number to a name in its kind's
 * list. The width helpers count UTF-8 characters, so padding lines up names with non-ASCII
 * letters. FormatoReal writes three decimals, rounding from the value's first 15 significant
 * decimal digits rather than from its binary value.
 */
#include "simulator/engine/read/formato_reporte.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kavrel {

std::string Nombre(const std::vector<std::string>& lista, int32_t n) {
  // Zero and positive numbers are written as digits.
  if (n >= 0) return std::to_string(n);
  // Widening to 64 bits before negating keeps INT32_MIN from overflowing; -1 gives k = 1, the
  // first name, and -3 with a two-name list is written as "-3".
  const size_t k = static_cast<size_t>(-static_cast<int64_t>(n));
  return k <= lista.size() ? lista[k - 1] : std::to_string(n);
}

size_t AnchoTexto(const std::string& s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Rellenar(const std::string& s, size_t w) {
  const size_t n = AnchoTexto(s);
  return n >= w ? s : s + std::string(w - n, ' ');
}

std::string RellenarIzquierda(const std::string& s, size_t w) {
  const size_t n = AnchoTexto(s);
  return n >= w ? s : std::string(w - n, ' ') + s;
}

std::string FormatoReal(double v) {
  // Beyond 1e15 no decimal is significant any more (and NaN or infinity has
  // no digits to round).
  if (!std::isfinite(v) || std::fabs(v) >= 1e15) return fmt::format("{:.3f}", v);
  // |v| = d.ddddddddddddddd × 10^e, kept as the integer D of 15 digits.
  const std::string e = fmt::format("{:.14e}", std::fabs(v));
  const size_t pos_e = e.find('e');
  uint64_t digitos = 0;
  // For 0.5025 the text is 5.02500000000000e-01, so D = 502500000000000 and the exponent is -1.
  for (size_t i = 0; i < pos_e; ++i)
    if (e[i] != '.') digitos = digitos * 10 + static_cast<uint64_t>(e[i] - '0');
  const int exponente = std::atoi(e.c_str() + pos_e + 1);
  // Thousandths: D × 10^(e - 14 + 3), rounded half up.
  const int desplazamiento = exponente - 11;
  uint64_t milesimas = 0;
  if (desplazamiento >= 0) {
    milesimas = digitos;
    for (int i = 0; i < desplazamiento; ++i) milesimas *= 10;
  } else if (desplazamiento >= -18) {
    uint64_t divisor = 1;
    for (int i = 0; i < -desplazamiento; ++i) divisor *= 10;
    milesimas = digitos / divisor;
    if ((digitos % divisor) * 2 >= divisor) ++milesimas;
  }
  // The sign is only written when something nonzero remains, so -0.0001 prints 0.000 and not
  // -0.000.
  const bool negativo = v < 0 && milesimas != 0;
  return fmt::format("{}{}.{:03}", negativo ? "-" : "", milesimas / 1000, milesimas % 1000);
}

}  // namespace kavrel
