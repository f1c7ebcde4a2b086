// kavrel-cli generate MODEL.gmdl and the model route of kavrel-cli run.
#include "cli/model_command.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "cli/corrida.h"
#include "cli/parada_por_senal.h"
#include "cli/salida.h"
#include "cli/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/model_program.h"
#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/simulator.h"
#include "workspace/data_files.h"
#include "workspace/workspace.h"

namespace kavrel::cli {

namespace {

struct GenerateOptions {
  std::string archivo;
  std::string salida;
  bool map = false;
  bool numbered = false;
};

void EscribirLineas(std::FILE* f, const std::vector<std::string>& textos, const std::string& sufijo = "") {
  for (const std::string& t : textos)
    for (const std::string& l : DividirLineas(t)) Imprimir(f, "{}{}\n", l, sufijo);
}

}  // namespace

// Start-up, then the model's program. Messages go to standard error; answers
// the exit code when the program cannot be had, 0 otherwise.
int ProgramaDelModelo(const std::string& archivo, TModelProgram& programa) {
  TWorkspace ws(TDataFiles::standard());
  if (!ws.startUp()) {
    Imprimir(stderr, "kavrel-cli: {}\n", ws.errorText());
    return 2;
  }
  programa = generateModelProgram(archivo, ws.env(), ws.scFactory());
  if (programa.answer >= 2) {
    Imprimir(stderr, "{}\n", programa.error);
    return 2;
  }
  if (programa.answer == 1) {
    Imprimir(stderr, "{}\n", getMSG("OPEN_MODEL_LOAD_ADAPTED"));
    EscribirLineas(stderr, programa.messages);
  }
  if (!programa.generated) {
    Imprimir(stderr, "{}\n", programa.error);
    return 1;
  }
  return 0;
}

// "Error en linea     5 -> ..." (or "Error en linea: 5") gains the path of
// the module that wrote program line 5.
std::string ConRuta(const std::string& linea, const TModelProgram& programa) {
  const std::string clave = "Error en linea";
  const size_t at = linea.find(clave);
  if (at == std::string::npos) return linea;
  size_t i = at + clave.size();
  if (i < linea.size() && linea[i] == ':') ++i;
  while (i < linea.size() && linea[i] == ' ') ++i;
  int numero = 0;
  bool digitos = false;
  for (; i < linea.size() && std::isdigit(static_cast<unsigned char>(linea[i])) && numero < 100000000; ++i) {
    numero = numero * 10 + (linea[i] - '0');
    digitos = true;
  }
  const std::string ruta = digitos ? programa.pathOfLine(numero - 1) : std::string();
  return ruta.empty() ? linea : linea + " [" + ruta + "]";
}

namespace {

int Generate(const GenerateOptions& o) {
  TModelProgram programa;
  if (const int rc = ProgramaDelModelo(o.archivo, programa)) return rc;
  std::string texto;
  for (size_t i = 0; i < programa.lines.size(); ++i)
    texto += (o.numbered ? std::to_string(10 * (i + 1)) + ": " : std::string()) + programa.lines[i] + "\n";
  if (o.salida.empty()) {
    Imprimir(stdout, texto);
  } else {
    std::string error;
    if (!EscribirArchivoAtomico(o.salida, texto, error)) {
      Imprimir(stderr, "kavrel-cli: {}\n", error);
      return 2;
    }
  }
  if (o.map) {
    std::FILE* f = o.salida.empty() ? stderr : stdout;
    for (const TModuleLines& m : programa.map)
      Imprimir(f, "{}  ejecutables [{},{})  no ejecutables [{},{})\n", m.path, m.execIni, m.execEnd, m.nonExecIni,
               m.nonExecEnd);
  }
  EscribirLineas(stderr, programa.warnings);
  return 0;
}

}  // namespace

bool EsArchivoDeModelo(const std::string& archivo) {
  return strLike(std::filesystem::path(archivo).extension().string(), ".gmdl");
}

int RunModel(const ModelRunOptions& o) {
  if (!o.start || *o.start <= 0) {
    Imprimir(stderr, "kavrel-cli: El Start debe ser mayor a cero.\n");
    return 2;
  }
  TModelProgram programa;
  if (const int rc = ProgramaDelModelo(o.archivo, programa)) return rc;
  if (!programa.warnings.empty()) {
    // A transaction leaving through an unconnected output has nowhere to go.
    EscribirLineas(stderr, programa.warnings);
    return 1;
  }

  THeadlessMessageDialog dialogo(&std::cerr);
  TSimulator sim;
  sim.setSemilla(o.semilla);
  sim.setDialogo(&dialogo);
  const TParadaPorSenal parada(sim);
  const bool cargado = sim.inicialize(programa.lines);
  EscribirLineas(stderr, sim.getWarings());
  if (!cargado) {
    for (const std::string& t : sim.getErrorMsgs())
      for (const std::string& l : DividirLineas(t)) Imprimir(stderr, "{}\n", ConRuta(l, programa));
    return sim.hasCompileErrors() ? 1 : 3;
  }
  std::vector<std::string> log;
  TReportManager reportes(&sim, &log);
  CorrerHastaElFin(sim, *o.start, o.quiet, reportes);
  const int32_t estado = sim.getState();
  if (estado != S_FIN && estado != S_STO) {
    const std::vector<std::string> errores = LineasDeError(sim);
    const std::string ruta = programa.pathOfLine(sim.getlineaActual());
    EscribirLineas(stderr, errores, ruta.empty() ? std::string() : " [" + ruta + "]");
  }
  return CodigoDeSalida(estado);
}

std::pair<CLI::App*, Action> addGenerateCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("generate", "Genera el programa GPSS de un modelo (.gmdl)");
  auto o = std::make_shared<GenerateOptions>();
  sub->add_option("MODEL", o->archivo, "Archivo de modelo (.gmdl)")->required();
  sub->add_option("-o", o->salida, "Escribe el programa en este archivo en lugar de la salida estándar");
  sub->add_flag("--map", o->map, "Lista los rangos de líneas ejecutables y no ejecutables de cada módulo atómico (desde 0)");
  sub->add_flag("--numbered", o->numbered, "Numera las líneas 10, 20, ... como las guarda el panel de código");
  return {sub, [o]() { return Generate(*o); }};
}

}  // namespace kavrel::cli
