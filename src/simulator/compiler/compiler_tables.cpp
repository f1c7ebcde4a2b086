#include "simulator/compiler/compiler_tables.h"

#include <array>

#include <fmt/format.h>

namespace kavrel {

namespace {

// The first twelve keep their numbers; the rest are the evaluator's other
// functions that the macro configuration writes (LNG, FACT, the hyperbolic
// ones, SEC, CSC, COT), so that every function it offers also compiles.
constexpr std::array<std::string_view, 23> kFunciones = {
    "ABS",  "SQR",  "LOG",  "EXP",  "SIN",  "COS",  "TAN", "ASIN", "ACOS", "INT", "NO",  "ATN",
    "LNG",  "FACT", "SINH", "COSH", "TANH", "SECH", "CSCH", "COTH", "SEC", "CSC", "COT"};

}  // namespace

int GetFuncionID(std::string_view name) {
  for (size_t i = 0; i < kFunciones.size(); ++i)
    if (kFunciones[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

std::string FormateoNroLinea(int n) { return fmt::format("{:>5}", n); }

}  // namespace kavrel
