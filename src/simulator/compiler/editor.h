#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/entidades.h"
#include "simulator/compiler/etiquetas.h"

// The GPSS compiler. One TEditor per compilation: Compilar reads the source in
// three passes (control statements, FUNCTION statements, blocks), collects
// every fault as a message instead of stopping, and returns the compiled
// program with its run control.
namespace kavrel {

// One run-control statement of the source (START, RESET, CLEAR, RMULT). They
// write no record: the program carries them beside the compiled text, in
// source order, for a caller that runs the program as written.
struct TControl {
  enum Tipo { Start, Reset, Clear, Rmult };
  Tipo tipo = Start;
  int32_t valor = 0;    // START's termination count, RMULT's seed
  bool reporte = true;  // START without NP as its B operand writes the report
  int linea = 0;        // 1-based source line

  bool operator==(const TControl&) const = default;
};

// What Compilar hands back.
struct TResultadoCompilacion {
  std::string programa;   // the compiled program, lines joined by CR LF
  std::string errores;    // one message per line, each ended by CR LF
  std::string warnings;   // likewise
  int32_t start = 0;      // count of the last valid START, 0 without one
  std::vector<TControl> control;  // every valid run-control statement, in source order
  int32_t lineaActual = 0;  // 0-based source line being compiled when a failure stopped it
  // Set when the compiler itself failed: the program is empty and
  // `mensajeFallo` (also the only line of `errores`) names the source line.
  bool falloInesperado = false;
  std::string mensajeFallo;

  bool Exito() const { return !falloInesperado && errores.empty(); }
};

// Ten operand slots; "#" marks an absent operand.
using TOperandos = std::array<std::string, 10>;

class TEditor {
 public:
  TEditor();

  TResultadoCompilacion Compilar(std::string_view fuente);

  const std::vector<std::string>& detalle_errores() const { return detalle_errores_; }
  const std::vector<std::string>& detalle_warnings() const { return detalle_warnings_; }

  // --- Source lines --------------------------------------------------------
  static bool EsFuncion(std::string_view linea);
  static bool EsBloque(std::string_view linea);

  // --- Operand tests (operands are upper case) -----------------------------
  static bool EsNumerico(std::string_view texto);
  // The engine holds every constant operand in 32 bits, truncated toward
  // zero: a value is valid when that keeps it. A numeric constant is valid
  // when it reads as a number whose value is valid; every numeric operand
  // and constant the compiler passes on is judged by it.
  static bool EnRango32(double valor) { return valor > -2147483649.0 && valor < 2147483648.0; }
  static bool ConstanteValida(std::string_view texto);
  // The reason appended to an invalid operand's message when it is a number
  // too large for its field; empty otherwise.
  static std::string MotivoFueraDeRango(std::string_view texto);
  static bool IdentificadorValido(std::string_view etiqueta);
  static bool NombreValido(std::string_view texto, bool numericoPermitido);
  static bool StringValido(std::string_view texto);
  // Splits an operand field into at most ten operands (see TOperandos); text
  // outside double quotes is upper-cased, quoted text keeps its case.
  TOperandos Parametros(std::string_view campo);
  static int CantidadOperandos(const TOperandos& p);

  // --- Names and SNAs -------------------------------------------------------
  int GetTipoSNA(std::string_view operando) const;
  std::string ConvertirSNA(std::string_view operando);
  std::string GetNroParametro(std::string_view op) { return GetNroEntidad(TSeccion::Parametros, op); }
  std::string GetNroFacility(std::string_view op) { return GetNroEntidad(TSeccion::Facilitys, op); }
  std::string GetNroFuncion(std::string_view op) { return GetNroEntidad(TSeccion::Funciones, op); }
  std::string GetNroGrupo(std::string_view op) { return GetNroEntidad(TSeccion::Grupos, op); }
  std::string GetNroLogicSwitch(std::string_view op) { return GetNroEntidad(TSeccion::LogicSwitchs, op); }
  std::string GetNroMatrix(std::string_view op) { return GetNroEntidad(TSeccion::Matrixs, op); }
  std::string GetNroQueue(std::string_view op) { return GetNroEntidad(TSeccion::Queues, op); }
  std::string GetNroSavevalues(std::string_view op) { return GetNroEntidad(TSeccion::Savevalues, op); }
  std::string GetNroStorage(std::string_view op) { return GetNroEntidad(TSeccion::Storages, op); }
  std::string GetNroTable(std::string_view op) { return GetNroEntidad(TSeccion::Tables, op); }
  std::string GetNroTransactionGrupo(std::string_view op) { return GetNroEntidad(TSeccion::TransactionGroups, op); }
  std::string GetNroUserChain(std::string_view op) { return GetNroEntidad(TSeccion::UserChains, op); }
  std::string GetNroEntidad(TSeccion kind, std::string_view op);
  std::string GetNroBloque(std::string_view op);
  std::string GetValorParametro(std::string_view op);
  // A value operand: a number as written, anything else through ConvertirSNA.
  std::string GetValor(std::string_view op);

  // --- Expressions -----------------------------------------------------------
  static std::string TraducirExpresion(std::string_view fuente);
  std::string AnalizarExpresion(std::string_view texto);
  static std::string ReemplazarSNAExpresion(std::string_view expresion);
  // Reports every variable, Boolean variable, function or EQU whose value
  // would be computed from itself, directly or through others, reading the
  // statement records ("line,NAME,id,...", each ended by CR LF): its
  // evaluation could never end.
  void RevisarDefinicionesRecursivas(std::string_view registros);

  // --- Name lists (read by tests and by the writer) ------------------------
  const TEntidades& Lista(TSeccion s) const { return listas_[static_cast<size_t>(s)]; }
  const TEtiquetas& Etiquetas() const { return etiquetas_; }
  bool TerminateConParametroA() const { return terminateConParametroA_; }

 private:
  friend class TEditorBloques;

  // Result of classifying one line of pass 1 or 2.
  struct TSentencia {
    // Control: a valid START, RESET, CLEAR or RMULT; Fin: END, after which
    // nothing is read; SinRegistro: a statement that writes nothing (SIMULATE,
    // or a faulty control statement, whose fault is reported).
    enum Tipo { Bloque, Control, Registro, SinRegistro, Fin } tipo = Bloque;
    std::string texto;  // record fields (Registro)
    TControl control;
  };
  TSentencia AnalizarSentencia(int n, int contadorBloques, std::string_view linea, std::string_view siguiente);
  std::string AnalizarBloque(int n, int k, std::string_view linea);
  // Translates one block's operand field: name, operator slot and operands.
  std::string TraducirBloque(int id, int n, std::string_view campo);

  // Statements: each answers the record fields after the statement name.
  std::string SentenciaBVariable(int n, const std::string& etiqueta, std::string_view campo);
  // VARIABLE (`entero`, integer arithmetic) and FVARIABLE (real arithmetic).
  std::string SentenciaVariable(int n, const std::string& etiqueta, std::string_view campo, bool entero);
  std::string SentenciaEqu(int n, const std::string& etiqueta, std::string_view campo);
  std::string SentenciaFunction(int n, const std::string& etiqueta, std::string_view campo, std::string_view datos);
  std::string SentenciaFunctionDatos(int n, std::string_view datos, int cantidad);
  std::string SentenciaInitial(int n, std::string_view campo);
  std::string SentenciaMatrix(int n, const std::string& etiqueta, std::string_view campo);
  std::string SentenciaQTable(int n, const std::string& etiqueta, std::string_view campo);
  std::string SentenciaStorage(int n, const std::string& etiqueta, std::string_view campo);
  std::string SentenciaTable(int n, const std::string& etiqueta, std::string_view campo);
  // START count[,NP]: false (with the messages) when it is faulty.
  bool SentenciaStart(int n, std::string_view campo, TControl& control);
  // RMULT seed[,...] (the first operand seeds the one generator); RESET and
  // CLEAR take no operand.
  bool SentenciaRmult(int n, std::string_view campo, TControl& control);
  bool SinOperandos(int n, std::string_view campo);
  // B (1), C (2) or D (3) of TABLE and QTABLE within what the engine holds;
  // otherwise reports the limit.
  bool DentroDelLimiteDeTabla(int n, int indice, int64_t valor);

  // The id field of a statement's label: digits as written, otherwise -k of
  // the list (appended when new).
  std::string IdEtiqueta(TSeccion kind, const std::string& etiqueta);
  // Appends a name to a list (both group lists for groups); 0 when full, with
  // a message.
  int Registrar(TSeccion kind, std::string_view nombre);

  // Messages: "Error en linea " + line (5 wide) + [infix + index] + suffix.
  void Error(int n, std::string_view sufijo);
  void ErrorIndice(int n, std::string_view infijo, int indice, std::string_view sufijo);
  void Warning(std::string texto) { detalle_warnings_.push_back(std::move(texto)); }

  std::array<TEntidades, kCantidadSecciones> listas_;
  TEtiquetas etiquetas_;
  std::vector<std::string> detalle_errores_;
  std::vector<std::string> detalle_warnings_;
  bool terminateConParametroA_ = false;
  bool listaLlena_[kCantidadSecciones] = {};
  int lineaMensajes_ = 0;  // source line of the statement or block being translated
  int32_t lineaActual_ = 0;
};

}  // namespace kavrel
