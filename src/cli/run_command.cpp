// kavrel-cli run: compiles a GPSS program, runs it through the simulator
// facade until the run ends, and prints the standard report; --json also
// writes the final snapshot's records as JSON. SIGINT and SIGTERM stop the
// run at its next step; the report of the state reached is still written.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/corrida.h"
#include "cli/model_command.h"
#include "cli/parada_por_senal.h"
#include "cli/salida.h"
#include "cli/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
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
  bool counts = false;
  bool marks = false;
};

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
  std::unique_ptr<TModeloDeArchivo> modelo;
  if (EsArchivoDeModelo(o.archivo)) {
    modelo = std::make_unique<TModeloDeArchivo>();
  } else if (o.counts || o.marks) {
    Imprimir(stderr, "kavrel-cli: --counts y --marks solo valen para un modelo (.gmdl)\n");
    return 2;
  }
  std::vector<std::string> lineas;
  if (const int rc = ProgramaAEjecutar(o.archivo, o.start, modelo.get(), lineas)) return rc;
  std::string error;
  if (!o.json.empty() && !ComprobarJson(o, error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  // Marks are printed whatever the outcome, after the report and the errors.
  const auto marcas = [&]() {
    if (modelo && o.marks) modelo->EscribirMarcas(stdout);
  };

  // MSGBOX and failed assertions are shown on standard error, so that the
  // report on standard output stays clean.
  THeadlessMessageDialog dialogo(&std::cerr);
  TSimulator sim;
  sim.setSemilla(o.semilla);
  sim.setDialogo(&dialogo);
  const TParadaPorSenal parada(sim);
  const bool cargado = sim.inicialize(lineas);
  EscribirLineas(stderr, sim.getWarings());
  if (!cargado) {
    // Compile errors, or a compiled program the engine could not load; a
    // model marks the modules that wrote the lines.
    for (const std::string& t : sim.getErrorMsgs())
      for (const std::string& l : DividirLineas(t))
        Imprimir(stderr, "{}\n", modelo ? modelo->MarcarErrorDeCompilacion(l) : l);
    marcas();
    return sim.hasCompileErrors() ? 1 : 3;
  }

  std::vector<std::string> log;
  TReportManager reportes(&sim, &log);
  const TReport* final = CorrerHastaElFin(sim, o.start.value_or(sim.getStartPrograma()), o.quiet, reportes);
  const int32_t estado = sim.getState();
  std::vector<std::string> errores;
  if (estado != S_FIN && estado != S_STO) {
    errores = LineasDeError(sim);
    std::string ruta;
    if (modelo) {
      const int32_t linea = sim.getlineaActual();
      modelo->modelo().markOnCodeLine(linea, sim.getTipoErrorExec(), 99);
      ruta = modelo->programa().pathOfLine(linea);
    }
    EscribirLineas(stderr, errores, ruta.empty() ? std::string() : " [" + ruta + "]");
  }
  if (modelo) {
    // The block counters of the final snapshot on the modules that wrote the
    // blocks; a module none of whose blocks was entered is marked.
    IModelForSimulations& m = modelo->modelo();
    m.resetSimResult();
    for (const TrBlock& b : final->getBlocks())
      m.setSimResult(b.CURRENT_COUNT, static_cast<int>(b.ENTRY_COUNT), b.LINE);
    if (estado == S_FIN || estado == S_STO) modelo->modelo().getLogicModel().getMainModule().markWarnigCeroEntry();
    if (o.counts) modelo->EscribirContadores(stdout);
    marcas();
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
  sub->add_flag("--counts", o->counts,
                "Modelo: escribe al final, por módulo, las transacciones presentes y las entradas (\"ruta: actual|entradas\")");
  sub->add_flag("--marks", o->marks,
                "Modelo: escribe al final las marcas de los módulos (\"tipo ruta: mensajes\"; 3 error de compilación, "
                "99 error de ejecución, 98 módulo sin entradas)");
  return {sub, [o]() { return Run(*o); }};
}

}  // namespace kavrel::cli
