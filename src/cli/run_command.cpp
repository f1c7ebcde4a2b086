// kavrel-cli run: compiles a GPSS program, runs it through the simulator
// facade until the run ends, and prints the standard report; --json also
// writes the final snapshot's records as JSON. SIGINT and SIGTERM stop the
// run at its next step; the report of the state reached is still written.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/corrida.h"
#include "cli/model_command.h"
#include "cli/parada_por_senal.h"
#include "cli/salida.h"
#include "cli/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/frontend/report_json.h"
#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

namespace {

struct RunOptions {
  std::string archivo;
  std::optional<int32_t> start;
  uint32_t semilla = 1;
  bool quiet = false;
  std::string json;
};

// Writes each entry (a text whose lines end in CR LF or LF) as plain lines.
void EscribirLineas(std::FILE* f, const std::vector<std::string>& textos) {
  for (const std::string& t : textos)
    for (const std::string& l : DividirLineas(t)) Imprimir(f, "{}\n", l);
}

// The JSON target is checked before the run, so that a run is never lost to
// a target that cannot take its result; the program itself is never replaced.
bool ComprobarJson(const RunOptions& o, std::string& error) {
  if (!ComprobarDestino(o.json, error)) return false;
  std::error_code ec;
  if (std::filesystem::equivalent(o.json, o.archivo, ec)) {
    error = "no se puede escribir \"" + o.json + "\": es el programa que se ejecuta";
    return false;
  }
  return true;
}

const char* NombreEstado(int32_t estado) {
  return estado == S_FIN ? "S_FIN" : estado == S_STO ? "S_STO" : "S_ERR_EXE";
}

int Run(const RunOptions& o) {
  if (EsArchivoDeModelo(o.archivo)) return RunModel({o.archivo, o.start, o.semilla, o.quiet});
  std::string fuente, error;
  if (!LeerTextoFuente(o.archivo, fuente, error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  if (!o.json.empty() && !ComprobarJson(o, error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }

  // MSGBOX and failed assertions are shown on standard error, so that the
  // report on standard output stays clean.
  THeadlessMessageDialog dialogo(&std::cerr);
  TSimulator sim;
  sim.setSemilla(o.semilla);
  sim.setDialogo(&dialogo);
  const TParadaPorSenal parada(sim);
  const bool cargado = sim.inicialize(DividirLineas(fuente));
  EscribirLineas(stderr, sim.getWarings());
  if (!cargado) {
    EscribirLineas(stderr, sim.getErrorMsgs());
    // Compile errors, or a compiled program the engine could not load.
    return sim.hasCompileErrors() ? 1 : 3;
  }

  std::vector<std::string> log;
  TReportManager reportes(&sim, &log);
  const TReport* final = CorrerHastaElFin(sim, o.start.value_or(sim.getStartPrograma()), o.quiet, reportes);
  const int32_t estado = sim.getState();
  std::vector<std::string> errores;
  if (estado != S_FIN && estado != S_STO) {
    errores = LineasDeError(sim);
    EscribirLineas(stderr, errores);
  }
  if (!o.json.empty() && !EscribirArchivoAtomico(o.json, ReportToJson(*final, NombreEstado(estado), errores), error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  return CodigoDeSalida(estado);
}

}  // namespace

std::pair<CLI::App*, Action> addRunCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("run", "Compila y ejecuta un programa GPSS y escribe el reporte estándar");
  auto o = std::make_shared<RunOptions>();
  sub->add_option("FILE", o->archivo, "Programa GPSS (.gps), UTF-8 o Latin-1, o modelo (.gmdl)")->required();
  sub->add_option("--start", o->start,
                  "Cuenta de terminaciones (por defecto, la del START del programa; obligatoria para un modelo)")
      ->check(CLI::NonNegativeNumber);
  sub->add_option("--seed", o->semilla, "Semilla del generador de números aleatorios (por defecto 1; RMULT la reemplaza)");
  sub->add_flag("--quiet", o->quiet, "No escribe el reporte");
  sub->add_option("--json", o->json, "Escribe además en JSON los registros de la última foto (entidades, bloques, reloj)");
  return {sub, [o]() { return Run(*o); }};
}

}  // namespace kavrel::cli
