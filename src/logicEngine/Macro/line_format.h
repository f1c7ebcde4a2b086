#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Formatting of generated GPSS lines.
namespace kavrel {

// A format that does not fit its arguments.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Applies a block format of the macro configuration to text arguments. The
// format is printf-like: "%s" with an optional zero-based argument index and
// colon ("%2:s"; unindexed placeholders then continue with the following
// arguments), an optional "-" (left-align), a width and a precision
// ("%-15s", "%.3s"); "%%" writes "%". Widths count characters, not bytes.
// Arguments beyond those used are ignored. Too few arguments or a
// placeholder of another kind throw FormatError.
std::string FormatGPSS(std::string_view format, const std::vector<std::string>& args);

// The fixed layout of a GPSS line: label in 15 columns, block name in 10, the
// 5-column field, the operands and, when there is a comment, the operands
// padded to 20 and ";" + comment; without comment the line ends in a blank.
std::string GPSSLineLayout(const std::string& label, const std::string& block, const std::string& params,
                           const std::string& op, const std::optional<std::string>& comment);

// Appends the lines of `text` (split at line breaks; a final line break adds
// no empty line; an empty text adds nothing).
void appendLines(std::vector<std::string>& lines, const std::string& text);

// What a class does with a configured executable line: format and append;
// when the format does not fit, append instead "ERROR! " + the reason,
// "Formato = " + the format and one line "i: " + argument per argument.
void appendFormattedExecLines(std::vector<std::string>& lines, const std::string& format,
                              const std::vector<std::string>& args);

}  // namespace kavrel
