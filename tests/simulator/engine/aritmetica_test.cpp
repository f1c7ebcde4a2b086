// Values that would leave their range: the clock and the 64-bit counts go on,
// 32-bit values saturate where an operand reads them, and arithmetic that
// cannot saturate stops the run naming its block. Through compiled programs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"

namespace kavrel {
namespace {

using test::CorrerFuente;

std::string Desborde(int bloque) {
  return "El resultado de una operación excede el rango de los valores enteros. (Bloque: " + std::to_string(bloque) +
         ").";
}

// Operand values into 32 bits: toward zero inside the range, saturating at
// and beyond its ends, NaN as 0.
TEST(Truncar32, TruncatesTowardZeroAndSaturates) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<double, int32_t>> casos = {
      {0.0, 0},          {-0.7, 0},         {2.9, 2},          {-2.9, -2},
      {2147483646.9, 2147483646},           {2147483647.0, INT32_MAX},  {2147483647.5, INT32_MAX},
      {2147483648.0, INT32_MAX},            {1e300, INT32_MAX},         {inf, INT32_MAX},
      {-2147483647.9, -2147483647},         {-2147483648.0, INT32_MIN}, {-2147483648.5, INT32_MIN},
      {-2147483649.0, INT32_MIN},           {-inf, INT32_MIN},          {nan, 0}};
  for (const auto& [v, esperado] : casos) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Truncar32(v), esperado);
  }
}

// Constant operands read as whole numbers (truncated once, at load) give what
// the same values computed at run time give; the compiler lets through only
// constants whose whole part fits 32 bits, so the ends of that range are the
// largest ones.
TEST(Truncar32, ConstantOperandsReadAsWholeNumbersLikeComputedOnes) {
  auto sim = CorrerFuente(
      "         GENERATE ,,,1\n"
      "         ASSIGN   1,2.9\n"
      "         ASSIGN   2,-2.9\n"
      "         ASSIGN   3,2147483647.9\n"
      "         ASSIGN   4,-2147483648.9\n"
      "         SAVEVALUE 1,P1\n"
      "         SAVEVALUE 2,P2\n"
      "         SAVEVALUE 3,P3\n"
      "         SAVEVALUE 4,P4\n"
      "         ADVANCE  3.7\n"
      "         SAVEVALUE 5,AC1\n"
      "         TERMINATE 1\n"
      "         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 2);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), -2);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), INT32_MAX);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(4), INT32_MIN);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(5), 3);
}

TEST(Reloj, PassesTwoToThe31WithoutWrappingAndSnasSaturate) {
  auto sim = CorrerFuente(
      "         GENERATE ,,,1\n"
      "         ADVANCE  2147483640\n"
      "         ADVANCE  100\n"
      "         MARK\n"
      "         MARK     1\n"
      "         ADVANCE  7\n"
      "         SAVEVALUE RELOJ,AC1\n"
      "         SAVEVALUE DIF,M1\n"
      "         SAVEVALUE MARCA,P1\n"
      "         TERMINATE 1\n"
      "         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(sim->getAC1(), 2147483747);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(-1), INT32_MAX);  // AC1 read as an operand
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(-2), 7);          // the mark time kept all its bits
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(-3), INT32_MAX);  // MARK into a 32-bit parameter
  std::vector<std::string> reporte;
  TLecturaSimulacion(*sim).GenerarReporte2(reporte);
  ASSERT_GE(reporte.size(), 4u);
  EXPECT_EQ(reporte[3], "        0   2147483747        10           0            0");
}

TEST(Reloj, NeverGoesBackwardsWithTwoTransactions) {
  auto sim = CorrerFuente(
      "         GENERATE ,,,1\n"
      "         ADVANCE  2147483640\n"
      "         ADVANCE  100\n"
      "         TERMINATE 1\n"
      "         GENERATE ,,2147483645,1\n"
      "         TERMINATE\n"
      "         START 1\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(sim->getAC1(), 2147483740);
  EXPECT_EQ(sim->GetBloque(6)->cantidad_entradas, 1);  // the second one came and went before
}

TEST(Reloj, SpreadBeyondThe32BitRangeIsAPositiveDelay) {
  // With seed 1 the draw of 2147483647 +- 5 lands above INT32_MAX, where it
  // once wrapped to a negative time.
  auto sim = CorrerFuente(
      "         GENERATE ,,,1\n"
      "         ADVANCE  2147483647,5\n"
      "         TERMINATE 1\n"
      "         START 1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_GT(sim->getAC1(), INT32_MAX);
  EXPECT_LE(sim->getAC1(), 2147483652);
}

TEST(Reloj, SchedulingPastTheLargestTimeIsARunTimeError) {
  auto sim = CorrerFuente(
      "         GENERATE ,,,1\n"
      "VUELTA   ADVANCE  2147483647\n"
      "         TRANSFER ,VUELTA\n"
      "         START 1\n");
  EXPECT_EQ(sim->GetTipoError(), "El tiempo de simulación excede el máximo representable. (Bloque: 2).");
  EXPECT_EQ(sim->getAC1(), 465661LL * 2147483647);  // the last whole delay below 10^15
  EXPECT_FALSE(sim->Finalize());
  EXPECT_EQ(sim->GetMensajeError()[2], "Siguiente bloque :    2,  VUELTA   ADVANCE  2147483647");
}

TEST(Reloj, AnArrivalPastTheLargestTimeNamesItsGenerate) {
  // The GENERATE runs while its arrival moves to the current events chain,
  // after the TERMINATE was the last block executed.
  auto sim = CorrerFuente(
      "         GENERATE 2147483647\n"
      "         TERMINATE\n"
      "         START 1\n");
  EXPECT_EQ(sim->GetTipoError(), "El tiempo de simulación excede el máximo representable. (Bloque: 1).");
}

TEST(Desbordes, ArithmeticThatCannotSaturateStopsAtItsBlock) {
  struct Caso {
    const char* bloques;  // after "GENERATE ,,,1" (block 1)
    int bloque;
  } casos[] = {
      {"         SAVEVALUE 1,2147483647\n         SAVEVALUE 1+,1\n", 3},
      {"         SAVEVALUE 1,-2147483647\n         SAVEVALUE 1-,2\n", 3},
      {"         MSAVEVALUE MAT,1,1,2147483647\n         MSAVEVALUE MAT+,1,1,1\n", 3},
      {"         ASSIGN   1,2147483647\n         ASSIGN   1+,1\n", 3},
      {"         ASSIGN   1,-2147483647\n         ASSIGN   1-,2\n", 3},
      {"         ASSIGN   1,-2147483648\n         LOOP     1,2\n", 3},
      {"         ASSIGN   1,2147483647\n         INDEX    1,1\n", 3},
      {"         QUEUE    COLA,2147483647\n         QUEUE    COLA,1\n", 3},
      {"         ASSEMBLE -2147483648\n", 2},
      {"         GATHER   -2147483648\n", 2},
      {"         TERMINATE -2147483647\n", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloques);
    auto sim = CorrerFuente(std::string("MAT      MATRIX   ,2,2\n         GENERATE ,,,1\n") + c.bloques +
                            "         TERMINATE 1\n         START 1\n");
    EXPECT_EQ(sim->GetTipoError(), Desborde(c.bloque));
  }
}

TEST(Desbordes, StorageIntegralBeyond64BitsStopsAtTheLeave) {
  // 2^31 - 1 units held for more than 2^32 time units.
  auto sim = CorrerFuente(
      "ALM      STORAGE  2147483647\n"
      "         GENERATE ,,,1\n"
      "         ENTER    ALM,2147483647\n"
      "         ADVANCE  2147483647\n"
      "         ADVANCE  2147483647\n"
      "         ADVANCE  2147483647\n"
      "         LEAVE    ALM,2147483647\n"
      "         TERMINATE 1\n"
      "         START 1\n");
  EXPECT_EQ(sim->GetTipoError(), Desborde(6));
}

TEST(Desbordes, TableCountsTakeWeightsBeyond32Bits) {
  auto sim = CorrerFuente(
      "T        TABLE    P1,0,10,4\n"
      "         GENERATE ,,,2\n"
      "         ASSIGN   1,15\n"
      "         TABULATE T,2147483647\n"
      "         TERMINATE 1\n"
      "         START 2\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetTabla(-1)->cantidad_acumulada, 4294967294);
  EXPECT_EQ(test::Peer(*sim).GetTabla(-1)->clases_frecuencia[2], 4294967294);
}

TEST(Desbordes, TransferAllOverAWideRangeStopsAtTheFirstMissingBlock) {
  // Candidates 3 and 2147483647: stepping past INT32_MAX, or listing every
  // block in between, is what must not happen.
  auto sim = CorrerFuente(
      "         GENERATE ,,,1\n"
      "         TRANSFER ALL,3,2147483647,2147483647\n"
      "         GATE LS  LLAVE\n"
      "         TERMINATE 1\n"
      "         START 1\n");
  EXPECT_EQ(sim->GetTipoError(),
            "Se intentó verificar la posibilidad de entrar a un bloque inexistente. (Bloque: 2147483647).");
}

}  // namespace
}  // namespace kavrel
