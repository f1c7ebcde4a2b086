#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/compiler/compiled_program.h"

namespace kavrel {

// One "//SENTENCIAS" record. `campos` are the fields after the statement name:
// FUNCTION gives id, A, B and the whole points text (which holds commas);
// INITIAL gives the target (an MX target keeps "(row,column)" whole) and, when
// present, the value; every other statement is split at each comma.
struct TRegistroSentencia {
  int linea = 0;
  std::string nombre;
  std::vector<std::string> campos;
};

// One "//BLOQUES" record: source line, block number, name, operator slot and
// the operand text (everything after the slot's comma, trimmed). A record that
// ends after the name has an empty slot and no operands. A slot in double
// quotes (the text of MSGBOX and WRITE) runs to its closing quote and may hold
// commas.
struct TRegistroBloque {
  int linea = 0;
  int numero = 0;
  std::string nombre;
  std::string slot;
  std::string operandos;
};

// Splits a block's operand text at its commas: "" gives no operand, ",,5"
// gives "", "", "5". Operand texts never hold commas.
std::vector<std::string> DividirOperandos(std::string_view operandos);

// Reader side of the compiled program, for the engine's loader. Leer stops at
// the first fault and leaves its reason in Error(): a missing marker gives the
// marker's load-error line (kErroresMarcador), a malformed record a line
// naming the record.
class TCompiledProgramReader {
 public:
  bool Leer(const std::vector<std::string>& lineas);
  bool Leer(std::string_view texto) { return Leer(DividirLineas(texto)); }

  const std::string& Error() const { return error_; }
  // Index into kErroresMarcador of the missing marker, -1 for any other fault.
  int MarcadorFaltante() const { return marcadorFaltante_; }

  const std::vector<std::string>& nombres(TSeccion s) const { return nombres_[static_cast<size_t>(s)]; }
  const std::vector<TRegistroSentencia>& sentencias() const { return sentencias_; }
  const std::vector<TRegistroBloque>& bloques() const { return bloques_; }

 private:
  bool Fallar(int marcador, std::string texto);
  bool LeerSentencia(const std::string& linea);
  bool LeerBloque(const std::string& linea);

  std::array<std::vector<std::string>, kCantidadSecciones> nombres_;
  std::vector<TRegistroSentencia> sentencias_;
  std::vector<TRegistroBloque> bloques_;
  std::string error_;
  int marcadorFaltante_ = -1;
};

}  // namespace kavrel
