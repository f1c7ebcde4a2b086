#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "simulator/experiment/experiment.h"
#include "simulator/experiment/run_control.h"

namespace kavrel {

// What an experiment run answered.
struct TResultadoDeExperimento {
  TExperimento experimento;
  double confianza = 0.95;
  // The replications that ran, in index order (after a cancellation, those
  // stopped by it end in S_STO and those never begun are missing).
  std::vector<TReplica> replicas;
  std::vector<TFilaResumen> resumen;
  std::vector<std::string> avisos;        // replications whose streams may overlap (AvisosDeSolape)
  std::vector<std::string> advertencias;  // the compiler's warnings, one line each
  std::vector<std::string> errores;       // the program did not load: its error lines, and no replication ran
  bool cancelado = false;
};

// An experiment run off the caller's thread: the program is loaded once to
// tell its errors and warnings, then CorrerReplicas runs the replications on
// worker threads, each with its own facade and engine. This is the one
// exception to the simulation window's "everything on one thread": nothing
// here touches the caller's objects from a worker. The caller polls Atender
// on its own thread (a window from a timer), and the callbacks are called
// from there, never from a worker.
class TEjecucionDeExperimento {
 public:
  TEjecucionDeExperimento() = default;
  // Cancels a run still going and waits for its workers.
  ~TEjecucionDeExperimento();
  TEjecucionDeExperimento(const TEjecucionDeExperimento&) = delete;
  TEjecucionDeExperimento& operator=(const TEjecucionDeExperimento&) = delete;

  // Starts `programa` (its lines) with the settings `e` on `hilos` workers;
  // the program's fingerprint is filled in. Answers false, doing nothing,
  // while a run is going.
  bool Iniciar(std::vector<std::string> programa, TExperimento e, double confianza, int hilos);

  // Asks the run to stop: the replications running stop at their next step,
  // the rest are not begun. The end still arrives through Atender.
  void Cancelar();

  // From Iniciar until Atender delivered the end.
  bool Corriendo() const { return activa_; }
  int64_t Hechas() const { return hechas_.load(); }
  int64_t Total() const { return total_; }

  // Delivers on the caller's thread what happened since the last call:
  // alAvanzar when the count of replications done changed, then alTerminar
  // once the run is over. Answers true when it delivered the end.
  bool Atender();
  // Blocks until the run is over (Atender then delivers the end).
  void Esperar();

  // Valid after the end was delivered, until the next Iniciar.
  const TResultadoDeExperimento& Resultado() const { return resultado_; }

  std::function<void(int64_t hechas, int64_t total)> alAvanzar;
  std::function<void(const TResultadoDeExperimento&)> alTerminar;

 private:
  void Correr(const std::vector<std::string>& programa, int hilos);

  std::thread hilo_;
  std::unique_ptr<TCancelacion> cancelacion_;
  std::atomic<int64_t> hechas_{0};
  std::atomic<bool> terminada_{false};
  bool activa_ = false;
  int64_t total_ = 0;
  int64_t avisadas_ = -1;  // the count alAvanzar last told
  // Written by the run's thread before terminada_, read after it.
  TResultadoDeExperimento resultado_;
};

}  // namespace kavrel
