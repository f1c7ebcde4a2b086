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
};

}  // namespace kavrel
