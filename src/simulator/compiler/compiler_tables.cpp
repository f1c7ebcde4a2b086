#include "simulator/compiler/compiler_tables.h"

#include <algorithm>
#include <array>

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

// A word upper-cased into a small buffer: the vocabulary's words are short,
// so a longer word is none of them and needs no copy (`largo` answers false).
class TPalabra {
 public:
  explicit TPalabra(std::string_view word) : largo_(word.size()) {
    if (!Cabe()) return;
    for (size_t i = 0; i < largo_; ++i) buf_[i] = Mayuscula(word[i]);
  }
  bool Cabe() const { return largo_ <= sizeof(buf_); }
  std::string_view texto() const { return {buf_, largo_}; }

 private:
  char buf_[16];
  size_t largo_;
};

template <typename Array>
int Buscar(const Array& tabla, std::string_view word) {
  TPalabra p(word);
  if (!p.Cabe()) return -1;
  const std::string_view w = p.texto();
  auto it = std::lower_bound(tabla.begin(), tabla.end(), w);
  if (it == tabla.end() || *it != w) return -1;
  return static_cast<int>(it - tabla.begin()) + 1;
}

}  // namespace

int GetSentenciaID(std::string_view word) { return Buscar(kSentencias, word); }
int GetBloqueID(std::string_view word) { return Buscar(kKeyword, word); }

std::string_view NombreBloque(int id) {
  return id >= 1 && id <= kCantidadBloques ? kKeyword[id - 1] : std::string_view();
}

int GetTokenSNA(std::string_view code) {
  TPalabra p(code);
  if (!p.Cabe()) return -1;
  const std::string_view c = p.texto();
  auto it = std::lower_bound(kSnas.begin(), kSnas.end(), c,
                             [](const TSna& s, std::string_view v) { return s.code < v; });
  return it != kSnas.end() && it->code == c ? it->token : -1;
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
