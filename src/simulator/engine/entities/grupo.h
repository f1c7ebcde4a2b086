#pragma once

#include <cstdint>
#include <vector>

#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

struct TGrupo {
  int32_t id_grupo = 0;
  std::vector<int32_t> cadena;  // members in insertion order
  TRetryLinks retry_chain;
};

}  // namespace kavrel
