#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "simulator/engine/cec.h"
#include "simulator/engine/retry_links.h"

namespace kavrel {

// Time integrals (busy time, contents x time) are 64-bit: a long run overflows
// 32 bits long before its clock does.
struct TFacility {
  explicit TFacility(int32_t id, TNodePool& pool) : id_facility(id), delay_chain(pool) {}
  int32_t id_facility;
  int32_t id_owner = 0;
  bool libre = true;
  bool disponible = true;
  int32_t cantidad_entradas = 0;
  std::deque<int32_t> pending_chain;
  std::deque<std::pair<int32_t, int32_t>> interrupt_chain;  // front: most recently preempted
  TRetryLinks retry_chain;
  TCEC delay_chain;
  int32_t tiempo_remanente_owner = 0;
  int64_t util = 0;
  int32_t inicio = 0;
  int32_t tiempo_acumulado_rotura = 0;
  int32_t tiempo_rotura = 0;
};

}  // namespace kavrel
