#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simulator/compiler/vocabulario.h"
#include "simulator/engine/blocks/parametro.h"
#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

// TipoBloque, TOperador and their lookups (BuscarTipoBloque,
// DecodificarOperador) are the vocabulary shared with the compiler; these two
// read TOperador's order (the logical operators run from kFNV to kSV).
inline bool EsLogico(TOperador o) { return o >= TOperador::kFNV && o <= TOperador::kSV; }
inline bool EsExtremo(TOperador o) { return o == TOperador::kMax || o == TOperador::kMin; }

class TSimulacion;

struct TBloque {
  // The engine's routine for this block's code, chosen once at load.
  using TEjecutor = void (*)(TSimulacion&, TBloque&);
  TEjecutor ejecutar = nullptr;
  int32_t numero_bloque = 0;
  int64_t cantidad_entradas = 0;
  // Live transactions whose current block this is (the match chain aside),
  // kept by TSimulacion::PonerBloqueActual.
  int32_t presentes = 0;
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
