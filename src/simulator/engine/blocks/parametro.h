#pragma once

#include <cstdint>
#include <string_view>

namespace kavrel {

// A block operand, function point or table argument: a plain number or an SNA,
// possibly with indirect addressing (tipo2) and, for MX, row and column.
// Parsed once at load; evaluated by TSimulacion::ValorFloat and Valor.
struct TParametro {
  int32_t tipo1 = 0;
  int32_t tipo2 = 0;
  double numero = 0;
  int32_t entero = 0;  // numero truncated once, for the operands read as whole numbers
  int32_t tipo_fila = 0;
  double numero_fila = 0;
  int32_t tipo_columna = 0;
  double numero_columna = 0;

  // Parses the compiled operand text (words separated by blanks).
  void InsertarParametro(std::string_view texto);

 private:
  void Leer(std::string_view texto);
};

// Truncation toward zero into 32 bits; values outside the range saturate and
// NaN reads 0, so no operand value can make the conversion undefined.
inline int32_t Truncar32(double v) {
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);  // false for NaN
  if (!(v == v)) return 0;
  return v > 0 ? INT32_MAX : INT32_MIN;
}

// Reads a decimal number with "." as separator whatever the locale; an empty
// or malformed text reads 0.
double LeerNumero(std::string_view texto);

}  // namespace kavrel
