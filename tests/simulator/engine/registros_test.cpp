#include <gtest/gtest.h>

#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"

namespace kavrel {
namespace {

using test::ProgramaCompilado;

TEST(Registros, SnapshotOfAFacilityWithWaitersAndTheFutureChain) {
  // Three arrivals at 0, one after the other, want facility CAJA for 10.
  ProgramaCompilado p;
  p.nombres[TSeccion::Facilitys] = {"CAJA"};
  p.nombres[TSeccion::Parametros] = {"TIPO"};
  p.sentencias = {"1,TABLE,1,SNA_P -1,0,5,3"};
  p.bloques = {"2,1,GENERATE,,,,,3", "3,2,ASSIGN,,-1,7", "4,3,TABULATE,,1", "5,4,QUEUE,,1", "6,5,SEIZE,,-1",
               "7,6,ADVANCE,,10", "8,7,RELEASE,,-1", "9,8,TERMINATE,,1"};
  auto sim = test::Cargar({}, p);
  ASSERT_TRUE(sim->Play(1));
  TTiempo t0 = 0;
  while (!sim->GetCEC().CadenaVacia() || (sim->GetFEC().GetTiempoPrimerTransaccion(t0) && t0 == 0))
    ASSERT_TRUE(sim->Step());

  const TLecturaSimulacion lectura(*sim);
  const std::vector<TrFacility> f = lectura.getRegFacilities();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].FACILITY_NAME, "CAJA");
  EXPECT_EQ(f[0].getOWNERID(), "1");
  ASSERT_EQ(f[0].DELAY.size(), 2u);
  EXPECT_EQ(f[0].DELAY[0]->ID, 2);
  EXPECT_EQ(f[0].DELAY[1]->ID, 3);
  ASSERT_EQ(f[0].DELAY[0]->parameters.size(), 1u);
  EXPECT_EQ(f[0].DELAY[0]->parameters[0].ID, "TIPO");
  EXPECT_EQ(f[0].DELAY[0]->parameters[0].VALUE, 7);
  EXPECT_EQ(f[0].DELAY[0]->NEXT, 5);
  EXPECT_EQ(f[0].DELAY[0]->NEXT_line, 5);
  EXPECT_EQ(f[0].DELAY[0]->STATE, 5);

  const TrTransactions fec = lectura.getRegFEC();
  ASSERT_EQ(fec.size(), 1u);
  EXPECT_EQ(fec[0]->ID, 1);
  EXPECT_EQ(fec[0]->WAKEUP, 10);

  const std::vector<TrQueue> q = lectura.getRegQueue();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].CONT, 3);
  EXPECT_EQ(q[0].ONQUEUE.size(), 3u);

  const std::vector<TrTable> t = lectura.getRegTables();
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0].Fields.size(), 3u);
  EXPECT_EQ(t[0].Fields[2].FRECUENCIA, 3);  // 7 lies beyond 0 + 1 x 5: last class
  EXPECT_EQ(t[0].Fields[2].INTERVALO_INI, 10);
  EXPECT_DOUBLE_EQ(t[0].Fields[2].PORCENTAJE_ACUMULADO, 100);

  const std::vector<TrBlock> b = lectura.getBlocks();
  ASSERT_EQ(b.size(), 8u);
  EXPECT_EQ(b[5].CURRENT_COUNT, 1);  // the owner, in ADVANCE
  EXPECT_EQ(b[3].CURRENT_COUNT, 2);  // the waiters last entered QUEUE
  EXPECT_EQ(lectura.getUltTransActiva()->ID, 3);
  EXPECT_EQ(lectura.getTransaction(99), nullptr);
}

// A transaction destroyed without a DEPART still counts in the queue, so the
// queue's member list keeps it with its entry time.
TEST(Registros, QueueKeepsMembersDestroyedWithoutDepart) {
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,3,,,2", "2,2,QUEUE,,1", "3,3,TERMINATE"};
  auto sim = test::Cargar({}, p);
  ASSERT_TRUE(sim->Play(1));
  int pasos = 0;
  while (sim->Step()) ASSERT_LT(++pasos, 100);

  const std::vector<TrQueue> q = TLecturaSimulacion(*sim).getRegQueue();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].CONT, 2);
  ASSERT_EQ(q[0].ONQUEUE.size(), 2u);
  EXPECT_EQ(q[0].ONQUEUE[0].ID, 1);
  EXPECT_EQ(q[0].ONQUEUE[0].TIME, 3);
  EXPECT_EQ(q[0].ONQUEUE[1].ID, 2);
  EXPECT_EQ(q[0].ONQUEUE[1].TIME, 6);
}

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

// A transaction refused by a TEST of its own parameter waits in the retry
// chain that the parameter links: its record lists itself under that
// parameter, once, and the inner record stops there.
TEST(Registros, ATransactionWaitingOnItsOwnParameterIsListedOnce) {
  auto sim = test::CorrerFuente("         GENERATE 10,,,1\n         TEST GE P1,5\n"
                                   "         TERMINATE 1\n         START 1\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  const TLecturaSimulacion lectura(*sim);
  const auto t = lectura.getUltTransActiva();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->parameters.size(), 1u);
  ASSERT_EQ(t->parameters[0].RETRY.size(), 1u);
  const TrTransaction& dentro = *t->parameters[0].RETRY[0];
  EXPECT_EQ(dentro.ID, 1);
  ASSERT_EQ(dentro.parameters.size(), 1u);
  EXPECT_TRUE(dentro.parameters[0].RETRY.empty());
  EXPECT_EQ(lectura.getBlocks().size(), 3u);
}

// Transactions waiting at a TEST that reads their own parameter and a block
// are listed in the block's RETRY; each of those records lists its parameter
// without the others waiting there, so the records grow with the number of
// waiting transactions, not with its square.
TEST(Registros, RecordsInARetryListDoNotNestTheirParametersWaiters) {
  auto sim = test::CorrerFuente("         GENERATE 1,,,300\nAQUI     TEST GE P1,N$AQUI\n         TERMINATE\n"
                                   "         GENERATE 1000\n         TERMINATE 1\n         START 1\n");
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  const TLecturaSimulacion lectura(*sim);
  const std::vector<TrBlock> b = lectura.getBlocks();
  ASSERT_EQ(b[1].RETRY.size(), 299u);  // the first passed while the count was 0
  for (const auto& t : b[1].RETRY) {
    ASSERT_EQ(t->parameters.size(), 1u);
    EXPECT_TRUE(t->parameters[0].RETRY.empty());
  }
  // Looked up on its own, a waiting transaction lists every waiter of its parameter's chain.
  const auto una = lectura.getTransaction(b[1].RETRY[0]->ID);
  ASSERT_NE(una, nullptr);
  EXPECT_EQ(una->parameters[0].RETRY.size(), 299u);
}

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

// Twelve transactions (numbers 2 to 13, the timer is 1), one a time unit
// from 1, each walk queues 1 to 6 one time unit apiece and depart the even
// ones; the odd-numbered then terminate (still counted in queues 1, 3 and 5),
// the even-numbered wait. Each odd queue q then lists every one of them,
// entered at its birth + q - 1, and
// each even queue nobody; every live transaction is in three queues only,
// however many it passed through.
TEST(Registros, QueueMembersAfterWalkingManyQueues) {
  auto sim = test::CorrerFuente(
      "PAR      VARIABLE P1@2\n"
      "IMPAR    VARIABLE XN1@2\n"
      "         GENERATE 100\n"
      "         TERMINATE 1\n"
      "         GENERATE 1,,1,12\n"
      "         ASSIGN   1,1\n"
      "OTRA     QUEUE    P1\n"
      "         ADVANCE  1\n"
      "         TEST E   V$PAR,0,SIGUE\n"
      "         DEPART   P1\n"
      "SIGUE    ASSIGN   1+,1\n"
      "         TEST G   P1,6,OTRA\n"
      "         TEST E   V$IMPAR,0,FIN\n"
      "         ADVANCE  1000\n"
      "FIN      TERMINATE\n"
      "         START    1\n");
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  const std::vector<TrQueue> q = TLecturaSimulacion(*sim).getRegQueue();
  ASSERT_EQ(q.size(), 6u);
  for (int32_t n = 1; n <= 6; ++n) {
    const TrQueue& r = q[static_cast<size_t>(n - 1)];
    std::vector<std::pair<int32_t, TTiempo>> esperados, vistos;
    if (n % 2 == 1)
      for (int32_t id = 2; id <= 13; ++id) esperados.emplace_back(id, id - 1 + n - 1);
    for (const TrTimeReg& m : r.ONQUEUE) vistos.emplace_back(m.ID, m.TIME);
    EXPECT_EQ(vistos, esperados) << "cola " << n;
    EXPECT_EQ(r.CONT, static_cast<int32_t>(esperados.size())) << "cola " << n;
  }
  int vivas = 0;
  for (const TTransaccion* t = sim->PrimeraViva(); t; t = t->siguiente) {
    if (t->id_transaccion < 2 || t->id_transaccion > 13) continue;  // the timers
    ++vivas;
    EXPECT_EQ(t->TiempoQueueChain.size(), 3u) << t->id_transaccion;
  }
  EXPECT_EQ(vivas, 6);
}

}  // namespace
}  // namespace kavrel
