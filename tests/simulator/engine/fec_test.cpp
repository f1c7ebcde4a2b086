#include "simulator/engine/kernel/fec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kavrel {
namespace {

TEST(TFEC, EqualMoveTimesLeaveInReverseSchedulingOrder) {
  TFEC f;
  f.InsertarElemento(1, 10);  // A
  f.InsertarElemento(2, 10);  // B
  f.InsertarElemento(3, 10);  // C
  f.InsertarElemento(4, 5);
  int32_t tx = 0;
  bool mismo = false;
  ASSERT_TRUE(f.SacarProximoElemento(tx, mismo));
  EXPECT_EQ(tx, 4);
  EXPECT_FALSE(mismo);
  std::vector<int32_t> orden;
  std::vector<bool> mismos;
  while (f.SacarProximoElemento(tx, mismo)) {
    orden.push_back(tx);
    mismos.push_back(mismo);
  }
  EXPECT_EQ(orden, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(mismos, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(f.SacarProximoElemento(tx, mismo));
  EXPECT_EQ(tx, 0);
}

TEST(TFEC, RemovalReturnsMoveTimeAndKeepsOrder) {
  TFEC f;
  f.InsertarElemento(1, 30);
  f.InsertarElemento(2, 10);
  f.InsertarElemento(3, 20);
  EXPECT_EQ(f.SacarElemento(2), 10);
  EXPECT_EQ(f.SacarElemento(2), -1);
  EXPECT_EQ(f.EnOrden(), (std::vector<std::pair<int32_t, TTiempo>>{{3, 20}, {1, 30}}));
  TTiempo t = 0;
  EXPECT_TRUE(f.GetTiempoPrimerTransaccion(t));
  EXPECT_EQ(t, 20);
}

// The heap must agree with the plain ordered list it replaces: ascending move
// time, most recently scheduled first among equals, with removals mixed in.
TEST(TFEC, MatchesOrderedListModelUnderRandomUse) {
  std::mt19937 rng(7);
  TFEC f;
  std::vector<std::pair<int32_t, TTiempo>> modelo;  // (tx, time) in chain order
  int32_t proximo = 1;
  for (int paso = 0; paso < 3000; ++paso) {
    const int op = static_cast<int>(rng() % 4);
    if (op < 2 || modelo.empty()) {
      const int32_t t = static_cast<int32_t>(rng() % 50);
      f.InsertarElemento(proximo, t);
      auto it = std::find_if(modelo.begin(), modelo.end(), [&](const auto& n) { return n.second >= t; });
      modelo.insert(it, {proximo, t});
      ++proximo;
    } else if (op == 2) {
      int32_t tx = 0;
      bool mismo = false;
      ASSERT_TRUE(f.SacarProximoElemento(tx, mismo));
      ASSERT_EQ(tx, modelo.front().first);
      const int32_t t = modelo.front().second;
      modelo.erase(modelo.begin());
      ASSERT_EQ(mismo, !modelo.empty() && modelo.front().second == t);
    } else {
      const size_t i = rng() % modelo.size();
      ASSERT_EQ(f.SacarElemento(modelo[i].first), modelo[i].second);
      modelo.erase(modelo.begin() + static_cast<long>(i));
    }
  }
  EXPECT_EQ(f.EnOrden(), modelo);
}

}  // namespace
}  // namespace kavrel
