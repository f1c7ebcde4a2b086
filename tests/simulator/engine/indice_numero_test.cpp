#include "simulator/engine/kernel/indice_numero.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>

namespace kavrel {
namespace {

// Random inserts, updates and removals checked against a map: removal must
// keep every probe run intact, also across the wrap of the table and while it
// grows to a few thousand numbers and shrinks again as they drain.
TEST(TIndicePorNumero, AgreesWithAMapUnderRandomInsertsAndRemovals) {
  TIndicePorNumero<int32_t> indice;
  std::map<int32_t, int32_t> modelo;
  std::mt19937 rng(7);
  int32_t proximo = 1;
  for (int paso = 0; paso < 60000; ++paso) {
    const bool insertar = modelo.empty() || (paso < 40000 ? rng() % 3 != 0 : rng() % 5 == 0);
    if (insertar) {
      indice.Insertar(proximo, proximo * 3);
      modelo[proximo] = proximo * 3;
      ++proximo;
    } else {
      auto it = modelo.begin();
      std::advance(it, static_cast<long>(rng() % modelo.size()));
      if (rng() % 4 == 0) {
        *indice.Buscar(it->first) = -it->first;
        it->second = -it->first;
      } else {
        indice.Quitar(it->first);
        modelo.erase(it);
      }
    }
    ASSERT_EQ(indice.Cantidad(), modelo.size());
    if (paso % 2999 == 0) {
      for (int32_t n = 1; n < proximo; ++n) {
        auto it = modelo.find(n);
        const int32_t* v = indice.Buscar(n);
        ASSERT_EQ(v != nullptr, it != modelo.end()) << n;
        if (v) {
          ASSERT_EQ(*v, it->second) << n;
        }
      }
    }
  }
  EXPECT_EQ(indice.Buscar(0), nullptr);
  EXPECT_EQ(indice.Buscar(-3), nullptr);
}

}  // namespace
}  // namespace kavrel
