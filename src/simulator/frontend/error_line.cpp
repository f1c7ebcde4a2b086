/*
 * Finds the program line of a compile error in messages like "Error en linea N -> text". It
 * subtracts one so that lines count from 0, and keeps the trimmed text after the arrow.
 */
#include "simulator/frontend/error_line.h"

#include "common/text_utils.h"

namespace kavrel {

namespace {

constexpr std::string_view kClave = "Error en linea";

}  // namespace

std::optional<int32_t> ErrorLineNumber(std::string_view afterKey) {
  if (afterKey.find("->") == std::string_view::npos) return std::nullopt;
  std::string number = trim(StrBefore(afterKey, "->"));
  // A colon after the key, as in ": 12 ->", is dropped before the number is parsed.
  if (!number.empty() && number[0] == ':') number = trim(number.substr(1));
  return parseWholeInt(number);
}

std::optional<TCompileErrorLine> CompileErrorLine(std::string_view text) {
  const size_t at = text.find(kClave);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view resto = text.substr(at + kClave.size());
  const std::optional<int32_t> n = ErrorLineNumber(resto);
  if (!n) return std::nullopt;
  return TCompileErrorLine{*n - 1, trim(StrAfter(resto, "->"))};
}

}  // namespace kavrel
