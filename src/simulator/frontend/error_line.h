#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrel {

// The 1-based program line named by the text that follows "Error en linea" in
// a compiler message: "     5 -> msg" and ": 5 -> msg" both name line 5.
// Nothing when the text names no line.
std::optional<int32_t> ErrorLineNumber(std::string_view afterKey);

// A compiler message line "... Error en linea 12 -> msg": the 0-based program
// line it names (11) and the trimmed message after "->". Nothing for a line
// without the key or whose number does not read.
struct TCompileErrorLine {
  int32_t line = 0;
  std::string message;
};
std::optional<TCompileErrorLine> CompileErrorLine(std::string_view text);

}  // namespace kavrel
