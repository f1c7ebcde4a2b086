#include "simulator/engine/generador_random.h"

#include <gtest/gtest.h>

#include "simulator/engine/simulacion.h"

namespace kavrel {
namespace {

TEST(TGeneradorRandom, FromStateOneTheFirstIntegerDrawsBelow1000Are31_861_202) {
  TGeneradorRandom g(1);
  EXPECT_EQ(g.EnteroMenorQue(1000), 31);
  EXPECT_EQ(g.EnteroMenorQue(1000), 861);
  EXPECT_EQ(g.EnteroMenorQue(1000), 202);
}

TEST(TGeneradorRandom, RealDrawIsStateOver2To32) {
  TGeneradorRandom g(1);
  // x1 = 134775813 + 1
  EXPECT_DOUBLE_EQ(g.Real(), 134775814.0 / 4294967296.0);
  EXPECT_EQ(g.GetEstado(), 134775814u);
}

TEST(TGeneradorRandom, GenerarNumeroRandomWithoutSpreadStillAdvances) {
  TSimulacion sim;
  sim.Random().SetSemilla(1);
  EXPECT_EQ(sim.GenerarNumeroRandom(10, 0), 10);
  EXPECT_EQ(sim.Random().GetEstado(), 134775814u);
  // A spread of 2 draws below 5: the first draw from state 1 is 0 (floor(5*x/2^32)).
  sim.Random().SetSemilla(1);
  EXPECT_EQ(sim.GenerarNumeroRandom(10, 2), 8);
}

}  // namespace
}  // namespace kavrel
