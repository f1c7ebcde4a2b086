/*
 * Plain record of one logic switch: number, current state, initial state with its flag, retry
 * chain.
 */
#pragma once

#include <cstdint>

#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

struct TLogicswitch {
  int32_t id_logicswitch = 0;
  bool estado = false;
  bool valorinitial = false;
  bool inicializado = false;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
