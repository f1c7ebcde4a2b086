// kavrel-cli run: compiles a GPSS program, carries out its run control through
// the simulation controller (each START runs until its terminations and
// prints the standard report), or one START of --start; --json also writes
// the last report's records as JSON. SIGINT and SIGTERM stop the run at its
// next step; the report of the state reached is still written.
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
#include "common/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/frontend/report_json.h"
#include "simulator/frontend/error_line.h"
#include "simulator/frontend/program_model.h"
#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/sim_controller.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

namespace {

struct RunOptions {
  std::string archivo;
  std::optional<int32_t> start;
  int32_t calentamiento = 0;
  uint32_t semilla = 1;
  bool quiet = false;
  std::string json;
  bool counts = false;
  bool marks = false;
  int64_t memoria = 0;
};

// The JSON target is checked before the run, so that a run is never lost to
// a target that cannot take its result; the program itself is never replaced.
bool ComprobarJson(const RunOptions& o, std::string& error) {
  if (!ComprobarDestino(o.json, error)) return false;
  error = SalidaQueEsEntrada(o.json, {o.archivo});
  return error.empty();
}

// Steps between two looks at the timer; a signal's stop request is seen at
// the next step anyway.
constexpr int64_t kPasosPorTramo = 1000000;

const char* NombreEstado(int32_t estado) {
  return estado == S_FIN ? "S_FIN" : estado == S_STO ? "S_STO" : "S_ERR_EXE";
}

// The path of the module that wrote the 0-based line, in brackets; empty
// for a program or a line no module wrote.
std::string Ruta(const TModeloDeArchivo* modelo, int32_t linea) {
  const std::string ruta = modelo ? modelo->programa().pathOfLine(linea) : std::string();
  return ruta.empty() ? ruta : " [" + ruta + "]";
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

  // The simulation controller runs the program as a window would, its timer
  // expiring at once; MSGBOX and failed assertions are shown on standard
  // error, so that the report on standard output stays clean. The model gets
  // the error marks and the block counters, not the transactions.
  THeadlessMessageDialog dialogo(&std::cerr);
  TManualTimer timer;
  TSimController control(timer, dialogo);
  control.simulator().setSemilla(o.semilla);
  control.simulator().setLimiteMemoria(o.memoria);
  control.setPaintTransactions(false);
  // The snapshot of each run's end feeds the report, the JSON records and the
  // model's counters and marks: without any of them it is not taken.
  control.setSnapshots(!o.quiet || !o.json.empty() || (modelo && (o.counts || o.marks)));
  control.setStepBudget(kPasosPorTramo);
  TProgramModel programa(o.archivo, lineas);
  if (modelo) control.mostrar(modelo->modelo());
  else control.mostrar(programa);
  const TParadaPorSenal parada(control.simulator());
  const bool cargado = control.compile();
  EscribirLineas(stderr, control.getWarnings());
  if (!cargado) {
    // Compile errors, or a compiled program the engine could not load; a
    // model names the module that wrote the line.
    for (const std::string& t : control.getErrors())
      for (const std::string& l : DividirLineas(t)) {
        const std::optional<TCompileErrorLine> e = CompileErrorLine(l);
        Imprimir(stderr, "{}{}\n", l, e ? Ruta(modelo.get(), e->line) : std::string());
      }
    marcas();
    return control.endedInCompileError() ? 1 : 3;
  }

  // A count of 0 runs nothing: Play refuses it, while a step starts the run
  // and ends it at once, so that the report shows the program as loaded.
  const auto correr = [&](int32_t cuenta) {
    control.setStartText(std::to_string(cuenta));
    if (cuenta > 0) control.acPlay();
    else control.acStep();
    while (timer.armed) {
      timer.armed = false;
      control.onTimer();
    }
    return control.getEndState();
  };
  // Each START writes its report (NP none, unless its run failed), a blank
  // line between two.
  bool primero = true;
  const auto reporte = [&](const TControl& c, int32_t estado) {
    if (o.quiet || (!c.reporte && estado == S_FIN)) return;
    if (!primero) Imprimir(stdout, "\n");
    primero = false;
    std::vector<std::string> lineasReporte;
    control.reports().getLast()->getStrReport(lineasReporte);
    for (const std::string& l : lineasReporte) Imprimir(stdout, "{}\n", l);
  };
  const TFinDeControl fin = CumplirControl(control.simulator(), ControlAEjecutar(control.simulator(), o.start, o.calentamiento),
                                           correr, reporte);
  const int32_t estado = fin.estado;
  if (estado == S_STO) Imprimir(stderr, "{}\n", getMSG("SIM_STOPPED_BY_USER"));
  const TReport* final = control.reports().getLast();
  SalidaCompleta(stdout);  // the reports before the error lines, on a shared terminal

  std::vector<std::string> errores;
  if (fin.fallaDelControl) {
    errores = LineasDeError(control.simulator());
    EscribirLineas(stderr, errores);
  } else if (estado != S_FIN && estado != S_STO) {
    errores = control.getErrors();
    if (!control.getRunErrorText().empty()) errores.push_back(control.getRunErrorText());
    EscribirLineas(stderr, errores, Ruta(modelo.get(), control.getRunErrorLine()));
  }
  if (modelo) {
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
                  "Cuenta de terminaciones de un único START que reemplaza los START, RESET, CLEAR y RMULT del "
                  "programa (obligatoria para un modelo)")
      ->check(CLI::NonNegativeNumber);
  AgregarCalentamiento(*sub, o->calentamiento);
  sub->add_option("--seed", o->semilla, "Semilla del generador de números aleatorios (por defecto 1; RMULT la reemplaza)");
  sub->add_flag("--quiet", o->quiet, "No escribe el reporte");
  addMaxMemoryOption(*sub, o->memoria, "corrida");
  sub->add_option("--json", o->json,
                  "Escribe además en JSON los registros del último reporte (entidades, bloques, reloj)");
  sub->add_flag("--counts", o->counts,
                "Modelo: escribe al final, por módulo, las transacciones presentes y las entradas (\"ruta: actual|entradas\")");
  sub->add_flag("--marks", o->marks,
                "Modelo: escribe al final las marcas de los módulos (\"tipo ruta: mensajes\"; 3 error de compilación, "
                "99 error de ejecución, 98 módulo sin entradas)");
  return {sub, [o]() { return Run(*o); }};
}

}  // namespace kavrel::cli
