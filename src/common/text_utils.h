#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by every layer. All comparisons here treat only
// ASCII letters case-insensitively, which is what every name rule needs.
namespace kavrel {

// Equality ignoring letter case.
bool strLike(std::string_view a, std::string_view b);

std::string upperCase(std::string_view s);
std::string trim(std::string_view s);

// The first prefix.size() characters of `text` when they equal `prefix`
// ignoring case, else empty text.
std::string strBegins(std::string_view text, std::string_view prefix);

// The text before the first occurrence of `sub` (empty when absent) and the
// text after it (the whole text when absent).
std::string StrBefore(std::string_view text, std::string_view sub);
std::string StrAfter(std::string_view text, std::string_view sub);

// Quote-aware split: the character iniEx opens a quoted stretch and endEx
// closes it; delimiters inside are kept. The first character always opens the
// first element (so a leading delimiter stays in it), every later delimiter
// outside quotes closes the current element and is dropped, and quotes are
// kept. An empty text gives no element; a trailing delimiter gives a final
// empty element.
std::vector<std::string> explodeEx(char delimiter, std::string_view str, char iniEx = '\'', char endEx = '\'');

// The same split without quote handling.
std::vector<std::string> explode(char delimiter, std::string_view str);

// Split at `delimiter` outside nested braces (the rows of a matrix "{..};{..}").
// An empty text gives no element.
std::vector<std::string> splitOutsideBraces(char delimiter, std::string_view text);

// Splits a text into lines at CR LF, LF or a lone CR; a final line end adds
// no empty line.
std::vector<std::string> DividirLineas(std::string_view texto);

// Shortest general decimal form, up to 15 significant digits, "." as decimal
// separator whatever the locale, exponent form ("1E-6") only for very small or
// very large magnitudes.
std::string StandardFloatToStr(double x);

// Line i (0-based) as the decimal number 10 * i, `separator` and the line,
// each followed by `lineEnd`: how a generated program is handed on with
// numbered lines.
std::string NumberedLines(const std::vector<std::string>& lines, std::string_view separator,
                          std::string_view lineEnd);

// The whole text as a 32-bit integer in decimal ("-" allowed, no blanks and
// no "+"); nothing when it is empty, holds anything else or leaves the range.
std::optional<int32_t> parseWholeInt(std::string_view text);

// A letter, digit or underscore: a character that continues a word.
bool isIdentChar(char c);

// Bracket-aware split in two at the first delimiter outside brackets.
// iniEx and endEx pair opening and closing characters by position (as "[("
// and "])"); nested pairs are skipped and an opener never closed skips to the
// end. The last character is never taken as the delimiter. Answers the text
// before and after the delimiter, or nothing when there is no such delimiter.
std::vector<std::string> divide(char delimiter, std::string_view str, std::string_view iniEx,
                                std::string_view endEx);

}  // namespace kavrel
