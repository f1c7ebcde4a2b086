#include "simulator/engine/kernel/fec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kavrel {
namespace {

// Records 1, 2, ... hold transactions 101, 102, ... in these tests.
void Insertar(TFEC& f, uint32_t registro, TTiempo t) { f.InsertarElemento(registro, 100 + static_cast<int32_t>(registro), t); }

TEST(TFEC, EqualMoveTimesLeaveInReverseSchedulingOrder) {
  TFEC f;
  Insertar(f, 1, 10);  // A
  Insertar(f, 2, 10);  // B
  Insertar(f, 3, 10);  // C
  Insertar(f, 4, 5);
  uint32_t r = 0;
  bool mismo = false;
  ASSERT_TRUE(f.SacarProximoElemento(r, mismo));
  EXPECT_EQ(r, 4u);
  EXPECT_FALSE(mismo);
  std::vector<uint32_t> orden;
  std::vector<bool> mismos;
  while (f.SacarProximoElemento(r, mismo)) {
    orden.push_back(r);
    mismos.push_back(mismo);
  }
  EXPECT_EQ(orden, (std::vector<uint32_t>{3, 2, 1}));
  EXPECT_EQ(mismos, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(f.SacarProximoElemento(r, mismo));
  EXPECT_EQ(r, 0u);
}

TEST(TFEC, RemovalReturnsMoveTimeAndKeepsOrder) {
  TFEC f;
  Insertar(f, 1, 30);
  Insertar(f, 2, 10);
  Insertar(f, 3, 20);
  EXPECT_TRUE(f.EstaRegistro(2));
  EXPECT_EQ(f.SacarElemento(2), 10);
  EXPECT_FALSE(f.EstaRegistro(2));
  EXPECT_EQ(f.SacarElemento(2), -1);
  EXPECT_EQ(f.SacarElemento(99), -1);
  EXPECT_EQ(f.EnOrden(), (std::vector<std::pair<int32_t, TTiempo>>{{103, 20}, {101, 30}}));
  TTiempo t = 0;
  EXPECT_TRUE(f.GetTiempoPrimerTransaccion(t));
  EXPECT_EQ(t, 20);
}

// A record scheduled again leaves its old time; a reused record lists its new
// transaction.
TEST(TFEC, RecordScheduledAgainMovesAndReusedRecordShowsItsTransaction) {
  TFEC f;
  Insertar(f, 1, 30);
  Insertar(f, 2, 10);
  Insertar(f, 1, 5);
  EXPECT_EQ(f.Cantidad(), 2);
  EXPECT_EQ(f.EnOrden(), (std::vector<std::pair<int32_t, TTiempo>>{{101, 5}, {102, 10}}));
  uint32_t r = 0;
  bool mismo = false;
  ASSERT_TRUE(f.SacarProximoElemento(r, mismo));
  EXPECT_EQ(r, 1u);
  f.InsertarElemento(1, 500, 40);
  EXPECT_EQ(f.EnOrden(), (std::vector<std::pair<int32_t, TTiempo>>{{102, 10}, {500, 40}}));
}

// The heap must agree with the plain ordered list it replaces: ascending move
// time, most recently scheduled first among equals, with removals mixed in.
// Records are reused as soon as they leave, as the engine reuses them. With
// insertion numbers bounded low they are renumbered over and over on the way.
void ComparaConListaOrdenada(uint32_t ultimoOrden) {
  SCOPED_TRACE(ultimoOrden);
  std::mt19937 rng(7);
  TFEC f(ultimoOrden);
  std::vector<std::pair<int32_t, TTiempo>> modelo;  // (tx, time) in chain order
  std::vector<uint32_t> libres;
  std::vector<uint32_t> registro_de(1);  // by tx
  uint32_t registros = 0;
  int32_t proximo = 1;
  for (int paso = 0; paso < 3000; ++paso) {
    const int op = static_cast<int>(rng() % 4);
    if (op < 2 || modelo.empty()) {
      const int32_t t = static_cast<int32_t>(rng() % 50);
      uint32_t r = registros;
      if (!libres.empty()) {
        r = libres.back();
        libres.pop_back();
      } else {
        ++registros;
      }
      registro_de.push_back(r);
      f.InsertarElemento(r, proximo, t);
      auto it = std::find_if(modelo.begin(), modelo.end(), [&](const auto& n) { return n.second >= t; });
      modelo.insert(it, {proximo, t});
      ++proximo;
    } else if (op == 2) {
      uint32_t r = 0;
      bool mismo = false;
      ASSERT_TRUE(f.SacarProximoElemento(r, mismo));
      ASSERT_EQ(r, registro_de[static_cast<size_t>(modelo.front().first)]);
      const TTiempo t = modelo.front().second;
      modelo.erase(modelo.begin());
      ASSERT_EQ(mismo, !modelo.empty() && modelo.front().second == t);
      libres.push_back(r);
    } else {
      const size_t i = rng() % modelo.size();
      const uint32_t r = registro_de[static_cast<size_t>(modelo[i].first)];
      ASSERT_EQ(f.SacarElemento(r), modelo[i].second);
      modelo.erase(modelo.begin() + static_cast<long>(i));
      libres.push_back(r);
    }
  }
  EXPECT_EQ(f.EnOrden(), modelo);
}

TEST(TFEC, MatchesOrderedListModelUnderRandomUse) {
  for (uint32_t ultimo : {UINT32_MAX, 40u, 3u}) ComparaConListaOrdenada(ultimo);
}

}  // namespace
}  // namespace kavrel
