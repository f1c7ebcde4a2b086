// Replications of an experiment on J worker threads: the throughput in
// replications per second ("replicas/s", wall clock) should grow close to J
// times that of one worker while J stays within the machine's cores, since
// each worker owns its facade and engine and they share nothing mutable.
// "cpu_ms/replica" (the process's CPU time over all threads, per replication)
// shows the same on a machine that other work keeps busy: it stays flat as J
// grows when the workers do not slow each other down.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "simulator/experiment/experiment.h"
#include "common/texto_fuente.h"
#include "simulator/compiler/compiled_program.h"

namespace {

double CpuMs() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

std::vector<std::string> Programa() {
  std::string texto, error;
  if (!kavrel::LeerTextoFuente(KAVREL_SOURCE_DIR "/examples/mm1.gps", texto, error)) return {};
  return kavrel::DividirLineas(texto);
}

// Arg: the worker threads. Each iteration runs 8 replications of the M/M/1
// example (about 2,000 customers each).
void BM_ExperimentoMM1(benchmark::State& state) {
  const std::vector<std::string> programa = Programa();
  if (programa.empty()) {
    state.SkipWithError("examples/mm1.gps unreadable");
    return;
  }
  const int hilos = static_cast<int>(state.range(0));
  const int64_t kReplicas = 8;
  const kavrel::TExperimento e{kReplicas, 1, 1};
  const double cpu0 = CpuMs();
  for (auto _ : state) {
    const auto replicas = kavrel::CorrerReplicas(programa, e, 0, kReplicas, hilos);
    if (!replicas.back().Terminada()) state.SkipWithError("a replication failed");
    benchmark::DoNotOptimize(replicas.data());
  }
  const double replicas = static_cast<double>(state.iterations() * kReplicas);
  state.counters["cpu_ms/replica"] = (CpuMs() - cpu0) / replicas;
  state.counters["replicas/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kReplicas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExperimentoMM1)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The yardstick: 8 equal pieces of pure arithmetic that share nothing, on J
// threads. Its "piezas/s" ratio between J and 1 is the parallelism the
// machine gives at the moment (less than J when other work holds the cores);
// the experiment's ratio should come close to it.
void BM_ReferenciaIndependiente(benchmark::State& state) {
  const int hilos = static_cast<int>(state.range(0));
  const int kPiezas = 8;
  for (auto _ : state) {
    std::atomic<int> siguiente{0};
    auto trabajar = [&] {
      while (siguiente.fetch_add(1) < kPiezas) {
        uint32_t x = 1;
        for (int k = 0; k < 2000000; ++k) x = x * 134775813u + 1u;
        benchmark::DoNotOptimize(x);
      }
    };
    std::vector<std::thread> otros;
    for (int i = 1; i < hilos; ++i) otros.emplace_back(trabajar);
    trabajar();
    for (std::thread& t : otros) t.join();
  }
  state.counters["piezas/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPiezas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenciaIndependiente)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
