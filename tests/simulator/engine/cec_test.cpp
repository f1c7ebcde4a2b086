#include "simulator/engine/kernel/cec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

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

// Two chains on one pool (as the current chain and a delay chain share it)
// driven by random inserts, pops, removals and resets, checked after every
// operation against a plain vector kept in the documented order. Few
// priorities, so that most inserts meet ties; short chains, so that the head
// changes hands often.
TEST(TCEC, MatchesAPlainOrderedListUnderMixedOperations) {
  using Lista = std::vector<std::pair<int32_t, int32_t>>;  // (tx, priority), first first
  TNodePool pool;
  TCEC a(pool), b(pool);
  TCEC* chains[] = {&a, &b};
  Lista modelos[2];
  std::mt19937 gen(7);
  int32_t siguiente_tx = 1;
  for (int paso = 0; paso < 20000; ++paso) {
    const int k = static_cast<int>(gen() % 2);
    TCEC& c = *chains[k];
    Lista& m = modelos[k];
    const int32_t p = static_cast<int32_t>(gen() % 3);
    // 0-3 insert (0-1 ahead), 4-6 pop, 7-8 remove, 9 now and then reset.
    unsigned op = gen() % 10;
    if (op <= 3 && m.size() >= 6) op += 4;
    if (op == 9 && gen() % 8 != 0) op = 4;
    SCOPED_TRACE(::testing::Message() << "paso " << paso << " chain " << k << " op " << op << " prioridad " << p);
    if (op <= 3) {
      const bool ahead = op <= 1;
      const int32_t tx = siguiente_tx++;
      // Ahead: before the first of priority <= p; behind: before the first below p.
      auto donde = std::find_if(m.begin(), m.end(), [&](const auto& e) { return ahead ? e.second <= p : e.second < p; });
      m.insert(donde, {tx, p});
      if (ahead) c.InsertarAdelante(tx, p);
      else c.InsertarAtras(tx, p);
    } else if (op <= 6) {
      int32_t tx = -1;
      const bool hubo = c.SacarProximoElemento(tx);
      ASSERT_EQ(hubo, !m.empty());
      if (hubo) {
        EXPECT_EQ(tx, m.front().first);
        m.erase(m.begin());
      }
    } else if (op <= 8) {
      // Any member, or a number not in the chain.
      const bool miembro = !m.empty() && gen() % 4 != 0;
      const int32_t tx = miembro ? m[gen() % m.size()].first : siguiente_tx + 1;
      EXPECT_EQ(c.EstaTransaccion(tx), miembro);
      EXPECT_EQ(c.SacarElemento(tx), miembro);
      if (miembro) m.erase(std::find_if(m.begin(), m.end(), [&](const auto& e) { return e.first == tx; }));
    } else {
      c.ResetCadena();
      m.clear();
    }
    std::vector<int32_t> esperado;
    for (const auto& e : m) esperado.push_back(e.first);
    ASSERT_EQ(c.Transacciones(), esperado);
    ASSERT_EQ(c.Cantidad(), static_cast<int32_t>(m.size()));
    ASSERT_EQ(c.CadenaVacia(), m.empty());
  }
}

}  // namespace
}  // namespace kavrel
