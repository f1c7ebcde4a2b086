#pragma once

#include <string>
#include <string_view>

// The compiler's own small tables and text helpers. The words it shares with
// the engine (statements, blocks, SNAs, operators) are in vocabulario.h.
namespace kavrel {

// ASCII letters upper-cased, every other byte as it is (as upperCase does).
constexpr char Mayuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text without the blanks (space, tab, CR, LF) at either end, as trim
// cuts it but without a copy.
constexpr std::string_view Recortar(std::string_view s) {
  auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = s.size();
  while (b < e && blanco(s[b])) ++b;
  while (e > b && blanco(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// 1..23 for the functions an expression may call (upper-case text), else 0.
int GetFuncionID(std::string_view name);

// The line number right-aligned in five characters, as every message shows it.
std::string FormateoNroLinea(int n);

}  // namespace kavrel
