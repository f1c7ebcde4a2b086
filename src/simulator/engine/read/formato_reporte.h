// How the engine writes entity names and the columns of the standard report:
// widths count characters, not bytes, and reals are written with the "0.000"
// pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kavrel {

// Entity n as messages and listings name it: its number, or for a named entity
// (numbered -1, -2, ... in the order of its kind's list) its name.
std::string Nombre(const std::vector<std::string>& lista, int32_t n);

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
