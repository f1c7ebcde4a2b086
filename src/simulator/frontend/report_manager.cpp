/*
 * Keeps a bounded history of snapshots and a cursor into it. saveReport appends a snapshot, trims
 * the history to kMaxReports and points at the newest; getBack and getFoward move the cursor
 * through Mover. Every change of the view or of the converter ends in notifyMonitors, which makes
 * windows reread getLast. writeLog adds one formatted line per snapshot to the shared log and
 * trims it to kMaxLogLines.
 */
#include "simulator/frontend/report_manager.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "simulator/frontend/simulator.h"
#include "simulator/frontend/time_converter_ut.h"

namespace kavrel {

TReportManager::TReportManager(TSimulator* s, std::vector<std::string>* l) : sim(s), log(l) {}

TReport* TReportManager::saveReport() {
  auto r = std::make_unique<TReport>();
  // Without a simulator the snapshot is stored empty.
  if (sim) r->createReport(*sim);
  reports.push_back(std::move(r));
  // A push puts at most one entry over the cap, so one front erase keeps 50: the 51st save drops
  // the oldest and index becomes 49.
  if (reports.size() > kMaxReports) reports.erase(reports.begin());
  index = getCount() - 1;
  last = reports.back().get();
  writeLog();
  notifyMonitors();
  return last;
}

TReport* TReportManager::Mover(int32_t paso) {
  // The target is checked against the history: at index 0, a step of -1 gives -1, so index and
  // last stay, null is returned, and the monitors are still notified.
  const int32_t i = index + paso;
  TReport* r = nullptr;
  if (i >= 0 && i < getCount()) {
    index = i;
    last = r = reports[static_cast<size_t>(i)].get();
  }
  notifyMonitors();
  return r;
}

TReport* TReportManager::getBack() { return Mover(-1); }
TReport* TReportManager::getFoward() { return Mover(+1); }
bool TReportManager::hasBack() const { return !reports.empty() && index > 0; }
bool TReportManager::hasFoward() const { return !reports.empty() && index < getCount() - 1; }

void TReportManager::clear() {
  reports.clear();
  // index keeps its value, but with no reports hasBack and hasFoward both answer false until the
  // next save.
  last = nullptr;
}

void TReportManager::setConversor(const TTimeConverter* c) {
  conversor = c;
  notifyMonitors();
}

const TTimeConverter& TReportManager::Conversor() const {
  // A function-local static gives the default unit converter, and the returned reference stays
  // valid for callers.
  static const TTimeConverterUT kUnidades;
  return conversor ? *conversor : kUnidades;
}

std::string TReportManager::getStrTime(int64_t t) const { return Conversor().uTimeToStr(t); }
std::string TReportManager::getStrTimeReal(double x) const { return Conversor().uTimeRealToStr(x); }

void TReportManager::addMonitor(IReportMonitor* m) {
  // Null and an already registered monitor are ignored, so each monitor is notified once.
  if (m && std::find(monitors.begin(), monitors.end(), m) == monitors.end()) monitors.push_back(m);
}

void TReportManager::RmvMonitor(IReportMonitor* m) { std::erase(monitors, m); }

void TReportManager::notifyMonitors() {
  // A monitor may unregister (close) from inside its update: walk a copy and
  // skip the ones gone since.
  const std::vector<IReportMonitor*> copia = monitors;
  for (IReportMonitor* m : copia)
    if (std::find(monitors.begin(), monitors.end(), m) != monitors.end()) m->update();
}

void TReportManager::writeLog() {
  // The counters advance even with no log, so the numbering and the running total follow every
  // snapshot.
  ++CountLogLines;
  acumTrans += last->getTransacionCount();
  if (!log) return;
  const std::time_t ahora = std::time(nullptr);
  // Left-aligned columns padded to 15, 15, 20, 20 and 20 characters hold the report number, the
  // local wall-clock time, the FEC size, this snapshot's transactions and the running total. The
  // oldest lines are then dropped until at most kMaxLogLines remain.
  log->push_back(fmt::format("{:<15} {:<15} {:<20} {:<20} {:<20}", "REP " + std::to_string(CountLogLines),
                             fmt::format("{:%H:%M:%S}", fmt::localtime(ahora)),
                             "FEC: " + std::to_string(last->getFEC().size()),
                             "Trans: " + std::to_string(last->getTransacionCount()), "Acum: " + std::to_string(acumTrans)));
  while (log->size() > kMaxLogLines) log->erase(log->begin());
}

}  // namespace kavrel
