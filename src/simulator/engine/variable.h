#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/engine/parametro.h"
#include "simulator/engine/retry_links.h"

namespace kavrel {

// An expression as text with bracketed operands ("[SNA_X 1] #3"), split once
// into the text between brackets and the operands inside them.
struct TTrozoExpresion {
  std::string texto;       // written as it stands
  bool con_valor = false;  // followed by an operand's current value
  TParametro valor;
};
std::vector<TTrozoExpresion> PartirExpresion(std::string_view expresion);

struct TVariable {
  int32_t id_variable = 0;
  std::string expresion;
  std::vector<TTrozoExpresion> trozos;  // the expression split at load
  bool truncar = true;
  TRetryLinks retry_chain;
  bool en_evaluacion = false;  // set while its value is being computed: a re-entry is a recursive definition
};

}  // namespace kavrel
