#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

#include "simulator/frontend/sim_monitor.h"

class QBarCategoryAxis;
class QBarSet;
class QCheckBox;
class QChartView;
class QGridLayout;
class QLabel;
class QPieSeries;
class QPushButton;
class QTableWidget;
class QToolButton;
class QValueAxis;
class QVBoxLayout;

namespace kavrel {

// The private MIME type of a monitor dragged by its title; the data is the
// dragged monitor's position in the row.
inline constexpr const char* kMonitorMime = "application/x-kavrel-sim-monitor";

// What a monitor frame asks of the page that holds it.
class ISimMonitorRow {
 public:
  virtual ~ISimMonitorRow() = default;
  // The frame's position in the row of open monitors; -1 when closed.
  virtual int positionOf(const TSimMonitor& m) const = 0;
  // The monitor at `from` was dropped at `x` of the monitor at `onto` (`width` wide).
  virtual void dropped(int from, int onto, int x, int width) = 0;
  // Something the frame forwarded changed the monitors (closed, ticked, added).
  virtual void changed() = 0;
};

// One monitor of the row, drawn from its core monitor: a title bar with a
// close button (drag the title onto another monitor to move it), the
// labelled fields, and the parts its kind has: a pie of the used share, a
// bar chart (with the queue's boxes), a grid, the transaction's state
// picture and its locate and show buttons. Every part is built once and
// then rewritten in place by refresh; charts run without animations or
// legends.
class TSimMonitorFrame : public QFrame {
  Q_OBJECT

 public:
  TSimMonitorFrame(TSimMonitor& monitor, ISimMonitorRow& row, QWidget* parent = nullptr);
  TSimMonitor& monitor() const { return monitor_; }
  // Shows what the core monitor holds now.
  void refresh();

  QLabel* title() const { return title_; }
  QPieSeries* pie() const { return pie_; }
  QBarSet* bars() const { return barSet_; }
  QBarCategoryAxis* categories() const { return categories_; }
  QTableWidget* grid() const { return grid_; }
  const std::vector<QCheckBox*>& boxes() const { return boxes_; }
  QToolButton* closeButton() const { return close_; }
  // The text shown beside a field's label; empty when there is none.
  QString fieldText(const QString& label) const;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void BuildPie();
  void BuildBars();
  void BuildGrid();
  QWidget* BuildTransaction();  // the picture, number and buttons
  void Fields();
  void Pie();
  void Bars();
  void Grid();
  void Transaction();

  TSimMonitor& monitor_;
  ISimMonitorRow& row_;
  QWidget* titleBar_;
  QLabel* title_;
  QToolButton* close_;
  QGridLayout* fields_;
  QVBoxLayout* right_;  // the charts and the grid, under the fields
  std::vector<std::pair<QLabel*, QLabel*>> fieldLabels_;
  QPieSeries* pie_ = nullptr;
  QLabel* pieText_ = nullptr;
  QChartView* barView_ = nullptr;
  QBarSet* barSet_ = nullptr;
  QBarCategoryAxis* categories_ = nullptr;
  QValueAxis* values_ = nullptr;
  double valuesTop_ = -1;  // the tallest bar the value axis was set for
  std::vector<QCheckBox*> boxes_;
  QTableWidget* grid_ = nullptr;
  QLabel* picture_ = nullptr;
  int pictureShown_ = -1;  // IcoAnt: the picture is drawn again only when it changes
  QToolButton* locate_ = nullptr;
  QToolButton* show_ = nullptr;
  QPushButton* number_ = nullptr;
  QPoint pressedAt_;
};

}  // namespace kavrel
