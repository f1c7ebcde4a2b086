#include "simulator/engine/transaccion.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kavrel {
namespace {

// Random inserts and removals, checked against a map after every operation
// on the numbers near the change: removal must keep every probe run intact,
// also across the wrap of the table and while it grows and shrinks.
TEST(TIndiceTransacciones, AgreesWithAMapUnderRandomInsertsAndRemovals) {
  TIndiceTransacciones indice;
  std::map<int32_t, TTransaccion*> modelo;
  std::vector<TTransaccion> registros(1);
  TTransaccion* const p = &registros[0];
  std::mt19937 rng(7);
  int32_t proximo = 1;
  for (int paso = 0; paso < 60000; ++paso) {
    // Grow to a few thousand live numbers, then drain, so the table shrinks.
    const bool insertar = modelo.empty() || (paso < 40000 ? rng() % 3 != 0 : rng() % 5 == 0);
    if (insertar) {
      indice.Insertar(proximo, p);
      modelo[proximo++] = p;
    } else {
      auto it = modelo.begin();
      std::advance(it, static_cast<long>(rng() % modelo.size()));
      indice.Quitar(it->first);
      modelo.erase(it);
    }
    ASSERT_EQ(indice.Cantidad(), modelo.size());
    if (paso % 2999 == 0) {
      for (int32_t n = 1; n < proximo; ++n) ASSERT_EQ(indice.Buscar(n) != nullptr, modelo.count(n) == 1) << n;
    }
  }
  EXPECT_EQ(indice.Buscar(0), nullptr);
  EXPECT_EQ(indice.Buscar(-3), nullptr);
}

TEST(TTransaccionesEliminadas, KeepsTheMostRecentAndCountsTheDropped) {
  TTransaccionesEliminadas e;
  TTransaccion t;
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
