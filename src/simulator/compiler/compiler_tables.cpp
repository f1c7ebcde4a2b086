/*
 * Looks up the compiler's identifier for a standard function name and formats line numbers for
 * messages.
 */
#include "simulator/compiler/compiler_tables.h"

#include <fmt/format.h>

#include "common/standard_functions.h"

namespace kavrel {

int GetFuncionID(std::string_view name) {
  for (const TStandardFunction& f : StandardFunctionNames)
    if (f.name == name) return f.compilerId;
  // Matching is exact and case-sensitive; an unknown name answers 0.
  return 0;
}

std::string FormateoNroLinea(int n) { return fmt::format("{:>5}", n); }

}  // namespace kavrel
