// Loading the macro configuration. A section whose keys come in descending
// order is the worst case for a sorted table filled one insert at a time;
// the reported complexity shows whether loading grows as n log n.
#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "logicEngine/Macro/mconfig.h"

namespace {

namespace fs = std::filesystem;

// A configuration with `n` blocks and `n` matching constants, keys descending.
fs::path WriteConfig(int64_t n) {
  const fs::path p = fs::temp_directory_path() / fmt::format("kavrel_macro_bench_{}.gmcfg", n);
  std::ofstream out(p, std::ios::binary);
  out << "<gmgpsscongif mgpssversion=\"bench\"><gpssblocks>";
  for (int64_t i = n - 1; i >= 0; --i) out << fmt::format(R"(<gpssblk bkname="BLOCK{:07}" bkvalue="%25-15s+B{}"/>)", i, i);
  out << "</gpssblocks><machingconsts>";
  for (int64_t i = n - 1; i >= 0; --i) out << fmt::format(R"(<mchconst mgpsskey="K{:07}" gpssvalue="v{}"/>)", i, i);
  out << "</machingconsts></gmgpsscongif>";
  return p;
}

void BM_LoadDescendingConfig(benchmark::State& state) {
  const fs::path file = WriteConfig(state.range(0));
  kavrel::Tmconfig mc;
  mc.init();
  for (auto _ : state) {
    mc.Load(file.string());
    benchmark::DoNotOptimize(mc.getblockList().count());
  }
  fs::remove(file);
  state.SetComplexityN(state.range(0));
  state.counters["entries/s"] =
      benchmark::Counter(static_cast<double>(2 * state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadDescendingConfig)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
