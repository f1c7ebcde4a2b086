#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/message_catalogue.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/kernel/generador_random.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {
namespace {

using test::Correr;
using test::ProgramaCompilado;
using test::Unir;

// Blocks are given without their "line,number," prefix; block k gets source
// line k.
std::unique_ptr<TSimulacion> Programa(const std::vector<std::string>& bloques,
                                      const std::vector<std::string>& sentencias = {}) {
  ProgramaCompilado p;
  p.sentencias = sentencias;
  for (size_t i = 0; i < bloques.size(); ++i)
    p.bloques.push_back(std::to_string(i + 1) + "," + std::to_string(i + 1) + "," + bloques[i]);
  std::vector<std::string> fuente;
  for (size_t i = 0; i < bloques.size(); ++i) fuente.push_back("         " + bloques[i]);
  bool ok = false;
  auto sim = test::Cargar(fuente, p, &ok);
  EXPECT_TRUE(ok) << Unir(sim->GetMensajeError()) << sim->GetTipoError();
  return sim;
}

double Sna(TSimulacion& s, int32_t kind, int32_t n) { return test::Peer(s).GetValorSNA(kind, n, 0, 0, 1); }

TEST(Scheduler, EndsAtOnceWithoutArrivalsAndPlayZeroDoesNothing) {
  auto sim = Programa({"GENERATE,,,,,0", "TERMINATE,,1"});
  EXPECT_FALSE(sim->Play(5));
  EXPECT_FALSE(sim->HayError());
  auto otro = Programa({"GENERATE,,10", "TERMINATE,,1"});
  EXPECT_FALSE(otro->Play(0));
  EXPECT_EQ(otro->getAC1(), 0);
}

TEST(Scheduler, TerminateStepAnswersTrueAndTheNextStepFalse) {
  auto sim = Programa({"GENERATE,,,,,1", "TERMINATE,,1"});
  EXPECT_TRUE(sim->Play(1));   // arrival moved, GENERATE done by the scheduler: TERMINATE executes
  EXPECT_EQ(sim->GetCantidadTerminacion(), 0);
  EXPECT_FALSE(sim->Step());
  EXPECT_TRUE(sim->Finalize());
}

TEST(Scheduler, SameTimeArrivalsOfTwoGeneratesMoveInOneStep) {
  // Both arrive at 10; each GENERATE has scheduled its next arrival before any
  // block of the instant runs. The later-scheduled arrival (block 3's) leaves
  // the future chain first and so moves first.
  auto sim = Programa({"GENERATE,,10", "TERMINATE,,1", "GENERATE,,10", "TERMINATE,,1"});
  ASSERT_TRUE(sim->Play(10));
  EXPECT_EQ(sim->getAC1(), 10);
  EXPECT_EQ(sim->GetFEC().Cantidad(), 2);
  EXPECT_EQ(sim->GetCEC().Cantidad(), 1);  // one left after the first executed its TERMINATE
  ASSERT_NE(sim->buscarTransaccion(2), nullptr);
  EXPECT_FALSE(sim->buscarTransaccion(2)->viva);  // transaction 2 (block 3's) went first
  EXPECT_TRUE(sim->buscarTransaccion(1)->viva);
}

TEST(Scheduler, RunTimeErrorEndsRunAndFinalizeReportsThreeLines) {
  auto sim = Programa({"GENERATE,,,,,1", "RELEASE,,1", "TERMINATE,,1"});
  EXPECT_TRUE(sim->Play(1));
  EXPECT_TRUE(sim->HayError());
  EXPECT_FALSE(sim->Step());
  EXPECT_FALSE(sim->Finalize());
  EXPECT_EQ(sim->GetTipoError(), "Una transaccion no en contienda por la facility intentó hacer un RELEASE.");
  const std::vector<std::string> esperado = {
      "Tiempo de simulación: 0,  Transacción activa: 1",
      "Bloque actual    :    1,           GENERATE,,,,,1",
      "Siguiente bloque :    2,           RELEASE,,1",
  };
  EXPECT_EQ(sim->GetMensajeError(), esperado);
  EXPECT_EQ(sim->getLineaFuente(2), 1);
  EXPECT_EQ(sim->getLineaFuente(-1), 0);
  EXPECT_EQ(sim->getLineaFuente(99), 0);
}

TEST(Scheduler, ANextBlockOutsideTheProgramIsARunTimeError) {
  // Below the first block, one past the last, and far past it.
  for (const char* destino : {"0", "-3", "5", "2147483647"}) {
    SCOPED_TRACE(destino);
    auto sim = test::CorrerFuente(std::string("         GENERATE ,,,1\n         ASSIGN   1,") + destino +
                                  "\n         TRANSFER ,P1\n         TERMINATE 1\n         START 1\n");
    EXPECT_EQ(sim->GetTipoError(), std::string("Se intentó ejecutar un bloque inexistente. (Bloque: ") + destino + ").");
  }
}

TEST(Facility, UtilizationAndAverageTimeSnas) {
  auto sim = Programa({"GENERATE,,,,,1", "SEIZE,,1", "ADVANCE,,10", "RELEASE,,1", "ADVANCE,,10", "TERMINATE,,1"});
  Correr(*sim, 1);
  ASSERT_EQ(sim->getC1(), 20);
  EXPECT_EQ(Sna(*sim, SNA_FR, 1), 500);
  EXPECT_EQ(Sna(*sim, SNA_FT, 1), 10);
  EXPECT_EQ(Sna(*sim, SNA_FC, 1), 1);
  EXPECT_EQ(Sna(*sim, SNA_F, 1), 0);
}

TEST(Facility, HigherPriorityWaiterGetsTheFacilityFirst) {
  auto sim = Programa({"GENERATE,,,,,1", "SEIZE,,1", "ADVANCE,,10", "RELEASE,,1", "TERMINATE,,1",
                       "GENERATE,,1,,,1,0", "TRANSFER,,,2", "GENERATE,,2,,,1,5", "TRANSFER,,,2"});
  Correr(*sim, 2);
  EXPECT_EQ(sim->getAC1(), 20);
  // Transaction 1 left at 10; the priority-5 arrival (3) seized then and left
  // at 20, when the priority-0 arrival (2) became owner.
  EXPECT_EQ(test::Peer(*sim).GetFacility(1)->id_owner, 2);
  EXPECT_EQ(test::Peer(*sim).GetFacility(1)->cantidad_entradas, 3);
  EXPECT_EQ(sim->GetBloque(2)->cantidad_entradas, 3);
}

TEST(Facility, PendingPreemptorGoesBeforeThePreemptedOwnerResumes) {
  auto sim = Programa({"GENERATE,,,,,1", "SEIZE,,1", "ADVANCE,,100", "RELEASE,,1", "TERMINATE,,1",
                       "GENERATE,,10,,,1", "PREEMPT,,1", "ADVANCE,,20", "RETURN,,1", "TERMINATE,,1",
                       "GENERATE,,15,,,1", "TRANSFER,,,7"});
  Correr(*sim, 3);
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  // 10-30 the first preemptor, 30-50 the pending one, then the owner's
  // remaining 90 time units: 140.
  EXPECT_EQ(sim->getAC1(), 140);
  EXPECT_EQ(test::Peer(*sim).GetFacility(1)->cantidad_entradas, 3);
}

TEST(Storage, AverageContentsAndUtilization) {
  auto sim = Programa({"GENERATE,,,,,1", "ENTER,,1,2", "ADVANCE,,10", "LEAVE,,1", "ADVANCE,,10", "LEAVE,,1",
                       "TERMINATE,,1"},
                      {"100,STORAGE,1,2"});
  Correr(*sim, 1);
  ASSERT_EQ(sim->getC1(), 20);
  EXPECT_EQ(Sna(*sim, SNA_SA, 1), 1);
  EXPECT_EQ(Sna(*sim, SNA_SR, 1), 750);
  EXPECT_EQ(Sna(*sim, SNA_SM, 1), 2);
  EXPECT_EQ(Sna(*sim, SNA_ST, 1), 30);
  EXPECT_EQ(Sna(*sim, SNA_R, 1), 2);
}

TEST(Storage, LeaveAdmitsTheFirstWaiterWhoseRequestFits) {
  // Capacity 3. The first holds 3 units until 10; then one asks 3 (waits),
  // one asks 1 (waits). At 10 the holder leaves 1 unit only: the 1-unit
  // request is admitted past the 3-unit one.
  auto sim = Programa({"GENERATE,,,,,1", "ENTER,,1,3", "ADVANCE,,10", "LEAVE,,1,1", "ADVANCE,,100", "TERMINATE,,1",
                       "GENERATE,,1,,,1", "ENTER,,1,3", "TERMINATE,,1", "GENERATE,,2,,,1", "ENTER,,1,1",
                       "TERMINATE,,1"},
                      {"100,STORAGE,1,3"});
  Correr(*sim, 1);
  EXPECT_EQ(sim->getAC1(), 10);
  EXPECT_EQ(sim->GetBloque(11)->cantidad_entradas, 1);
  EXPECT_EQ(sim->GetBloque(8)->cantidad_entradas, 0);
  EXPECT_EQ(test::Peer(*sim).GetStorage(1)->delay_chain.Cantidad(), 1);
}

TEST(Queue, IntegralAveragesAndRetryOnTheClock) {
  // Arrivals at 0 and 5 queue; TEST GE C1,10 holds them until the timer
  // arrival at 10 moves the clock.
  auto sim = Programa({"GENERATE,,5,,0,2", "QUEUE,,1", "TEST,GE,SNA_C1 0,10", "DEPART,,1", "TERMINATE,,1",
                       "GENERATE,,10,,,1", "TERMINATE,,0"});
  Correr(*sim, 2);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  ASSERT_EQ(sim->getC1(), 10);
  EXPECT_EQ(Sna(*sim, SNA_QA, 1), 1);
  EXPECT_DOUBLE_EQ(Sna(*sim, SNA_QT, 1), 7.5);
  EXPECT_EQ(Sna(*sim, SNA_QC, 1), 2);
  EXPECT_EQ(Sna(*sim, SNA_QM, 1), 2);
  EXPECT_EQ(Sna(*sim, SNA_QZ, 1), 0);
  EXPECT_EQ(sim->GetBloque(3)->cantidad_entradas, 2);
}

TEST(Queue, ZeroEntryAndNegativeContents) {
  auto sim = Programa({"GENERATE,,,,,1", "QUEUE,,1", "DEPART,,1", "SAVEVALUE,,1,SNA_QZ 1",
                       "SAVEVALUE,,2,SNA_QX 1", "DEPART,,1", "TERMINATE,,1"});
  Correr(*sim, 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 0);
  EXPECT_EQ(sim->GetTipoError(), "Contenido de la cola 1 negativo.");
}

TEST(Test, ImpossibleConditionIsAnError) {
  auto sim = Programa({"GENERATE,,,,,1", "TEST,E,5,SNA_RN 1", "TERMINATE,,1"});
  Correr(*sim, 1);
  // The draw (0..999) may equal 5 only by chance; with seed 1 it does not.
  EXPECT_EQ(sim->GetTipoError(), "Una transacción esta bloqueada en una condición imposible.");
}

TEST(Transfer, StatisticalModeDrawsBelow1000AndSendsBelowTheFactorToC) {
  auto sim = Programa({"GENERATE,,,,,1", "TRANSFER,,250,3,5", "SAVEVALUE,,1,3", "TERMINATE,,1", "SAVEVALUE,,1,5",
                       "TERMINATE,,1"});
  Correr(*sim, 1);
  TGeneradorRandom g(1);
  g.EnteroMenorQue(1);  // GENERATE's interval draw
  const int32_t r = static_cast<int32_t>(g.EnteroMenorQue(1000));
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), r < 250 ? 5 : 3);
  EXPECT_EQ(sim->GetBloque(3)->cantidad_entradas, r < 250 ? 0 : 1);
  EXPECT_EQ(sim->GetBloque(5)->cantidad_entradas, r < 250 ? 1 : 0);
  EXPECT_EQ(sim->Random().Sorteos(), 2u);
}

TEST(Transfer, StatisticalModeSendsExactlyTheShareWritten) {
  // Every arrival passes one statistical TRANSFER per factor; its C is an
  // unconditional TRANSFER on to the next test, whose entries count the
  // transactions sent to C.
  const int32_t factores[] = {0, 1, 150, 500, 999, 1000};
  std::vector<std::string> bloques = {"GENERATE,,1"};
  for (int32_t a : factores) {
    const size_t k = bloques.size() + 1;  // this TRANSFER's number
    bloques.push_back("TRANSFER,," + std::to_string(a) + "," + std::to_string(k + 2) + "," + std::to_string(k + 1));
    bloques.push_back("TRANSFER,,," + std::to_string(k + 2));
  }
  bloques.push_back("TERMINATE,,1");
  auto sim = Programa(bloques);
  constexpr int32_t n = 1000000;
  Correr(*sim, n);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  for (size_t i = 0; i < std::size(factores); ++i) {
    const double p = factores[i] / 1000.0;
    const double enC = sim->GetBloque(static_cast<int32_t>(3 + 2 * i))->cantidad_entradas;
    const double error = std::sqrt(p * (1 - p) / n);  // 0 for a share of 0 or 1: exact
    EXPECT_LE(std::abs(enC / n - p), 4 * error) << "factor " << factores[i] << ": " << enC << " of " << n;
  }
}

TEST(Transfer, SubroutineCallAndReturn) {
  // SBR from block 2 stores 2 in parameter 3; the subroutine at block 4
  // returns with P mode, P3 + 1 = block 3.
  auto sim = Programa({"GENERATE,,,,,1", "TRANSFER,,SNA_SBR,4,3", "TERMINATE,,1", "SAVEVALUE,,1,SNA_P 3",
                       "TRANSFER,,SNA_PT,3,1"});
  Correr(*sim, 1);
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 2);
  EXPECT_EQ(sim->GetBloque(3)->cantidad_entradas, 1);
}

TEST(Transfer, BothWaitsUntilAFacilityFrees) {
  // Three arrivals at 0 for two facilities: the third waits at the TRANSFER
  // until facility 1 frees at 10, then takes it until 20.
  auto sim = Programa({"GENERATE,,,,,2", "TRANSFER,,SNA_BOTH,3,7", "SEIZE,,1", "ADVANCE,,10", "RELEASE,,1",
                       "TERMINATE,,1", "SEIZE,,2", "ADVANCE,,100", "RELEASE,,2", "TERMINATE,,1", "GENERATE,,,,,1",
                       "TRANSFER,,,2"});
  ASSERT_TRUE(sim->Play(2));
  TTiempo t = 0;
  while (!sim->GetCEC().CadenaVacia() || (sim->GetFEC().GetTiempoPrimerTransaccion(t) && t == 0))
    ASSERT_TRUE(sim->Step());
  EXPECT_EQ(sim->GetCantidadEnRetry(2), 1);
  while (sim->Step()) {
  }
  EXPECT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(sim->getAC1(), 20);
  EXPECT_EQ(test::Peer(*sim).GetFacility(1)->cantidad_entradas, 2);
  EXPECT_EQ(sim->GetBloque(2)->cantidad_entradas, 3);
}

TEST(Split, CopiesNumberedFromTheParentsIncrementedParameter) {
  auto sim = Programa({"GENERATE,,,,,1", "SPLIT,,3,,5", "SAVEVALUE,,SNA_P 5,SNA_XN1 0", "TERMINATE,,1"});
  Correr(*sim, 4);
  for (int32_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(test::Peer(*sim).GetSavevalue(k), k);  // parent P5 = 1, copies 2, 3, 4
  }
}

TEST(AssemblySets, AssembleAndGather) {
  auto a = Programa({"GENERATE,,,,,1", "SPLIT,,2", "ASSEMBLE,,3", "SAVEVALUE,,1,SNA_XN1 0", "TERMINATE,,1"});
  Correr(*a, 1);
  EXPECT_EQ(test::Peer(*a).GetSavevalue(1), 1);
  EXPECT_EQ(a->GetBloque(3)->cantidad_entradas, 3);
  EXPECT_TRUE(a->GetCEC().CadenaVacia());

  auto g = Programa({"GENERATE,,,,,1", "SPLIT,,1", "GATHER,,2", "SAVEVALUE_MAS,,1,1", "TERMINATE,,1"});
  Correr(*g, 2);
  EXPECT_EQ(test::Peer(*g).GetSavevalue(1), 2);
  EXPECT_EQ(g->GetBloque(3)->cantidad_entradas, 2);
}

// Each block's count of present transactions is kept as they move; at every
// step it must agree with a walk over the live transactions, through copies,
// assemblies, gathers, preemptions, transfers and terminations.
TEST(CurrentCount, KeptCountsAgreeWithAWalkAtEveryStep) {
  const std::string fuente =
      "          GENERATE  7,3\n"
      "          SPLIT     2,COPIA\n"
      "          SEIZE     MAQ\n"
      "          ADVANCE   4\n"
      "          RELEASE   MAQ\n"
      "          TERMINATE 1\n"
      "COPIA     GATHER    2\n"
      "          ASSEMBLE  2\n"
      "          TRANSFER  ,ESPERA\n"
      "          TERMINATE\n"
      "ESPERA    ADVANCE   50\n"
      "          TERMINATE\n"
      "          GENERATE  15,,,,5\n"
      "          PREEMPT   MAQ,PR,SACADO,,RE\n"
      "          ADVANCE   3\n"
      "          RETURN    MAQ\n"
      "          TERMINATE\n"
      "SACADO    ADVANCE   4\n"
      "          TERMINATE\n";
  TEditor editor;
  const TResultadoCompilacion c = editor.Compilar(fuente);
  ASSERT_TRUE(c.Exito()) << c.errores;
  TSimulacion sim;
  ASSERT_TRUE(sim.Initialize(DividirLineas(fuente), DividirLineas(c.programa)));
  auto coinciden = [&] {
    int32_t presentes = 0;
    for (int32_t b = 1; b <= 19; ++b) {
      const int32_t recuento = sim.RecuentoPresentes(b) + static_cast<int32_t>(sim.GetBloque(b)->match_chain.size());
      if (sim.CurrentCount(b) != recuento || Sna(sim, SNA_W, b) != recuento) {
        ADD_FAILURE() << "block " << b << ": kept " << sim.CurrentCount(b) << ", W " << Sna(sim, SNA_W, b)
                      << ", walk " << recuento;
        return false;
      }
      presentes += recuento;
    }
    return presentes > 0;
  };
  ASSERT_TRUE(sim.Play(30));
  int pasos = 0, con_presentes = 0;
  do {
    if (!coinciden()) return;
    ++pasos;
    con_presentes += coinciden();
  } while (pasos < 100000 && sim.Step());
  EXPECT_LT(pasos, 100000);
  EXPECT_FALSE(sim.HayError()) << sim.GetTipoError();
  EXPECT_GT(pasos, 30);
  EXPECT_GT(con_presentes, 30);
  EXPECT_GT(sim.GetBloque(18)->cantidad_entradas, 0);  // some owner was sent away by PREEMPT
  EXPECT_GT(sim.GetBloque(8)->cantidad_entradas, 0);  // assembled
  EXPECT_GT(sim.GetBloque(9)->cantidad_entradas, 0);  // gathered and transferred
  // A block that does not exist is answered by the walk.
  EXPECT_EQ(sim.CurrentCount(99), 0);
}

TEST(UserChain, PriorityModeAndUnlink) {
  // Priorities 2, 5, 5 linked in PR mode; UNLINK of 1 from the head takes
  // the first 5 (transaction 2).
  auto sim = Programa({"GENERATE,,1,,,1,2", "TRANSFER,,,9", "GENERATE,,2,,,1,5", "TRANSFER,,,9",
                       "GENERATE,,3,,,1,5", "TRANSFER,,,9", "GENERATE,,4,,,1", "TRANSFER,,,11", "LINK,,1,SNA_PR",
                       "TERMINATE,,1", "UNLINK,,1,10,1", "TERMINATE,,1"});
  Correr(*sim, 2);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_FALSE(sim->buscarTransaccion(2)->viva);
  EXPECT_TRUE(sim->buscarTransaccion(3)->viva);
  EXPECT_TRUE(sim->buscarTransaccion(1)->viva);
  EXPECT_EQ(Sna(*sim, SNA_CH, 1), 2);
  EXPECT_EQ(Sna(*sim, SNA_CC, 1), 3);
}

TEST(Blocks, ParameterAndSavevalueArithmetic) {
  auto sim = Programa({"GENERATE,,,,,1", "ASSIGN_MENOS,,2,4", "SAVEVALUE,,1,SNA_P 2", "SAVEVALUE_MENOS,,7,2",
                       "ASSIGN,,3,10", "LOOP,,3,7", "TERMINATE,,1", "TERMINATE,,1"});
  Correr(*sim, 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), -4);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(7), -2);
  EXPECT_EQ(sim->GetBloque(7)->cantidad_entradas, 1);  // LOOP went to 7 (9 != 0)
}

TEST(Blocks, LogicSwitchGatesAndMatrixRange) {
  auto sim = Programa({"GENERATE,,,,,1", "GATE,LS,1,5", "SAVEVALUE,,1,1", "TERMINATE,,1", "LOGIC,S,1",
                       "GATE,LS,1", "MSAVEVALUE,,1,2,3,9", "SAVEVALUE,,2,SNA_MX 1 2 3", "MSAVEVALUE,,1,0,1,1",
                       "TERMINATE,,1"},
                      {"100,MATRIX,1,,2,3"});
  Correr(*sim, 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 9) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 0);
  EXPECT_EQ(sim->GetTipoError(), "Matriz 1. Límite de la matriz fuera de rango. (Fila: 0; Columna: 1).");
}

TEST(Functions, ContinuousDiscreteAndList) {
  auto sim = Programa({"GENERATE,,,,,1", "ASSIGN,,1,25", "SAVEVALUE,,1,SNA_FN 1", "ASSIGN,,1,200",
                       "SAVEVALUE,,2,SNA_FN 1", "SAVEVALUE,,3,SNA_FN 2", "SAVEVALUE,,4,SNA_FN 3", "TERMINATE,,1"},
                      {"100,FUNCTION,1,SNA_P 1,C2,0,0/100,1000", "101,FUNCTION,2,2,D3,1,10/2,20/3,30",
                       "102,FUNCTION,3,0,L3,1,5/2,6/3,7"});
  Correr(*sim, 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 250) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 1000);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 20);
  EXPECT_EQ(sim->GetTipoError(), "Función 3. Argumento negativo en una lista del tipo L.");
}

TEST(Functions, UnorderedPointsAndPointsThatAreSnasReadAsWritten) {
  // Function 4's x's do not ascend: the first point not below the argument is
  // taken in the order written. Function 5's last y is read when evaluated.
  auto sim = Programa({"GENERATE,,,,,1", "SAVEVALUE,,1,500", "ASSIGN,,1,2", "SAVEVALUE,,2,SNA_FN 4", "ASSIGN,,1,6",
                       "SAVEVALUE,,3,SNA_FN 4", "ASSIGN,,1,25", "SAVEVALUE,,4,SNA_FN 5", "SAVEVALUE,,1,900",
                       "SAVEVALUE,,5,SNA_FN 5", "TERMINATE,,1"},
                      {"103,FUNCTION,4,SNA_P 1,D3,5,50/1,10/3,30", "104,FUNCTION,5,SNA_P 1,C2,0,0/100,SNA_X 1"});
  Correr(*sim, 1);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 50);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 30);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(4), 125);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(5), 225);
}

TEST(Variables, ExpressionsUseCurrentValues) {
  auto sim = Programa({"GENERATE,,,,,1", "SAVEVALUE,,1,7", "SAVEVALUE,,2,SNA_V 1", "SAVEVALUE,,3,SNA_V 2",
                       "SAVEVALUE,,4,SNA_BV 1", "TERMINATE,,1"},
                      {"100,VARIABLE,1, [SNA_X 1] #3/2", "101,FVARIABLE,2, [SNA_X 1] #3/2#10",
                       "102,BVARIABLE,1, [SNA_X 1] >5"});
  Correr(*sim, 1);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(2), 10);   // integer arithmetic: 21/2 = 10
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(3), 105);  // real arithmetic: 10.5 * 10
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(4), 1);
}

TEST(Tables, ClassBoundariesAndOverflow) {
  auto sim = Programa({"GENERATE,,,,,1", "TABULATE,,1", "TABULATE,,2", "ASSIGN,,1,10", "TABULATE,,1",
                       "TABULATE,,2", "ASSIGN,,1,105", "TABULATE,,1", "ASSIGN,,1,30", "TABULATE,,1", "ASSIGN,,1,31",
                       "TABULATE,,1", "ASSIGN,,1,40", "TABULATE,,1", "TABULATE,,2", "TERMINATE,,1"},
                      {"100,TABLE,1,SNA_P 1,0,10,5", "101,TABLE,2,SNA_P 1,0,10,5"});
  Correr(*sim, 1);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  const TTabla* t = test::Peer(*sim).GetTabla(1);
  ASSERT_NE(t, nullptr);
  // 0 -> class 0, 10 -> 1, 105 (and 31, 40) -> 4 overflow, 30 -> 3.
  EXPECT_EQ(t->clases_frecuencia, (std::vector<int64_t>{1, 1, 0, 1, 3}));
  EXPECT_EQ(t->cantidad_acumulada_overflow, 3);
  EXPECT_EQ(t->cantidad_acumulada, 6);
  EXPECT_DOUBLE_EQ(t->valor_maximo, 105);
}

// Only the most recent destroyed transactions stay readable by number; older
// ones read as no transaction, and the base listing says how many went.
TEST(Transacciones, OnlyTheMostRecentDestroyedOnesAreKept) {
  auto sim = Programa({"GENERATE,,1", "TERMINATE,,1"});
  const int32_t n = static_cast<int32_t>(TTransaccionesEliminadas::kRetenidas) + 50;
  Correr(*sim, n);
  ASSERT_FALSE(sim->HayError()) << sim->GetTipoError();
  ASSERT_NE(sim->buscarTransaccion(n + 1), nullptr);  // the next arrival, still live
  EXPECT_TRUE(sim->buscarTransaccion(n + 1)->viva);
  ASSERT_NE(sim->buscarTransaccion(51), nullptr);
  EXPECT_FALSE(sim->buscarTransaccion(51)->viva);
  EXPECT_EQ(sim->buscarTransaccion(51)->bloque_actual, 2);
  EXPECT_EQ(sim->buscarTransaccion(50), nullptr);
  const TLecturaSimulacion lectura(*sim);
  EXPECT_EQ(lectura.getTransaction(1), nullptr);
  std::vector<std::string> base;
  lectura.getReporteBase(base);
  EXPECT_NE(std::find(base.begin(), base.end(),
                      "Se conservan los datos de las últimas 10000 transacciones destruidas; se descartaron las 50 "
                      "anteriores."),
            base.end())
      << Unir(base);
}

// Whatever grows with a run reaches the memory ceiling as the run-time error
// of lack of memory, with the state reached still readable; a program whose
// matrices alone pass it does not load.
TEST(Memoria, WhatGrowsWithTheRunReachesTheCeilingAsARunTimeError) {
  const struct {
    const char* que;
    std::string fuente;
    int64_t limite;
  } casos[] = {
      {"transactions that never leave", "         GENERATE 1\n         ADVANCE 1000000000\n         TERMINATE 1\n",
       4 << 20},
      {"copies of SPLIT", "         GENERATE ,,,1\n         SPLIT 100000,3\n         ADVANCE 1000000000\n",
       4 << 20},
      {"transactions with parameters",
       "         GENERATE 1\n         ASSIGN 1,1\n         ASSIGN 2,1\n         ASSIGN 3,1\n"
       "         ADVANCE 1000000000\n         TERMINATE 1\n",
       4 << 20},
      {"savevalues made by number",
       "         GENERATE ,,,1\nOTRO     SAVEVALUE 1+,1\n         SAVEVALUE X1,1\n         TRANSFER ,OTRO\n", 1 << 20},
      {"members of a numeric group",
       "         GENERATE ,,,1\nOTRO     SAVEVALUE 1+,1\n         JOIN 1,X1\n         TRANSFER ,OTRO\n", 64 << 10},
      {"queue entries of destroyed transactions",
       "         GENERATE 1\n         QUEUE COLA\n         TERMINATE\n", 256 << 10},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    TEditor editor;
    const TResultadoCompilacion r = editor.Compilar(c.fuente + "         START 1\n");
    ASSERT_TRUE(r.Exito()) << r.errores;
    TSimulacion sim;
    sim.SetLimiteMemoria(c.limite);
    ASSERT_TRUE(sim.Initialize(DividirLineas(c.fuente), DividirLineas(r.programa))) << Unir(sim.GetMensajeError());
    ASSERT_TRUE(sim.Play(1));
    sim.Correr(200'000);  // bounded, so that a ceiling never reached fails rather than hangs
    EXPECT_EQ(sim.GetTipoError(), getMSG("SIM_OUT_OF_MEMORY"));
    EXPECT_GT(sim.GetMemoria(), c.limite);
    EXPECT_LT(sim.GetMemoria(), c.limite + (64 << 10));  // stopped as soon as it passed
    EXPECT_FALSE(sim.Finalize());
    std::vector<std::string> reporte;
    TLecturaSimulacion(sim).GenerarReporte2(reporte);
    EXPECT_FALSE(reporte.empty());
  }

  TEditor editor;
  const std::string fuente = "M        MATRIX ,90,90\n         GENERATE 1\n         TERMINATE 1\n         START 1\n";
  const TResultadoCompilacion r = editor.Compilar(fuente);
  ASSERT_TRUE(r.Exito()) << r.errores;
  for (const int64_t limite : {16 << 10, 64 << 10}) {
    TSimulacion sim;
    sim.SetLimiteMemoria(limite);
    const bool cargado = sim.Initialize(DividirLineas(fuente), DividirLineas(r.programa));
    EXPECT_EQ(cargado, limite > 90 * 90 * 4) << limite;
    if (!cargado) {
      EXPECT_EQ(sim.GetMensajeError(), std::vector<std::string>{getMSG("SIM_OUT_OF_MEMORY")});
    }
  }
}

}  // namespace
}  // namespace kavrel
