/*
 * Plain record of one storage: capacity, free units, entries, booked time integrals, and its retry
 * and delay chains.
 */
#pragma once

#include <cstdint>

#include "simulator/engine/kernel/cec.h"
#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/kernel/tiempo.h"

namespace kavrel {

// Times, time integrals and the entry count are 64-bit (see tiempo.h).
struct TStorage {
  TStorage(int32_t id, int32_t capacidad, TNodePool& pool)
      : id_storage(id), capacidad_maxima(capacidad), capacidad_libre(capacidad), delay_chain(pool) {}
  int32_t id_storage;
  bool disponible = true;
  int32_t capacidad_maxima;
  // Units in use are capacidad_maxima minus this.
  int32_t capacidad_libre;
  int64_t cantidad_entradas = 0;
  int64_t contenido_promedio = 0;
  int32_t min = 0;
  int32_t max = 0;
  int64_t util = 0;
  // Start of the open span not yet booked into util.
  TTiempo inicio = 0;
  TRetryLinks retry_chain;
  TCEC delay_chain;
};

}  // namespace kavrel
