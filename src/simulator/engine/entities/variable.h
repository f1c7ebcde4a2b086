#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/compiler/evaluate.h"
#include "simulator/engine/blocks/parametro.h"
#include "simulator/engine/kernel/retry_links.h"

namespace kavrel {

// An expression as text with bracketed operands ("[SNA_X 1] #3"), split once
// into the text between brackets and the operands inside them.
struct TTrozoExpresion {
  std::string texto;       // written as it stands
  bool con_valor = false;  // followed by an operand's current value
  TParametro valor;
};
std::vector<TTrozoExpresion> PartirExpresion(std::string_view expresion);

// Writes the expression with the operands' values (one per operand, in order)
// in their places, as the evaluator reads it.
void EscribirExpresion(const std::vector<TTrozoExpresion>& trozos, const double* valores, std::string& salida);

// The split expression compiled once; empty where it must be read as text at
// every evaluation (see CompileExpression).
TCompiledExpression CompilarExpresion(const std::vector<TTrozoExpresion>& trozos, bool entero);

// The value and status of the expression with these operand values: by the
// compiled steps where they stand for the text, else by writing and reading
// the text in `texto`. Either way the same as Evaluate on the written text.
double EvaluarExpresion(const std::vector<TTrozoExpresion>& trozos, const TCompiledExpression& compilada,
                        const double* valores, bool entero, std::string& texto, int& status);

struct TVariable {
  int32_t id_variable = 0;
  std::string expresion;
  std::vector<TTrozoExpresion> trozos;  // the expression split at load
  TCompiledExpression compilada;        // and compiled
  bool truncar = true;
  TRetryLinks retry_chain;
  bool en_evaluacion = false;  // set while its value is being computed: a re-entry is a recursive definition
};

}  // namespace kavrel
