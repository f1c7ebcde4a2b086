// kavrel-cli generate MODEL.gmdl and the model file shared by run and tessaro.
#include "cli/model_command.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cli/commands.h"
#include "cli/salida.h"
#include "common/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/frontend/error_line.h"
#include "workspace/data_files.h"

namespace kavrel::cli {

namespace {

// An empty `salida` means the program goes to standard output.
struct GenerateOptions {
  std::string archivo;
  std::string salida;
  bool map = false;
  bool numbered = false;
};

// Every module of the model, parents before children, in order.
void Recorrer(const Tmodule& m, const std::function<void(const Tmodule&)>& f) {
  // Pre-order: each module is visited before its children, and only a TComposedModule has
  // children.
  f(m);
  if (const auto* c = dynamic_cast<const TComposedModule*>(&m))
    for (int i = 0; i < c->getModulesCount(); ++i) Recorrer(*c->getModule(i), f);
}

}  // namespace

// The workspace gets the standard data files but is not started until Abrir.
TModeloDeArchivo::TModeloDeArchivo() : ws_(TDataFiles::standard()) {}
TModeloDeArchivo::~TModeloDeArchivo() = default;

int TModeloDeArchivo::Abrir(const std::string& archivo) {
  if (!ws_.startUp()) {
    Imprimir(stderr, "kavrel-cli: {}\n", ws_.errorText());
    return 2;
  }
  // The model is created before generation fills it, and it stays alive so that later compile
  // errors can be marked on it.
  modelo_ = std::make_unique<TgpssModel>(ws_.env(), ws_.scFactory());
  programa_ = generateModelProgram(archivo, ws_.sysModFactory(), *modelo_);
  // answer 2 or more is an open failure (exit 2). answer 1 means the model loaded with
  // adaptations, which are reported before going on. A model that loaded but produced no program
  // gives 1.
  if (programa_.answer >= 2) {
    Imprimir(stderr, "{}\n", programa_.error);
    return 2;
  }
  if (programa_.answer == 1) {
    Imprimir(stderr, "{}\n", getMSG("OPEN_MODEL_LOAD_ADAPTED"));
    EscribirLineas(stderr, programa_.messages);
  }
  if (!programa_.generated) {
    Imprimir(stderr, "{}\n", programa_.error);
    return 1;
  }
  return 0;
}

// Needs a successful Abrir, since modelo_ is used. A line that CompileErrorLine does not parse is
// returned untouched; a parsed one is also marked on the model.
std::string TModeloDeArchivo::MarcarErrorDeCompilacion(const std::string& linea) {
  const std::optional<TCompileErrorLine> e = CompileErrorLine(linea);
  if (!e) return linea;
  modelo_->markOnCodeLine(e->line, e->message, markValue(TMarkKind::CompileError));
  const std::string ruta = programa_.pathOfLine(e->line);
  return ruta.empty() ? linea : linea + " [" + ruta + "]";
}

void TModeloDeArchivo::EscribirMarcas(std::FILE* f) const {
  Recorrer(modelo_->getLogicModel().getMainModule(), [&](const Tmodule& m) {
    if (m.getMsg().empty()) return;
    std::string mensajes;
    // A multi-line message is joined into one line with " / ", e.g. "a\nb" becomes "a / b".
    for (const std::string& l : DividirLineas(m.getMsg())) mensajes += (mensajes.empty() ? "" : " / ") + l;
    Imprimir(f, "{} {}: {}\n", m.getMark(), m.getPath(), mensajes);
  });
}

void TModeloDeArchivo::EscribirContadores(std::FILE* f) const {
  Recorrer(modelo_->getLogicModel().getMainModule(), [&](const Tmodule& m) {
    std::vector<std::string> textos;
    int current = 0, entry = 0;
    m.getSimResult(current, entry, textos);
    // The module's own text sits at the index of its module ID; a module whose ID is out of range
    // or whose text is empty prints nothing.
    const auto id = static_cast<size_t>(m.getModuleID());
    if (id < textos.size() && !textos[id].empty()) Imprimir(f, "{}: {}\n", m.getPath(), trim(textos[id]));
  });
}

// A generated program has no START: the count comes from the command line.
int ProgramaAEjecutar(const std::string& archivo, std::optional<int32_t> start, TModeloDeArchivo* modelo,
                      std::vector<std::string>& lineas) {
  if (!modelo) {
    std::string fuente, error;
    if (!LeerTextoFuente(archivo, fuente, error)) {
      Imprimir(stderr, "kavrel-cli: {}\n", error);
      return 2;
    }
    lineas = DividirLineas(fuente);
    return 0;
  }
  // A model's generated program has no START, so a missing or non-positive --start is a usage
  // error, 2.
  if (!start || *start <= 0) {
    Imprimir(stderr, "kavrel-cli: El Start debe ser mayor a cero.\n");
    return 2;
  }
  if (const int rc = modelo->Abrir(archivo)) return rc;
  // Unlike in `generate`, warnings here are fatal: exit 1 and nothing runs.
  if (!modelo->programa().warnings.empty()) {
    // A transaction leaving through an unconnected output has nowhere to go.
    EscribirLineas(stderr, modelo->programa().warnings);
    return 1;
  }
  lineas = modelo->programa().lines;
  return 0;
}

namespace {

int Generate(const GenerateOptions& o) {
  // Guards against -o naming the model file itself.
  if (!SalidasDistintasDeEntradas({o.salida}, {o.archivo})) return 2;
  TModeloDeArchivo modelo;
  if (const int rc = modelo.Abrir(o.archivo)) return rc;
  const TModelProgram& programa = modelo.programa();
  // Numbered as the code panel saves a program: line i as 10 * i, ": " and the line.
  std::string texto;
  if (o.numbered) {
    texto = NumberedLines(programa.lines, ": ", "\n");
  } else {
    for (const std::string& l : programa.lines) texto += l + "\n";
  }
  // With no -o the program goes to standard output.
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
    // The map goes to standard error when the program occupies standard output, so standard output
    // carries the program alone; with -o, standard output is free for it.
    std::FILE* f = o.salida.empty() ? stderr : stdout;
    for (const TModuleLines& m : programa.map)
      Imprimir(f, "{}  ejecutables [{},{})  no ejecutables [{},{})\n", m.path, m.execIni, m.execEnd, m.nonExecIni,
               m.nonExecEnd);
  }
  // Warnings are reported but do not change the exit code here.
  EscribirLineas(stderr, programa.warnings);
  return 0;
}

}  // namespace

bool EsArchivoDeModelo(const std::string& archivo) {
  return strLike(std::filesystem::path(archivo).extension().string(), ".gmdl");
}

std::pair<CLI::App*, Action> addGenerateCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("generate", "Genera el programa GPSS de un modelo (.gmdl)");
  auto o = std::make_shared<GenerateOptions>();
  sub->add_option("MODEL", o->archivo, "Archivo de modelo (.gmdl)")->required();
  sub->add_option("-o", o->salida, "Escribe el programa en este archivo en lugar de la salida estándar");
  sub->add_flag("--map", o->map, "Lista los rangos de líneas ejecutables y no ejecutables de cada módulo atómico (desde 0)");
  sub->add_flag("--numbered", o->numbered, "Numera las líneas 0, 10, 20, ... como las guarda el panel de código");
  return {sub, [o]() { return Generate(*o); }};
}

}  // namespace kavrel::cli
