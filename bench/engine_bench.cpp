// Engine benchmarks: the scheduler loop on a small queueing model, chain
// insertion with many transactions waiting, and the memory a long run keeps.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>
#include <vector>

#include "simulator/compiler/compiled_program.h"
#include "simulator/engine/kernel/cec.h"
#include "simulator/engine/kernel/fec.h"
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
  for (int32_t i = 1; i <= n; ++i) fec.InsertarElemento(static_cast<uint32_t>(i), i, (i * 7919) % n);
  int32_t reloj = n;
  for (auto _ : state) {
    uint32_t r = 0;
    bool mismo = false;
    fec.SacarProximoElemento(r, mismo);
    fec.InsertarElemento(r, static_cast<int32_t>(r), reloj++);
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

// The process's resident-set high-water mark in bytes: VmHWM, which Linux lets
// a process reset (clear_refs 5) so that each case measures only itself;
// getrusage's maximum, which never resets, where that is not available.
double PicoResidente() {
  std::ifstream status("/proc/self/status");
  for (std::string linea; std::getline(status, linea);)
    if (linea.rfind("VmHWM:", 0) == 0) return std::stod(linea.substr(6)) * 1024;
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_maxrss) * 1024;
}

double Residente() {
  std::ifstream status("/proc/self/status");
  for (std::string linea; std::getline(status, linea);)
    if (linea.rfind("VmRSS:", 0) == 0) return std::stod(linea.substr(6)) * 1024;
  return 0;
}

// Peak memory of a single-server run of N customers: with memory that
// follows the live transactions it stays flat as N grows tenfold.
void BM_PeakMemorySingleServer(benchmark::State& state) {
  const std::vector<std::string> prog = Programa({"GENERATE,,10,5", "QUEUE,,1", "SEIZE,,1", "DEPART,,1",
                                                  "ADVANCE,,9,4", "RELEASE,,1", "TERMINATE,,1"});
  double pico = 0, antes = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    antes = Residente();
    kavrel::TSimulacion sim;
    sim.Initialize({}, prog);
    sim.Play(static_cast<int32_t>(state.range(0)));
    while (sim.Step()) {
    }
    pico = PicoResidente();
  }
  state.counters["peak_rss_MB"] = pico / (1024 * 1024);
  state.counters["growth_MB"] = (pico - antes) / (1024 * 1024);
}
BENCHMARK(BM_PeakMemorySingleServer)->Arg(100000)->Arg(1000000)->Arg(10000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
