// Column formatting of the standard report: widths count characters, not
// bytes, and reals are written with the "0.000" pattern.
#pragma once

#include <cstddef>
#include <string>

namespace kavrel {

// Number of characters of a UTF-8 text (continuation bytes do not count).
size_t AnchoTexto(const std::string& s);

// The text padded with blanks on the right (Rellenar) or on the left
// (RellenarIzquierda) to w characters; a longer text is kept whole.
std::string Rellenar(const std::string& s, size_t w);
std::string RellenarIzquierda(const std::string& s, size_t w);

// The "0.000" pattern: at least one integer digit and three decimals, the
// value rounded half away from zero as read in decimal (its first 15
// significant digits), so 0.5025 is 0.503 although its binary value lies
// just below the half.
std::string FormatoReal(double v);

}  // namespace kavrel
