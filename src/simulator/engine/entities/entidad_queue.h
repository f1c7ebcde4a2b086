#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/kernel/tiempo.h"

namespace kavrel {

struct TTransaccion;

// Times, time integrals and the entry counts are 64-bit (see tiempo.h).
struct TEntidadQueue {
  int32_t id_cola = 0;
  int64_t cantidad_entradas = 0;
  int32_t contenido_actual = 0;
  int64_t contenido_promedio = 0;
  int32_t contenido_maximo = 0;
  int64_t cantidad_entradas_cero = 0;
  TTiempo inicio = 0;
  TTiempo last_entry_time = 0;
  int32_t last_entry_id = 0;
  // The live members, in no order: each member's entry on the transaction
  // (TTiempoCola) keeps its place here, so that entering and leaving cost the
  // same however many transactions are in the queue.
  std::vector<TTransaccion*> miembros;
  // Members destroyed without a DEPART: (transaction number, relative entry
  // time). Live members keep their entry time on the transaction itself; a
  // destroyed one still counts in the contents, so it stays listed here.
  std::vector<std::pair<int32_t, TTiempo>> miembros_eliminados;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
