#include "simulator/experiment/experiment_run.h"

#include <exception>
#include <utility>

#include "common/text_utils.h"
#include "simulator/frontend/simulator.h"

namespace kavrel {

namespace {

// The lines of the facade's messages, each of which may hold several.
std::vector<std::string> Lineas(const std::vector<std::string>& mensajes) {
  std::vector<std::string> l;
  for (const std::string& m : mensajes)
    for (std::string& x : DividirLineas(m)) l.push_back(std::move(x));
  return l;
}

}  // namespace

TEjecucionDeExperimento::~TEjecucionDeExperimento() {
  if (!hilo_.joinable()) return;
  cancelacion_->Cancelar();
  hilo_.join();
}

bool TEjecucionDeExperimento::Iniciar(std::vector<std::string> programa, TExperimento e, double confianza,
                                      int hilos) {
  if (activa_) return false;
  e.programa = HuellaDePrograma(programa);
  resultado_ = TResultadoDeExperimento{};
  resultado_.experimento = e;
  resultado_.confianza = confianza;
  cancelacion_ = std::make_unique<TCancelacion>();
  hechas_.store(0);
  terminada_.store(false);
  total_ = e.replicaciones;
  avisadas_ = -1;
  hilo_ = std::thread([this, p = std::move(programa), hilos] { Correr(p, hilos); });
  activa_ = true;  // only once the thread exists: a failure to start leaves nothing going
  return true;
}

void TEjecucionDeExperimento::Correr(const std::vector<std::string>& programa, int hilos) {
  TResultadoDeExperimento& r = resultado_;
  try {
    // Loaded once here, so that errors and warnings are told once; every
    // replication then loads its own copy.
    TSimulator prueba;
    const bool cargado = prueba.inicialize(programa);
    r.advertencias = Lineas(prueba.getWarings());
    if (!cargado) {
      r.errores = Lineas(prueba.getErrorMsgs());
      if (r.errores.empty()) r.errores.push_back("El programa no pudo cargarse.");
    } else {
      r.replicas = CorrerReplicas(
          programa, r.experimento, 0, r.experimento.replicaciones, hilos,
          [this](int64_t n) { hechas_.store(n); }, cancelacion_.get());
      r.cancelado = cancelacion_->Cancelada();
      r.resumen = Resumir(r.replicas, r.confianza);
      r.avisos = AvisosDeSolape(r.experimento, r.replicas);
    }
  } catch (const std::exception& ex) {
    r.errores = {std::string("Error inesperado: ") + ex.what()};
  }
  terminada_.store(true);
}

void TEjecucionDeExperimento::Cancelar() {
  if (activa_) cancelacion_->Cancelar();
}

bool TEjecucionDeExperimento::Atender() {
  if (!activa_) return false;
  const bool fin = terminada_.load();  // before the count, so the last count is told too
  const int64_t n = hechas_.load();
  if (n != avisadas_) {
    avisadas_ = n;
    if (alAvanzar) alAvanzar(n, total_);
  }
  if (!fin) return false;
  if (hilo_.joinable()) hilo_.join();
  activa_ = false;
  if (alTerminar) alTerminar(resultado_);
  return true;
}

void TEjecucionDeExperimento::Esperar() {
  if (hilo_.joinable()) hilo_.join();
}

}  // namespace kavrel
