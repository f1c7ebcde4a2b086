// Whole GPSS programs run through the simulator facade: compile, load, play,
// run to the end in the engine's own loop. Counters: terminations per second
// ("terminations/s") and the resident memory after the run ("rss_MB",
// Linux), so that runs of different length show whether memory grows with
// the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "simulator/frontend/report.h"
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

// The same M/M/1 beside 1,000 idle entities of one kind, which a first
// transaction creates at time 0 and leaves alone: a model's idle parts should
// cost its busy ones nothing.
std::vector<std::string> ConOciosas(const std::string& clase) {
  std::vector<std::string> p = kXpdis;
  const int kOciosas = 1000;
  for (int i = 1; i <= kOciosas; ++i) {
    const std::string n = std::to_string(i);
    if (clase == "storage") p.push_back("OCIOS" + n + " STORAGE 1");
    if (clase == "qtable") p.push_back("OCIOT" + n + " QTABLE OCIOQ" + n + ",0,1,10");
  }
  p.insert(p.end(), kUnServidor.begin() + static_cast<std::ptrdiff_t>(kXpdis.size()), kUnServidor.end());
  if (clase == "qtable") return p;
  p.push_back("         GENERATE ,,,1");
  for (int i = 1; i <= kOciosas; ++i) {
    const std::string n = std::to_string(i);
    if (clase == "facility") {
      p.push_back("         SEIZE    OCIOF" + n);
      p.push_back("         RELEASE  OCIOF" + n);
    } else if (clase == "queue") {
      p.push_back("         QUEUE    OCIOQ" + n);
      p.push_back("         DEPART   OCIOQ" + n);
    } else {
      p.push_back("         ENTER    OCIOS" + n);
      p.push_back("         LEAVE    OCIOS" + n);
    }
  }
  p.push_back("         TERMINATE");
  return p;
}

// The same M/M/1 with the service time read through a variable.
const std::vector<std::string> kUnServidorVariable = ConXpdis({
    "SERVICIO FVARIABLE 8#FN$XPDIS",
    "         GENERATE 10,FN$XPDIS",
    "         QUEUE    FILA",
    "         SEIZE    CAJA",
    "         DEPART   FILA",
    "         ADVANCE  V$SERVICIO",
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
    while (sim->run(INT64_MAX)) {
    }
    state.PauseTiming();
    if (sim->getState() != kavrel::S_FIN) state.SkipWithError("the run did not end normally");
    rss = RssMB();
    sim.reset();  // freeing the engine is not part of the run
    state.ResumeTiming();
  }
  state.counters["terminations/s"] = benchmark::Counter(static_cast<double>(terminaciones),
                                                       benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_MB"] = rss;
}

// The floor the engine is measured against: the same M/M/1 (arrivals every
// 10 * XPDIS, service 8 * XPDIS, the same 24 points interpolated, the same
// linear congruential generator) written as a plain event loop with a heap of
// pending events, a FIFO of waiting customers and the queue and server
// statistics a report needs. It does no GPSS work at all, so the engine's time
// divided by this one is the price of the general machinery.
class TPisoUnServidor {
 public:
  int64_t Correr(int64_t terminaciones) {
    x_ = 1;
    using Evento = std::pair<int64_t, int>;  // time, 0 arrival / 1 end of service
    std::priority_queue<Evento, std::vector<Evento>, std::greater<>> eventos;
    std::vector<int64_t> fila;  // arrival times of the waiting customers
    size_t cabeza = 0;
    int64_t reloj = 0, fin = 0, entradas = 0, ultimo_cambio = 0, ocupado_desde = 0, ocupado = 0;
    double area_cola = 0;
    bool servidor_ocupado = false;
    auto servir = [&](int64_t ahora) {
      servidor_ocupado = true;
      ocupado_desde = ahora;
      eventos.emplace(ahora + static_cast<int64_t>(8 * Xpdis()), 1);
    };
    eventos.emplace(static_cast<int64_t>(10 * Xpdis()), 0);
    while (fin < terminaciones && !eventos.empty()) {
      const auto [t, tipo] = eventos.top();
      eventos.pop();
      area_cola += static_cast<double>(fila.size() - cabeza) * static_cast<double>(t - ultimo_cambio);
      ultimo_cambio = reloj = t;
      if (tipo == 0) {
        ++entradas;
        eventos.emplace(reloj + static_cast<int64_t>(10 * Xpdis()), 0);
        if (servidor_ocupado) fila.push_back(reloj);
        else servir(reloj);
      } else {
        ++fin;
        ocupado += reloj - ocupado_desde;
        servidor_ocupado = false;
        if (cabeza < fila.size()) {
          ++cabeza;
          if (cabeza > 4096 && cabeza * 2 > fila.size()) {
            fila.erase(fila.begin(), fila.begin() + static_cast<std::ptrdiff_t>(cabeza));
            cabeza = 0;
          }
          servir(reloj);
        }
      }
    }
    benchmark::DoNotOptimize(area_cola);
    benchmark::DoNotOptimize(ocupado);
    return entradas;
  }

 private:
  double Real() {
    x_ = x_ * 134775813u + 1u;
    return static_cast<double>(x_) / 4294967296.0;
  }
  double Xpdis() {
    static constexpr double kX[] = {0,   .1,  .2,  .3,  .4,  .5,  .6,  .7,   .75,  .8,  .84,  .88,
                                    .9,  .92, .94, .95, .96, .97, .98, .99,  .995, .998, .999, .9998};
    static constexpr double kY[] = {0,    .104, .222, .355, .509, .69, .915, 1.2, 1.38, 1.6, 1.83, 2.12,
                                    2.3,  2.52, 2.81, 2.99, 3.2,  3.5, 3.9,  4.6, 5.3,  6.2, 7,    8};
    const double v = Real();
    const size_t n = sizeof kX / sizeof kX[0];
    const size_t i = static_cast<size_t>(std::lower_bound(kX, kX + n, v) - kX);
    if (i == 0) return kY[0];
    if (i >= n) return kY[n - 1];
    return kY[i - 1] + (kY[i] - kY[i - 1]) * (v - kX[i - 1]) / (kX[i] - kX[i - 1]);
  }
  uint32_t x_ = 1;
};

void BM_FloorSingleServer(benchmark::State& state) {
  TPisoUnServidor piso;
  for (auto _ : state) benchmark::DoNotOptimize(piso.Correr(state.range(0)));
}
BENCHMARK(BM_FloorSingleServer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SingleServer(benchmark::State& state) { Correr(state, kUnServidor); }
BENCHMARK(BM_SingleServer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SingleServerIdleFacilities(benchmark::State& state) { Correr(state, ConOciosas("facility")); }
BENCHMARK(BM_SingleServerIdleFacilities)->Arg(100000)->Unit(benchmark::kMillisecond);
void BM_SingleServerIdleQueues(benchmark::State& state) { Correr(state, ConOciosas("queue")); }
BENCHMARK(BM_SingleServerIdleQueues)->Arg(100000)->Unit(benchmark::kMillisecond);
void BM_SingleServerIdleStorages(benchmark::State& state) { Correr(state, ConOciosas("storage")); }
BENCHMARK(BM_SingleServerIdleStorages)->Arg(100000)->Unit(benchmark::kMillisecond);
void BM_SingleServerIdleQTables(benchmark::State& state) { Correr(state, ConOciosas("qtable")); }
BENCHMARK(BM_SingleServerIdleQTables)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SingleServerVariable(benchmark::State& state) { Correr(state, kUnServidorVariable); }
BENCHMARK(BM_SingleServerVariable)->Arg(100000)->Unit(benchmark::kMillisecond);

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

// The report of a run's end (the standard report, every listing and record)
// with n transactions still in it: made a thousand at a step by two SPLITs,
// one owns CAJA and the rest wait for it, all of them in queue FILA, until a
// timer ends the run. The report with 10^6 should cost at most 12 x the one
// with 10^5.
void BM_ReportLiveTransactions(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<std::string> programa = {
      "         GENERATE ,,,1",
      "         SPLIT    " + std::to_string(n / 1000 - 1) + ",OTRA",
      "OTRA     SPLIT    999,ESPERA",
      "ESPERA   QUEUE    FILA",
      "         SEIZE    CAJA",
      "         ADVANCE  2000000000",
      "         TERMINATE",
      "         GENERATE 1000",
      "         TERMINATE 1",
  };
  kavrel::TSimulator sim;
  if (!sim.inicialize(programa)) {
    state.SkipWithError("the program did not compile");
    return;
  }
  sim.play(1);
  while (sim.run(INT64_MAX)) {
  }
  if (sim.getState() != kavrel::S_FIN) {
    state.SkipWithError("the run did not end normally");
    return;
  }
  for (auto _ : state) {
    kavrel::TReport r;
    r.createReport(sim);
    benchmark::DoNotOptimize(r.getTransacionCount());
  }
  state.counters["live"] = static_cast<double>(sim.getTransaccionesVivas());
}
BENCHMARK(BM_ReportLiveTransactions)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
