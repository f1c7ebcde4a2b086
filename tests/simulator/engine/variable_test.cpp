#include "simulator/engine/entities/variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kavrel {
namespace {

// Every expression is evaluated for every pair of these values for its
// operands, by its compiled steps and by writing and reading its text.
const double kValores[] = {3,    -3,   0,     -0.0,  0.5,  -2.5, 2,    40,   1e20, -1e20, 1e-7, 0.1 + 0.2,
                           1e300, 123456789.123456789, 1, -1, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};

struct Caso {
  const char* expresion;  // as the compiled program writes it
  bool compila;           // false where only the text says how it reads
};

TEST(Variable, CompiledStepsGiveTheValueAndStatusOfTheText) {
  const Caso casos[] = {
      {" [SNA_X 1] + [SNA_X 2] #2", true},
      {" [SNA_X 1] - [SNA_X 2] / [SNA_X 1] ", true},
      {"-[SNA_X 1] #3- [SNA_X 2] ", true},
      {" [SNA_X 1] ^ [SNA_X 2] ^2", true},
      {"( [SNA_X 1] >5)&( [SNA_X 2] ~0)| [SNA_X 1] ? [SNA_X 2] ", true},
      {" [SNA_X 1] < [SNA_X 2] = [SNA_X 1] % [SNA_X 2] ", true},
      {" [SNA_X 1] @ [SNA_X 2] + [SNA_X 1] \\ [SNA_X 2] ", true},
      {"ABS [SNA_X 1] +SQRT [SNA_X 2] -LOG [SNA_X 1] #LNG [SNA_X 2] ", true},
      {"FACT [SNA_X 1] + [SNA_X 2] !", true},
      {"PI# [SNA_X 1] +EXP [SNA_X 2] ", true},
      {"SINH [SNA_X 1] /TAN [SNA_X 2] +COTH [SNA_X 1] -SECH [SNA_X 2] ", true},
      {"ASIN [SNA_X 1] +ACOS [SNA_X 2] -ATN [SNA_X 1] ", true},
      {"NO [SNA_X 1] |INT [SNA_X 2] ", true},
      {"( [SNA_X 1] )( [SNA_X 2] )", true},
      {" [SNA_X 1] EXP 1", true},
      {"1.5# [SNA_X 1] +1E3/ [SNA_X 2] ", true},
      {" [SNA_X 1] #1E30# [SNA_X 2] ", true},
      {"SIN [SNA_X 1] !", true},
      // The operand's digits run into the number beside it.
      {"2 [SNA_X 1] ", false},
      {" [SNA_X 1] 5", false},
      {" [SNA_X 1] .5", false},
      {" [SNA_X 1] E3", false},
      {"2E [SNA_X 1] ", false},
      // Read as text whatever the values: an error or an operand beside a name.
      {"( [SNA_X 1] ", false},
      {" [SNA_X 1] + [SNA_X 2] )", false},
      {"ABS- [SNA_X 1] ", false},
      {"Q [SNA_X 1] ", false},
  };
  for (const Caso& c : casos) {
    for (bool entero : {false, true}) {
      SCOPED_TRACE(std::string(c.expresion) + (entero ? " (integer)" : ""));
      const std::vector<TTrozoExpresion> trozos = PartirExpresion(c.expresion);
      const TCompiledExpression compilada = CompilarExpresion(trozos, entero);
      EXPECT_EQ(!compilada.pasos.empty(), c.compila);
      const TCompiledExpression comoTexto;
      std::string texto;
      for (double a : kValores) {
        for (double b : kValores) {
          const double valores[] = {a, b, a, b, a, b};  // X1 and X2 by turns: no case has more operands
          int statusTexto = -1, statusCompilado = -1;
          const double vTexto = EvaluarExpresion(trozos, comoTexto, valores, entero, texto, statusTexto);
          const double vCompilado = EvaluarExpresion(trozos, compilada, valores, entero, texto, statusCompilado);
          EXPECT_EQ(vTexto, vCompilado) << a << ", " << b;
          EXPECT_EQ(std::signbit(vTexto), std::signbit(vCompilado)) << a << ", " << b;
          EXPECT_EQ(statusTexto, statusCompilado) << a << ", " << b;
        }
      }
    }
  }
}

TEST(Variable, OperandsAreWrittenAsTheEvaluatorReadsThem) {
  const std::vector<TTrozoExpresion> trozos = PartirExpresion("ABS [SNA_X 1] + [SNA_X 2] ");
  const double valores[] = {-2.5, 0.1 + 0.2};
  std::string texto;
  EscribirExpresion(trozos, valores, texto);
  EXPECT_EQ(texto, "ABS (-2.5) + 0.3 ");
  // Fifteen significant digits are kept: 0.1 + 0.2 reads as 0.3.
  int status = -1;
  EXPECT_EQ(EvaluarExpresion(trozos, CompilarExpresion(trozos, false), valores, false, texto, status), 2.8);
  EXPECT_EQ(status, kEvalOk);
}

}  // namespace
}  // namespace kavrel
