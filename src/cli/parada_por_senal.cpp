#include "cli/parada_por_senal.h"

#include <atomic>

#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

namespace {

// The simulator the handler reaches; set before the handlers are installed
// and cleared after they are removed.
std::atomic<TSimulator*> simulador{nullptr};
static_assert(std::atomic<TSimulator*>::is_always_lock_free);

extern "C" void PedirParada(int) {
  if (TSimulator* s = simulador.load(std::memory_order_relaxed)) s->requestStop();
}

bool Instalar(int senal, struct sigaction& anterior) {
  if (sigaction(senal, nullptr, &anterior) != 0 || anterior.sa_handler == SIG_IGN) return false;
  struct sigaction accion {};
  accion.sa_handler = &PedirParada;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESETHAND | SA_RESTART;
  return sigaction(senal, &accion, nullptr) == 0;
}

}  // namespace

TParadaPorSenal::TParadaPorSenal(TSimulator& sim) {
  simulador.store(&sim);
  instaladaInt_ = Instalar(SIGINT, anteriorInt_);
  instaladaTerm_ = Instalar(SIGTERM, anteriorTerm_);
}

TParadaPorSenal::~TParadaPorSenal() {
  if (instaladaInt_) sigaction(SIGINT, &anteriorInt_, nullptr);
  if (instaladaTerm_) sigaction(SIGTERM, &anteriorTerm_, nullptr);
  simulador.store(nullptr);
}

}  // namespace kavrel::cli
