/*
 * Implements the printf-like formatter for generated GPSS lines and the helpers that lay out and
 * split those lines. FormatGPSS scans the format once, copying literal characters and resolving
 * each placeholder against the arguments through a running argument cursor. Widths are measured
 * with charCount and precisions cut with firstChars, both counting UTF-8 characters rather than
 * bytes. GPSSLineLayout feeds fixed formats through FormatGPSS. appendFormattedExecLines formats
 * and splits the result with appendLines, or turns a FormatError into diagnostic lines.
 */
#include "logicEngine/Macro/line_format.h"

#include <fmt/core.h>

namespace kavrel {

namespace {

// Number of characters (UTF-8 sequences) of a text.
size_t charCount(std::string_view s) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "año", which is 4
  // bytes, counts as 3.
  size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// The first `n` characters of a text.
std::string_view firstChars(std::string_view s, size_t n) {
  // Stops at the lead byte of character n+1 and returns everything before it. With n = 2, "año"
  // gives "añ" (3 bytes); n = 0 gives an empty view; a text with n or fewer characters comes back
  // whole.
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

[[noreturn]] void invalid(std::string_view format) {
  throw FormatError(fmt::format("Formato '{}' inválido o incompatible con el argumento", format));
}

}  // namespace

std::string FormatGPSS(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  // The cursor persists across placeholders, so "%2:s %s" uses argument 2 and then argument 3.
  size_t next = 0;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] "s"
    auto readNumber = [&](size_t& value) {
      const size_t start = i;
      value = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + static_cast<size_t>(format[i] - '0');
        if (value > 100000) invalid(format);
        ++i;
      }
      return i > start;
    };
    size_t number = 0;
    // Digits not followed by ':' are a width, so the scan rewinds here and reads them again as the
    // width. For example "%15s" reads 15, sees 's' and rewinds.
    const size_t mark = i;
    if (readNumber(number) && i < format.size() && format[i] == ':') {
      next = number;
      ++i;
    } else {
      i = mark;
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    size_t width = 0;
    readNumber(width);
    // npos marks "no precision". "%.s" reads no digits, sets the precision to 0 and so writes an
    // empty argument.
    size_t precision = std::string::npos;
    if (i < format.size() && format[i] == '.') {
      ++i;
      readNumber(precision);
    }
    // A trailing lone '%', or any conversion other than 's' or 'S', throws FormatError.
    if (i >= format.size() || (format[i] != 's' && format[i] != 'S')) invalid(format);
    ++i;
    // Running out of arguments throws. Arguments left unused at the end are simply ignored.
    if (next >= args.size()) invalid(format);
    std::string_view arg = args[next++];
    if (precision != std::string::npos) arg = firstChars(arg, precision);
    const size_t n = charCount(arg);
    // Padding uses the character count. For example "%-5s" with "ab" gives "ab" followed by three
    // blanks.
    const std::string pad = n < width ? std::string(width - n, ' ') : std::string();
    if (left) {
      out.append(arg);
      out += pad;
    } else {
      out += pad;
      out.append(arg);
    }
  }
  return out;
}

std::string GPSSLineLayout(const std::string& label, const std::string& block, const std::string& params,
                           const std::string& op, const std::optional<std::string>& comment) {
  // The op field is passed before params, matching the column order label, block, op, operands.
  if (comment) return FormatGPSS("%-15s %-10s %-5s %-20s ;%s", {label, block, op, params, *comment});
  return FormatGPSS("%-15s %-10s %-5s %s ", {label, block, op, params});
}

void appendLines(std::vector<std::string>& lines, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // A '\r' just before a line break, or at the very end of the text, is dropped, so CRLF text
    // yields the same lines as LF text. "a\n\nb" gives "a", "" and "b".
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
}

void appendFormattedExecLines(std::vector<std::string>& lines, const std::string& format,
                              const std::vector<std::string>& args) {
  std::string text;
  try {
    text = FormatGPSS(format, args);
  } catch (const FormatError& e) {
    lines.push_back(std::string("ERROR! ") + e.what());
    lines.push_back("Formato = " + format);
    for (size_t k = 0; k < args.size(); ++k) lines.push_back(std::to_string(k) + ": " + args[k]);
    return;
  }
  appendLines(lines, text);
}

}  // namespace kavrel
