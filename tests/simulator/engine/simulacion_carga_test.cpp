/*
 * Checks how TSimulacion loads a compiled program and what it reports when the load fails.
 * Programs are built with ProgramaCompilado, or taken from its lines with a section marker
 * removed, then handed to Initialize. The tests cover the first arrival scheduled at load and the
 * error texts for missing markers and bad or duplicate records. They also cover INITIAL and EQU
 * values, a table's class limit, and seeding from RMULT, SetSemilla or a given generator. A last
 * test checks how Reset clears statistics and restarts the relative clock.
 */
#include <gtest/gtest.h>

#include "simulator/compiler/compiled_program.h"
#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/simulacion.h"
#include "simulator/engine/simulacion_test_peer.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {
namespace {

using test::ProgramaCompilado;

TEST(Initialize, FirstArrivalIsScheduledAtLoad) {
  ProgramaCompilado p;
  // GENERATE with interval 7 puts the first arrival on the future chain at 7 during the load; the
  // clock has not moved, so AC1 is still 0.
  p.bloques = {"1,1,GENERATE,,7", "2,2,TERMINATE,,1"};
  bool ok = false;
  auto sim = test::Cargar({" GENERATE 7", " TERMINATE 1"}, p, &ok);
  ASSERT_TRUE(ok);
  TTiempo t = 0;
  ASSERT_TRUE(sim->GetFEC().GetTiempoPrimerTransaccion(t));
  EXPECT_EQ(t, 7);
  EXPECT_EQ(sim->getAC1(), 0);
}

TEST(Initialize, MissingMarkerIsTheOnlyErrorLine) {
  ProgramaCompilado p;
  std::vector<std::string> lineas = p.Lineas();
  // Without the matrix marker the load stops with a single message, not one per later section.
  lineas.erase(std::find(lineas.begin(), lineas.end(), "//MATRIXS"));
  TSimulacion sim;
  EXPECT_FALSE(sim.Initialize({}, lineas));
  EXPECT_EQ(sim.GetMensajeError(),
            std::vector<std::string>{"ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE MATRICES."});
}

TEST(Initialize, MissingBlocksMarkerReportsTheStatementsLine) {
  ProgramaCompilado p;
  std::vector<std::string> lineas = p.Lineas();
  lineas.erase(std::find(lineas.begin(), lineas.end(), "//BLOQUES"));
  TSimulacion sim;
  EXPECT_FALSE(sim.Initialize({}, lineas));
  EXPECT_EQ(sim.GetMensajeError(),
            std::vector<std::string>{"ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE SENTENCIAS DE CONTROL."});
  // The message list and the error type name different markers for the same missing line; the test
  // pins both texts as they stand.
  EXPECT_EQ(sim.GetTipoError(), "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE BLOQUES.");
}

TEST(Initialize, InitialValues) {
  ProgramaCompilado p;
  p.nombres[TSeccion::Savevalues] = {"A", "B"};
  p.sentencias = {"1,INITIAL,LS3", "2,INITIAL,LS4,0", "3,INITIAL,X-2,15", "4,MATRIX,1,,2,3", "5,INITIAL,MX1(2,3)"};
  p.bloques = {"6,1,GENERATE,,,,,0", "7,2,TERMINATE,,1"};
  bool ok = false;
  auto sim = test::Cargar({}, p, &ok);
  ASSERT_TRUE(ok) << sim->GetTipoError();
  // INITIAL without a value sets the logic switch or matrix cell to 1. LS4 with 0 stays 0, and
  // savevalue -2 takes 15.
  EXPECT_EQ(test::Peer(*sim).GetValorSNA(SNA_LS, 3, 0, 0, 1), 1);
  EXPECT_EQ(test::Peer(*sim).GetValorSNA(SNA_LS, 4, 0, 0, 1), 0);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(-2), 15);
  EXPECT_EQ(test::Peer(*sim).GetValorSNA(SNA_MX, 1, 2, 3, 1), 1);
}

TEST(Initialize, LoadFalseChangesNothing) {
  TSimulacion sim;
  // With its third argument false, Initialize accepts any lines and loads no blocks.
  EXPECT_TRUE(sim.Initialize({}, {"not a program"}, false));
  EXPECT_EQ(sim.GetCantidadBloques(), 0);
}

TEST(Initialize, BadRecordsFailWithAReasonInsteadOfCrashing) {
  struct Caso {
    const char* sentencia;
    const char* bloque;
  } casos[] = {
      {"1,STORAGE,1,x", "2,1,TERMINATE,,1"},
      {"1,STORAGE,1,2", "2,1,NOSUCHBLOCK,,1"},
      {"1,STORAGE,1,2", "2,5,TERMINATE,,1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.sentencia) + " / " + c.bloque);
    ProgramaCompilado p;
    p.sentencias = {c.sentencia};
    p.bloques = {c.bloque};
    bool ok = true;
    auto sim = test::Cargar({}, p, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(sim->GetMensajeError().empty());
  }
}

TEST(Initialize, DuplicatedStorageStopsTheLoad) {
  ProgramaCompilado p;
  // Storage 1 is declared twice; the second declaration ends the load with the storage's number in
  // the error.
  p.sentencias = {"1,STORAGE,1,2", "2,STORAGE,1,3"};
  bool ok = true;
  auto sim = test::Cargar({}, p, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(sim->GetTipoError(), "Se intentó crear dos veces el storage 1.");
}

// A table keeps at most 8,191 classes: more is refused at load, before the
// counters are allocated.
TEST(Initialize, TableWithMoreClassesThanItHoldsStopsTheLoad) {
  ProgramaCompilado p;
  p.nombres[TSeccion::Tables] = {"T1"};
  // Width 1 with 100000000 classes is far past 8191. GetTabla(-1) returning null shows no table
  // was kept.
  p.sentencias = {"1,TABLE,-1,SNA_M1,0,1,100000000"};
  p.bloques = {"2,1,GENERATE,,10", "3,2,TERMINATE,,1"};
  bool ok = true;
  auto sim = test::Cargar({}, p, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(sim->GetTipoError(), "La tabla T1 tiene más de 8191 clases.");
  EXPECT_EQ(test::Peer(*sim).GetTabla(-1), nullptr);
}

// An EQU value is there for the statements after it (a table's lower limit)
// and for the operands that read it.
TEST(Initialize, EquValuesServeLaterStatementsAndOperands) {
  ProgramaCompilado p;
  p.nombres[TSeccion::Equs] = {"BASE"};
  p.nombres[TSeccion::Tables] = {"T1"};
  // EQU -1 holds 3#4, read as 12: it becomes table T1's first limit and the value SAVEVALUE 1
  // stores.
  p.sentencias = {"1,EQU,-1,3#4", "2,TABLE,-1,SNA_M1 1,SNA_EQU -1,10,5"};
  p.bloques = {"3,1,GENERATE,,,,,1", "4,2,SAVEVALUE,,1,SNA_EQU -1", "5,3,TERMINATE,,1"};
  bool ok = false;
  auto sim = test::Cargar({}, p, &ok);
  ASSERT_TRUE(ok) << sim->GetTipoError();
  ASSERT_NE(test::Peer(*sim).GetTabla(-1), nullptr);
  EXPECT_EQ(test::Peer(*sim).GetTabla(-1)->primer_frecuencia, 12);
  test::Correr(*sim, 1);
  EXPECT_EQ(test::Peer(*sim).GetSavevalue(1), 12);
}

TEST(Reset, ClearsStatisticsAndRestartsTheRelativeClock) {
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,10", "2,2,QUEUE,,1", "3,3,ADVANCE,,5", "4,4,DEPART,,1", "5,5,TERMINATE,,1"};
  auto sim = test::Cargar({}, p);
  test::Correr(*sim, 3);
  // Arrivals at 10, 20 and 30 each spend 5 in ADVANCE, so the third termination comes at 35.
  ASSERT_EQ(sim->getAC1(), 35);
  sim->Reset();
  EXPECT_EQ(sim->getC1(), 0);
  // After Reset the queue's entry count restarts from its current content, which is 0 at time 35.
  EXPECT_EQ(test::Peer(*sim).GetQueue(1)->cantidad_entradas, test::Peer(*sim).GetQueue(1)->contenido_actual);
  test::Correr(*sim, 1);
  // The future chain was the only one holding transactions: the reset time is
  // the next arrival (40), not the clock.
  EXPECT_EQ(sim->getAC1(), 45);
  EXPECT_EQ(sim->getC1(), 5);
}

TEST(Initialize, RmultStatementSeedsTheGenerator) {
  ProgramaCompilado p;
  p.bloques = {"2,1,GENERATE,,,,,0", "3,2,TERMINATE,,1"};
  // An RMULT in the source text sets the generator's state to 7.
  auto sim = test::Cargar({"         RMULT    7", " GENERATE ,,,0", " TERMINATE 1"}, p);
  EXPECT_EQ(sim->Random().GetEstado(), 7u);
  TSimulacion otro;
  otro.SetSemilla(99);
  ASSERT_TRUE(otro.Initialize({" GENERATE ,,,0", " TERMINATE 1"}, p.Lineas()));
  EXPECT_EQ(otro.Random().GetEstado(), 99u);
  // Only the RMULTs before the first START seed the load; a given generator
  // is taken as it stands.
  auto tarde = test::Cargar({"         RMULT    7", " START 5", " RMULT 8", " GENERATE ,,,0", " TERMINATE 1"}, p);
  EXPECT_EQ(tarde->Random().GetEstado(), 7u);
  // This generator has drawn once, so its draw count of 1 must survive the load along with its
  // state.
  TGeneradorRandom dado(5);
  dado.Real();
  TSimulacion seguido;
  seguido.SetGenerador(dado);
  ASSERT_TRUE(seguido.Initialize({" RMULT 7", " GENERATE ,,,0", " TERMINATE 1"}, p.Lineas()));
  EXPECT_EQ(seguido.Random().GetEstado(), dado.GetEstado());
  EXPECT_EQ(seguido.Random().Sorteos(), 1u);
}

}  // namespace
}  // namespace kavrel
