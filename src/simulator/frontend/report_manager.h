#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator/frontend/report.h"
#include "simulator/frontend/report_monitor.h"
#include "simulator/frontend/time_converter.h"

namespace kavrel {

class TSimulator;

// The history of report snapshots the user walks with the clock buttons: the
// last kMaxReports snapshots, oldest first, one of them in view. Monitors
// registered here are told whenever the snapshot in view (or the time
// converter) changes, and each snapshot writes one line to the log.
class TReportManager {
 public:
  static constexpr size_t kMaxReports = 50;
  static constexpr size_t kMaxLogLines = 10;

  // `sim` and `log` are not owned; `log` may be null.
  TReportManager(TSimulator* sim, std::vector<std::string>* log);
  TReportManager(const TReportManager&) = delete;
  TReportManager& operator=(const TReportManager&) = delete;

  // Takes a snapshot of the facade's engine, appends it (dropping the oldest
  // beyond kMaxReports) and puts it in view.
  TReport* saveReport();
  TReport* getLast() const { return last; }
  // Move one snapshot back or forward; null (and no move) past either end.
  // Both notify the monitors either way.
  TReport* getBack();
  TReport* getFoward();
  bool hasBack() const;
  bool hasFoward() const;
  // Frees every snapshot; the view becomes none. Monitors are not told.
  void clear();
  int32_t getIndex() const { return index; }
  int32_t getCount() const { return static_cast<int32_t>(reports.size()); }

  // The converter is not owned; null means plain time units.
  void setConversor(const TTimeConverter* c);
  std::string getStrTime(int64_t t) const;
  std::string getStrTimeReal(double x) const;

  void addMonitor(IReportMonitor* m);
  void RmvMonitor(IReportMonitor* m);
  void notifyMonitors();

 private:
  TReport* Mover(int32_t paso);
  void writeLog();
  const TTimeConverter& Conversor() const;

  TSimulator* sim;
  std::vector<std::unique_ptr<TReport>> reports;
  int32_t index = -1;
  TReport* last = nullptr;
  const TTimeConverter* conversor = nullptr;
  std::vector<IReportMonitor*> monitors;
  std::vector<std::string>* log;
  int32_t acumTrans = 0;
  int32_t CountLogLines = 0;
};

}  // namespace kavrel
