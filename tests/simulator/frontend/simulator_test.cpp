#include "simulator/frontend/simulator.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "common/headless_message_dialog.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/corrida.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"
#include "simulator/asignaciones.h"
#include <string>
#include <vector>

namespace kavrel {
namespace {

const std::vector<std::string> kDosClientes = {
    "         GENERATE 10",
    "         TERMINATE 1",
};

// SEIZE without RELEASE: the second transaction's TERMINATE is fine, but
// RELEASE of a facility it does not own is a run-time error.
const std::vector<std::string> kErrorEjecucion = {
    "         GENERATE 10",
    "         SEIZE    CAJA",
    "         RELEASE  OTRA",
    "         TERMINATE 1",
};

const std::vector<std::string> kErrorCompilacion = {
    "         GENERATE 10",
    "         NOEXISTE 3",
    "         OTROMAS  4",
    "         TERMINATE 1",
};

// A scripted wall clock: each read takes the next time, in milliseconds.
std::deque<int64_t> gTiempos;
TSimulator::Reloj::time_point RelojFalso() {
  int64_t ms = 0;
  if (!gTiempos.empty()) {
    ms = gTiempos.front();
    gTiempos.pop_front();
  }
  return TSimulator::Reloj::time_point(std::chrono::milliseconds(ms));
}

int Correr(TSimulator& s) {
  int pasos = 0;
  while (s.step()) ++pasos;
  return pasos;
}

TEST(TSimulator, NewFacadeRefusesEverythingButInicialize) {
  TSimulator s;
  EXPECT_EQ(s.getState(), S_NEW);
  EXPECT_EQ(s.getStatus(), "");
  EXPECT_TRUE(s.canInicialize());
  EXPECT_FALSE(s.canPlay() || s.canStep() || s.canPause() || s.canStop() || s.canReset() || s.canClear());
  s.play(5);
  EXPECT_FALSE(s.step());
  EXPECT_FALSE(s.pause());
  EXPECT_FALSE(s.stop());
  EXPECT_FALSE(s.reset());
  EXPECT_FALSE(s.clear());
  EXPECT_EQ(s.getState(), S_NEW);
  EXPECT_EQ(s.getAC1(), 0);
  EXPECT_FALSE(s.hasErrors());
  EXPECT_EQ(s.getStrSimTime(), "");
}

TEST(TSimulator, NormalRunEndsInFinWithItsDuration) {
  TSimulator s;
  gTiempos = {1000, 3045};  // play, then the last step
  s.setReloj(&RelojFalso);
  ASSERT_TRUE(s.inicialize(kDosClientes));
  EXPECT_EQ(s.getState(), S_CLE);
  EXPECT_EQ(s.getStatus(), "Simulación inicializada");
  EXPECT_FALSE(s.inicialize(kDosClientes));  // refused outside S_NEW
  EXPECT_EQ(s.getState(), S_CLE);

  s.play(3);
  EXPECT_EQ(s.getState(), S_SIM);
  EXPECT_EQ(s.getStatus(), "Simulando...");
  EXPECT_EQ(s.getSimTime(), 0.0);  // only once the run is over
  // A step moves an arrival in (its GENERATE runs then) and executes its
  // next block: Play took the first customer, two steps the other two.
  EXPECT_EQ(Correr(s), 2);
  EXPECT_EQ(s.getState(), S_FIN);
  EXPECT_TRUE(s.isFinalized());
  EXPECT_EQ(s.getStatus(), "Simulación finalizada. Duración: 00:00:02.045");
  EXPECT_DOUBLE_EQ(s.getSimTime(), 2.045 / 86400);
  EXPECT_EQ(s.getAC1(), 30);
  EXPECT_EQ(s.getSTART(), 0);
  EXPECT_FALSE(s.hasErrors());
  EXPECT_FALSE(s.step());
  EXPECT_EQ(s.getState(), S_FIN);

  std::vector<std::string> reporte;
  s.getStrReport(reporte);
  ASSERT_GE(reporte.size(), 4u);
  EXPECT_EQ(reporte[3], "        0           30         2           0            0");
}

TEST(TSimulator, CompileErrorsAreOneEntryAndOnlyRefreshLeavesErr) {
  TSimulator s;
  EXPECT_FALSE(s.inicialize(kErrorCompilacion));
  EXPECT_EQ(s.getState(), S_ERR);
  EXPECT_EQ(s.getStatus(), "Error en tiempo de compilación.");
  EXPECT_TRUE(s.hasCompileErrors());
  ASSERT_EQ(s.getErrorMsgs().size(), 1u);
  const std::string& e = s.getErrorMsgs()[0];
  EXPECT_NE(e.find("Error en linea     2"), std::string::npos) << e;
  EXPECT_NE(e.find("Error en linea     3"), std::string::npos) << e;
  s.play(1);
  EXPECT_EQ(s.getState(), S_ERR);
  EXPECT_FALSE(s.clear());
  EXPECT_TRUE(s.refresh());
  EXPECT_EQ(s.getState(), S_NEW);
  EXPECT_FALSE(s.hasErrors());
  EXPECT_TRUE(s.inicialize(kDosClientes));
  EXPECT_FALSE(s.hasCompileErrors());
}

TEST(TSimulator, RunTimeErrorListsTheEngineLines) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kErrorEjecucion));
  s.play(5);
  Correr(s);
  EXPECT_EQ(s.getState(), S_ERR_EXE);
  EXPECT_EQ(s.getStatus(), "Error de ejecución.");
  ASSERT_EQ(s.getErrorMsgs().size(), 3u);
  EXPECT_EQ(s.getErrorMsgs()[0], "Tiempo de simulación: 10,  Transacción activa: 1");
  EXPECT_EQ(s.getErrorMsgs()[1], "Bloque actual    :    2,           SEIZE    CAJA");
  EXPECT_FALSE(s.getTipoErrorExec().empty());
  EXPECT_EQ(s.getStrSimTime(), "");
  EXPECT_FALSE(s.canPlay() || s.canStep() || s.canReset() || s.canClear());
}

TEST(TSimulator, LoadFailureKeepsTheLoadersReason) {
  TSimulator s;
  // Compiles, but the engine refuses the first arrival while loading.
  EXPECT_FALSE(s.inicialize({"         GENERATE 10,20", "         TERMINATE 1"}));
  EXPECT_EQ(s.getState(), S_ERR);
  EXPECT_EQ(s.getStatus(), "Error en Inicialización.");
  EXPECT_FALSE(s.hasCompileErrors());
  ASSERT_GE(s.getErrorMsgs().size(), 2u);
  EXPECT_EQ(s.getErrorMsgs().front(), "Error al intentar iniciar la simulación.");
  EXPECT_EQ(s.getErrorMsgs().back(), "Generate con tiempo de generación negativo.");
  s.play(1);
  EXPECT_EQ(s.getState(), S_ERR);
}

TEST(TSimulator, StopResetAndPlayAgainOnTheSameEngine) {
  TSimulator s;
  gTiempos = {1000, 1500};  // play, stop
  s.setReloj(&RelojFalso);
  ASSERT_TRUE(s.inicialize(kDosClientes));
  s.play(100);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.step());
  EXPECT_EQ(s.getAC1(), 50);
  EXPECT_TRUE(s.stop());
  EXPECT_EQ(s.getState(), S_STO);
  EXPECT_EQ(s.getStatus(), "Simulación detenida.");
  EXPECT_EQ(s.getStrSimTime(), "00:00:00.500");  // a stopped run has its duration too
  EXPECT_TRUE(s.reset());
  EXPECT_EQ(s.getState(), S_RES);
  EXPECT_EQ(s.getStatus(), "Simulación reseteada.");
  EXPECT_FALSE(s.reset());  // only after a finished or stopped run

  s.play(2);
  EXPECT_EQ(s.getState(), S_SIM);
  Correr(s);
  EXPECT_EQ(s.getState(), S_FIN);
  EXPECT_GT(s.getAC1(), 50);  // the clock went on: same engine
}

// The engine cannot RESET once no transaction is left; the facade must not
// report a reset that did not happen.
TEST(TSimulator, ResetThatTheEngineRefusesIsARunError) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize({"         GENERATE ,,,1", "         TERMINATE"}));
  s.play(5);
  Correr(s);
  ASSERT_EQ(s.getState(), S_FIN);
  EXPECT_FALSE(s.reset());
  EXPECT_EQ(s.getState(), S_ERR_EXE);
  EXPECT_EQ(s.getStatus(), "Error de ejecución.");
  ASSERT_EQ(s.getErrorMsgs().size(), 1u);
  EXPECT_EQ(s.getErrorMsgs()[0], s.getTipoErrorExec());
}

// A failure thrown from inside the engine (here: the dialog of MSGBOX) becomes
// a state and messages, never an exception for the caller: in the first step
// (inside play) and in a later one.
TEST(TSimulator, ExceptionsInsideTheEngineAreCaught) {
  const struct {
    const char* antes;  // a line before MSGBOX
    const char* status;
    const char* mensaje;
  } casos[] = {
      {"* MSGBOX is the first block", "Error de ejecución al iniciar.", "Error de ejecución al iniciar la simulación."},
      {"         ADVANCE  5", "Error de ejecución.", "Error inesperado del simulador."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    THeadlessMessageDialog dialogo;
    dialogo.answerNext(DialogButton::Cancel);  // not offered by MSGBOX: the dialog throws
    TSimulator s;
    s.setDialogo(&dialogo);
    ASSERT_TRUE(s.inicialize({"         GENERATE 10", c.antes, "         MSGBOX   \"hola\"", "         TERMINATE 1"}));
    EXPECT_NO_THROW({
      s.play(3);
      Correr(s);
    });
    EXPECT_EQ(s.getState(), S_ERR_EXE);
    EXPECT_EQ(s.getStatus(), c.status);
    EXPECT_EQ(s.getErrorMsgs(), std::vector<std::string>{c.mensaje});
    EXPECT_FALSE(s.step());
    EXPECT_TRUE(s.refresh());
    EXPECT_EQ(s.getState(), S_NEW);
  }
}

// Memory that runs out while a step executes ends the run as a run-time
// error with the engine's lines; running out while records are built after a
// finished run turns it into a failed one: no caller sees S_FIN with records
// missing.
TEST(TSimulator, AllocationFailuresAreRunTimeErrors) {
  const std::string kSinMemoria = "Memoria insuficiente: la simulación no puede continuar.";
  {
    TSimulator s;
    ASSERT_TRUE(s.inicialize({"         GENERATE ,,,1", "         SPLIT    100000", "         TERMINATE 1"}));
    test::gFallarEnAsignacion = 2000;  // within SPLIT's copies, made in play's first step
    s.play(1);
    Correr(s);
    test::gFallarEnAsignacion = 0;
    EXPECT_EQ(s.getState(), S_ERR_EXE);
    EXPECT_EQ(s.getTipoErrorExec(), kSinMemoria);
    ASSERT_EQ(s.getErrorMsgs().size(), 3u);
    EXPECT_EQ(s.getErrorMsgs()[2], "Siguiente bloque :    2,           SPLIT    100000");
  }
  TSimulator s;
  ASSERT_TRUE(s.inicialize({"         GENERATE 10", "         TABULATE TIEMPOS", "         TERMINATE 1",
                            "TIEMPOS  TABLE    M1,0,1,8000"}));
  s.play(2);
  Correr(s);
  ASSERT_EQ(s.getState(), S_FIN);
  test::gFallarEnAsignacion = 5;
  const std::vector<TrTable> tablas = s.getRegTables();
  test::gFallarEnAsignacion = 0;
  EXPECT_TRUE(tablas.empty());
  EXPECT_EQ(s.getState(), S_ERR_EXE);
  EXPECT_EQ(s.getErrorMsgs(), std::vector<std::string>{kSinMemoria});
  EXPECT_EQ(s.getRegTables().size(), 1u);  // the next read, with memory, is complete again
  EXPECT_EQ(s.getErrorMsgs().size(), 1u);
}

TEST(TSimulator, ClearRecompilesTheStoredProgram) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kDosClientes));
  s.play(2);
  Correr(s);
  ASSERT_EQ(s.getState(), S_FIN);
  EXPECT_TRUE(s.clear());
  EXPECT_EQ(s.getState(), S_CLE);
  EXPECT_EQ(s.getStatus(), "Simulación limpia.");
  EXPECT_EQ(s.getAC1(), 0);
  EXPECT_EQ(s.getGPSSCode(), kDosClientes);
  s.play(1);
  Correr(s);
  EXPECT_EQ(s.getAC1(), 10);
}

TEST(TSimulator, PlayWhilePausedMakesExactlyOneStep) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kDosClientes));
  s.play(100);
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.getAC1(), 20);
  EXPECT_EQ(s.getSTART(), 98);
  EXPECT_TRUE(s.pause());
  EXPECT_EQ(s.getState(), S_PSA);
  EXPECT_EQ(s.getStatus(), "Simulación en pausa.");
  EXPECT_FALSE(s.pause());
  std::vector<std::string> antes, despues;
  s.getFEC(antes);
  s.play(100);  // one step: the customer of time 30, not a new run
  EXPECT_EQ(s.getState(), S_SIM);
  EXPECT_EQ(s.getAC1(), 30);
  EXPECT_EQ(s.getSTART(), 97);
  s.getFEC(despues);
  EXPECT_NE(antes, despues);
}

// A zero-time loop never ends by itself; a request from outside the loop that
// steps it (a Stop or Pause button, a signal handler) ends it at the next step.
TEST(TSimulator, RequestsStopOrPauseARunawayRunAtTheNextStep) {
  const std::vector<std::string> bucle = {"         GENERATE ,,,1", "VUELTA   TRANSFER ,VUELTA",
                                          "         TERMINATE 1"};
  TSimulator s;
  ASSERT_TRUE(s.inicialize(bucle));
  s.play(1);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(s.step());
  s.requestPause();
  EXPECT_FALSE(s.step());
  EXPECT_EQ(s.getState(), S_PSA);
  EXPECT_EQ(s.getStatus(), "Simulación en pausa.");
  s.requestPause();  // spent on a paused run: the single step goes on
  EXPECT_TRUE(s.step());
  ASSERT_EQ(s.getState(), S_SIM);
  s.requestStop();
  s.requestPause();  // a stop outranks a later pause
  EXPECT_FALSE(s.step());
  EXPECT_EQ(s.getState(), S_STO);
  EXPECT_EQ(s.getStatus(), "Simulación detenida.");
  EXPECT_FALSE(s.hasErrors());
  EXPECT_EQ(s.getAC1(), 0);
  EXPECT_EQ(s.getSTART(), 1);  // stopped, not finished
  EXPECT_FALSE(s.step());

  // A request left over from an earlier program does not reach the next one.
  s.requestStop();
  s.refresh();
  ASSERT_TRUE(s.inicialize(kDosClientes));
  s.play(3);
  Correr(s);
  EXPECT_EQ(s.getState(), S_FIN);
}

// run() takes the steps in the engine's own loop and ends exactly where the
// step() loop ends: the same state, messages and report, in slices of any
// size; a request from outside ends a runaway run() too.
TEST(TSimulator, RunEndsWhereTheStepLoopEnds) {
  for (const auto* programa : {&kDosClientes, &kErrorEjecucion}) {
    TSimulator porPasos, enTramos;
    ASSERT_TRUE(porPasos.inicialize(*programa));
    ASSERT_TRUE(enTramos.inicialize(*programa));
    porPasos.play(20);
    enTramos.play(20);
    Correr(porPasos);
    int tramos = 0;
    while (enTramos.run(3)) ++tramos;
    // The error comes within the first slice.
    EXPECT_EQ(tramos > 1, programa == &kDosClientes) << tramos;
    EXPECT_FALSE(enTramos.run(3));
    EXPECT_EQ(enTramos.getState(), porPasos.getState());
    EXPECT_EQ(enTramos.getErrorMsgs(), porPasos.getErrorMsgs());
    EXPECT_EQ(enTramos.getTipoErrorExec(), porPasos.getTipoErrorExec());
    EXPECT_EQ(enTramos.getAC1(), porPasos.getAC1());
    std::vector<std::string> a, b;
    porPasos.getStrReport(a);
    enTramos.getStrReport(b);
    EXPECT_EQ(b, a);
  }
  TSimulator s;
  ASSERT_TRUE(s.inicialize({"         GENERATE ,,,1", "VUELTA   TRANSFER ,VUELTA", "         TERMINATE 1"}));
  s.play(1);
  EXPECT_TRUE(s.run(100000));
  EXPECT_EQ(s.getState(), S_SIM);
  s.requestPause();
  EXPECT_FALSE(s.run(100000));
  EXPECT_EQ(s.getState(), S_PSA);
  s.requestStop();
  EXPECT_FALSE(s.run(100000));
  EXPECT_EQ(s.getState(), S_STO);
}

// A run with nothing to do (count 0) is an ordinary end, not an error.
TEST(TSimulator, PlayWithNothingToRunFinishesCleanly) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize(kDosClientes));
  s.play(0);
  EXPECT_EQ(s.getState(), S_FIN);
  EXPECT_FALSE(s.hasErrors());
  EXPECT_EQ(s.getStatus().rfind("Simulación finalizada. Duración: ", 0), 0u);
}

TEST(TSimulator, WarningsAloneStillLoadTheProgram) {
  TSimulator s;
  ASSERT_TRUE(s.inicialize({"         GENERATE 10", "         TERMINATE"}));
  EXPECT_EQ(s.getState(), S_CLE);
  EXPECT_FALSE(s.hasErrors());
  ASSERT_EQ(s.getWarings().size(), 1u);
  EXPECT_NE(s.getWarings()[0].find("No hay bloques TERMINATE con parámetro A"), std::string::npos);
  EXPECT_TRUE(s.refresh());
  EXPECT_FALSE(s.hasWarnings());
}

// The facade runs a program exactly as the engine's one-call driver does: same
// report for the same source and seed, line numbers included.
TEST(TSimulator, SameReportAsTheOneCallDriver) {
  for (const char* archivo : {"examples/single_server.gps", "examples/storage_servers.gps"}) {
    SCOPED_TRACE(archivo);
    std::ifstream in(archivo, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream buf;
    buf << in.rdbuf();
    const std::vector<std::string> lineas = DividirLineas(buf.str());

    TEditor editor;
    const TResultadoCompilacion c = editor.Compilar(buf.str());
    ASSERT_TRUE(c.Exito());
    const TResultadoCorrida esperado = TCorrida::Ejecutar(lineas, DividirLineas(c.programa), c.start, 3);

    TSimulator s;
    s.setSemilla(3);
    ASSERT_TRUE(s.inicialize(lineas));
    EXPECT_EQ(s.getStartPrograma(), c.start);
    s.play(s.getStartPrograma());
    Correr(s);
    ASSERT_EQ(s.getState(), S_FIN);
    std::vector<std::string> reporte;
    s.getStrReport(reporte);
    EXPECT_EQ(reporte, esperado.reporte);
  }
}

// Every listing and record set of the facade is the read side's over the same
// finished run, taken here from a const engine: each facade entry reaches the
// matching one.
TEST(TSimulator, ListingsAndRecordsAreTheReadSidesOfTheSameRun) {
  const std::string programa =
      "DEPOSITO STORAGE  2\n"
      "TIEMPOS  TABLE    M1,0,10,4\n"
      "ESPERAS  QTABLE   COLA,0,5,4\n"
      "TABLERO  MATRIX   ,2,2\n"
      "         INITIAL  MX$TABLERO(1,2),3\n"
      "         GENERATE 10,3,,6\n"
      "         ASSIGN   1,7\n"
      "         QUEUE    COLA\n"
      "         SEIZE    CAJA\n"
      "         DEPART   COLA\n"
      "         ENTER    DEPOSITO\n"
      "         JOIN     GRUPO\n"
      "         SAVEVALUE TOTAL+,1\n"
      "         ADVANCE  12,5\n"
      "         RELEASE  CAJA\n"
      "         LEAVE    DEPOSITO\n"
      "         TABULATE TIEMPOS\n"
      "         LINK     ESPERA,FIFO\n"
      "         GENERATE 25,,,3\n"
      "         UNLINK   ESPERA,FIN,1\n"
      "         LOGIC    S LLAVE\n"
      "FIN      TERMINATE 1\n"
      "         START    4\n";
  const std::vector<std::string> lineas = DividirLineas(programa);
  TEditor editor;
  const TResultadoCompilacion c = editor.Compilar(programa);
  ASSERT_TRUE(c.Exito()) << c.errores << c.mensajeFallo;

  TSimulacion motor;
  motor.SetSemilla(3);
  ASSERT_TRUE(motor.Initialize(lineas, DividirLineas(c.programa)));
  ASSERT_TRUE(motor.Play(c.start));
  while (motor.Step()) {
  }
  ASSERT_TRUE(motor.Finalize()) << motor.GetTipoError();
  const TSimulacion& fin = motor;
  const TLecturaSimulacion lectura(fin);

  TSimulator s;
  s.setSemilla(3);
  ASSERT_TRUE(s.inicialize(lineas));
  s.play(c.start);
  Correr(s);
  ASSERT_EQ(s.getState(), S_FIN);

  using Listado = void (TSimulator::*)(std::vector<std::string>&);
  using Lectura = void (TLecturaSimulacion::*)(std::vector<std::string>&) const;
  const struct {
    const char* nombre;
    Listado fachada;
    Lectura directa;
  } listados[] = {
      {"report", &TSimulator::getStrReport, &TLecturaSimulacion::GenerarReporte2},
      {"base", &TSimulator::getReporteBase, &TLecturaSimulacion::getReporteBase},
      {"facilities", &TSimulator::getFacilities, &TLecturaSimulacion::getFacilities},
      {"queues", &TSimulator::getQueues, &TLecturaSimulacion::getQueues},
      {"storages", &TSimulator::getStorages, &TLecturaSimulacion::getStorages},
      {"tables", &TSimulator::getTables, &TLecturaSimulacion::getTables},
      {"qtables", &TSimulator::getQTables, &TLecturaSimulacion::getQTables},
      {"user chains", &TSimulator::getuserChains, &TLecturaSimulacion::getUserChains},
      {"xact groups", &TSimulator::getTGroups, &TLecturaSimulacion::getTGroups},
      {"numeric groups", &TSimulator::getNGroups, &TLecturaSimulacion::getNGroups},
      {"logicswitches", &TSimulator::getLogicSwitshes, &TLecturaSimulacion::getLogicSwitshes},
      {"savevalues", &TSimulator::getSavevalues, &TLecturaSimulacion::getSavevalues},
      {"matrices", &TSimulator::getMatrix, &TLecturaSimulacion::getMatrix},
      {"cec", &TSimulator::getCEC, &TLecturaSimulacion::getCEC},
      {"fec", &TSimulator::getFEC, &TLecturaSimulacion::getFEC},
  };
  for (const auto& l : listados) {
    SCOPED_TRACE(l.nombre);
    std::vector<std::string> esperado, obtenido;
    (lectura.*l.directa)(esperado);
    (s.*l.fachada)(obtenido);
    EXPECT_EQ(obtenido, esperado);
  }

  // Records: the names and members that tell one set from another.
  auto ids = [](const TrTransactions& ts) {
    std::vector<int32_t> v;
    for (const auto& t : ts) v.push_back(t->ID);
    return v;
  };
  auto nombres = [](const auto& regs, auto campo) {
    std::vector<std::string> v;
    for (const auto& r : regs) v.push_back(r.*campo);
    return v;
  };
  const TrTransactions fec = lectura.getRegFEC();
  ASSERT_FALSE(fec.empty());
  EXPECT_EQ(ids(s.getRecFEC()), ids(fec));
  EXPECT_EQ(ids(s.getRecCEC()), ids(lectura.getRegCEC()));
  ASSERT_NE(s.getUltTransActiva(), nullptr);
  EXPECT_EQ(s.getUltTransActiva()->ID, lectura.getUltTransActiva()->ID);
  EXPECT_EQ(nombres(s.getRegFacilities(), &TrFacility::FACILITY_NAME), std::vector<std::string>{"CAJA"});
  EXPECT_EQ(nombres(s.getRegQueues(), &TrQueue::QUEUE_NAME), std::vector<std::string>{"COLA"});
  EXPECT_EQ(nombres(s.getRegStorages(), &TrStorage::STORAGE_NAME), std::vector<std::string>{"DEPOSITO"});
  EXPECT_EQ(nombres(s.getRegTables(), &TrTable::TABLE_NAME), std::vector<std::string>{"TIEMPOS"});
  EXPECT_EQ(nombres(s.getRegQTables(), &TrTable::TABLE_NAME), std::vector<std::string>{"ESPERAS"});
  EXPECT_EQ(nombres(s.getRegUserChains(), &TrUserChain::USERCHAIN_NAME), std::vector<std::string>{"ESPERA"});
  EXPECT_EQ(nombres(s.getRegSaveValues(), &TrSaveValue::SAVEVALUE_NAME), std::vector<std::string>{"TOTAL"});
  const std::vector<TrBlock> bloques = s.getRegBlocks(), directos = lectura.getBlocks();
  ASSERT_EQ(bloques.size(), directos.size());
  for (size_t i = 0; i < bloques.size(); ++i) {
    EXPECT_EQ(bloques[i].ENTRY_COUNT, directos[i].ENTRY_COUNT);
    EXPECT_EQ(bloques[i].CURRENT_COUNT, directos[i].CURRENT_COUNT);
  }
}

// A program's RMULT fixes the generator whatever seed the caller sets;
// without it the caller's seed decides.
TEST(TSimulator, RmultOverridesTheCallersSeed) {
  auto reporte = [](bool conRmult, uint32_t semilla) {
    std::vector<std::string> lineas = {"         GENERATE 10,9", "         ADVANCE  7,6", "         TERMINATE 1"};
    if (conRmult) lineas.insert(lineas.begin(), "         RMULT    4711");
    TSimulator s;
    s.setSemilla(semilla);
    EXPECT_TRUE(s.inicialize(lineas));
    s.play(50);
    Correr(s);
    EXPECT_EQ(s.getState(), S_FIN);
    std::vector<std::string> r;
    s.getStrReport(r);
    return r;
  };
  EXPECT_EQ(reporte(true, 1), reporte(true, 2));
  EXPECT_NE(reporte(false, 1), reporte(false, 2));
}

// A program's run control: CLEAR reloads the program with the generator where
// the cleared run left it, or seeded by an RMULT that comes before the next
// START; RMULT mid-program seeds the generator at once; the load applies only
// the RMULTs before the first START.
TEST(TSimulator, RunControlClearKeepsTheGeneratorAndRmultSeedsItInPlace) {
  const std::vector<std::string> lineas = {" RMULT 7", " GENERATE 10,9", " ADVANCE 7,6", " TERMINATE 1", " START 50",
                                           " RMULT 9"};
  const auto reporte = [](TSimulator& s) {
    s.play(50);
    Correr(s);
    EXPECT_EQ(s.getState(), S_FIN);
    std::vector<std::string> r;
    s.getStrReport(r);
    return r;
  };
  TSimulator s;
  EXPECT_FALSE(s.rmult(3));  // nothing loaded
  ASSERT_TRUE(s.inicialize(lineas));
  EXPECT_EQ(s.getControlPrograma().size(), 3u);
  const std::vector<std::string> primero = reporte(s);
  // Cleared and seeded as the load seeded it: the same run again.
  ASSERT_TRUE(s.clearRun(7u));
  EXPECT_EQ(reporte(s), primero);
  // The generator goes on: the same program cleared draws other numbers.
  ASSERT_TRUE(s.clearRun(std::nullopt));
  EXPECT_EQ(s.getState(), S_CLE);
  EXPECT_NE(reporte(s), primero);

  // RMULT mid-program reseeds: a second RMULT replaces the first, and the
  // continuation differs from one without it.
  const auto segundo = [&](std::vector<uint32_t> semillas) {
    TSimulator t;
    EXPECT_TRUE(t.inicialize(lineas));
    reporte(t);
    for (uint32_t x : semillas) EXPECT_TRUE(t.rmult(x));
    if (!semillas.empty()) {
      EXPECT_EQ(t.getSorteos(), 0u);
    }
    return reporte(t);
  };
  EXPECT_EQ(segundo({8, 9}), segundo({9}));
  EXPECT_NE(segundo({9}), segundo({}));
}

}  // namespace
}  // namespace kavrel
