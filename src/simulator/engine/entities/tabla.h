#pragma once

#include <cstdint>
#include <vector>

#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/blocks/parametro.h"

namespace kavrel {

// A frequency table; a queue table uses `cola` instead of `argumento`. Counts
// are 64-bit: each TABULATE adds its weight, up to 2^31 at a time.
struct TTabla {
  int32_t id_tabla = 0;
  int32_t nro_linea_fuente = 0;
  bool es_qtabla = false;
  TParametro argumento;
  int32_t cola = 0;
  std::vector<int64_t> clases_frecuencia;
  int32_t cantidad_clases = 0;
  int32_t primer_frecuencia = 0;
  int32_t tamano_clase = 0;
  double valor_maximo = 0;
  bool hay_maximo = false;
  double suma_x = 0;
  double suma_x2 = 0;
  double suma_x_overflow = 0;
  double suma_x2_overflow = 0;
  int64_t cantidad_acumulada = 0;
  int64_t cantidad_acumulada_overflow = 0;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
