// Compile time of generated programs of up to 200,000 lines: the compiler
// must stay linear in the program's size (names and labels are looked up by
// hash). Counters: time per source line ("per_line") and the memory the
// compilation takes at its peak over the source's size ("memory_x_source",
// Linux: the resident high-water mark, reset before each compilation).
#include <benchmark/benchmark.h>

#include <malloc.h>
#ifdef KAVREL_TCMALLOC
#include <gperftools/malloc_extension_c.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "simulator/compiler/editor.h"

namespace {

// A program of about `lineas` lines the way large generated models look: a
// head of definitions (storages, variables, tables), then modules of fifteen
// blocks each, with a comment every ten modules. Each kind stays within the
// compiler's 5,000 names and labels: modules reuse the names of 4,000
// facilities, queues and savevalues, every third module reaches its
// facility by number, and only the first 4,900 modules carry a label.
std::string Programa(int lineas) {
  constexpr int kNombres = 4000, kDefiniciones = 2000, kTablas = 500, kEtiquetas = 4900;
  std::string s;
  s.reserve(static_cast<size_t>(lineas) * 26);
  auto out = std::back_inserter(s);
  // Seven lines in a hundred define, the rest use what was defined.
  const int definiciones = std::min(kDefiniciones, lineas / 30), tablas = std::min(kTablas, lineas / 200);
  for (int k = 0; k < definiciones; ++k)
    fmt::format_to(out, "CAJAS{0} STORAGE 3\nCOSTO{0} VARIABLE Q$COLA{0}+X$TOT{0}#2\n", k);
  for (int k = 0; k < tablas; ++k) fmt::format_to(out, "TIEMPO{} TABLE M1,0,10,20\n", k);
  for (int i = 0, escritas = 2 * definiciones + tablas; escritas < lineas; ++i, escritas += 15) {
    const int n = i % kNombres, d = i % definiciones, t = i % tablas;
    const int destino = (i / 2) % kEtiquetas;
    if (i % 10 == 0) {
      fmt::format_to(out, "; modulo {}\n", i);
      ++escritas;
    }
    if (i < kEtiquetas) fmt::format_to(out, "L{}", i);
    fmt::format_to(out, " GENERATE 10,5\n ASSIGN 1,V$COSTO{0}\n QUEUE COLA{1}\n", d, n);
    if (i % 3 == 0) fmt::format_to(out, " SEIZE {}\n", n + 1);
    else fmt::format_to(out, " SEIZE CAJA{}\n", n);
    fmt::format_to(out, " DEPART COLA{0}\n TEST GE P1,V$COSTO{1},L{2}\n ADVANCE 8,2\n", n, d, destino);
    if (i % 3 == 0) fmt::format_to(out, " RELEASE {}\n", n + 1);
    else fmt::format_to(out, " RELEASE CAJA{}\n", n);
    fmt::format_to(out, " ENTER CAJAS{0}\n ADVANCE P1\n LEAVE CAJAS{0}\n SAVEVALUE TOT{1}+,1\n", d, n);
    fmt::format_to(out, " TABULATE TIEMPO{}\n TRANSFER .3,,L{}\n TERMINATE 1\n", t, destino);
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

// Gives the memory the allocator holds free back to the system.
void DevolverMemoriaLibre() {
#ifdef KAVREL_TCMALLOC
  MallocExtension_MarkThreadIdle();  // this thread's cache back to the central lists first
  MallocExtension_ReleaseFreeMemory();
#else
  malloc_trim(0);
#endif
}

void BM_Compilar(benchmark::State& state) {
  const std::string fuente = Programa(static_cast<int>(state.range(0)));
  double crecimiento = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DevolverMemoriaLibre();  // what earlier compilations freed goes back, so the peak counts only this one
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
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
