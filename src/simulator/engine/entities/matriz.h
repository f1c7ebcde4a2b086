/*
 * Plain record of one matrix: its number, row and column counts, element values, initial value
 * texts and retry chain.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

struct TMatriz {
  int32_t id_matriz = 0;
  int32_t cant_filas = 0;
  int32_t cant_columnas = 0;
  std::vector<int32_t> elementos;  // row-major
  std::vector<std::string> valoresinitial;
  TRetryLinks retry_chain;
};

}  // namespace kavrel
