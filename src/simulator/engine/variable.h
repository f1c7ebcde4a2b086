#pragma once

#include <cstdint>
#include <string>

#include "simulator/engine/retry_links.h"

namespace kavrel {

struct TVariable {
  int32_t id_variable = 0;
  std::string expresion;
  bool truncar = true;
  TRetryLinks retry_chain;
  bool en_evaluacion = false;  // set while its value is being computed: a re-entry is a recursive definition
};

}  // namespace kavrel
