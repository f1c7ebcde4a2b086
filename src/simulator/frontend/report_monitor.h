#pragma once

namespace kavrel {

// A window that shows something of the report manager's snapshot in view. The
// manager calls update whenever that snapshot changes (a new snapshot, a move
// through the history, another time converter); the monitor then rereads what
// it shows from TReportManager::getLast, which may be none.
class IReportMonitor {
 public:
  virtual ~IReportMonitor() = default;
  virtual void update() = 0;
};

}  // namespace kavrel
