/*
 * Runs a compiled program once on a new TSimulacion: seeds and loads it, plays the termination
 * count, steps until Step returns false, finalizes, and builds the report. A load failure returns
 * only error lines; a run failure still yields a report.
 */
#include "simulator/engine/corrida.h"

#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"

namespace kavrel {

TResultadoCorrida TCorrida::Ejecutar(const std::vector<std::string>& fuente, const std::vector<std::string>& compilado,
                                     int32_t terminaciones, uint32_t semilla, IMessageDialog* dialogo) {
  TResultadoCorrida r;
  TSimulacion sim;
  sim.SetSemilla(semilla);
  sim.SetDialogo(dialogo);
  if (!sim.Initialize(fuente, compilado)) {
    r.estado = TResultadoCorrida::ErrorDeCarga;
    r.errores = sim.GetMensajeError();
    // The error text is appended only when it is not empty.
    if (sim.HayError() && !sim.GetTipoError().empty()) r.errores.push_back(sim.GetTipoError());
    return r;
  }
  // Steps run only if Play succeeds; Finalize and the report run in either case.
  if (sim.Play(terminaciones)) {
    while (sim.Step()) {
    }
  }
  if (!sim.Finalize()) {
    r.estado = TResultadoCorrida::ErrorDeEjecucion;
    r.errores = sim.GetMensajeError();
    r.errores.push_back(sim.GetTipoError());
  }
  const TLecturaSimulacion lectura(sim);
  lectura.GenerarReporte2(r.reporte);
  return r;
}

}  // namespace kavrel
