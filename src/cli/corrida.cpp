#include "cli/corrida.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/salida.h"
#include "common/message_catalogue.h"
#include "simulator/frontend/report.h"
#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

namespace {

// The engine's own loop; a stop request is seen within a few thousand steps.
void Correr(TSimulator& sim, int32_t cuenta) {
  sim.play(cuenta);
  while (sim.run(INT64_MAX)) {
  }
}

}  // namespace

const TReport* CorrerHastaElFin(TSimulator& sim, int32_t calentamiento, int32_t start, bool quiet,
                                TReportManager& reportes) {
  if (calentamiento > 0) Correr(sim, calentamiento);
  if (calentamiento <= 0 || (sim.getState() == S_FIN && sim.reset())) Correr(sim, start);
  if (sim.getState() == S_STO) Imprimir(stderr, "{}\n", getMSG("SIM_STOPPED_BY_USER"));
  const TReport* final = reportes.saveReport();
  if (!quiet) {
    std::vector<std::string> reporte;
    final->getStrReport(reporte);
    for (const std::string& l : reporte) Imprimir(stdout, "{}\n", l);
  }
  SalidaCompleta(stdout);  // the report before the error lines, on a shared terminal
  return final;
}

void AgregarCalentamiento(CLI::App& comando, int32_t& calentamiento) {
  comando
      .add_option("--warmup", calentamiento,
                  "Calentamiento: terminaciones que se ejecutan antes de --start; después las estadísticas se "
                  "reinician como con RESET (el reloj sigue)")
      ->check(CLI::NonNegativeNumber);
}

std::vector<std::string> LineasDeError(const TSimulator& sim) {
  std::vector<std::string> errores = sim.getErrorMsgs();
  const std::string tipo = sim.getTipoErrorExec();
  // A failed Reset has already put the engine's text among the messages.
  if (!tipo.empty() && std::find(errores.begin(), errores.end(), tipo) == errores.end()) errores.push_back(tipo);
  return errores;
}

void addMaxMemoryOption(CLI::App& sub, int64_t& bytes, const char* que) {
  sub.add_option("--max-memory", bytes,
                 fmt::format("Techo de la memoria de cada {} (por ejemplo 512M o 4G; por defecto, la mitad de la "
                             "memoria física); al alcanzarlo termina con el error de ejecución \"Memoria insuficiente\"",
                             que))
      ->option_text("SIZE")
      ->transform(CLI::AsSizeValue(false))
      ->check(CLI::Range(int64_t{1}, INT64_MAX));
}

int CodigoDeSalida(int32_t estado) { return estado == S_FIN ? 0 : estado == S_STO ? 4 : 3; }

}  // namespace kavrel::cli
