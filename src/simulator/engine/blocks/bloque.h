#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simulator/engine/blocks/parametro.h"
#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

// Block type codes. ORDER: alphabetical block name table (kNombresBloque in
// bloque.cpp); the code is the name's place, starting at 1.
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

// Block type code of a compiled block name (case-insensitive), 0 when unknown.
int32_t BuscarTipoBloque(std::string_view nombre);
// Whether a source word names a block (the source language's 51 names).
bool EsNombreBloqueFuente(std::string_view palabra);

// The slot's conditional operator, decoded once at load. Relational (E to NE,
// and no operator, read as E), logical of facilities, logic switches and
// storages (FNV to SV), matching (M, NM), extremes (MAX, MIN) and the LOGIC
// block's S and R (its I is the I of interrupts); kOtro is any other text.
enum class TOperador : uint8_t {
  kNinguno, kE, kG, kGE, kL, kLE, kNE,
  kFNV, kFV, kI, kNI, kNU, kU, kLR, kLS, kSE, kSNE, kSF, kSNF, kSNV, kSV,
  kM, kNM, kMax, kMin, kS, kR, kOtro
};
TOperador DecodificarOperador(std::string_view texto);
inline bool EsLogico(TOperador o) { return o >= TOperador::kFNV && o <= TOperador::kSV; }
inline bool EsExtremo(TOperador o) { return o == TOperador::kMax || o == TOperador::kMin; }

struct TBloque {
  int32_t numero_bloque = 0;
  int64_t cantidad_entradas = 0;
  int32_t nro_linea_fuente = 0;
  int32_t tipo_bloque = 0;
  std::string operador_condicional;  // upper case
  TOperador operador = TOperador::kNinguno;  // operador_condicional decoded
  std::string texto_slot;            // the slot as written: file names and message texts keep their case
  std::array<TParametro, 8> operandos{};
  std::array<bool, 8> presente{};
  std::vector<std::pair<int32_t, int32_t>> match_chain;  // (transaction, assembly set)
  TRetryLinks retry_chain;
  // GENERATE only.
  int32_t total_a_generar = -1;
  bool primera_ejecucion = true;

  bool Tiene(int i) const { return presente[static_cast<size_t>(i)]; }
  const TParametro& Op(int i) const { return operandos[static_cast<size_t>(i)]; }
  // Splits the operand text at commas; empty fields leave their operand absent.
  void GenerarBloque(std::string_view operandosTexto);
};


}  // namespace kavrel
