#pragma once

namespace kavrel {

// A one-shot timer. Whoever owns it calls the controller's onTimer when an
// armed timer expires; start re-arms it, stop disarms it. A window backs it
// with its toolkit's timer, a command line with a loop on its own thread.
class IOneShotTimer {
 public:
  virtual ~IOneShotTimer() = default;
  virtual void start(int milliseconds) = 0;
  virtual void stop() = 0;
};

// A timer that only remembers whether it is armed and for how long: the loop
// that owns it (a command line, a test script) does the waiting and calls
// onTimer.
class TManualTimer : public IOneShotTimer {
 public:
  void start(int milliseconds) override {
    armed = true;
    interval = milliseconds;
  }
  void stop() override { armed = false; }
  bool armed = false;
  int interval = 0;
};

}  // namespace kavrel
