#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "simulator/engine/retry_links.h"
#include "simulator/engine/parametro.h"

namespace kavrel {

struct TFuncion {
  int32_t id_funcion = 0;
  TParametro argumento;
  int32_t tipo_funcion = 0;  // 1 C, 2 D, 3 E, 4 L, 5 M
  int32_t cantidad_lista = 0;
  std::vector<std::pair<TParametro, TParametro>> lista_pares;
  TRetryLinks retry_chain;
  bool en_evaluacion = false;  // set while its value is being computed: a re-entry is a recursive definition
};

}  // namespace kavrel
