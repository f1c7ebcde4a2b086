#pragma once

#include <string>
#include <string_view>

// The compiler's fixed vocabulary: statement and block names, SNA codes,
// operator words and expression functions, with their lookups.
namespace kavrel {

// Statement numbers (sorted names, numbered in that order).
enum TSentenciaId : int {
  kBVariable = 1, kClear, kEnd, kEqu, kFunction, kFVariable, kInitial, kMatrix,
  kQTable, kReset, kRmult, kSimulate, kStart, kStorage, kTable, kVariable
};

// Block numbers 1 to 51 follow the sorted block names (GetBloqueID).
inline constexpr int kCantidadBloques = 51;

// SNA numbers as shared with the engine.
enum TSnaId : int {
  kSnaAC = 1, kSnaBV, kSnaC, kSnaCA, kSnaCC, kSnaCH, kSnaCM, kSnaCT, kSnaF, kSnaFC, kSnaFI, kSnaFN,
  kSnaFR, kSnaFT, kSnaFV, kSnaGN, kSnaGT, kSnaLS, kSnaMB, kSnaMP, kSnaMX, kSnaM, kSnaN, kSnaP,
  kSnaPR, kSnaQ, kSnaQA, kSnaQC, kSnaQM, kSnaQT, kSnaQX, kSnaQZ, kSnaR, kSnaRN, kSnaS, kSnaSA,
  kSnaSC, kSnaSE, kSnaSF, kSnaSR, kSnaSM, kSnaST, kSnaSV, kSnaTB, kSnaTC, kSnaTD, kSnaTG, kSnaV,
  kSnaW, kSnaX, kSnaXN, kSnaZ
};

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

// Statement number of `word` (any case), -1 when it is no statement name.
int GetSentenciaID(std::string_view word);
// Block number 1..51 of `word` (any case), -1 when it is no block name.
int GetBloqueID(std::string_view word);
// Upper-case block name of a block number 1..51.
std::string_view NombreBloque(int id);
// SNA number of `code` (any case), -1 when it is no SNA code.
int GetTokenSNA(std::string_view code);

// Logical operator words: rows 1..4 (1 empty, 2 COUNT/SELECT, 3 GATE, 4 LOGIC).
// Result: the operator's number, -1 when the row does not hold the word. An
// empty word matches the row's first empty column (the blocks that need an
// operator reject a missing one before looking it up).
int GetTokenOperadorLogico(std::string_view word, int row);
// Relational operator words: rows 1..4 (1 COUNT/SELECT/ALTER/REMOVE/SCAN,
// 2 TEST/UNLINK, 3 empty, 4 ASSERT).
int GetTokenOperadorCondicional(std::string_view word, int row);

// 1..23 for the functions an expression may call (upper-case text), else 0.
int GetFuncionID(std::string_view name);

// The line number right-aligned in five characters, as every message shows it.
std::string FormateoNroLinea(int n);

}  // namespace kavrel
