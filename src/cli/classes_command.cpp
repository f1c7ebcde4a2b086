// kavrel-cli classes: the system class store headless. Lists, shows and
// expands classes, checks that every class's lines compile, and makes,
// exports, imports and deletes classes. Every subcommand reads the store
// that start-up reads, or the one given with --store.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/salida.h"
#include "common/texto_fuente.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/line_format.h"
#include "logicEngine/classes/class_expansion.h"
#include "logicEngine/classes/class_files.h"
#include "simulator/frontend/simulator.h"
#include "workspace/user_data.h"
#include "workspace/workspace.h"

namespace kavrel::cli {

namespace {

// One instance, shared through a shared_ptr by every subcommand's options and captured by the
// action, so the fields of subcommands not given keep their defaults; width and height default to
// the 100x50 the help texts name.
struct ClassesOptions {
  std::string store;
  bool check = false;
  std::string name;  // the class a subcommand acts on
  // Each "PROPIEDAD=VALOR" text of --set, split by expand.
  std::vector<std::string> sets;
  std::string moduleName;
  // Each "SALIDA" or "SALIDA=ROTULO" text of --transfer.
  std::vector<std::string> transfers;
  std::string codeFile;
  int width = 100;
  int height = 50;
  std::string description;
  std::string output;
  std::string file;
  // Each "NOMBRE=NUEVO" text of --rename, applied by importCommand.
  std::vector<std::string> renames;
};

// Every failure goes to standard error with the command's prefix, apart from what the subcommands
// write to standard output.
void error(const std::string& text) { Imprimir(stderr, "kavrel-cli classes: {}\n", text); }

const char* yesNo(bool b) { return b ? "sí" : "no"; }

// "P=V" split at the first "="; false without one.
bool splitAssignment(const std::string& text, std::string& name, std::string& value) {
  const auto eq = text.find('=');
  // An empty name is refused: "=5" gives false. The name is trimmed but the value is kept as
  // written, so "Media= 7" gives "Media" and " 7".
  if (eq == std::string::npos || eq == 0) return false;
  name = trim(text.substr(0, eq));
  value = text.substr(eq + 1);
  return true;
}

// Runs start-up over the chosen store; every start-up message (a store that
// cannot be read, each class skipped) goes to standard error. Answers false
// when start-up itself failed.
bool startUp(TWorkspace& ws, const ClassesOptions& o) {
  // Set before startUp so that start-up reads the given store instead of the standard one.
  if (!o.store.empty()) ws.overrideClassesPath(o.store);
  if (!ws.startUp()) {
    error(ws.errorText());
    return false;
  }
  // Start-up messages are reported even on success; checkClasses also counts them as faults.
  for (const auto& m : ws.startUpMessages()) error(m);
  return true;
}

PClassClass findClass(TWorkspace& ws, const std::string& name) {
  PClassClass c = ws.scFactory().getClass(name);
  if (!c) error("no existe la clase " + name);
  return c;
}

int listClasses(TWorkspace& ws) {
  for (const auto& c : ws.scFactory().getRegisteredSystemClasses()) {
    const TModuleClass& mc = *c->getModuleClass();
    std::vector<std::string> ins, outs;
    for (int i = 0; i < mc.getInputsCount(); ++i) ins.push_back(mc.getInputName(i));
    for (int i = 0; i < mc.getOutputsCount(); ++i) outs.push_back(mc.getOutputName(i));
    // {"A", "B"} gives "A, B"; an empty list gives "-".
    auto joined = [](const std::vector<std::string>& v) {
      std::string s;
      for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
      return s.empty() ? std::string("-") : s;
    };
    Imprimir(stdout, "{}\n  entradas: {}\n  salidas:  {}\n", c->getClassName(), joined(ins), joined(outs));
    // A class with no properties prints no property table.
    if (mc.getPropertiesCount() == 0) continue;
    Imprimir(stdout, "  {:<14} {:<14} {:<14} {:<7} {:<5} {}\n", "propiedad", "tipo", "subtipo", "visible", "única",
               "valor por defecto");
    for (int i = 0; i < mc.getPropertiesCount(); ++i) {
      Imprimir(stdout, "  {:<14} {:<14} {:<14} {:<7} {:<5} {}\n", mc.getPropertyName(i), mc.getPropertyType(i),
                 mc.getPropertySubType(i), yesNo(mc.isVisibleProperty(i)), yesNo(mc.isUniqueProperty(i)),
                 mc.getPropertyValue(i));
    }
  }
  return 0;
}

int showClass(TWorkspace& ws, const ClassesOptions& o) {
  const PClassClass c = findClass(ws, o.name);
  if (!c) return 2;
  const TModuleClass& mc = *c->getModuleClass();
  Imprimir(stdout, "Clase: {}  ({}x{})\n", c->getClassName(), c->getWidth(), c->getHeight());
  Imprimir(stdout, "Descripción:\n{}\n", c->getDescription());
  Imprimir(stdout, "Código:\n");
  const auto& code = mc.getMacroCode();
  // Code lines are numbered from 0.
  for (size_t i = 0; i < code.size(); ++i) Imprimir(stdout, "{:4}  {}\n", i, code[i]);
  Imprimir(stdout, "Símbolos:\n  {:<14} {:<14} {:<14} {:<7} {:<5} {:<22} {}\n", "nombre", "tipo", "subtipo", "visible",
             "única", "valor por defecto", "ayuda");
  for (const auto& s : mc.getSymbols()) {
    Imprimir(stdout, "  {:<14} {:<14} {:<14} {:<7} {:<5} {:<22} {}\n", s->getSymbolId(), s->getValueType(),
               s->getValueSubType(), yesNo(s->isExplicit()), yesNo(s->isUnique()), s->getDefaultValue(),
               s->getHint());
  }
  Imprimir(stdout, "Partes:\n");
  for (const auto& p : c->parts()) Imprimir(stdout, "  {:<10} {:<20} {}\n", p.name, p.value, p.ident);
  return 0;
}

// Expands the class; false (after saying why) when a value or the code fails.
bool expand(TClassClass& c, const ClassesOptions& o, TClassExpansion& out) {
  // The --set values come first, in the order given; labels of --transfer are appended after them.
  TSymbolValues values;
  for (const auto& s : o.sets) {
    std::string name, value;
    if (!splitAssignment(s, name, value)) {
      error("--set espera PROPIEDAD=VALOR: " + s);
      return false;
    }
    values.emplace_back(name, value);
  }
  std::vector<std::string> transfers;
  for (const auto& t : o.transfers) {
    std::string name, label;
    // "SALIDA=R" adds a value and marks the output as a transfer; a bare "SALIDA" is trimmed and
    // only marked.
    if (splitAssignment(t, name, label)) {
      values.emplace_back(name, label);
      transfers.push_back(name);
    } else {
      transfers.push_back(trim(t));
    }
  }
  try {
    // Without --name the module takes the class's name.
    out = expandClass(*c.getModuleClass(), o.moduleName.empty() ? c.getClassName() : o.moduleName, values,
                      transfers);
  } catch (const Error& e) {
    error(c.getClassName() + ": " + e.what());
    return false;
  }
  return true;
}

int expandCommand(TWorkspace& ws, const ClassesOptions& o) {
  const PClassClass c = findClass(ws, o.name);
  if (!c) return 2;
  TClassExpansion x;
  if (!expand(*c, o, x)) return 2;
  // Definition lines are printed before block lines, as programOf joins them.
  for (const auto* lines : {&x.nonExec, &x.exec}) {
    for (const auto& l : *lines) Imprimir(stdout, "{}\n", l);
  }
  // Only a warning: the command still returns 0.
  if (!x.pendingLabel.empty()) error("el rótulo " + x.pendingLabel + " queda pendiente para el bloque siguiente");
  return 0;
}

// The module's lines as a program: definitions, blocks, then one TERMINATE
// for each label the lines jump to but leave to other modules (outputs,
// the pending label, labels named by properties).
std::string programOf(const TClassClass& c, const TClassExpansion& x) {
  std::string src;
  std::set<std::string> defined;
  for (const auto* lines : {&x.nonExec, &x.exec}) {
    for (const auto& l : *lines) {
      src += l + "\r\n";
      // The label is the text before the first blank or tab, so a line starting with one adds
      // nothing; labels are upper-cased, so "sal" and "SAL" count as the same label.
      const std::string label = trim(l.substr(0, l.find_first_of(" \t")));
      if (!label.empty()) defined.insert(upperCase(label));
    }
  }
  std::vector<std::string> targets;
  const TModuleClass& mc = *c.getModuleClass();
  for (const auto& s : mc.getSymbols()) {
    // Symbols whose type matches "OutPut" or whose subtype matches "Label" (by strLike) are the
    // targets that may need a TERMINATE.
    if (strLike(s->getValueType(), "OutPut") || strLike(s->getValueSubType(), "Label")) targets.push_back(s->getValue());
  }
  if (!x.pendingLabel.empty()) targets.push_back(x.pendingLabel);
  for (const auto& t : targets) {
    // insert(...).second is false for a label already defined or already added, so each target
    // gets at most one TERMINATE: an output "Sal" and a pending "SAL" give one.
    if (defined.insert(upperCase(t)).second) src += GPSSLineLayout(t, "TERMINATE", "1", "", std::nullopt) + "\r\n";
  }
  // A class with no block lines still gets one unlabeled TERMINATE 1.
  if (x.exec.empty()) src += GPSSLineLayout("", "TERMINATE", "1", "", std::nullopt) + "\r\n";
  return src;
}

int checkClasses(TWorkspace& ws) {
  // Faults start at the number of start-up messages, so a class skipped at start-up makes --check
  // fail even when every loaded class compiles.
  int faults = static_cast<int>(ws.startUpMessages().size());
  for (const auto& c : ws.scFactory().getRegisteredSystemClasses()) {
    for (const auto& m : validateClassFigure(*c)) {
      error(c->getClassName() + ": " + m);
      ++faults;
    }
    TClassExpansion x;
    // Empty options: no values, no transfers, the class's name as module name, so each class
    // expands with its default values.
    ClassesOptions defaults;
    if (!expand(*c, defaults, x)) {
      ++faults;
      continue;
    }
    const std::string src = programOf(*c, x);
    const TResultadoCompilacion r = CompilarPrograma(src);
    if (!r.Exito()) {
      error("las líneas de la clase " + c->getClassName() + " no compilan:\n" + r.errores + src);
      ++faults;
    }
  }
  if (faults == 0) Imprimir(stdout, "{} clases: todas compilan\n", ws.scFactory().getRegisteredSystemClasses().size());
  // A fault gives 1, unlike the 2 the other failures return.
  return faults == 0 ? 0 : 1;
}

bool readText(const std::string& path, std::vector<std::string>& lines) {
  std::string text, why;
  if (!LeerTextoFuente(path, text, why)) {
    error(why);
    return false;
  }
  lines.clear();
  appendLines(lines, text);
  // A trailing '\r' is dropped from each line, so a file with CRLF line ends gives the same lines
  // as one with LF.
  for (auto& l : lines) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
  }
  return true;
}

int newClass(TWorkspace& ws, const ClassesOptions& o) {
  // Output and code file are checked against each other before anything is read or written.
  if (!SalidasDistintasDeEntradas({o.output}, {o.codeFile}, "kavrel-cli classes")) return 2;
  TClassAcceptance in;
  if (!readText(o.codeFile, in.code)) return 2;
  auto c = std::make_shared<TClassClass>(ws.env());
  c->setWidth(o.width);
  c->setHeight(o.height);
  // The figure is a rectangle over the whole width x height and a "Nombre" text part; with width
  // 100 the text part is "5,5,55,25".
  c->addPart("Rectangle", "0,0," + std::to_string(o.width) + "," + std::to_string(o.height), "");
  c->addPart("Text", "5,5," + std::to_string(o.width / 2 + 5) + ",25", "Nombre");
  in.name = o.name;
  in.description = o.description;
  // Any message refuses the class, and nothing is written.
  const auto msgs = acceptClassDefinition(*c, in);
  for (const auto& m : msgs) error(m);
  if (!msgs.empty()) return 2;
  try {
    exportClasses({c}, o.output);
  } catch (const Error& e) {
    error(e.what());
    return 2;
  }
  Imprimir(stdout, "Clase {} escrita en {}\n", c->getClassName(), o.output);
  return 0;
}

int exportCommand(TWorkspace& ws, const ClassesOptions& o) {
  const PClassClass c = findClass(ws, o.name);
  if (!c) return 2;
  // Without -o the file is named after the class, e.g. "Servidor.gclass" in the current folder.
  const std::string path = o.output.empty() ? c->getClassName() + ".gclass" : o.output;
  // Refused when the output path does not pass the check against the store start-up read.
  if (!SalidasDistintasDeEntradas({path}, {ws.classesPath()}, "kavrel-cli classes")) return 2;
  try {
    exportClasses({c}, path);
  } catch (const Error& e) {
    error(e.what());
    return 2;
  }
  Imprimir(stdout, "Clase {} exportada a {}\n", c->getClassName(), path);
  return 0;
}

int importCommand(TWorkspace& ws, const ClassesOptions& o) {
  std::vector<std::string> skipped;
  std::vector<PClassClass> fileClasses;
  try {
    // skipped may be filled before the throw, so those messages are reported before the error
    // itself.
    fileClasses = readClassDocument(TClassesLoader(ws.env()), o.file, &skipped);
  } catch (const Error& e) {
    for (const auto& m : skipped) error(m);
    error(e.what());
    return 2;
  }
  for (const auto& m : skipped) error(m);
  std::vector<TImportChoice> chosen;
  // Each class of the file is chosen under its own name; an empty newName keeps that name.
  for (const auto& c : fileClasses) chosen.push_back({c->getClassName(), ""});
  for (const auto& r : o.renames) {
    std::string from, to;
    if (!splitAssignment(r, from, to)) {
      error("--rename espera NOMBRE=NUEVO: " + r);
      return 2;
    }
    bool found = false;
    for (auto& ch : chosen) {
      // Every entry matching from is renamed; a name that matches none stops the command before
      // anything is imported.
      if (strLike(ch.className, from)) {
        ch.newName = to;
        found = true;
      }
    }
    if (!found) {
      error("el archivo no tiene la clase " + from);
      return 2;
    }
  }
  int refused = 0;
  // A refused class is reported and counted, but the rest are still added; any refusal makes the
  // result 2.
  for (const auto& r : planImportIntoSystem(fileClasses, chosen, ws.scFactory())) {
    if (!r.accepted()) {
      error(r.className + ": " + r.message);
      ++refused;
      continue;
    }
    try {
      ws.scFactory().addClass(r.objCC);
      Imprimir(stdout, "Clase {} importada\n", r.objCC->getClassName());
    } catch (const Error& e) {
      error(r.className + ": " + e.what());
      ++refused;
    }
  }
  return refused == 0 ? 0 : 2;
}

int deleteCommand(TWorkspace& ws, const ClassesOptions& o) {
  if (!findClass(ws, o.name)) return 2;
  try {
    ws.scFactory().deleteClass(o.name);
  } catch (const Error& e) {
    error(e.what());
    return 2;
  }
  // The name is printed trimmed.
  Imprimir(stdout, "Clase {} eliminada\n", trim(o.name));
  return 0;
}

}  // namespace

// Returns the subcommand and the action to run once the command line has been parsed.
std::pair<CLI::App*, Action> addClassesCommand(CLI::App& app) {
  auto o = std::make_shared<ClassesOptions>();
  CLI::App* sub = app.add_subcommand("classes", "Lista, muestra, expande y verifica las clases del sistema");
  // Lets the options of classes, such as --store, also be given after a subcommand.
  sub->fallthrough();
  // At most one subcommand; with none, the action lists the classes or, with --check, checks them.
  sub->require_subcommand(0, 1);
  sub->add_option("--store", o->store, "Almacén de clases a usar en lugar de gClasses.xml");
  sub->add_flag("--check", o->check, "Expande cada clase con sus valores por defecto y compila sus líneas");

  CLI::App* show = sub->add_subcommand("show", "Muestra descripción, código, símbolos y partes de una clase");
  show->add_option("NAME", o->name, "Nombre de la clase")->required();

  CLI::App* exp = sub->add_subcommand("expand", "Escribe las líneas GPSS de un módulo de la clase");
  exp->add_option("NAME", o->name, "Nombre de la clase")->required();
  exp->add_option("--set", o->sets, "PROPIEDAD=VALOR (también entradas y salidas)");
  exp->add_option("--name", o->moduleName, "Nombre del módulo (por defecto, el de la clase)");
  exp->add_option("--transfer", o->transfers, "SALIDA[=ROTULO] que lleva a un módulo generado en otro lugar");

  CLI::App* make = sub->add_subcommand("new", "Crea una clase desde un archivo de código MGPSS");
  make->add_option("NAME", o->name, "Nombre de la clase")->required();
  make->add_option("--code", o->codeFile, "Archivo con el código MGPSS")->required();
  make->add_option("--width", o->width, "Ancho de la figura (100)");
  make->add_option("--height", o->height, "Alto de la figura (50)");
  make->add_option("--description", o->description, "Descripción de la clase");
  make->add_option("-o,--output", o->output, "Archivo .gclass a escribir")->required();

  CLI::App* exportCmd = sub->add_subcommand("export", "Exporta una clase del sistema a un archivo .gclass");
  exportCmd->add_option("NAME", o->name, "Nombre de la clase")->required();
  exportCmd->add_option("-o,--output", o->output, "Archivo .gclass (por defecto NOMBRE.gclass)");

  CLI::App* importCmd = sub->add_subcommand("import", "Importa al almacén del sistema las clases de un archivo");
  importCmd->add_option("FILE", o->file, "Archivo .gclass, .gmdl, .gmod o almacén de clases")->required();
  importCmd->add_option("--rename", o->renames, "NOMBRE=NUEVO: importa la clase con otro nombre");

  CLI::App* del = sub->add_subcommand("delete", "Elimina una clase del almacén del sistema");
  del->add_option("NAME", o->name, "Nombre de la clase")->required();

  return {sub, [o, show, exp, make, exportCmd, importCmd, del] {
            // Import and delete rewrite the store: its lock from the read to the save.
            // Without --store they write the user's copy, never the shipped
            // store: a copy that cannot be made stops them.
            TCerrojoDeArchivo cerrojo;
            // Only import and delete write the store, so only they choose a writable store and
            // take its lock.
            if (importCmd->parsed() || del->parsed()) {
              if (o->store.empty()) {
                const TDataFiles files = TDataFiles::standard();
                const TDataFiles::Folder* where = files.whereIs(TWorkspace::kClassesFile);
                // When the classes file was found in the Current source, that file is used as it
                // is; otherwise a user copy is prepared from the shipped store.
                if (where && where->source == DataSource::Current) {
                  o->store = files.find(TWorkspace::kClassesFile).string();
                } else {
                  const auto user = PrepareUserClasses(files.findShipped(TWorkspace::kClassesFile), files.userDir());
                  if (user.store.empty()) {
                    error("no se puede cambiar el almacén de clases instalado: " + user.error);
                    return 2;
                  }
                  o->store = user.store.string();
                }
              }
              std::string why;
              // cerrojo is declared outside the if, so it stays held until the action returns,
              // after start-up has read the store and the subcommand has saved it.
              if (!cerrojo.Tomar(o->store, why)) {
                error(why);
                return 2;
              }
            }
            // Built after o->store is settled, so startUp reads the store that was locked.
            TWorkspace ws(TDataFiles::standard());
            if (!startUp(ws, *o)) return 2;
            // A new class needs the macro language only, not the store.
            if (make->parsed()) return newClass(ws, *o);
            // Nothing more is printed here: start-up has already reported why the store did not
            // load.
            if (!ws.scFactory().loaded()) return 2;
            if (show->parsed()) return showClass(ws, *o);
            if (exp->parsed()) return expandCommand(ws, *o);
            if (exportCmd->parsed()) return exportCommand(ws, *o);
            if (importCmd->parsed()) return importCommand(ws, *o);
            if (del->parsed()) return deleteCommand(ws, *o);
            // Without a subcommand, --check decides between checking and listing.
            return o->check ? checkClasses(ws) : listClasses(ws);
          }};
}

}  // namespace kavrel::cli
