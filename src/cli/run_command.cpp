// kavrel-cli run: compiles a GPSS program, runs it on the engine until the
// run ends, and prints the standard report.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "common/headless_message_dialog.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/corrida.h"

namespace kavrel::cli {

namespace {

struct RunOptions {
  std::string archivo;
  std::optional<int32_t> start;
  uint32_t semilla = 1;
  bool quiet = false;
};

// Writes a text whose lines end in CR LF (or LF) as plain lines.
void EscribirLineas(std::FILE* f, const std::string& texto) {
  for (const std::string& l : DividirLineas(texto)) fmt::print(f, "{}\n", l);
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
  const std::string fuente = buf.str();

  TEditor editor;
  const TResultadoCompilacion c = editor.Compilar(fuente);
  if (c.falloInesperado) {
    fmt::print(stderr, "{}\n", c.mensajeFallo);
    return 1;
  }
  EscribirLineas(stderr, c.warnings);
  if (!c.errores.empty()) {
    EscribirLineas(stderr, c.errores);
    return 1;
  }

  // MSGBOX and failed assertions are shown on standard error, so that the
  // report on standard output stays clean.
  THeadlessMessageDialog dialogo(&std::cerr);
  const TResultadoCorrida r = TCorrida::Ejecutar(DividirLineas(fuente), DividirLineas(c.programa),
                                                 o.start.value_or(c.start), o.semilla, &dialogo);
  if (!o.quiet)
    for (const std::string& l : r.reporte) fmt::print("{}\n", l);
  std::fflush(stdout);
  for (const std::string& l : r.errores) fmt::print(stderr, "{}\n", l);
  return r.estado == TResultadoCorrida::Terminada ? 0 : 3;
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
  return {sub, [o]() { return Run(*o); }};
}

}  // namespace kavrel::cli
