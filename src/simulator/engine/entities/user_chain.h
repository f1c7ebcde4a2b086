#pragma once

#include <cstdint>
#include <deque>

#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/kernel/tiempo.h"

namespace kavrel {

// Times, time integrals and the entry count are 64-bit (see tiempo.h).
struct TUserChain {
  int32_t id_userchain = 0;
  bool indicador_link = false;
  int32_t contenido_actual = 0;
  int64_t cantidad_entradas = 0;
  int64_t contenido_promedio = 0;
  int32_t contenido_maximo = 0;
  TTiempo inicio = 0;
  std::deque<int32_t> cadenauser;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
