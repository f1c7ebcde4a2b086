// kavrel-cli module export|import: composed modules between models as
// module files (".gmod").
#include <filesystem>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/modelo_abierto.h"
#include "cli/salida.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "common/message_catalogue.h"

namespace kavrel::cli {

namespace {

constexpr const char* kOrden = "kavrel-cli module";

struct ModuleOptions {
  std::string modelo;
  std::string modulo;  // export: the module's path
  std::string archivo;  // export: the file written; import: the file read
  std::string destino;  // import: the composed module that receives it
  std::string salida;   // import: the model written (the model itself when empty)
};

void Listar(const std::vector<std::string>& nombres) {
  for (const std::string& n : nombres) Imprimir(stderr, "- {}\n", n);
}

int Exportar(const ModuleOptions& o) {
  if (!SalidasDistintasDeEntradas({o.archivo}, {o.modelo}, kOrden)) return 2;
  ModeloAbierto m;
  if (const int rc = AbrirModelo(m, o.modelo, kOrden)) return rc;
  try {
    const int id = m.model->moduleIdByPath(o.modulo);
    if (id == m.model->getLogicModel().getMainModuleId()) throw Error("El módulo principal no puede exportarse.");
    m.model->exportModule(o.archivo, id, *m.factory);
  } catch (const Error& e) {
    Imprimir(stderr, "{}: {}\n", kOrden, e.what());
    return 1;
  }
  return 0;
}

int Importar(const ModuleOptions& o) {
  // The model itself is the document edited in place.
  if (!SalidasDistintasDeEntradas({o.salida}, {o.archivo}, kOrden)) return 2;
  // Over the model itself: its lock from the read to the save.
  TCerrojoDeArchivo cerrojo;
  std::error_code ec;
  std::string error;
  if ((o.salida.empty() || std::filesystem::equivalent(o.salida, o.modelo, ec)) && !cerrojo.Tomar(o.modelo, error)) {
    Imprimir(stderr, "{}: {}\n", kOrden, error);
    return 2;
  }
  ModeloAbierto m;
  if (const int rc = AbrirModelo(m, o.modelo, kOrden)) return rc;
  int destino = 0;
  try {
    destino = o.destino.empty() ? m.model->getLogicModel().getMainModuleId() : m.model->moduleIdByPath(o.destino);
    if (!m.model->getLogicModel().isCompositeModel(destino))
      throw Error("El módulo " + o.destino + " no es un módulo compuesto.");
  } catch (const Error& e) {
    Imprimir(stderr, "{}: {}\n", kOrden, e.what());
    return 1;
  }
  // As Import module does: no mouse over the diagram, so every module keeps
  // its position, stepped off the figures already there.
  const TEditResult answer = m.model->importModule(o.archivo, destino, TPlacement{}, *m.factory);
  if (answer.code == EditCode::NotValid) {  // classes missing: listed one a line
    Imprimir(stderr, "{}\n", getMSG("OPEN_MODULE_CLASSESERROR"));
    Listar(m.factory->getMissingClasses());
    return 1;
  }
  if (!answer.ok()) {
    Imprimir(stderr, "{}\n", answer.message);
    return 1;
  }
  for (const std::string& aviso : answer.notices) Imprimir(stderr, "{}\n", aviso);
  if (const int rc = GuardarModelo(m, o.salida.empty() ? o.modelo : o.salida, kOrden)) return rc;
  if (answer.notices.empty()) Imprimir(stdout, "{}\n", getMSG("OPEN_MODULE_LOADOK"));
  return 0;
}

}  // namespace

std::pair<CLI::App*, Action> addModuleCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("module", "Exporta e importa módulos compuestos (.gmod)");
  sub->require_subcommand(1);
  auto o = std::make_shared<ModuleOptions>();
  auto* exp = sub->add_subcommand("export", "Escribe un módulo, con todo lo que contiene, en un archivo .gmod");
  exp->add_option("MODEL", o->modelo, "Archivo de modelo (.gmdl)")->required();
  exp->add_option("--module", o->modulo, "Ruta del módulo, como Modelo/Atencion")->required();
  exp->add_option("-o", o->archivo, "Archivo de módulo a escribir (.gmod)")->required();
  auto* imp = sub->add_subcommand("import", "Agrega a un modelo los módulos de un archivo .gmod");
  imp->add_option("MODEL", o->modelo, "Archivo de modelo (.gmdl)")->required();
  imp->add_option("FILE", o->archivo, "Archivo de módulo (.gmod)")->required();
  imp->add_option("--into", o->destino, "Módulo compuesto que recibe los módulos (el principal si falta)");
  imp->add_option("-o", o->salida, "Modelo a escribir (el mismo MODEL si falta)");
  return {sub, [o, exp]() { return exp->parsed() ? Exportar(*o) : Importar(*o); }};
}

}  // namespace kavrel::cli
