#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "simulator/compiler/editor.h"

namespace kavrel {

class TSimulator;

// A request, from any thread, that runs in progress stop: every simulator
// registered with it stops at its next step (S_STO, as a Stop does), and a
// START begun afterwards stops before its first step.
class TCancelacion {
 public:
  void Cancelar();
  bool Cancelada() const { return cancelada_.load(); }

  // While registered, `sim` receives the request; registering after it was
  // made is fine, the next START sees it.
  void Registrar(TSimulator* sim);
  void Quitar(TSimulator* sim);

 private:
  std::atomic<bool> cancelada_{false};
  std::mutex cerrojo_;
  std::vector<TSimulator*> simuladores_;
};

// The run control a command carries out on a loaded simulator: one START of
// `start` when the command line gives a count (it replaces the program's),
// otherwise the program's own statements; a program without START runs a
// START of 0, which shows the program as loaded. A warm-up of `calentamiento`
// terminations (none for 0) goes before the first START as a START without
// report and a RESET.
std::vector<TControl> ControlAEjecutar(const TSimulator& sim, std::optional<int32_t> start, int32_t calentamiento);

// How a carried-out run control ended: the state of its last run, or of the
// RESET or CLEAR that failed (`fallaDelControl`, the facade holding the
// reason).
struct TFinDeControl {
  int32_t estado = 0;
  bool fallaDelControl = false;
};

// Carries out `control` in order on a loaded simulator. START runs through
// `correr` (given the count, it answers the state the run ended in) and then
// calls `despuesDeStart` with the statement and that state. RESET clears the
// statistics (the clock goes on); CLEAR reloads the program but not the
// random generator; RMULT seeds the generator at its place, except that the
// RMULTs before the first START and those between a CLEAR and the next START
// seed the (re)load, before its first arrivals are drawn. RESET or CLEAR with
// nothing run since the load or the last CLEAR does nothing. A run that does
// not end normally, or a RESET or CLEAR that fails, ends the list.
TFinDeControl CumplirControl(TSimulator& sim, const std::vector<TControl>& control,
                             const std::function<int32_t(int32_t)>& correr,
                             const std::function<void(const TControl&, int32_t)>& despuesDeStart);

// The engine's own loop for a START of `cuenta` terminations; a stop request
// is seen at the next step, also one of `cancelacion` (may be null, else `sim`
// is registered with it). Answers the state the run ended in.
int32_t CorrerStart(TSimulator& sim, int32_t cuenta, const TCancelacion* cancelacion = nullptr);

// The lines that explain a run that ended in error: the facade's messages and
// the engine's error text.
std::vector<std::string> LineasDeError(const TSimulator& sim);

}  // namespace kavrel
