// Engine benchmarks: the scheduler loop on a small queueing model and chain
// insertion with many transactions waiting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "simulator/compiler/compiled_program.h"
#include "simulator/engine/cec.h"
#include "simulator/engine/fec.h"
#include "simulator/engine/simulacion.h"

namespace {

std::vector<std::string> Programa(const std::vector<std::string>& bloques) {
  kavrel::TCompiledProgram p;
  for (size_t i = 0; i < bloques.size(); ++i)
    p.AgregarBloque(std::to_string(i + 1) + "," + std::to_string(i + 1) + "," + bloques[i]);
  return p.Lineas();
}

// One server, random arrivals and services: steps per second of the scan.
void BM_SchedulerSingleServer(benchmark::State& state) {
  const std::vector<std::string> prog = Programa({"GENERATE,,10,5", "QUEUE,,1", "SEIZE,,1", "DEPART,,1",
                                                  "ADVANCE,,9,4", "RELEASE,,1", "TERMINATE,,1"});
  int64_t pasos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kavrel::TSimulacion sim;
    sim.Initialize({}, prog);
    state.ResumeTiming();
    if (sim.Play(static_cast<int32_t>(state.range(0)))) ++pasos;
    while (sim.Step()) ++pasos;
  }
  state.SetItemsProcessed(pasos);
}
BENCHMARK(BM_SchedulerSingleServer)->Arg(20000);

// Many transactions in the future events chain at once (a large delay with a
// wide spread): each step schedules into a chain of ~N entries.
void BM_SchedulerManyInFuture(benchmark::State& state) {
  const std::string media = std::to_string(state.range(0));
  const std::vector<std::string> prog =
      Programa({"GENERATE,,1", "ADVANCE,," + media + "," + std::to_string(state.range(0) - 1), "TERMINATE,,1"});
  int64_t pasos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kavrel::TSimulacion sim;
    sim.Initialize({}, prog);
    state.ResumeTiming();
    if (sim.Play(static_cast<int32_t>(4 * state.range(0)))) ++pasos;
    while (sim.Step()) ++pasos;
  }
  state.SetItemsProcessed(pasos);
}
BENCHMARK(BM_SchedulerManyInFuture)->Arg(1000)->Arg(100000);

void BM_FecInsertRemove(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  kavrel::TFEC fec;
  for (int32_t i = 1; i <= n; ++i) fec.InsertarElemento(i, (i * 7919) % n);
  int32_t reloj = n;
  for (auto _ : state) {
    int32_t tx = 0;
    bool mismo = false;
    fec.SacarProximoElemento(tx, mismo);
    fec.InsertarElemento(tx, reloj++);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FecInsertRemove)->Arg(1000)->Arg(1000000);

void BM_CecAheadBehind(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  kavrel::TNodePool pool;
  kavrel::TCEC cec(pool);
  for (int32_t i = 1; i <= n; ++i) cec.InsertarAtras(i, 0);
  for (auto _ : state) {
    int32_t tx = 0;
    cec.SacarProximoElemento(tx);
    cec.InsertarAdelante(tx, 0);  // the moving transaction goes back in front
    cec.SacarProximoElemento(tx);
    cec.InsertarAtras(tx, 0);     // an arrival joins its class at the tail
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CecAheadBehind)->Arg(1000)->Arg(1000000);

}  // namespace
