#include "simulator/experiment/run_control.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "simulator/frontend/simulator.h"

namespace kavrel {

std::vector<TControl> ControlAEjecutar(const TSimulator& sim, std::optional<int32_t> start, int32_t calentamiento) {
  std::vector<TControl> control = sim.getControlPrograma();
  const auto esStart = [](const TControl& c) { return c.tipo == TControl::Start; };
  if (start || std::none_of(control.begin(), control.end(), esStart)) control = {{TControl::Start, start.value_or(0)}};
  // The warm-up goes just before the first START, after the RMULTs that the
  // load has applied.
  if (calentamiento > 0)
    control.insert(std::find_if(control.begin(), control.end(), esStart),
                   {{TControl::Start, calentamiento, false}, {TControl::Reset}});
  return control;
}

TFinDeControl CumplirControl(TSimulator& sim, const std::vector<TControl>& control,
                             const std::function<int32_t(int32_t)>& correr,
                             const std::function<void(const TControl&, int32_t)>& despuesDeStart) {
  TFinDeControl fin{sim.getState(), false};
  bool corrio = false;  // whether a START has run: the load applied the RMULTs before it
  for (size_t i = 0; i < control.size(); ++i) {
    const TControl& c = control[i];
    switch (c.tipo) {
      case TControl::Start:
        corrio = true;
        fin.estado = correr(c.valor);
        despuesDeStart(c, fin.estado);
        if (fin.estado != S_FIN) return fin;
        break;
      case TControl::Reset:
        if (sim.canReset() && !sim.reset()) return {sim.getState(), true};
        break;
      case TControl::Rmult:
        if (corrio) sim.rmult(static_cast<uint32_t>(c.valor));
        break;
      case TControl::Clear: {
        // The RMULTs up to the next START seed the reload; what else comes
        // before that START finds nothing to clear.
        std::optional<uint32_t> semilla;
        size_t j = i + 1;
        for (; j < control.size() && control[j].tipo != TControl::Start; ++j)
          if (control[j].tipo == TControl::Rmult) semilla = static_cast<uint32_t>(control[j].valor);
        if (sim.canClear() && !sim.clearRun(semilla)) return {sim.getState(), true};
        i = j - 1;
        break;
      }
    }
  }
  return fin;
}

void TCancelacion::Cancelar() {
  // The flag first: a START that begins after this loop sees it.
  cancelada_.store(true);
  const std::lock_guard<std::mutex> l(cerrojo_);
  for (TSimulator* s : simuladores_) s->requestStop();
}

void TCancelacion::Registrar(TSimulator* sim) {
  const std::lock_guard<std::mutex> l(cerrojo_);
  simuladores_.push_back(sim);
}

void TCancelacion::Quitar(TSimulator* sim) {
  const std::lock_guard<std::mutex> l(cerrojo_);
  simuladores_.erase(std::remove(simuladores_.begin(), simuladores_.end(), sim), simuladores_.end());
}

int32_t CorrerStart(TSimulator& sim, int32_t cuenta, const TCancelacion* cancelacion) {
  sim.play(cuenta);
  // play() drops a pending request; one made before it is renewed here, one
  // made after it reaches the registered simulator.
  if (cancelacion && cancelacion->Cancelada()) sim.requestStop();
  while (sim.run(INT64_MAX)) {
  }
  return sim.getState();
}

std::vector<std::string> LineasDeError(const TSimulator& sim) {
  std::vector<std::string> errores = sim.getErrorMsgs();
  const std::string tipo = sim.getTipoErrorExec();
  // A failed Reset has already put the engine's text among the messages.
  if (!tipo.empty() && std::find(errores.begin(), errores.end(), tipo) == errores.end()) errores.push_back(tipo);
  return errores;
}

}  // namespace kavrel
