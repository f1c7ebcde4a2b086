// Compile time of generated programs of up to 20,000 lines: the compiler
// must stay linear in the program's size (names and labels are looked up by
// hash). Counters: time per source line ("per_line") and the memory the
// compilation takes at its peak over the source's size ("memory_x_source",
// Linux: the resident high-water mark, reset before each compilation).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "simulator/compiler/editor.h"

namespace {

// Statements and blocks in equal parts, with many distinct names and labels
// (each kind within the compiler's 5,000 names and labels).
std::string Programa(int lineas) {
  std::string s;
  auto out = std::back_inserter(s);
  for (int i = 0; i * 10 < lineas; ++i) {
    const int l = i % 4000;
    fmt::format_to(out, "CAJAS{0} STORAGE 3\nCOSTO{0} VARIABLE Q$COLA{0}+X$TOT{0}#2\n", i);
    if (i < 4000) fmt::format_to(out, "L{}", i);
    fmt::format_to(out, " GENERATE 10,5\n QUEUE COLA{0}\n SEIZE CAJA{1}\n TEST GE P1,V$COSTO{0},L{1}\n", i, l);
    fmt::format_to(out, " ADVANCE 8,2\n RELEASE CAJA{0}\n TRANSFER .3,,L{1}\n TERMINATE 1\n", l, (i / 2) % 4000);
  }
  s += " START 100\n";
  return s;
}

// VmRSS or VmHWM of this process in bytes, 0 where /proc is not there.
double Memoria(const char* campo) {
  std::ifstream status("/proc/self/status");
  for (std::string linea; std::getline(status, linea);)
    if (linea.rfind(campo, 0) == 0) return std::stod(linea.substr(6)) * 1024;
  return 0;
}

void BM_Compilar(benchmark::State& state) {
  const std::string fuente = Programa(static_cast<int>(state.range(0)));
  double crecimiento = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);  // what earlier compilations freed goes back, so the peak counts only this one
    std::ofstream("/proc/self/clear_refs") << "5";
    const double antes = Memoria("VmRSS:");
    state.ResumeTiming();
    {
      kavrel::TEditor ed;
      auto r = ed.Compilar(fuente);
      benchmark::DoNotOptimize(r.programa.data());
      if (!r.errores.empty()) {
        state.SkipWithError("the generated program does not compile cleanly");
        break;
      }
      state.PauseTiming();
      crecimiento = Memoria("VmHWM:") - antes;
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_line"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.counters["memory_x_source"] = crecimiento / static_cast<double>(fuente.size());
}
BENCHMARK(BM_Compilar)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
