// Compile time of a generated 20,000-line program: the compiler must stay
// linear in the program's size (names and labels are looked up by hash).
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include <fmt/format.h>

#include "simulator/compiler/editor.h"

namespace {

// Statements and blocks in equal parts, with many distinct names and labels.
std::string Programa(int lineas) {
  std::string s;
  auto out = std::back_inserter(s);
  for (int i = 0; i * 10 < lineas; ++i) {
    fmt::format_to(out, "CAJAS{0} STORAGE 3\nCOSTO{0} VARIABLE Q$COLA{0}+X$TOT{0}#2\n", i);
    fmt::format_to(out, "L{0} GENERATE 10,5\n QUEUE COLA{0}\n SEIZE CAJA{1}\n TEST GE P1,V$COSTO{0},L{0}\n", i,
                   i % 4000);
    fmt::format_to(out, " ADVANCE 8,2\n RELEASE CAJA{1}\n TRANSFER .3,,L{2}\n TERMINATE 1\n", i, i % 4000, i / 2);
  }
  s += " START 100\n";
  return s;
}

void BM_Compilar(benchmark::State& state) {
  const std::string fuente = Programa(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    kavrel::TEditor ed;
    auto r = ed.Compilar(fuente);
    benchmark::DoNotOptimize(r.programa.data());
    if (!r.errores.empty()) state.SkipWithError("the generated program does not compile cleanly");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Compilar)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
