// kavrel-cli model new|show|search: a blank model, the tree of a model with
// its properties and links, and the search that marks modules.
#include <functional>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/modelo_abierto.h"
#include "cli/salida.h"
#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel::cli {

namespace {

// Prefix for every message these commands print.
constexpr const char* kOrden = "kavrel-cli model";

// One object serves new, show and search, since all three fill it from a single addModelCommand
// call.
struct ModelOptions {
  std::string modelo;  // new: the model's name; show and search: its file
  std::string salida;
  std::string props;   // show: the module whose inspector rows are listed
  bool uniques = false;
  std::string texto;   // search
  bool exact = false, values = false, propNames = false, names = false, captions = false, classes = false;
  std::string entity;
  bool entUniques = false, entDefs = false, entUses = false;
};

// Depth first, each module before its children, and children in index order; the root has depth 0.
void ForEachModule(const Tmodule& m, int depth, const std::function<void(const Tmodule&, int)>& f) {
  f(m, depth);
  if (const auto* c = dynamic_cast<const TComposedModule*>(&m))
    for (int i = 0; i < c->getModulesCount(); ++i) ForEachModule(*c->getModule(i), depth + 1, f);
}

int Nuevo(const ModelOptions& o) {
  ModeloAbierto m;
  // Opens with an empty file name, then replaces the content with a blank model.
  if (const int rc = AbrirModelo(m, "", kOrden)) return rc;
  try {
    m.model->loadBlankModel();
    TlogicModel& logic = m.model->getLogicModel();
    logic.setModelName(o.modelo);
    // The main module's caption becomes the model name.
    logic.setModuleCaption(logic.getMainModuleId(), logic.getModelName());
  } catch (const Error& e) {
    Imprimir(stderr, "{}: {}\n", kOrden, e.what());
    return 1;
  }
  return GuardarModelo(m, o.salida, kOrden);
}

// One line per module, indented by depth: name, class or "compuesto", id;
// below it its visible properties and its links.
void Arbol(const TlogicModel& logic) {
  // Indent is two spaces per depth, so a module at depth 2 starts after 4 spaces and its
  // properties and links after 8.
  ForEachModule(logic.getMainModule(), 0, [&](const Tmodule& m, int depth) {
    const std::string sangria(2 * static_cast<size_t>(depth), ' ');
    // Kind "C" is shown as "compuesto"; any other kind shows its class name.
    const std::string clase = m.getKind() == "C" ? "compuesto" : m.getClassModuleName();
    Imprimir(stdout, "{}{}  [{}, id {}]", sangria, m.getName(), clase, m.getModuleID());
    // Compares the literal caption with the name but prints getCaption.
    if (m.getLiteralCaption() != m.getName()) Imprimir(stdout, "  \"{}\"", m.getCaption());
    Imprimir(stdout, "\n");
    for (int i = 0; i < m.getPropertiesCount(); ++i) {
      const TModuleProperty& p = *m.getPropertyAt(i);
      if (p.isVisible()) Imprimir(stdout, "{}    {} = {}\n", sangria, p.getName(), p.getExplisitValue());
    }
    // Links leaving its outputs and, for a composed module, its inputs leading inward.
    for (int i = 0; i < m.getInputsCount() + m.getOutputsCount(); ++i) {
      // i runs through the inputs first and then the outputs, at index i minus the input count.
      const TInputOutput* io = i < m.getInputsCount() ? m.getInput(i) : m.getOutput(i - m.getInputsCount());
      // Unlinked ends are skipped; a target's module path is found through its owner id.
      if (const TInputOutput* to = io->getTarget())
        Imprimir(stdout, "{}    {} -> {}.{}\n", sangria, io->getName(), logic.FindModule(to->getOwnerId()).getPath(),
                 to->getName());
    }
    // Modules that carry messages list them line by line after "!".
    if (!m.getMsg().empty())
      for (const std::string& l : DividirLineas(m.getMsg())) Imprimir(stdout, "{}    ! {}\n", sangria, l);
  });
}

int Mostrar(const ModelOptions& o) {
  ModeloAbierto m;
  if (const int rc = AbrirModelo(m, o.modelo, kOrden)) return rc;
  TlogicModel& logic = m.model->getLogicModel();
  // --props replaces the tree with that module's property rows; --uniques is added in either case.
  if (!o.props.empty()) {
    try {
      // An unknown path ends with exit 1.
      const int id = m.model->moduleIdByPath(o.props);
      for (const TPropertyRec& r : logic.getPropertiesFromModule(id))
        Imprimir(stdout, "{:<16} {:<14} {:<14} {}{}\n", r.Name, r.PropType, r.PropClass, r.value,
                 r.ReadOnly ? "  (solo lectura)" : "");
    } catch (const Error& e) {
      Imprimir(stderr, "{}: {}\n", kOrden, e.what());
      return 1;
    }
  } else {
    Arbol(logic);
  }
  if (o.uniques) {
    std::vector<std::string> lines;
    logic.UniquesList(lines);
    for (const std::string& l : lines) Imprimir(stdout, "{}\n", l);
  }
  return 0;
}

int Buscar(const ModelOptions& o) {
  ModeloAbierto m;
  if (const int rc = AbrirModelo(m, o.modelo, kOrden)) return rc;
  TSearchSetings s;
  s.exact = o.exact;
  // With no field named the search looks where the desktop's does by default.
  if (o.values || o.propNames || o.names || o.captions || o.classes || !o.entity.empty()) {
    s.ValProp = o.values;
    s.nameProp = o.propNames;
    s.nameMod = o.names;
    s.caption = o.captions;
    s.nameClass = o.classes;
  }
  // Of --uniques, --defs and --uses, the ones given are set, and none given turns all three on:
  // "--entity Queue --defs" searches definitions only.
  if (!o.entity.empty()) {
    s.entitysearch = true;
    s.entClass = o.entity;
    const bool alguna = o.entUniques || o.entDefs || o.entUses;
    s.entUniques = o.entUniques || !alguna;
    s.entDef = o.entDefs || !alguna;
    s.entUse = o.entUses || !alguna;
  }
  TlogicModel& logic = m.model->getLogicModel();
  // The matches are left as messages on the modules, and the walk below lists every module whose
  // message is not empty.
  logic.markWhoHas(o.texto, s);
  int encontrados = 0;
  ForEachModule(logic.getMainModule(), 0, [&](const Tmodule& mod, int) {
    if (mod.getMsg().empty()) return;
    ++encontrados;
    Imprimir(stdout, "{}\n", mod.getPath());
    for (const std::string& l : DividirLineas(mod.getMsg())) Imprimir(stdout, "  {}\n", l);
  });
  // No match still answers 0.
  if (encontrados == 0) Imprimir(stdout, "Sin coincidencias.\n");
  return 0;
}

}  // namespace

std::pair<CLI::App*, Action> addModelCommand(CLI::App& app) {
  auto* sub = &ModelGroup(app);
  auto o = std::make_shared<ModelOptions>();
  auto* nuevo = sub->add_subcommand("new", "Crea un modelo vacío");
  nuevo->add_option("NAME", o->modelo, "Nombre del modelo")->required();
  nuevo->add_option("-o", o->salida, "Archivo de modelo a escribir (.gmdl)")->required();
  auto* show = sub->add_subcommand("show", "Muestra el árbol de módulos con sus propiedades y links");
  show->add_option("MODEL", o->modelo, "Archivo de modelo (.gmdl)")->required();
  show->add_option("--props", o->props, "Muestra solo las propiedades del módulo de esa ruta (Modelo/Atencion/Caja)");
  show->add_flag("--uniques", o->uniques, "Lista los valores únicos reservados");
  auto* search = sub->add_subcommand("search", "Marca y lista los módulos que contienen un texto");
  search->add_option("MODEL", o->modelo, "Archivo de modelo (.gmdl)")->required();
  search->add_option("TEXT", o->texto, "Texto buscado")->required();
  search->add_flag("--exact", o->exact, "Coincidencia exacta (sin distinguir mayúsculas)");
  search->add_flag("--values", o->values, "En los valores de las propiedades");
  search->add_flag("--prop-names", o->propNames, "En los nombres de las propiedades");
  search->add_flag("--names", o->names, "En los nombres de los módulos");
  search->add_flag("--captions", o->captions, "En las etiquetas de los módulos");
  search->add_flag("--classes", o->classes, "En los nombres de las clases");
  auto* entity = search->add_option("--entity", o->entity, "Entidades de esa clase (Facility, Queue, ...)");
  search->add_flag("--uniques", o->entUniques, "Entidades definidas como únicas")->needs(entity);
  search->add_flag("--defs", o->entDefs, "Entidades en definición")->needs(entity);
  search->add_flag("--uses", o->entUses, "Entidades en uso")->needs(entity);
  // One options object serves all three subcommands; the action runs whichever was parsed, and
  // search when neither new nor show was.
  return {sub, [o, nuevo, show]() { return nuevo->parsed() ? Nuevo(*o) : show->parsed() ? Mostrar(*o) : Buscar(*o); }};
}

}  // namespace kavrel::cli
