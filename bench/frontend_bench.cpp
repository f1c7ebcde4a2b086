// Whole GPSS programs run through the simulator facade, as the controller and
// the command line run them: compile, load, play, step until the run ends.
// Counters: steps per second ("steps/s"), steps per run, and the resident
// memory after the run ("rss_MB", Linux), so that runs of different length
// show whether memory grows with the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/simulator.h"

namespace {

// Exponential distribution of mean 1, the usual 24 points.
const std::vector<std::string> kXpdis = {
    "XPDIS    FUNCTION RN1,C24",
    "0,0/.1,.104/.2,.222/.3,.355/.4,.509/.5,.69/.6,.915/.7,1.2/.75,1.38",
    ".8,1.6/.84,1.83/.88,2.12/.9,2.3/.92,2.52/.94,2.81/.95,2.99/.96,3.2/.97,3.5",
    ".98,3.9/.99,4.6/.995,5.3/.998,6.2/.999,7/.9998,8",
};

std::vector<std::string> ConXpdis(std::vector<std::string> bloques) {
  std::vector<std::string> p = kXpdis;
  p.insert(p.end(), bloques.begin(), bloques.end());
  return p;
}

// M/M/1 at 80% load.
const std::vector<std::string> kUnServidor = ConXpdis({
    "         GENERATE 10,FN$XPDIS",
    "         QUEUE    FILA",
    "         SEIZE    CAJA",
    "         DEPART   FILA",
    "         ADVANCE  8,FN$XPDIS",
    "         RELEASE  CAJA",
    "         TERMINATE 1",
});

// M/M/100 at 80% load: the servers are one storage.
const std::vector<std::string> kCienServidores = ConXpdis({
    "CAJAS    STORAGE  100",
    "         GENERATE 100,FN$XPDIS",
    "         QUEUE    FILA",
    "         ENTER    CAJAS",
    "         DEPART   FILA",
    "         ADVANCE  8000,FN$XPDIS",
    "         LEAVE    CAJAS",
    "         TERMINATE 1",
});

// A closed loop of 10,000 transactions around one facility: 9,999 wait in
// its delay chain (and in the queue) at every moment; a timer ends the run,
// one termination per 1,000 time units.
const std::vector<std::string> kDiezMilEsperando = {
    "         GENERATE ,,,10000",
    "ARRIBA   QUEUE    FILA",
    "         SEIZE    CAJA",
    "         DEPART   FILA",
    "         ADVANCE  1",
    "         RELEASE  CAJA",
    "         TRANSFER ,ARRIBA",
    "         GENERATE 1000",
    "         TERMINATE 1",
};

double RssMB() {
  double mb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char linea[256];
    while (std::fgets(linea, sizeof linea, f))
      if (std::strncmp(linea, "VmRSS:", 6) == 0) mb = std::atof(linea + 6) / 1024.0;
    std::fclose(f);
  }
  return mb;
}

void Correr(benchmark::State& state, const std::vector<std::string>& programa) {
  const auto terminaciones = static_cast<int32_t>(state.range(0));
  int64_t pasos = 0;
  double rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = std::make_unique<kavrel::TSimulator>();
    if (!sim->inicialize(programa)) {
      state.SkipWithError("the program did not compile");
      return;
    }
    state.ResumeTiming();
    sim->play(terminaciones);
    ++pasos;
    while (sim->step()) ++pasos;
    state.PauseTiming();
    if (sim->getState() != kavrel::S_FIN) state.SkipWithError("the run did not end normally");
    rss = RssMB();
    sim.reset();  // freeing the engine is not part of the run
    state.ResumeTiming();
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(pasos), benchmark::Counter::kIsRate);
  state.counters["steps"] = benchmark::Counter(static_cast<double>(pasos), benchmark::Counter::kAvgIterations);
  state.counters["rss_MB"] = rss;
}

void BM_SingleServer(benchmark::State& state) { Correr(state, kUnServidor); }
BENCHMARK(BM_SingleServer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HundredServersStorage(benchmark::State& state) { Correr(state, kCienServidores); }
BENCHMARK(BM_HundredServersStorage)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TenThousandWaiting(benchmark::State& state) { Correr(state, kDiezMilEsperando); }
BENCHMARK(BM_TenThousandWaiting)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// What single-step play costs on top of the step: one snapshot (every listing
// and record) with 10,000 transactions in the chains.
void BM_SnapshotTenThousandWaiting(benchmark::State& state) {
  kavrel::TSimulator sim;
  if (!sim.inicialize(kDiezMilEsperando)) {
    state.SkipWithError("the program did not compile");
    return;
  }
  sim.play(1000);
  for (int i = 0; i < 50000 && sim.step(); ++i) {
  }
  kavrel::TReportManager m(&sim, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(m.saveReport());
  state.counters["records"] = m.getLast()->getTransacionCount();
}
BENCHMARK(BM_SnapshotTenThousandWaiting)->Unit(benchmark::kMillisecond);

}  // namespace
