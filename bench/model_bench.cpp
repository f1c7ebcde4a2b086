// The modelling side on large models: reading a model file and generating its
// program, and one edit (a property value, a figure moved) on a diagram of
// many modules. Each model is built once in the core's model (its logic
// model and figure records) and saved to a temporary file that the read
// benchmarks read back and the edit benchmarks open. Times are CPU time of
// the whole process; a 10,000 case shows its ratio to the latest 1,000 case
// of the same kind run before it in the same program as the counter x_1000.
//
// The shapes, n atomic modules each:
//   flat    lines Llegadas -> Servidor -> Demora -> Espera -> Sumidero in the
//           main module
//   nested  the same lines, each inside three composed modules
//   chain   one Llegadas, n - 2 modules cycling Servidor, Demora, Espera, one
//           Sumidero, all linked in one line
//   levels  n composed modules each inside the one before, a Llegadas linked
//           to a Sumidero at the bottom
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "common/large_stack.h"
#include "gpssModel/gpss_model.h"
#include "gpssModel/model_program.h"
#include "gpssModel/system_model_factory.h"
#include "workspace/data_files.h"
#include "workspace/workspace.h"

namespace {

using kavrel::TEditResult;
using kavrel::TgpssModel;
using kavrel::TPoint;

enum Shape : int64_t { kFlat, kNested, kChain, kLevels };
const char* const kShapeNames[] = {"flat", "nested", "chain", "levels"};

// The configuration and the shipped classes, read once.
kavrel::TWorkspace& Workspace() {
  static kavrel::TWorkspace* ws = [] {
    auto* w = new kavrel::TWorkspace(kavrel::TDataFiles::standard());
    if (!w->startUp()) throw std::runtime_error(w->errorText());
    return w;
  }();
  return *ws;
}

// Stops the benchmark program: a model that cannot be built measures nothing.
void Check(const TEditResult& r, const char* what) {
  if (!r.ok()) throw std::runtime_error(std::string(what) + ": " + r.message);
}

// Makes modules and links in the model's logic model, as the logic model's
// own tests build models, and a figure record for each module at a given
// place, handed to the model's record store when done: building a
// 10,000-module diagram one undoable diagram edit at a time would cost far
// more than what is measured.
class Builder {
 public:
  explicit Builder(TgpssModel& m) : m_(m), logic_(m.getLogicModel()) {}

  int Atomic(int owner, const char* cls, TPoint at) {
    const kavrel::PClassClass c = m_.getClasses().getPrioritizedClassByName(cls);
    if (!c) throw std::runtime_error(std::string("no class ") + cls);
    return Place(logic_.CreateAtomicModule(owner, c->getModuleClass())->getModuleID(), owner, kavrel::kGraphAtomic, at,
                 80, 40);
  }
  int Composite(int owner, TPoint at) {
    return Place(logic_.CreateComposedModule("Grupo", owner)->getModuleID(), owner, kavrel::kGraphComposed, at, 100,
                 50);
  }
  // The first output of `from` to the first input of `to`.
  void Link(int from, int to) {
    logic_.createLink(from, logic_.FindModule(from).getOutput(0)->getID(), to,
                      logic_.FindModule(to).getInput(0)->getID());
  }
  // The figure records made so far become the model's.
  void StoreRecords() { m_.getGraphRecords().loadModel(records_); }
  // Llegadas -> Servidor -> Demora -> Espera -> Sumidero in row `row` of owner's diagram.
  void Line(int owner, int row) {
    static const char* const kLine[] = {"Llegadas", "Servidor", "Demora", "Espera", "Sumidero"};
    int previous = -1;
    for (int i = 0; i < 5; ++i) {
      const int id = Atomic(owner, kLine[i], {20 + 140 * i, 20 + 100 * row});
      if (previous >= 0) Link(previous, id);
      previous = id;
    }
  }

 private:
  int Place(int id, int owner, int kind, TPoint at, int width, int height) {
    kavrel::TPersistentGraphModule& r = records_.emplace_back();
    r.id = id;
    r.parentID = owner;
    r.kind = kind;
    r.width = width;
    r.height = height;
    r.x = at.x;
    r.y = at.y;
    return id;
  }

  TgpssModel& m_;
  kavrel::TlogicModel& logic_;
  std::vector<kavrel::TPersistentGraphModule> records_;
};

// The model of a shape and size, built whole.
void Build(TgpssModel& m, Shape shape, int n) {
  Builder b(m);
  const int main = m.getLogicModel().getMainModuleId();
  const auto grid = [](int k) { return TPoint{20 + 140 * (k % 50), 20 + 100 * (k / 50)}; };
  switch (shape) {
    case kFlat:
      for (int row = 0; row < n / 5; ++row) b.Line(main, row);
      break;
    case kNested:
      for (int k = 0; k < n / 5; ++k) {
        int owner = b.Composite(main, grid(k));
        for (int depth = 1; depth < 3; ++depth) owner = b.Composite(owner, {20, 20});
        b.Line(owner, 0);
      }
      break;
    case kChain: {
      static const char* const kMiddle[] = {"Servidor", "Demora", "Espera"};
      int previous = b.Atomic(main, "Llegadas", grid(0));
      for (int k = 1; k < n - 1; ++k) {
        const int id = b.Atomic(main, kMiddle[(k - 1) % 3], grid(k));
        b.Link(previous, id);
        previous = id;
      }
      b.Link(previous, b.Atomic(main, "Sumidero", grid(n - 1)));
      break;
    }
    case kLevels: {
      int owner = main;
      for (int k = 0; k < n; ++k) owner = b.Composite(owner, {20, 20});
      b.Link(b.Atomic(owner, "Llegadas", {20, 20}), b.Atomic(owner, "Sumidero", {160, 20}));
      break;
    }
  }
  b.StoreRecords();
}

// Deep models recurse as deep as they nest; the command line runs on a large stack too.
template <typename F>
void OnLargeStack(F&& f) {
  kavrel::RunWithLargeStack([&] {
    f();
    return 0;
  });
}

// The saved file of each shape and size, built on first use, removed at exit.
const std::string& ModelFile(Shape shape, int n) {
  struct Files {
    std::filesystem::path dir;
    std::map<std::pair<int, int>, std::string> paths;
    ~Files() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static Files files{std::filesystem::temp_directory_path() / ("kavrel-model-bench-" + std::to_string(getpid())), {}};
  std::string& path = files.paths[{shape, n}];
  if (path.empty()) {
    std::filesystem::create_directories(files.dir);
    const std::string p = (files.dir / (std::string(kShapeNames[shape]) + std::to_string(n) + ".gmdl")).string();
    OnLargeStack([&] {
      TgpssModel m(Workspace().env(), Workspace().scFactory());
      Build(m, shape, n);
      kavrel::TSystemModelFactory factory(Workspace().scFactory());
      std::string error;
      if (!kavrel::EscribirArchivoAtomico(p, factory.saveToText(m.parts()), error)) throw std::runtime_error(error);
    });
    path = p;
  }
  return path;
}

// The process's CPU time: the read benchmarks work on a thread of their own.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The latest time per iteration of each kind and size, for the x_1000 counter.
std::map<std::pair<std::string, int64_t>, double>& LastTimes() {
  static std::map<std::pair<std::string, int64_t>, double> t;
  return t;
}

// Keeps this run's CPU time per iteration and, for n above 1,000, gives its
// ratio to the latest 1,000 run of the same kind in this program as x_1000.
void Ratio(benchmark::State& state, const std::string& kind, int64_t n, double seconds) {
  if (state.iterations() == 0) return;
  const double per = seconds / static_cast<double>(state.iterations());
  LastTimes()[{kind, n}] = per;
  const auto base = LastTimes().find({kind, 1000});
  if (n != 1000 && base != LastTimes().end() && base->second > 0) state.counters["x_1000"] = per / base->second;
}

// Read + generate: the file read into a new model and its program generated
// with the line map, as `kavrel-cli generate` and the model part of `run` do,
// on a large stack as there.
void BM_ReadGenerate(benchmark::State& state, Shape shape, int n) {
  const std::string& path = ModelFile(shape, n);
  kavrel::TSystemModelFactory factory(Workspace().scFactory());
  size_t lines = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    OnLargeStack([&] {
      TgpssModel m(Workspace().env(), Workspace().scFactory());
      const kavrel::TModelProgram p = kavrel::generateModelProgram(path, factory, m);
      if (!p.generated) throw std::runtime_error(p.error);
      lines = p.lines.size();
    });
    seconds += CpuSeconds() - start;
  }
  state.counters["lines"] = static_cast<double>(lines);
  Ratio(state, std::string("read+generate ") + kShapeNames[shape], n, seconds);
}
// Named BM_ReadGenerate/SHAPE/n, so that --benchmark_filter picks a shape.
const bool kReadGenerateRegistered = [] {
  for (const Shape shape : {kFlat, kNested, kChain, kLevels})
    for (const int n : {1000, 10000})
      benchmark::RegisterBenchmark(
          (std::string("BM_ReadGenerate/") + kShapeNames[shape] + "/" + std::to_string(n)).c_str(), BM_ReadGenerate, shape, n)
          ->MeasureProcessCPUTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

// A flat model of n modules read as the editor reads it, the main diagram
// shown; read once per size, kept for every run of the edit benchmarks.
struct Edited {
  TgpssModel model{Workspace().env(), Workspace().scFactory()};
  kavrel::TSystemModelFactory factory{Workspace().scFactory()};
  int servidor = 0;  // the Servidor of the middle line
  explicit Edited(int n) {
    if (model.load(ModelFile(kFlat, n), factory) > kavrel::kModelAdapted) throw std::runtime_error(factory.getLastError());
    model.getActiveView();
    servidor = model.getLogicModel().getMainModule().getModule(5 * (n / 10) + 1)->getModuleID();
  }
};
Edited& EditedModel(int n) {
  static std::map<int, std::unique_ptr<Edited>> models;
  std::unique_ptr<Edited>& e = models[n];
  if (!e) e = std::make_unique<Edited>(n);
  return *e;
}

// One `set` of a property value on a flat model of n modules: the service
// time of the middle line's Servidor, two values in turn so that each
// iteration changes it.
void BM_SetProperty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Edited& e = EditedModel(n);
  int i = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    Check(e.model.setModuleProperty(e.servidor, "Media", ++i % 2 ? "7" : "9"), "set");
    seconds += CpuSeconds() - start;
  }
  Ratio(state, "set", n, seconds);
}
BENCHMARK(BM_SetProperty)->ArgName("n")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One `move` of the same module's figure, as `model edit` moves one: selected,
// the move begun, the geometry set, the move ended; to two places in turn.
void BM_MoveFigure(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Edited& e = EditedModel(n);
  kavrel::TGraphModel& view = e.model.getActiveView();
  int i = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    e.model.selectModulesByLogicID({e.servidor});
    e.model.BeginMoveResize();
    const kavrel::TGraphFigure& f = *view.figure(view.getSelectedModules().front());
    view.setModuleGeometry(f.graphic_id, ++i % 2 ? f.x + 10 : f.x - 10, f.y, f.width, f.height);
    Check(e.model.endMoveResize(), "move");
    seconds += CpuSeconds() - start;
  }
  Ratio(state, "move", n, seconds);
}
BENCHMARK(BM_MoveFigure)->ArgName("n")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
