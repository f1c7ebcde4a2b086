#pragma once

#include <cstdint>

#include "simulator/engine/retry_links.h"

namespace kavrel {

// Time integrals (busy time, contents x time) are 64-bit: a long run overflows
// 32 bits long before its clock does.
struct TEntidadQueue {
  int32_t id_cola = 0;
  int32_t cantidad_entradas = 0;
  int32_t contenido_actual = 0;
  int64_t contenido_promedio = 0;
  int32_t contenido_maximo = 0;
  int32_t cantidad_entradas_cero = 0;
  int32_t inicio = 0;
  int32_t last_entry_time = 0;
  int32_t last_entry_id = 0;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
