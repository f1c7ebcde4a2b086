/*
 * Provides case-insensitive comparison, trimming, prefix and substring cuts, several splitters
 * (plain, quote-aware, brace-aware, bracket-aware and by line ends), decimal formatting of
 * doubles, line numbering and whole-text integer parsing. Every case fold goes through the local
 * upper, which changes only ASCII letters, so UTF-8 bytes pass through unchanged. The
 * bracket-aware divide relies on skipPair to jump over nested pairs.
 */
#include "common/text_utils.h"

#include <algorithm>
#include <charconv>

namespace kavrel {

namespace {
// ASCII letters only, whatever the C locale: a byte of a multibyte UTF-8
// character is never changed.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool strLike(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Answers the text's own characters, not the prefix: strBegins("Hello", "HE") gives "He".
std::string strBegins(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return {};
  const auto head = text.substr(0, prefix.size());
  return strLike(head, prefix) ? std::string(head) : std::string();
}

std::string StrBefore(std::string_view text, std::string_view sub) {
  const auto p = text.find(sub);
  return p == std::string_view::npos ? std::string() : std::string(text.substr(0, p));
}

std::string StrAfter(std::string_view text, std::string_view sub) {
  const auto p = text.find(sub);
  return p == std::string_view::npos ? std::string(text) : std::string(text.substr(p + sub.size()));
}

namespace {

// Shared by explode and explodeEx. The first character goes into the first element before any
// test, so only later delimiters split. With quotes on, explodeEx(',', "a,'b,c',d") gives "a",
// "'b,c'" and "d".
std::vector<std::string> split(char delimiter, std::string_view str, bool quotes, char iniEx, char endEx) {
  std::vector<std::string> out;
  if (str.empty()) return out;
  bool inside = false;
  out.emplace_back(1, str[0]);
  if (quotes && (str[0] == iniEx || str[0] == endEx)) inside = true;
  for (size_t i = 1; i < str.size(); ++i) {
    const char c = str[i];
    // Inside a quoted stretch only endEx closes it and outside only iniEx opens it, so when both
    // are the same character each quote toggles the state.
    if (quotes && (inside ? c == endEx : c == iniEx)) {
      inside = !inside;
      out.back() += c;
    } else if (c == delimiter && !inside) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Index of the closer that matches the opener at `open` (pair k), or
// str.size() when it is never closed.
size_t skipPair(std::string_view str, size_t open, size_t k, std::string_view iniEx, std::string_view endEx) {
  // The closer of pair k is tested before any opener, so a character that both opens and closes,
  // such as a quote, closes here.
  for (size_t p = open + 1; p < str.size(); ++p) {
    if (str[p] == endEx[k]) return p;
    const auto m = iniEx.find(str[p]);
    if (m != std::string_view::npos && m < endEx.size()) {
      // A nested opener is skipped whole by recursion; when it never closes, the outer pair cannot
      // close either.
      p = skipPair(str, p, m, iniEx, endEx);
      if (p >= str.size()) return str.size();
    }
  }
  return str.size();
}

}  // namespace

std::vector<std::string> splitOutsideBraces(char delimiter, std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  out.emplace_back();
  int depth = 0;
  for (char c : text) {
    if (c == '{') ++depth;
    // Depth never goes below zero, so a stray closing brace is kept as text and does not hide
    // later delimiters; "{1;2};{3}" split at ';' gives "{1;2}" and "{3}".
    if (c == '}' && depth > 0) --depth;
    if (c == delimiter && depth == 0) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

bool isIdentChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::vector<std::string> explodeEx(char delimiter, std::string_view str, char iniEx, char endEx) {
  return split(delimiter, str, true, iniEx, endEx);
}

std::vector<std::string> explode(char delimiter, std::string_view str) {
  return split(delimiter, str, false, 0, 0);
}

std::vector<std::string> divide(char delimiter, std::string_view str, std::string_view iniEx,
                                std::string_view endEx) {
  // The last character is never examined.
  for (size_t i = 0; i + 1 < str.size(); ++i) {
    if (str[i] == delimiter) {
      return {std::string(str.substr(0, i)), std::string(str.substr(i + 1))};
    }
    const auto k = iniEx.find(str[i]);
    // Jumps to the matching closer: divide(',', "f(a,b),c", "(", ")") skips from index 1 to index
    // 5, then splits at index 6 into "f(a,b)" and "c".
    if (k != std::string_view::npos && k < endEx.size()) i = skipPair(str, i, k, iniEx, endEx);
  }
  return {};
}

std::vector<std::string> DividirLineas(std::string_view texto) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t fin = texto.find_first_of("\r\n", pos);
    if (fin == std::string_view::npos) {
      out.emplace_back(texto.substr(pos));
      break;
    }
    out.emplace_back(texto.substr(pos, fin - pos));
    // CR LF is consumed as one line end and any other CR or LF as one; "a\r\nb\rc\n" gives "a",
    // "b" and "c".
    pos = fin + (texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

std::string StandardFloatToStr(double x) {
  // This also catches -0.0, which compares equal to zero, so it prints as "0".
  if (x == 0) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  // 1e-06 -> 1E-6, 1e+15 -> 1E15
  std::string mant = s.substr(0, e);
  std::string exp = s.substr(e + 1);
  std::string sign;
  // A sign is kept only when the exponent is negative, and leading zeros of the exponent are
  // dropped.
  if (exp[0] == '+' || exp[0] == '-') {
    if (exp[0] == '-') sign = "-";
    exp.erase(0, 1);
  }
  exp.erase(0, exp.find_first_not_of('0'));
  return mant + "E" + sign + exp;
}


std::string NumberedLines(const std::vector<std::string>& lines, std::string_view separator,
                          std::string_view lineEnd) {
  std::string r;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Numbers step by ten from 0: lines {"A", "B"} with " " and "\n" give "0 A\n10 B\n".
    r += std::to_string(10 * i);
    r += separator;
    r += lines[i];
    r += lineEnd;
  }
  return r;
}

std::optional<int32_t> parseWholeInt(std::string_view text) {
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars refuses a leading '+' or blank and reports a value outside int32_t as out of range;
  // the end check refuses trailing characters such as "12a".
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace kavrel
