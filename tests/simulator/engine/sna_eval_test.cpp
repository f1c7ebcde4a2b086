// Evaluation of variables and functions through GPSS source.
#include <gtest/gtest.h>

#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"

namespace kavrel {
namespace {

// Definitions that reach themselves, each through a parameter so that only
// the run can see the cycle. The run must end with the error naming where the
// cycle was closed, not with a stack overflow.
TEST(SnaEval, ADefinitionThatReachesItselfIsARunTimeError) {
  struct Caso {
    const char* programa;
    const char* error;
  } casos[] = {
      {"1        VARIABLE V*1+1\n"
       "         GENERATE 10,,,1\n         ASSIGN 1,1\n         TEST GE V1,5\n",
       "Definición recursiva de 1."},
      {"CICLO    VARIABLE V*1+1\n"
       "         GENERATE 10,,,1\n         ASSIGN 1,-1\n         TEST GE V$CICLO,5\n",
       "Definición recursiva de CICLO."},
      {"1        FVARIABLE V*2/2\n2        VARIABLE V1+1\n"
       "         GENERATE 10,,,1\n         ASSIGN 2,2\n         TEST GE V2,5\n",
       "Definición recursiva de 2."},
      {"1        BVARIABLE BV*1'AND'1\n"
       "         GENERATE 10,,,1\n         ASSIGN 1,1\n         TEST E BV1,1\n",
       "Definición recursiva de 1."},
      {"1        FUNCTION P1,D2\n1,5/2,FN*2\n"
       "         GENERATE 10,,,1\n         ASSIGN 1,2\n         ASSIGN 2,1\n         TEST GE FN1,5\n",
       "Definición recursiva de 1."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.programa);
    auto sim = test::CorrerFuente(std::string(c.programa) + "         TERMINATE 1\n         START 1\n");
    ASSERT_TRUE(sim->HayError());
    EXPECT_EQ(sim->GetTipoError(), c.error);
    EXPECT_FALSE(sim->Finalize());
    std::vector<std::string> reporte;
    TLecturaSimulacion(*sim).GenerarReporte2(reporte);
    EXPECT_FALSE(reporte.empty());
  }
}

// A chain of distinct definitions is no recursion, but one deeper than the
// engine evaluates ends the run before it exhausts the stack.
TEST(SnaEval, DefinitionsNestedTooDeepAreARunTimeError) {
  auto cadena = [](int n) {
    std::string s;
    for (int i = 1; i < n; ++i) s += std::to_string(i) + "        VARIABLE V" + std::to_string(i + 1) + "+1\n";
    return s + std::to_string(n) + "        VARIABLE 1\n         GENERATE 10,,,1\n         TEST GE V1,5\n"
                                   "         SAVEVALUE 1,V1\n         TERMINATE 1\n         START 1\n";
  };
  auto corta = test::CorrerFuente(cadena(256));
  EXPECT_FALSE(corta->HayError()) << corta->GetTipoError();
  EXPECT_EQ(test::Peer(*corta).GetSavevalue(1), 256);
  auto larga = test::CorrerFuente(cadena(5000));
  ASSERT_TRUE(larga->HayError());
  EXPECT_EQ(larga->GetTipoError(), "Definiciones de variables o funciones anidadas a más niveles que 256: 257.");
}

// The same definition used twice in one expression, and again on the next
// evaluation, is no recursion.
TEST(SnaEval, ADefinitionUsedTwiceIsNotRecursive) {
  auto sim = test::CorrerFuente(
      "1        VARIABLE V2+V2\n2        VARIABLE FN3\n3        FUNCTION P1,D2\n1,2/2,3\n"
      "         GENERATE 10,,,2\n         ASSIGN 1,2\n         TEST GE V1,6\n"
      "         SAVEVALUE 1+,V1\n         TERMINATE 1\n         START 2\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 12);
}

// Negative SNA values inside an expression: as a function's argument and
// after an operator they must read as the number they are, never as 0.
TEST(SnaEval, NegativeValuesInsideExpressions) {
  auto sim = test::CorrerFuente(
      "VALOR    VARIABLE ABS X1\n"
      "DIF      VARIABLE X1-X2\n"
      "PROD     VARIABLE X1#X2/X1\n"
      "POT      FVARIABLE X2^2\n"
      "         GENERATE 1,,,1\n"
      "         SAVEVALUE 1,-3\n"
      "         SAVEVALUE 2,-4\n"
      "         SAVEVALUE 3,V$VALOR\n"
      "         SAVEVALUE 4,V$DIF\n"
      "         SAVEVALUE 5,V$PROD\n"
      "         SAVEVALUE 6,V$POT\n"
      "         TERMINATE 1\n         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 3);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(4), 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(5), -4);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(6), 16);
}

// A clock or count written in indirect form reads the clock itself (its
// argument means nothing), never 0.
TEST(SnaEval, ClocksReadIndirectlyAreTheClocks) {
  auto sim = test::CorrerFuente(
      "         GENERATE 10,,,3\n"
      "         ASSIGN 5,7\n"
      "         SAVEVALUE 1,AC*5\n"
      "         SAVEVALUE 2,TG*5\n"
      "         TERMINATE 1\n         START 3\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 30);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 1);
}

}  // namespace
}  // namespace kavrel
