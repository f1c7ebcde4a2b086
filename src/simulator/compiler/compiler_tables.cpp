#include "simulator/compiler/compiler_tables.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>

#include <fmt/format.h>

#include "common/text_utils.h"

namespace kavrel {

namespace {

// Sorted: looked up by binary search. ORDER MATTERS (numbers follow it).
constexpr std::array<std::string_view, 16> kSentencias = {
    "BVARIABLE", "CLEAR", "END", "EQU", "FUNCTION", "FVARIABLE", "INITIAL", "MATRIX",
    "QTABLE", "RESET", "RMULT", "SIMULATE", "START", "STORAGE", "TABLE", "VARIABLE"};

// Sorted; the block number is the place plus one. ORDER MATTERS.
constexpr std::array<std::string_view, kCantidadBloques> kKeyword = {
    "ADVANCE", "ALTER",    "ASSEMBLE", "ASSERT",   "ASSIGN",  "BUFFER",   "CLOSE",    "COUNT",   "DDECLOSE",
    "DDEOPEN", "DDESEND",  "DEPART",   "ENTER",    "EXAMINE", "FAVAIL",   "FUNAVAIL", "GATE",    "GATHER",
    "GENERATE", "INDEX",   "JOIN",     "LEAVE",    "LINK",    "LOGIC",    "LOOP",     "MARK",    "MATCH",
    "MSAVEVALUE", "MSGBOX", "OPEN",    "PREEMPT",  "PRIORITY", "QUEUE",   "READ",     "RELEASE", "REMOVE",
    "RETURN",  "SAVAIL",   "SAVEVALUE", "SCAN",    "SEIZE",   "SELECT",   "SPLIT",    "SUNAVAIL", "TABULATE",
    "TERMINATE", "TEST",   "TRANSFER", "TYPE",     "UNLINK",  "WRITE"};

struct TSna {
  std::string_view code;
  int token;
};
// Sorted by code (SM before SR although SR has the smaller number).
constexpr std::array<TSna, 52> kSnas = {{
    {"AC", 1},  {"BV", 2},  {"C", 3},   {"CA", 4},  {"CC", 5},  {"CH", 6},  {"CM", 7},  {"CT", 8},  {"F", 9},
    {"FC", 10}, {"FI", 11}, {"FN", 12}, {"FR", 13}, {"FT", 14}, {"FV", 15}, {"GN", 16}, {"GT", 17}, {"LS", 18},
    {"M", 22},  {"MB", 19}, {"MP", 20}, {"MX", 21}, {"N", 23},  {"P", 24},  {"PR", 25}, {"Q", 26},  {"QA", 27},
    {"QC", 28}, {"QM", 29}, {"QT", 30}, {"QX", 31}, {"QZ", 32}, {"R", 33},  {"RN", 34}, {"S", 35},  {"SA", 36},
    {"SC", 37}, {"SE", 38}, {"SF", 39}, {"SM", 41}, {"SR", 40}, {"ST", 42}, {"SV", 43}, {"TB", 44}, {"TC", 45},
    {"TD", 46}, {"TG", 47}, {"V", 48},  {"W", 49},  {"X", 50},  {"XN", 51}, {"Z", 52}}};

// Columns of the logical operator words and their numbers. ORDER MATTERS.
constexpr std::array<std::string_view, 18> kLogicos = {"FNV", "FV", "I",   "LR",  "LS",  "M",  "NI", "NM", "NU",
                                                       "R",   "S",  "SE",  "SF",  "SNE", "SNF", "SNV", "SV", "U"};
constexpr std::array<int, 18> kLogicosToken = {1, 2, 3, 4, 5, 15, 6, 16, 7, 17, 18, 8, 9, 10, 11, 12, 13, 14};

bool EnFilaLogica(std::string_view word, int row) {
  switch (row) {
    case 2: return word != "M" && word != "NM" && word != "R" && word != "S";
    case 3: return word != "R" && word != "S";
    case 4: return word == "I" || word == "R" || word == "S";
    default: return false;
  }
}

constexpr std::array<std::string_view, 9> kCondicionales = {"E", "G", "GE", "L", "LE", "MAX", "MIN", "NE", "T"};

bool EnFilaCondicional(std::string_view word, int row) {
  switch (row) {
    case 1: return word != "T";
    case 2: return word != "MAX" && word != "MIN" && word != "T";
    case 4: return true;
    default: return false;
  }
}

// The first twelve keep their numbers; the rest are the evaluator's other
// functions that the macro configuration writes (LNG, FACT, the hyperbolic
// ones, SEC, CSC, COT), so that every function it offers also compiles.
constexpr std::array<std::string_view, 23> kFunciones = {
    "ABS",  "SQR",  "LOG",  "EXP",  "SIN",  "COS",  "TAN", "ASIN", "ACOS", "INT", "NO",  "ATN",
    "LNG",  "FACT", "SINH", "COSH", "TANH", "SECH", "CSCH", "COTH", "SEC", "CSC", "COT"};

// A word of at most sixteen bytes, upper-cased and packed big-endian into two
// integers padded with zeros: keys compare as the words do, so a sorted table
// of words gives a sorted table of keys, searched without string compares.
struct TClave {
  uint64_t alto = 0, bajo = 0;
  auto operator<=>(const TClave&) const = default;
};
inline constexpr size_t kLargoClave = 16;

constexpr TClave Empaquetar(std::string_view w) {
  TClave k;
  for (size_t i = 0; i < kLargoClave; ++i) {
    const uint64_t c = i < w.size() ? static_cast<unsigned char>(Mayuscula(w[i])) : 0;
    if (i < 8) k.alto = k.alto << 8 | c;
    else k.bajo = k.bajo << 8 | c;
  }
  return k;
}

template <size_t N>
constexpr std::array<TClave, N> Claves(const std::array<std::string_view, N>& palabras) {
  std::array<TClave, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = Empaquetar(palabras[i]);
  return out;
}

constexpr auto kClavesSentencias = Claves(kSentencias);
constexpr auto kClavesBloques = Claves(kKeyword);
constexpr auto kClavesSnas = [] {
  std::array<TClave, kSnas.size()> out{};
  for (size_t i = 0; i < kSnas.size(); ++i) out[i] = Empaquetar(kSnas[i].code);
  return out;
}();

// The tables must stay sorted for the search (numbers follow their order).
static_assert(std::is_sorted(kClavesSentencias.begin(), kClavesSentencias.end()));
static_assert(std::is_sorted(kClavesBloques.begin(), kClavesBloques.end()));
static_assert(std::is_sorted(kClavesSnas.begin(), kClavesSnas.end()));

// Place (0-based) of `word` (any case) in `palabras`, -1 when it is none of them.
template <size_t N>
int Lugar(const std::array<TClave, N>& claves, const std::array<std::string_view, N>& palabras,
          std::string_view word) {
  if (word.empty() || word.size() > kLargoClave) return -1;
  const TClave k = Empaquetar(word);
  auto it = std::lower_bound(claves.begin(), claves.end(), k);
  if (it == claves.end() || *it != k) return -1;
  const int lugar = static_cast<int>(it - claves.begin());
  // A zero byte in the word would pad like the end of a shorter word.
  return palabras[lugar].size() == word.size() ? lugar : -1;
}

constexpr std::array<std::string_view, kSnas.size()> kCodigosSna = [] {
  std::array<std::string_view, kSnas.size()> out{};
  for (size_t i = 0; i < kSnas.size(); ++i) out[i] = kSnas[i].code;
  return out;
}();

}  // namespace

int GetSentenciaID(std::string_view word) {
  const int k = Lugar(kClavesSentencias, kSentencias, word);
  return k < 0 ? -1 : k + 1;
}

int GetBloqueID(std::string_view word) {
  const int k = Lugar(kClavesBloques, kKeyword, word);
  return k < 0 ? -1 : k + 1;
}

std::string_view NombreBloque(int id) {
  return id >= 1 && id <= kCantidadBloques ? kKeyword[id - 1] : std::string_view();
}

int GetTokenSNA(std::string_view code) {
  const int k = Lugar(kClavesSnas, kCodigosSna, code);
  return k < 0 ? -1 : kSnas[k].token;
}

int GetTokenOperadorLogico(std::string_view word, int row) {
  std::string w = upperCase(word);
  if (w.empty()) {
    // An empty word matches the row's first empty column.
    for (size_t i = 0; i < kLogicos.size(); ++i)
      if (!EnFilaLogica(kLogicos[i], row)) return kLogicosToken[i];
    return -1;
  }
  for (size_t i = 0; i < kLogicos.size(); ++i)
    if (kLogicos[i] == w && EnFilaLogica(w, row)) return kLogicosToken[i];
  return -1;
}

int GetTokenOperadorCondicional(std::string_view word, int row) {
  std::string w = upperCase(word);
  if (w.empty()) {
    for (size_t i = 0; i < kCondicionales.size(); ++i)
      if (!EnFilaCondicional(kCondicionales[i], row)) return static_cast<int>(i) + 1;
    return -1;
  }
  for (size_t i = 0; i < kCondicionales.size(); ++i)
    if (kCondicionales[i] == w && EnFilaCondicional(w, row)) return static_cast<int>(i) + 1;
  return -1;
}

int GetFuncionID(std::string_view name) {
  for (size_t i = 0; i < kFunciones.size(); ++i)
    if (kFunciones[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

std::string FormateoNroLinea(int n) { return fmt::format("{:>5}", n); }

}  // namespace kavrel
