#include "simulator/engine/kernel/cec.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

// Chain holding transactions 1..4 with priorities 5, 3, 3, 1.
std::vector<int32_t> Con(bool ahead, int32_t prioridad) {
  TNodePool pool;
  TCEC c(pool);
  c.InsertarAtras(1, 5);
  c.InsertarAtras(2, 3);
  c.InsertarAtras(3, 3);
  c.InsertarAtras(4, 1);
  if (ahead) c.InsertarAdelante(9, prioridad);
  else c.InsertarAtras(9, prioridad);
  return c.Transacciones();
}

TEST(TCEC, AheadAndBehindPlaceAtTheEdgesOfThePriorityClass) {
  struct Caso {
    bool ahead;
    int32_t prioridad;
    std::vector<int32_t> esperado;
  } casos[] = {
      {true, 3, {1, 9, 2, 3, 4}}, {false, 3, {1, 2, 3, 9, 4}}, {true, 7, {9, 1, 2, 3, 4}},
      {false, 7, {9, 1, 2, 3, 4}}, {true, 0, {1, 2, 3, 4, 9}}, {false, 1, {1, 2, 3, 4, 9}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << "ahead=" << c.ahead << " prioridad=" << c.prioridad);
    EXPECT_EQ(Con(c.ahead, c.prioridad), c.esperado);
  }
}

TEST(TCEC, TailStaysValidAfterRemovingTheLastNode) {
  TNodePool pool;
  TCEC c(pool);
  c.InsertarAtras(1, 0);
  c.InsertarAtras(2, 0);
  EXPECT_TRUE(c.SacarElemento(2));
  c.InsertarAtras(3, 0);  // must follow 1, not the freed node
  EXPECT_EQ(c.Transacciones(), (std::vector<int32_t>{1, 3}));
  int32_t tx = 0;
  EXPECT_TRUE(c.SacarProximoElemento(tx));
  EXPECT_TRUE(c.SacarProximoElemento(tx));
  EXPECT_EQ(tx, 3);
  EXPECT_FALSE(c.SacarProximoElemento(tx));
  c.InsertarAtras(4, 2);
  EXPECT_EQ(c.Transacciones(), (std::vector<int32_t>{4}));
  EXPECT_FALSE(c.SacarElemento(99));
}

}  // namespace
}  // namespace kavrel
