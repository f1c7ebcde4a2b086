// The diagram scene offscreen: building the scene of a diagram of n modules,
// and one edit (a move of one module, then its undo) on it, so that the
// figures for 100 and 1,000 modules show how each grows with the diagram.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <memory>

#include "desktop/diagram_scene.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

namespace {

using namespace kavrel;

TWorkspace& Workspace() {
  static TWorkspace ws(TDataFiles({std::filesystem::path(KAVREL_SOURCE_DIR) / "data"}));
  if (!ws.started() && !ws.startUp()) throw std::runtime_error(ws.errorText());
  return ws;
}

// A main diagram of n servers in rows of 20, each linked to the next; made once per size.
TgpssModel& ModelOf(int n) {
  static std::map<int, std::unique_ptr<TgpssModel>> made;
  auto& m = made[n];
  if (m) return *m;
  m = std::make_unique<TgpssModel>(Workspace().env(), Workspace().scFactory());
  m->loadBlankModel();
  TGraphModel& view = m->getActiveView();
  TGraphID previous = 0;
  for (int i = 0; i < n; ++i) {
    const TEditResult r = m->CreateModule("Servidor", 40 + (i % 20) * 120, 40 + (i / 20) * 100);
    if (!r.ok()) throw std::runtime_error(r.message);
    const TGraphFigure& f = view.figureByLogicID(r.id);
    if (previous != 0) {
      const TGraphFigure& p = *view.figure(previous);
      (void)m->linkCreated(p.graphic_id, p.outputs.front().graphic_id, f.graphic_id, f.inputs.front().graphic_id);
    }
    previous = f.graphic_id;
  }
  return *m;
}

void BM_SceneBuild(benchmark::State& state) {
  TgpssModel& m = ModelOf(static_cast<int>(state.range(0)));
  TDiagramScene scene;
  scene.setModel(&m);
  for (auto _ : state) scene.rebuild();
  state.counters["items"] = static_cast<double>(scene.items().size());
}
BENCHMARK(BM_SceneBuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One module moved and the move undone: two steps the scene follows item by
// item. Without a scene (range(1) == 0) the same edit gives the core's share.
void BM_SceneEdit(benchmark::State& state) {
  TgpssModel& m = ModelOf(static_cast<int>(state.range(0)));
  TDiagramScene scene;
  if (state.range(1) != 0) scene.setModel(&m);
  TGraphModel& view = m.getActiveView();
  const TGraphID moved = view.figures()[view.figures().size() / 2].graphic_id;
  for (auto _ : state) {
    view.unselectAll();
    view.selectModule(moved);
    m.BeginMoveResize();
    const TDiagramState before = view.state();
    view.moveSelection(8, 8);
    m.getCommandProcessor().reportDiagramChanges(view, before);
    if (!m.endMoveResize().ok() || !m.undo().ok()) state.SkipWithError("la edición falló");
  }
}
BENCHMARK(BM_SceneEdit)->ArgsProduct({{100, 1000}, {1, 0}})->ArgNames({"modules", "scene"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
