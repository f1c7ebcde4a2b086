#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "desktop/sim_monitor_widgets.h"
#include "simulator/frontend/report_monitor.h"
#include "simulator/frontend/sim_controller.h"

class QAction;
class QChartView;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineSeries;
class QPushButton;
class QScrollArea;
class QValueAxis;

namespace kavrel {

// Commands of the monitor page. ORDER MONITOR COMMANDS: the enumerator
// indexes kMonitorCommands.
enum class TMonitorCommand : int {
  Clear = 0,
  RemoveDeads,
  AddFEC,
  AddCEC,
  AddActiveTrans,
  MarkModel,
  LocateAll,
  GetSelected,
  Recycle
};
inline constexpr int kMonitorCommandCount = 9;

struct TMonitorCommandInfo {
  const char* action;
  const char* caption;
  const char* hint;
};
// ORDER MONITOR COMMANDS
inline constexpr TMonitorCommandInfo kMonitorCommands[kMonitorCommandCount] = {
    {"acClear", "Limpiar", "Limpiar monitor"},
    {"acRemoveDeads", "Borrar", "Borrar transacciones “no encontradas”"},
    {"acAddFEC", "FEC", "Agregar transacciones en la FEC"},
    {"acAddCEC", "CEC", "Agregar transacciones en la CEC"},
    {"acAddActiveTrans", "Activa", "Agregar transaccion activa"},
    {"acMarkModel", "Repintar", "Repintar diagrama"},
    {"acLocateAll", "Ubicar", "Ubicar transacciones en el modelo"},
    {"acGetSelected", "Del módulo", "Agregar al monitor transacciones en el módulo seleccionado"},
    {"acRecycle", "Recuperar", "Recuperar último monitor borrado"}};

// The "Monitor" page of the simulation panel: the commands, a row of
// monitors that scrolls sideways with the "Agregar Entidad" panel last, and
// a chart of one sampled curve over simulated time. The rules are the
// controller's monitor panel's; this page shows its monitors and forwards
// the gestures. It hears the report manager and the run's slices only to
// schedule a repaint: the monitors and the chart are drawn at most every
// kRefreshMs, never once per engine step, and a slice, which brings only
// new samples, redraws only the chart. A repaint that takes long (a slow
// machine, a busy one) makes the next wait kCostShare times as long, up to
// kMaxRefreshMs, so that repaints take a bounded share of a run.
class TSimMonitorPage : public QWidget, public ISimMonitorRow, private IReportMonitor {
  Q_OBJECT

 public:
  static constexpr int kRefreshMs = 100;
  static constexpr int kCostShare = 20;
  static constexpr int kMaxRefreshMs = 2000;

  explicit TSimMonitorPage(TSimController& controller, QWidget* parent = nullptr);
  ~TSimMonitorPage() override;

  // Something changed: repaint soon. `monitors` false (a slice of a run)
  // when only the samples changed: the monitors follow the snapshots.
  void schedule(bool monitors = true);
  // Repaints now (a gesture, or a test that does not wait).
  void refreshNow();
  // The ids of the modules selected on the diagram, for acGetSelected.
  void setSelectedModules(std::function<std::vector<int>()> f) { selectedModules_ = std::move(f); }

  QAction* command(TMonitorCommand c) const { return actions_[static_cast<size_t>(c)]; }
  QComboBox* entityClass() const { return entityClass_; }
  QComboBox* entityBox() const { return entityBox_; }
  QPushButton* addButton() const { return addButton_; }
  QGroupBox* addPanel() const { return addPanel_; }
  // The frames of the open monitors, in the row's order.
  const std::vector<TSimMonitorFrame*>& frames() const { return order_; }
  TSimMonitorFrame* frameOf(const TSimMonitor* m) const;
  QComboBox* curveBox() const { return curveBox_; }
  QLineSeries* curve() const { return curve_; }

  // ISimMonitorRow
  int positionOf(const TSimMonitor& m) const override;
  void dropped(int from, int onto, int x, int width) override;
  void changed() override { Sync(); }

 private:
  void update() override { schedule(); }
  void showEvent(QShowEvent* e) override;
  void Due();
  void Run(TMonitorCommand c);
  void Add();
  void Sync();
  void RefillEntities();
  void Curves();
  void Curve();
  void ScrollToEnd();

  TSimController& controller_;
  TSimMonitorPanel& panel_;
  QTimer refresh_;
  bool monitorsDue_ = false;  // the next repaint redraws the monitors too
  // Wall time of the last repaint and of the chart's painting since, in ns.
  qint64 costNs_ = 0;
  std::array<QAction*, kMonitorCommandCount> actions_{};
  QScrollArea* scroll_;
  QWidget* row_;
  QHBoxLayout* rowLayout_;
  QGroupBox* addPanel_;
  QComboBox* entityClass_;
  QComboBox* entityBox_;
  QPushButton* addButton_;
  QComboBox* curveBox_;
  QChartView* curveView_;
  QLineSeries* curve_;
  QValueAxis* timeAxis_;
  QValueAxis* valueAxis_;
  uint64_t curveRevision_ = ~uint64_t{0};
  std::unordered_map<const TSimMonitor*, TSimMonitorFrame*> frames_;
  std::vector<TSimMonitorFrame*> order_;
  QStringList entityNames_;
  std::function<std::vector<int>()> selectedModules_;
};

}  // namespace kavrel
