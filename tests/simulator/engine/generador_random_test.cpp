#include "simulator/engine/kernel/generador_random.h"

#include <gtest/gtest.h>

#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"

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
  EXPECT_EQ(test::Peer(sim).GenerarNumeroRandom(10, 0), 10);
  EXPECT_EQ(sim.Random().GetEstado(), 134775814u);
  // A spread of 2 draws below 5: the first draw from state 1 is 0 (floor(5*x/2^32)).
  sim.Random().SetSemilla(1);
  EXPECT_EQ(test::Peer(sim).GenerarNumeroRandom(10, 2), 8);
}

TEST(TGeneradorRandom, JumpLandsWhereStepsLandAndRestartsTheCount) {
  // Across bit patterns of k: none, single bits, runs of ones, and a full
  // period (2^32, the identity).
  const uint64_t saltos[] = {0, 1, 2, 3, 7, 64, 1000, 65537, 1234567};
  for (const uint32_t semilla : {1u, 0u, 0xFFFFFFFFu, 987654321u}) {
    for (const uint64_t k : saltos) {
      SCOPED_TRACE(testing::Message() << "semilla " << semilla << ", k " << k);
      TGeneradorRandom pasos(semilla);
      for (uint64_t i = 0; i < k; ++i) pasos.Real();
      EXPECT_EQ(pasos.Sorteos(), k);
      TGeneradorRandom salto(semilla);
      salto.Real();
      salto.Saltar(k);
      EXPECT_EQ(salto.Sorteos(), 0u);
      // One draw, then k more: the state after k + 1 steps.
      pasos.Real();
      EXPECT_EQ(salto.GetEstado(), pasos.GetEstado());
    }
    EXPECT_EQ(TGeneradorRandom::Saltado(semilla, uint64_t{1} << 32), semilla);
    // Composition: a jump of a + b is a jump of a, then of b.
    EXPECT_EQ(TGeneradorRandom::Saltado(TGeneradorRandom::Saltado(semilla, 3000000000u), 2000000000u),
              TGeneradorRandom::Saltado(semilla, 5000000000u));
  }
}

}  // namespace
}  // namespace kavrel
