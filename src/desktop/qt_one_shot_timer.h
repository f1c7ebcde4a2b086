#pragma once

#include <QTimer>
#include <functional>

#include "simulator/frontend/one_shot_timer.h"

namespace kavrel {

// A one-shot timer on the window's event loop: `expired` runs when an armed
// timer expires.
class TQtOneShotTimer : public IOneShotTimer {
 public:
  explicit TQtOneShotTimer(std::function<void()> expired) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, std::move(expired));
  }
  void start(int milliseconds) override { timer_.start(milliseconds); }
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace kavrel
