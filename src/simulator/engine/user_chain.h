#pragma once

#include <cstdint>
#include <deque>

#include "simulator/engine/retry_links.h"

namespace kavrel {

// Time integrals (busy time, contents x time) are 64-bit: a long run overflows
// 32 bits long before its clock does.
struct TUserChain {
  int32_t id_userchain = 0;
  bool indicador_link = false;
  int32_t contenido_actual = 0;
  int32_t cantidad_entradas = 0;
  int64_t contenido_promedio = 0;
  int32_t contenido_maximo = 0;
  int32_t inicio = 0;
  std::deque<int32_t> cadenauser;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
