/*
 * Checks that the store of eliminated transactions keeps the latest kRetenidas entries, counts the
 * older ones as dropped and finds kept ones by id.
 */
#include "simulator/engine/kernel/transaccion.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(TTransaccionesEliminadas, KeepsTheMostRecentAndCountsTheDropped) {
  TTransaccionesEliminadas e;
  TTransaccion t;
  // Ids 1 to 25 overflow the store, so 26 is the oldest one kept.
  const int32_t total = static_cast<int32_t>(TTransaccionesEliminadas::kRetenidas) + 25;
  for (int32_t n = 1; n <= total; ++n) {
    t.id_transaccion = n;
    t.prioridad = n % 7;
    e.Agregar(t);
  }
  EXPECT_EQ(e.Descartadas(), 25);
  EXPECT_EQ(e.Buscar(25), nullptr);
  ASSERT_NE(e.Buscar(26), nullptr);
  EXPECT_EQ(e.Buscar(total)->prioridad, total % 7);
  EXPECT_EQ(e.Buscar(total + 1), nullptr);
}

}  // namespace
}  // namespace kavrel
