#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "simulator/engine/kernel/cec.h"
#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/kernel/tiempo.h"

namespace kavrel {

// Times, time integrals and the entry count are 64-bit (see tiempo.h).
struct TFacility {
  explicit TFacility(int32_t id, TNodePool& pool) : id_facility(id), delay_chain(pool) {}
  int32_t id_facility;
  int32_t id_owner = 0;
  bool libre = true;
  size_t pos_ocupada = 0;  // its place among the engine's busy facilities while it has an owner
  bool disponible = true;
  int64_t cantidad_entradas = 0;
  std::deque<int32_t> pending_chain;
  std::deque<std::pair<int32_t, TTiempo>> interrupt_chain;  // front: most recently preempted
  TRetryLinks retry_chain;
  TCEC delay_chain;
  TTiempo tiempo_remanente_owner = 0;
  int64_t util = 0;
  TTiempo inicio = 0;
  TTiempo tiempo_acumulado_rotura = 0;
  TTiempo tiempo_rotura = 0;
};

}  // namespace kavrel
