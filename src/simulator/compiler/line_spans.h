#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The parts of one GPSS source line as the compiler reads it, for an editor
// that colours a program: no compiling, one line at a time.
namespace kavrel {

enum class TSpanKind { Label, Keyword, Operands, Comment };

// Bytes [start, start + length) of the line.
struct TLineSpan {
  TSpanKind kind;
  std::size_t start;
  std::size_t length;
  bool operator==(const TLineSpan&) const = default;
};

// Where a line's comment starts: its first ";" outside a quoted text; the
// line's size when it has none.
std::size_t InicioComentario(std::string_view linea);

// The spans of a line, left to right, blanks left out. A line whose first
// non-blank is "*" or ";" is one comment. Otherwise, as the compiler decides:
// a first word that names a block or statement (any case) is the keyword;
// else, when the second word names one, the first is the label and the
// second the keyword; a line where neither does (a FUNCTION's data, a typo)
// is all operands. What follows the keyword up to the comment is the
// operands; the comment runs to the end.
std::vector<TLineSpan> LineSpans(std::string_view linea);

}  // namespace kavrel
