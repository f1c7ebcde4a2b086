#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_utils.h"  // DividirLineas, to read the compiled text back

// The compiled program: the only thing the compiler hands to the engine.
//
// Layout, in this order: sixteen name sections (a marker line "//..." and one
// upper-cased name per line; the k-th name of a section is entity -k of its
// kind), the "//SENTENCIAS" marker with the statement records (FUNCTION
// records last), and the "//BLOQUES" marker with one record per block in
// block order. Lines are joined with CR LF; nothing follows the last record.
namespace kavrel {

// Index of each name section. ORDER MATTERS: it is the order of the markers in
// the compiled text and of kMarcadoresNombres / kErroresMarcador below.
enum class TSeccion : int {
  BVariables = 0,
  Equs,
  Facilitys,
  Funciones,
  Grupos,
  LogicSwitchs,
  Matrixs,
  Parametros,
  QTables,
  Queues,
  Savevalues,
  Storages,
  Tables,
  TransactionGroups,
  UserChains,
  Variables,
};

inline constexpr int kCantidadSecciones = 16;

// Same order as TSeccion.
inline constexpr std::array<std::string_view, kCantidadSecciones> kMarcadoresNombres = {
    "//BVARIABLES", "//EQUS",    "//FACILITYS",  "//FUNCIONES",          "//GRUPOS",       "//LOGICSWITCHS",
    "//MATRIXS",    "//PARAMETROS", "//QTABLES", "//QUEUES",             "//SAVEVALUES",   "//STORAGES",
    "//TABLES",     "//TRANSACTIONGROUPS", "//USERCHAINS", "//VARIABLES"};

inline constexpr std::string_view kMarcadorSentencias = "//SENTENCIAS";
inline constexpr std::string_view kMarcadorBloques = "//BLOQUES";

// Load-error line for each missing marker. Same order as TSeccion; the last two
// belong to "//SENTENCIAS" and "//BLOQUES".
inline constexpr std::array<std::string_view, kCantidadSecciones + 2> kErroresMarcador = {
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE BVARIABLES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE EQUS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE FACILITYS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE FUNCIONES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE GRUPOS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE LOGICSWITCHS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE MATRICES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE PARAMETROS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE QTABLES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE QUEUES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE SAVEVALUES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE STORAGES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE TABLAS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE GRUPO DE TRANSACCIONES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE USERCHAINS.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE VARIABLES.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE SENTENCIAS DE CONTROL.",
    "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE BLOQUES."};

// Calls `f` with each line of a text whose every line ends in CR LF (as the
// writer keeps its sections and records), without the line end.
template <typename F>
void CadaLinea(std::string_view texto, F&& f) {
  for (size_t pos = 0; pos < texto.size();) {
    const size_t fin = texto.find("\r\n", pos);
    f(texto.substr(pos, fin - pos));
    pos = fin + 2;
  }
}

// Writer side: the compiler fills the sections and appends records as text
// ("line,NAME,fields..." and "line,block,NAME,slot,operands..."), then asks
// for the whole program.
class TCompiledProgram {
 public:
  // Appends the next name of a section (entity -k for the k-th); a name is
  // one line and holds no line end.
  void AgregarNombre(TSeccion s, std::string_view nombre);

  void AgregarSentencia(std::string_view registro);
  // Block records are the bulk of a program: they are kept as one text.
  void AgregarBloque(std::string_view registro);
  // Room for `bytes` of block records, so that the text grows without copies.
  void ReservarBloques(size_t bytes) { bloques_.reserve(bytes); }

  // The statement records so far, each ended by CR LF (see CadaLinea).
  std::string_view sentencias() const { return sentencias_; }

  // All lines of the program, markers included, in order.
  std::vector<std::string> Lineas() const;
  // The program as one text, lines joined by CR LF, no line end after the last.
  std::string Texto() const&;
  // The same text built in the block records' storage, which it takes over:
  // the rest goes in front of the records, in place when the room reserved
  // for them allows.
  std::string Texto() &&;

 private:
  // Calls `linea` with each line in front of the block records, in order:
  // name sections, statements and the block marker.
  template <typename F>
  void RecorrerCabecera(F&& linea) const;
  // Their bytes, each line with its CR LF.
  size_t LargoCabecera() const;

  // Each section's names, each ended by CR LF: thousands of short names
  // take little more than their text.
  std::array<std::string, kCantidadSecciones> nombres_;
  std::string sentencias_;  // statement records, each ended by CR LF
  std::string bloques_;  // block records, each ended by CR LF
  size_t cantidadBloques_ = 0;
};

}  // namespace kavrel
