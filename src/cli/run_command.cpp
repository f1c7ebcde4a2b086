// kavrel-cli run: compiles a GPSS program, runs it through the simulator
// facade until the run ends, and prints the standard report; --json also
// writes the final snapshot's records as JSON.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/texto_fuente.h"
#include "common/headless_message_dialog.h"
#include "simulator/compiler/compiled_program.h"
#include "common/atomic_file.h"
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
    for (const std::string& l : DividirLineas(t)) fmt::print(f, "{}\n", l);
}

int Run(const RunOptions& o) {
  std::error_code ec;
  std::ifstream in(o.archivo, std::ios::binary);
  if (!in || std::filesystem::is_directory(o.archivo, ec)) {
    fmt::print(stderr, "kavrel-cli: no se pudo abrir el archivo {}\n", o.archivo);
    return 2;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    fmt::print(stderr, "kavrel-cli: no se pudo leer el archivo {}\n", o.archivo);
    return 2;
  }
  // A JSON target that cannot be written is found before the run, not after it.
  if (!o.json.empty()) {
    const std::filesystem::path carpeta = std::filesystem::absolute(o.json, ec).parent_path();
    if (ec || !std::filesystem::is_directory(carpeta, ec) || std::filesystem::is_directory(o.json, ec)) {
      fmt::print(stderr, "kavrel-cli: no se puede escribir el archivo {}\n", o.json);
      return 2;
    }
  }

  // MSGBOX and failed assertions are shown on standard error, so that the
  // report on standard output stays clean.
  THeadlessMessageDialog dialogo(&std::cerr);
  TSimulator sim;
  sim.setSemilla(o.semilla);
  sim.setDialogo(&dialogo);
  const bool cargado = sim.inicialize(DividirLineas(TextoFuente(buf.str())));
  EscribirLineas(stderr, sim.getWarings());
  if (!cargado) {
    EscribirLineas(stderr, sim.getErrorMsgs());
    // Compile errors, or a compiled program the engine could not load.
    return sim.getStatus() == "Error en tiempo de compilación." ? 1 : 3;
  }

  sim.play(o.start.value_or(sim.getStartPrograma()));
  while (sim.step()) {
  }
  std::vector<std::string> log;
  TReportManager reportes(&sim, &log);
  const TReport* final = reportes.saveReport();

  if (!o.quiet) {
    std::vector<std::string> reporte;
    final->getStrReport(reporte);
    for (const std::string& l : reporte) fmt::print("{}\n", l);
  }
  std::fflush(stdout);
  std::vector<std::string> errores;
  if (sim.getState() != S_FIN) {
    errores = sim.getErrorMsgs();
    const std::string tipo = sim.getTipoErrorExec();
    if (!tipo.empty()) errores.push_back(tipo);
    EscribirLineas(stderr, errores);
  }
  if (!o.json.empty()) {
    std::string error;
    if (!EscribirArchivoAtomico(o.json, ReportToJson(*final, sim.getState() == S_FIN ? "S_FIN" : "S_ERR_EXE", errores), error)) {
      fmt::print(stderr, "kavrel-cli: {}\n", error);
      return 2;
    }
  }
  return sim.getState() == S_FIN ? 0 : 3;
}

}  // namespace

std::pair<CLI::App*, Action> addRunCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("run", "Compile and run a GPSS program, printing the standard report");
  auto o = std::make_shared<RunOptions>();
  sub->add_option("file", o->archivo, "GPSS program (.gps)")->required();
  sub->add_option("--start", o->start, "Termination count (default: the program's START count)")
      ->check(CLI::NonNegativeNumber);
  sub->add_option("--seed", o->semilla, "Seed of the random number generator (default 1; RMULT overrides it)");
  sub->add_flag("--quiet", o->quiet, "Do not print the report");
  sub->add_option("--json", o->json, "Also write the final snapshot's records (entities, blocks, clock) as JSON");
  return {sub, [o]() { return Run(*o); }};
}

}  // namespace kavrel::cli
