/*
 * Checks the background experiment runner. Iniciar starts a run, and the caller polls Atender
 * until it returns true once at the end. The progress and end callbacks must fire on that polling
 * thread. The result is compared with CorrerReplicas and Resumir run directly. Further cases cover
 * a cancel, destroying the object mid-run, starting again after a cancel and a program that does
 * not compile.
 */
#include "simulator/experiment/experiment_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/text_utils.h"

namespace kavrel {
namespace {

// A small M/M/1 queue: every replication draws its own arrivals.
const std::vector<std::string> kCola = DividirLineas(
    "EXPO      FUNCTION  RN1,C6\n"
    "0,0/.2,.222/.5,.69/.8,1.6/.95,2.99/.999,7\n"
    "          GENERATE  100,FN$EXPO\n"
    "          QUEUE     FILA\n"
    "          SEIZE     SERVIDOR\n"
    "          DEPART    FILA\n"
    "          ADVANCE   60,FN$EXPO\n"
    "          RELEASE   SERVIDOR\n"
    "          TERMINATE 1\n"
    "          START     200\n");

// Runs until stopped: no termination ever counts.
const std::vector<std::string> kSinFin = DividirLineas(
    "          GENERATE  1\n"
    "          TERMINATE 0\n"
    "          START     1\n");

// Builds an experiment of n replications from the given seed and warm-up; its other fields keep
// their defaults.
TExperimento Replicas(int64_t n, uint32_t semilla = 1, int32_t calentamiento = 0) {
  TExperimento e;
  e.replicaciones = n;
  e.semilla = semilla;
  e.calentamiento = calentamiento;
  return e;
}

// Polls as a window's timer would, on this thread, until the end arrives.
void AtenderHastaElFin(TEjecucionDeExperimento& x) {
  // A one-minute limit turns a run that never ends into a failure rather than a hang; the ASSERT
  // leaves only this helper, so the caller's later checks still run.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!x.Atender()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limite) << "the experiment never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(EjecucionDeExperimento, AnswersWhatCorrerReplicasAnswersOnTheCallersThread) {
  // Five replications from seed 7 with a warm-up of 10.
  const TExperimento e = Replicas(5, 7, 10);
  TEjecucionDeExperimento x;
  const std::thread::id propio = std::this_thread::get_id();
  std::vector<int64_t> avances;
  int finales = 0;
  // Each report must come on this thread with a total of 5, and the counts are checked below to
  // rise strictly up to 5.
  x.alAvanzar = [&](int64_t hechas, int64_t total) {
    EXPECT_EQ(std::this_thread::get_id(), propio);
    EXPECT_EQ(total, 5);
    avances.push_back(hechas);
  };
  x.alTerminar = [&](const TResultadoDeExperimento&) {
    EXPECT_EQ(std::this_thread::get_id(), propio);
    ++finales;
  };
  // The confidence 0.9 matches the one given to Resumir for the reference summary.
  ASSERT_TRUE(x.Iniciar(kCola, e, 0.9, 2));
  EXPECT_TRUE(x.Corriendo());
  EXPECT_FALSE(x.Iniciar(kCola, e, 0.9, 2)) << "a second run while one is going";
  AtenderHastaElFin(x);
  EXPECT_FALSE(x.Corriendo());
  EXPECT_FALSE(x.Atender()) << "the end is told once";
  EXPECT_EQ(finales, 1);
  ASSERT_FALSE(avances.empty());
  EXPECT_EQ(avances.back(), 5);
  for (size_t i = 1; i < avances.size(); ++i) EXPECT_LT(avances[i - 1], avances[i]);

  const TResultadoDeExperimento& r = x.Resultado();
  TExperimento esperado = e;
  // The result carries the program's fingerprint, so the reference experiment gets the same one
  // before the direct run.
  esperado.programa = HuellaDePrograma(kCola);
  // Replications 0 to 4 run directly on one worker are the reference: the threaded run must give
  // the same states, draw counts and figure values.
  const std::vector<TReplica> directas = CorrerReplicas(kCola, esperado, 0, 5, 1);
  EXPECT_EQ(r.experimento.programa, esperado.programa);
  EXPECT_FALSE(r.cancelado);
  EXPECT_TRUE(r.errores.empty());
  ASSERT_EQ(r.replicas.size(), directas.size());
  for (size_t i = 0; i < directas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.replicas[i].estado, "S_FIN");
    EXPECT_EQ(r.replicas[i].sorteos, directas[i].sorteos);
    ASSERT_EQ(r.replicas[i].figuras.size(), directas[i].figuras.size());
    for (size_t k = 0; k < directas[i].figuras.size(); ++k)
      EXPECT_EQ(r.replicas[i].figuras[k].valor, directas[i].figuras[k].valor) << directas[i].figuras[k].nombre;
  }
  const std::vector<TFilaResumen> resumen = Resumir(directas, 0.9);
  ASSERT_EQ(r.resumen.size(), resumen.size());
  for (size_t i = 0; i < resumen.size(); ++i) {
    EXPECT_EQ(r.resumen[i].figura, resumen[i].figura);
    EXPECT_EQ(r.resumen[i].media, resumen[i].media);
    EXPECT_EQ(r.resumen[i].n, 5);
  }
}

// A run that never ends by itself: the cancel stops the replication running
// and begins no other, and the end still arrives.
TEST(EjecucionDeExperimento, CancelStopsTheRunningReplicationAndBeginsNoMore) {
  TEjecucionDeExperimento x;
  // kSinFin never finishes a replication, so only the cancel can end this run.
  ASSERT_TRUE(x.Iniciar(kSinFin, Replicas(3), 0.95, 1));
  // The pause lets a replication begin before the cancel arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  x.Cancelar();
  AtenderHastaElFin(x);
  const TResultadoDeExperimento& r = x.Resultado();
  EXPECT_TRUE(r.cancelado);
  // Only the replication that was running is reported, stopped with S_STO, and a cancelled run
  // leaves the summary empty.
  ASSERT_EQ(r.replicas.size(), 1u);
  EXPECT_EQ(r.replicas[0].estado, "S_STO");
  EXPECT_TRUE(r.resumen.empty());
  EXPECT_EQ(x.Hechas(), 1);

  // The object runs again after a cancelled run.
  ASSERT_TRUE(x.Iniciar(kCola, Replicas(2), 0.95, 2));
  AtenderHastaElFin(x);
  EXPECT_FALSE(x.Resultado().cancelado);
  EXPECT_EQ(x.Resultado().replicas.size(), 2u);
}

// Destroying the object during a run cancels it and waits for its workers.
TEST(EjecucionDeExperimento, DestroyedWhileRunningStopsItsWorkers) {
  // Held by pointer so that reset destroys it mid-run; the test passes if destruction returns.
  auto x = std::make_unique<TEjecucionDeExperimento>();
  ASSERT_TRUE(x->Iniciar(kSinFin, Replicas(4), 0.95, 2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  x.reset();
}

TEST(EjecucionDeExperimento, AProgramThatDoesNotCompileReportsItsErrors) {
  TEjecucionDeExperimento x;
  int finales = 0;
  x.alTerminar = [&](const TResultadoDeExperimento& r) {
    ++finales;
    EXPECT_TRUE(r.replicas.empty());
  };
  // XYZZY is not a block, so no replication runs, and the compile errors come back through
  // Resultado and the single end call.
  ASSERT_TRUE(x.Iniciar(DividirLineas("          GENERATE  1\n          XYZZY     2\n          START     1\n"),
                        Replicas(3), 0.95, 2));
  AtenderHastaElFin(x);
  EXPECT_EQ(finales, 1);
  const TResultadoDeExperimento& r = x.Resultado();
  ASSERT_FALSE(r.errores.empty());
  EXPECT_NE(r.errores[0].find("Bloque inválido"), std::string::npos) << r.errores[0];
  EXPECT_EQ(x.Hechas(), 0);
}

}  // namespace
}  // namespace kavrel
