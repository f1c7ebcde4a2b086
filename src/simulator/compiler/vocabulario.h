#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The GPSS words that the compiler writes and the engine reads back: statement
// names, block names with their source numbers and engine codes, SNA codes with
// their compiled words and the entity each reads, and the operator words with
// the operator the engine decodes. Both sides look these words up here. Each
// table sits beside the enum it numbers, and the static_asserts below them fail
// the build when an enum and its table no longer agree.
namespace kavrel {

// ---- Statements -------------------------------------------------------------

// Statement numbers: the place of the name in kNombresSentencia, from 1.
enum TSentenciaId : int {
  kBVariable = 1, kClear, kEnd, kEqu, kFunction, kFVariable, kInitial, kMatrix,
  kQTable, kReset, kRmult, kSimulate, kStart, kStorage, kTable, kVariable
};

// ORDER MATTERS: sorted, and TSentenciaId follows it.
inline constexpr std::array<std::string_view, 16> kNombresSentencia = {
    "BVARIABLE", "CLEAR", "END", "EQU", "FUNCTION", "FVARIABLE", "INITIAL", "MATRIX",
    "QTABLE", "RESET", "RMULT", "SIMULATE", "START", "STORAGE", "TABLE", "VARIABLE"};
static_assert(kNombresSentencia.size() == kVariable &&
              std::is_sorted(kNombresSentencia.begin(), kNombresSentencia.end()));

// Statement number of `word` (any case), -1 when it is no statement name.
int GetSentenciaID(std::string_view word);
// The name of a statement number.
constexpr std::string_view NombreSentencia(TSentenciaId id) { return kNombresSentencia[static_cast<size_t>(id) - 1]; }

// ---- Blocks -------------------------------------------------------------------

// Engine block codes: the place of the name in kPalabrasBloque, from 1.
enum TipoBloque : int32_t {
  B_ADVANCE = 1, B_ALTER, B_ASSEMBLE, B_ASSERT, B_ASSIGN, B_ASSIGN_MAS, B_ASSIGN_MENOS, B_BUFFER, B_CLOSE,
  B_COUNT = 10, B_DDECLOSE, B_DDEOPEN, B_DDESEND, B_DEPART, B_ENTER, B_EXAMINE, B_FAVAIL, B_FUNAVAIL, B_GATE,
  B_GATHER = 20, B_GENERATE, B_INDEX, B_JOIN, B_LEAVE, B_LINK, B_LOGIC, B_LOOP, B_MARK, B_MATCH,
  B_MSAVEVALUE = 30, B_MSAVEVALUE_MAS, B_MSAVEVALUE_MENOS, B_MSGBOX, B_OPEN, B_PREEMPT, B_PRIORITY, B_QUEUE,
  B_READ, B_RELEASE,
  B_REMOVE = 40, B_RETURN, B_SAVAIL, B_SAVEVALUE, B_SAVEVALUE_MAS, B_SAVEVALUE_MENOS, B_SCAN, B_SEIZE, B_SELECT,
  B_SPLIT,
  B_SUNAVAIL = 50, B_TABULATE, B_TERMINATE, B_TEST, B_TRANSFER, B_TYPE, B_UNLINK, B_WRITE
};

// The source language has 51 block names; the compiler numbers them 1 to 51.
inline constexpr int kCantidadBloques = 51;

struct TPalabraBloque {
  std::string_view nombre;  // as the compiled program writes it
  int fuente;               // source block number 1..51; 0 for the "+"/"-" variants, never in a source
  TipoBloque codigo;
};

// ORDER MATTERS: sorted by name. Row k holds code k + 1, and the source numbers
// count the source names in this order (the variants are skipped).
inline constexpr std::array<TPalabraBloque, B_WRITE> kPalabrasBloque = {{
    {"ADVANCE", 1, B_ADVANCE},         {"ALTER", 2, B_ALTER},
    {"ASSEMBLE", 3, B_ASSEMBLE},       {"ASSERT", 4, B_ASSERT},
    {"ASSIGN", 5, B_ASSIGN},           {"ASSIGN_MAS", 0, B_ASSIGN_MAS},
    {"ASSIGN_MENOS", 0, B_ASSIGN_MENOS}, {"BUFFER", 6, B_BUFFER},
    {"CLOSE", 7, B_CLOSE},             {"COUNT", 8, B_COUNT},
    {"DDECLOSE", 9, B_DDECLOSE},       {"DDEOPEN", 10, B_DDEOPEN},
    {"DDESEND", 11, B_DDESEND},        {"DEPART", 12, B_DEPART},
    {"ENTER", 13, B_ENTER},            {"EXAMINE", 14, B_EXAMINE},
    {"FAVAIL", 15, B_FAVAIL},          {"FUNAVAIL", 16, B_FUNAVAIL},
    {"GATE", 17, B_GATE},              {"GATHER", 18, B_GATHER},
    {"GENERATE", 19, B_GENERATE},      {"INDEX", 20, B_INDEX},
    {"JOIN", 21, B_JOIN},              {"LEAVE", 22, B_LEAVE},
    {"LINK", 23, B_LINK},              {"LOGIC", 24, B_LOGIC},
    {"LOOP", 25, B_LOOP},              {"MARK", 26, B_MARK},
    {"MATCH", 27, B_MATCH},            {"MSAVEVALUE", 28, B_MSAVEVALUE},
    {"MSAVEVALUE_MAS", 0, B_MSAVEVALUE_MAS}, {"MSAVEVALUE_MENOS", 0, B_MSAVEVALUE_MENOS},
    {"MSGBOX", 29, B_MSGBOX},          {"OPEN", 30, B_OPEN},
    {"PREEMPT", 31, B_PREEMPT},        {"PRIORITY", 32, B_PRIORITY},
    {"QUEUE", 33, B_QUEUE},            {"READ", 34, B_READ},
    {"RELEASE", 35, B_RELEASE},        {"REMOVE", 36, B_REMOVE},
    {"RETURN", 37, B_RETURN},          {"SAVAIL", 38, B_SAVAIL},
    {"SAVEVALUE", 39, B_SAVEVALUE},    {"SAVEVALUE_MAS", 0, B_SAVEVALUE_MAS},
    {"SAVEVALUE_MENOS", 0, B_SAVEVALUE_MENOS}, {"SCAN", 40, B_SCAN},
    {"SEIZE", 41, B_SEIZE},            {"SELECT", 42, B_SELECT},
    {"SPLIT", 43, B_SPLIT},            {"SUNAVAIL", 44, B_SUNAVAIL},
    {"TABULATE", 45, B_TABULATE},      {"TERMINATE", 46, B_TERMINATE},
    {"TEST", 47, B_TEST},              {"TRANSFER", 48, B_TRANSFER},
    {"TYPE", 49, B_TYPE},              {"UNLINK", 50, B_UNLINK},
    {"WRITE", 51, B_WRITE}}};

constexpr bool BloquesEnOrden() {
  int fuente = 0;
  for (size_t k = 0; k < kPalabrasBloque.size(); ++k) {
    const TPalabraBloque& b = kPalabrasBloque[k];
    if (b.codigo != static_cast<int32_t>(k + 1)) return false;
    if (k > 0 && !(kPalabrasBloque[k - 1].nombre < b.nombre)) return false;
    if (b.fuente != 0 && b.fuente != ++fuente) return false;
  }
  return fuente == kCantidadBloques;
}
static_assert(BloquesEnOrden(), "kPalabrasBloque: sorted names, codes in TipoBloque order, source numbers 1..51");

// Source block number 1..51 of `word` (any case), -1 when it is no source block name.
int GetBloqueID(std::string_view word);
// Upper-case name of a source block number 1..51, empty for any other number.
std::string_view NombreBloque(int id);
// Engine code of a compiled block name (any case), 0 when unknown.
int32_t BuscarTipoBloque(std::string_view nombre);
// Whether a word names a block of the source language.
inline bool EsNombreBloqueFuente(std::string_view palabra) { return GetBloqueID(palabra) > 0; }

// ---- SNAs ---------------------------------------------------------------------

// The compiler's SNA numbers for the source codes (sorted codes, except that
// SR comes before SM).
enum TSnaId : int {
  kSnaAC = 1, kSnaBV, kSnaC, kSnaCA, kSnaCC, kSnaCH, kSnaCM, kSnaCT, kSnaF, kSnaFC, kSnaFI, kSnaFN,
  kSnaFR, kSnaFT, kSnaFV, kSnaGN, kSnaGT, kSnaLS, kSnaMB, kSnaMP, kSnaMX, kSnaM, kSnaN, kSnaP,
  kSnaPR, kSnaQ, kSnaQA, kSnaQC, kSnaQM, kSnaQT, kSnaQX, kSnaQZ, kSnaR, kSnaRN, kSnaS, kSnaSA,
  kSnaSC, kSnaSE, kSnaSF, kSnaSR, kSnaSM, kSnaST, kSnaSV, kSnaTB, kSnaTC, kSnaTD, kSnaTG, kSnaV,
  kSnaW, kSnaX, kSnaXN, kSnaZ
};

// The engine's SNA kinds: 0 a plain number, 1 to 52 the source SNAs in the
// numbering of TSnaId, then the keywords that only the compiled text writes.
enum SnaKind : int32_t {
  SNA_NUMERICO = 0, SNA_AC1, SNA_BV, SNA_C1, SNA_CA, SNA_CC, SNA_CH, SNA_CM, SNA_CT, SNA_F,
  SNA_FC = 10, SNA_FI, SNA_FN, SNA_FR, SNA_FT, SNA_FV, SNA_GN, SNA_GT, SNA_LS, SNA_MB,
  SNA_MP = 20, SNA_MX, SNA_M1, SNA_N, SNA_P, SNA_PR, SNA_Q, SNA_QA, SNA_QC, SNA_QM,
  SNA_QT = 30, SNA_QX, SNA_QZ, SNA_R, SNA_RN, SNA_S, SNA_SA, SNA_SC, SNA_SE, SNA_SF,
  SNA_SR = 40, SNA_SM, SNA_ST, SNA_SV, SNA_TB, SNA_TC, SNA_TD, SNA_TG1, SNA_V, SNA_W,
  SNA_X = 50, SNA_XN1, SNA_Z1, SNA_ALL, SNA_FIFO, SNA_LIFO, SNA_BLOQUE, SNA_BACK, SNA_BOTH, SNA_PICK,
  SNA_SBR = 60, SNA_SIM, SNA_RE, SNA_CO, SNA_FNT, SNA_PT, SNA_EQU,
  SNA_CANTIDAD
};

// What the argument of an SNA names.
enum class TEntidadSna : uint8_t {
  Ninguna,  // no entity: clock, counts, priority, random numbers, keywords
  Bloque,   // a block number or label (MB, N, W)
  BVariable, Facility, Funcion, Grupo, LogicSwitch, Matrix, Parametro, Queue, Savevalue, Storage, Table,
  UserChain, Variable
};

struct TPalabraSna {
  std::string_view codigo;     // the source code; empty for the keywords
  std::string_view compilado;  // the word after "SNA_" in the compiled text
  SnaKind kind;
  int id;                      // TSnaId of the source code, 0 for the keywords
  TEntidadSna entidad;
};

// ORDER MATTERS: row k holds SnaKind k.
inline constexpr std::array<TPalabraSna, SNA_CANTIDAD> kPalabrasSna = {{
    {"", "NUMERICO", SNA_NUMERICO, 0, TEntidadSna::Ninguna},
    {"AC", "AC1", SNA_AC1, kSnaAC, TEntidadSna::Ninguna},
    {"BV", "BV", SNA_BV, kSnaBV, TEntidadSna::BVariable},
    {"C", "C1", SNA_C1, kSnaC, TEntidadSna::Ninguna},
    {"CA", "CA", SNA_CA, kSnaCA, TEntidadSna::UserChain},
    {"CC", "CC", SNA_CC, kSnaCC, TEntidadSna::UserChain},
    {"CH", "CH", SNA_CH, kSnaCH, TEntidadSna::UserChain},
    {"CM", "CM", SNA_CM, kSnaCM, TEntidadSna::UserChain},
    {"CT", "CT", SNA_CT, kSnaCT, TEntidadSna::UserChain},
    {"F", "F", SNA_F, kSnaF, TEntidadSna::Facility},
    {"FC", "FC", SNA_FC, kSnaFC, TEntidadSna::Facility},
    {"FI", "FI", SNA_FI, kSnaFI, TEntidadSna::Facility},
    {"FN", "FN", SNA_FN, kSnaFN, TEntidadSna::Funcion},
    {"FR", "FR", SNA_FR, kSnaFR, TEntidadSna::Facility},
    {"FT", "FT", SNA_FT, kSnaFT, TEntidadSna::Facility},
    {"FV", "FV", SNA_FV, kSnaFV, TEntidadSna::Facility},
    {"GN", "GN", SNA_GN, kSnaGN, TEntidadSna::Grupo},
    {"GT", "GT", SNA_GT, kSnaGT, TEntidadSna::Grupo},
    {"LS", "LS", SNA_LS, kSnaLS, TEntidadSna::LogicSwitch},
    {"MB", "MB", SNA_MB, kSnaMB, TEntidadSna::Bloque},
    {"MP", "MP", SNA_MP, kSnaMP, TEntidadSna::Parametro},
    {"MX", "MX", SNA_MX, kSnaMX, TEntidadSna::Matrix},
    {"M", "M1", SNA_M1, kSnaM, TEntidadSna::Ninguna},
    {"N", "N", SNA_N, kSnaN, TEntidadSna::Bloque},
    {"P", "P", SNA_P, kSnaP, TEntidadSna::Parametro},
    {"PR", "PR", SNA_PR, kSnaPR, TEntidadSna::Ninguna},
    {"Q", "Q", SNA_Q, kSnaQ, TEntidadSna::Queue},
    {"QA", "QA", SNA_QA, kSnaQA, TEntidadSna::Queue},
    {"QC", "QC", SNA_QC, kSnaQC, TEntidadSna::Queue},
    {"QM", "QM", SNA_QM, kSnaQM, TEntidadSna::Queue},
    {"QT", "QT", SNA_QT, kSnaQT, TEntidadSna::Queue},
    {"QX", "QX", SNA_QX, kSnaQX, TEntidadSna::Queue},
    {"QZ", "QZ", SNA_QZ, kSnaQZ, TEntidadSna::Queue},
    {"R", "R", SNA_R, kSnaR, TEntidadSna::Storage},
    {"RN", "RN", SNA_RN, kSnaRN, TEntidadSna::Ninguna},
    {"S", "S", SNA_S, kSnaS, TEntidadSna::Storage},
    {"SA", "SA", SNA_SA, kSnaSA, TEntidadSna::Storage},
    {"SC", "SC", SNA_SC, kSnaSC, TEntidadSna::Storage},
    {"SE", "SE", SNA_SE, kSnaSE, TEntidadSna::Storage},
    {"SF", "SF", SNA_SF, kSnaSF, TEntidadSna::Storage},
    {"SR", "SR", SNA_SR, kSnaSR, TEntidadSna::Storage},
    {"SM", "SM", SNA_SM, kSnaSM, TEntidadSna::Storage},
    {"ST", "ST", SNA_ST, kSnaST, TEntidadSna::Storage},
    {"SV", "SV", SNA_SV, kSnaSV, TEntidadSna::Storage},
    {"TB", "TB", SNA_TB, kSnaTB, TEntidadSna::Table},
    {"TC", "TC", SNA_TC, kSnaTC, TEntidadSna::Table},
    {"TD", "TD", SNA_TD, kSnaTD, TEntidadSna::Table},
    {"TG", "TG1", SNA_TG1, kSnaTG, TEntidadSna::Ninguna},
    {"V", "V", SNA_V, kSnaV, TEntidadSna::Variable},
    {"W", "W", SNA_W, kSnaW, TEntidadSna::Bloque},
    {"X", "X", SNA_X, kSnaX, TEntidadSna::Savevalue},
    {"XN", "XN1", SNA_XN1, kSnaXN, TEntidadSna::Ninguna},
    {"Z", "Z1", SNA_Z1, kSnaZ, TEntidadSna::Ninguna},
    {"", "ALL", SNA_ALL, 0, TEntidadSna::Ninguna},
    {"", "FIFO", SNA_FIFO, 0, TEntidadSna::Ninguna},
    {"", "LIFO", SNA_LIFO, 0, TEntidadSna::Ninguna},
    {"", "BLOQUE", SNA_BLOQUE, 0, TEntidadSna::Ninguna},
    {"", "BACK", SNA_BACK, 0, TEntidadSna::Ninguna},
    {"", "BOTH", SNA_BOTH, 0, TEntidadSna::Ninguna},
    {"", "PICK", SNA_PICK, 0, TEntidadSna::Ninguna},
    {"", "SBR", SNA_SBR, 0, TEntidadSna::Ninguna},
    {"", "SIM", SNA_SIM, 0, TEntidadSna::Ninguna},
    {"", "RE", SNA_RE, 0, TEntidadSna::Ninguna},
    {"", "CO", SNA_CO, 0, TEntidadSna::Ninguna},
    {"", "FNT", SNA_FNT, 0, TEntidadSna::Ninguna},
    {"", "PT", SNA_PT, 0, TEntidadSna::Ninguna},
    {"", "EQU", SNA_EQU, 0, TEntidadSna::Ninguna}}};

// Row k holds kind k; a source code carries the compiler number equal to its
// kind, the codes numbering 1..52 without a gap; the keywords come after them.
constexpr bool SnasEnOrden() {
  for (size_t k = 0; k < kPalabrasSna.size(); ++k) {
    const TPalabraSna& s = kPalabrasSna[k];
    if (s.kind != static_cast<int32_t>(k) || s.compilado.empty()) return false;
    const bool fuente = k >= static_cast<size_t>(kSnaAC) && k <= static_cast<size_t>(kSnaZ);
    if (fuente != !s.codigo.empty()) return false;
    if (s.id != (fuente ? static_cast<int>(k) : 0)) return false;
  }
  return true;
}
static_assert(SnasEnOrden(), "kPalabrasSna: one row per SnaKind, source codes numbered as TSnaId");

// Compiler SNA number of a source `code` (any case), -1 when it is no SNA code.
int GetTokenSNA(std::string_view code);
// The row of a source SNA number 1..52.
inline const TPalabraSna& PalabraSna(int id) { return kPalabrasSna[static_cast<size_t>(id)]; }
// Engine kind of a compiled "SNA_<word>" (any case), -1 when it is no SNA.
int32_t BuscarSnaKind(std::string_view palabra);

// ---- Operators ----------------------------------------------------------------

// The operator of a block's slot as the engine decodes it at load. Relational
// (E to NE, and no operator, read as E), logical of facilities, logic switches
// and storages (FNV to SV), matching (M, NM), extremes (MAX, MIN) and the LOGIC
// block's S and R (its I is the I of interrupts); kOtro is any other text.
enum class TOperador : uint8_t {
  kNinguno, kE, kG, kGE, kL, kLE, kNE,
  kFNV, kFV, kI, kNI, kNU, kU, kLR, kLS, kSE, kSNE, kSF, kSNF, kSNV, kSV,
  kM, kNM, kMax, kMin, kS, kR, kOtro
};

// Where the compiler accepts an operator word (a set of these per word).
enum TUsoOperador : uint8_t {
  kEnCountSelectLogico = 1 << 0,  // COUNT and SELECT, logical mode
  kEnGate = 1 << 1,
  kEnLogic = 1 << 2,
  kEnRelacional = 1 << 3,  // COUNT and SELECT in relational mode, ALTER, REMOVE, SCAN
  kEnTest = 1 << 4,        // TEST, UNLINK
  kEnAssert = 1 << 5,
};

struct TPalabraOperador {
  std::string_view palabra;
  TOperador operador;
  uint8_t usos;  // TUsoOperador flags
};

// Where most logical and most relational words are accepted.
inline constexpr uint8_t kUsosLogicos = kEnCountSelectLogico | kEnGate;
inline constexpr uint8_t kUsosRelacionales = kEnRelacional | kEnTest | kEnAssert;

// ORDER MATTERS: sorted by word. ASSERT's T announces its type form and
// decodes as no operator of the engine.
inline constexpr std::array<TPalabraOperador, 27> kPalabrasOperador = {{
    {"E", TOperador::kE, kUsosRelacionales},
    {"FNV", TOperador::kFNV, kUsosLogicos},
    {"FV", TOperador::kFV, kUsosLogicos},
    {"G", TOperador::kG, kUsosRelacionales},
    {"GE", TOperador::kGE, kUsosRelacionales},
    {"I", TOperador::kI, kUsosLogicos | kEnLogic},
    {"L", TOperador::kL, kUsosRelacionales},
    {"LE", TOperador::kLE, kUsosRelacionales},
    {"LR", TOperador::kLR, kUsosLogicos},
    {"LS", TOperador::kLS, kUsosLogicos},
    {"M", TOperador::kM, kEnGate},
    {"MAX", TOperador::kMax, kEnRelacional | kEnAssert},
    {"MIN", TOperador::kMin, kEnRelacional | kEnAssert},
    {"NE", TOperador::kNE, kUsosRelacionales},
    {"NI", TOperador::kNI, kUsosLogicos},
    {"NM", TOperador::kNM, kEnGate},
    {"NU", TOperador::kNU, kUsosLogicos},
    {"R", TOperador::kR, kEnLogic},
    {"S", TOperador::kS, kEnLogic},
    {"SE", TOperador::kSE, kUsosLogicos},
    {"SF", TOperador::kSF, kUsosLogicos},
    {"SNE", TOperador::kSNE, kUsosLogicos},
    {"SNF", TOperador::kSNF, kUsosLogicos},
    {"SNV", TOperador::kSNV, kUsosLogicos},
    {"SV", TOperador::kSV, kUsosLogicos},
    {"T", TOperador::kOtro, kEnAssert},
    {"U", TOperador::kU, kUsosLogicos}}};

// Sorted words, each accepted somewhere, and every operator from kE to kR
// decoded from exactly one word.
constexpr bool OperadoresEnOrden() {
  for (size_t k = 0; k < kPalabrasOperador.size(); ++k) {
    if (kPalabrasOperador[k].usos == 0) return false;
    if (k > 0 && !(kPalabrasOperador[k - 1].palabra < kPalabrasOperador[k].palabra)) return false;
  }
  for (int o = static_cast<int>(TOperador::kE); o <= static_cast<int>(TOperador::kR); ++o) {
    int veces = 0;
    for (const TPalabraOperador& p : kPalabrasOperador) veces += static_cast<int>(p.operador) == o;
    if (veces != 1) return false;
  }
  return true;
}
static_assert(OperadoresEnOrden(), "kPalabrasOperador: sorted words, one word per TOperador");

// Whether the compiler accepts `word` (any case) as an operator where `uso`
// says; an empty word is never one.
bool OperadorAdmitido(std::string_view word, TUsoOperador uso);
// The operator of a slot text: kNinguno when empty, kOtro when it is no operator word.
TOperador DecodificarOperador(std::string_view texto);

}  // namespace kavrel
