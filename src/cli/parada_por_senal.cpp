#include "cli/parada_por_senal.h"

#include <atomic>
#include <cstdint>
#include <ctime>

#include "common/atomic_file.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

namespace {

// The simulator the handler reaches; set before the handlers are installed
// and cleared after they are removed.
std::atomic<TSimulator*> simulador{nullptr};
static_assert(std::atomic<TSimulator*>::is_always_lock_free);

// Monotonic time of the first signal, in nanoseconds; 0 before it.
std::atomic<int64_t> primera_senal{0};
static_assert(std::atomic<int64_t>::is_always_lock_free);

// A second signal within this time is the same interruption delivered twice
// (a tool that signals both its child and the child's process group does so).
constexpr int64_t kRepeticionNs = 1'000'000'000;

int64_t AhoraNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

extern "C" void PedirParada(int senal) {
  const int64_t ahora = AhoraNs();
  const int64_t primera = primera_senal.load(std::memory_order_relaxed);
  if (primera == 0) {
    primera_senal.store(ahora, std::memory_order_relaxed);
    if (TSimulator* s = simulador.load(std::memory_order_relaxed)) s->requestStop();
    return;
  }
  if (ahora - primera < kRepeticionNs) return;
  // A later signal: the user insists, so the process ends as it would have,
  // without leaving the temporary file of a save under way.
  TerminarPorSenal(senal);
}

bool Instalar(int senal, struct sigaction& anterior) {
  if (sigaction(senal, nullptr, &anterior) != 0 || anterior.sa_handler == SIG_IGN) return false;
  struct sigaction accion {};
  accion.sa_handler = &PedirParada;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  return sigaction(senal, &accion, nullptr) == 0;
}

}  // namespace

TParadaPorSenal::TParadaPorSenal(TSimulator& sim) {
  primera_senal.store(0);
  simulador.store(&sim);
  instaladaInt_ = Instalar(SIGINT, anteriorInt_);
  instaladaTerm_ = Instalar(SIGTERM, anteriorTerm_);
}

TParadaPorSenal::~TParadaPorSenal() {
  simulador.store(nullptr);
  // After a signal the process is on its way out: the handler stays, so that
  // the repeated delivery of that same signal cannot kill it at the last step.
  if (primera_senal.load() != 0) return;
  if (instaladaInt_) sigaction(SIGINT, &anteriorInt_, nullptr);
  if (instaladaTerm_) sigaction(SIGTERM, &anteriorTerm_, nullptr);
}

}  // namespace kavrel::cli
