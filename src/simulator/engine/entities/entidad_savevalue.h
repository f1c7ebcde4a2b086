/*
 * Plain record of one savevalue: number, current value, initial value with its flag, retry chain.
 */
#pragma once

#include <cstdint>

#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

struct TEntidadSavevalue {
  int32_t id_savevalue = 0;
  int32_t valor = 0;
  int32_t valorinitial = 0;
  bool inicializado = false;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
