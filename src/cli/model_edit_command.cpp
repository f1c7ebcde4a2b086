// kavrel-cli model edit MODEL.gmdl --script EDITS [-o OUT.gmdl]: a model
// edited headless, one command a line, every edit through the model facade
// and its undo and redo stacks exactly as the desktop's. Nothing is written
// unless the whole script succeeds.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/salida.h"
#include "common/atomic_file.h"
#include "common/error.h"
#include "common/file_lock.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/classes/class_files.h"
#include "workspace/data_files.h"
#include "workspace/workspace.h"

namespace kavrel::cli {

namespace {

// archivo is the model read and, unless salida names another file, the one overwritten at the end;
// script is the edit script's path; an empty salida means the result goes back to archivo.
struct EditOptions {
  std::string archivo;
  std::string script;
  std::string salida;
};

// One line of a script: words separated by blanks; a word with blanks goes
// between double quotes.
std::vector<std::string> Palabras(const std::string& linea, std::string& error) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < linea.size()) {
    // Spaces, tabs and carriage returns all separate words, so a script saved with CRLF line ends
    // parses like one with LF.
    if (linea[i] == ' ' || linea[i] == '\t' || linea[i] == '\r') {
      ++i;
      continue;
    }
    std::string palabra;
    // A quote only opens a word at a word's start and there is no escape: `"a b"c` gives the words
    // "a b" and "c", while `ab"c` is one plain word.
    if (linea[i] == '"') {
      const size_t fin = linea.find('"', i + 1);
      // An unclosed quote sets error and answers no words; callers test error before looking at
      // the words.
      if (fin == std::string::npos) {
        error = "comillas sin cerrar";
        return {};
      }
      // `""` gives an empty word, which is how `head PATH exe ""` clears a head and turns its flag
      // off.
      palabra = linea.substr(i + 1, fin - i - 1);
      i = fin + 1;
    } else {
      while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t' && linea[i] != '\r') palabra += linea[i++];
    }
    out.push_back(std::move(palabra));
  }
  return out;
}

// The model being edited and what the script asked for along the way.
class Editor {
 public:
  // Holds references only; Edit's locals for model, factory, dialog and environment outlive the
  // editor.
  Editor(TgpssModel& model, TSystemModelFactory& factory, THeadlessMessageDialog& dialog, const TMacroEnv& env)
      : model_(model), factory_(factory), dialog_(dialog), env_(env) {}

  using Args = std::vector<std::string>;
  // Each answers "" on success, otherwise the error text.
  std::string New(const Args& a);
  std::string Composite(const Args& a);
  std::string Input(const Args& a) { return NewIO(a, true); }
  std::string Output(const Args& a) { return NewIO(a, false); }
  std::string Link(const Args& a);
  std::string Unlink(const Args& a);
  // kScriptCommands fixes each command's argument count before the call, so these one-line
  // handlers index a[0] to a[2] without checks.
  std::string Set(const Args& a) { return SetProperty(a[0], a[1], a[2]); }
  std::string Caption(const Args& a) { return SetProperty(a[0], "Etiqueta", a[1]); }
  std::string Rename(const Args& a) { return SetProperty(a[0], "Nombre", a[1]); }
  std::string Prefs(const Args& a);
  std::string Head(const Args& a) { return HeadOrFoot(a, true); }
  std::string Foot(const Args& a) { return HeadOrFoot(a, false); }
  std::string Order(const Args& a);
  std::string Move(const Args& a);
  std::string Delete(const Args& a);
  std::string Undo(const Args&);
  std::string Redo(const Args&);
  std::string Save(const Args& a);
  std::string Answer(const Args& a);
  std::string Copy(const Args& a);
  std::string Cut(const Args& a);
  std::string Paste(const Args& a);
  std::string Embed(const Args& a);
  std::string Import(const Args& a);
  std::string EmbedClass(const Args& a);
  std::string ReplaceClass(const Args& a);
  std::string ReplaceInstanceClass(const Args& a);
  std::string RenameClass(const Args& a);
  std::string DeleteClass(const Args& a);
  std::string ImportClass(const Args& a);

  // The files `save` asked for, with the model as it was then.
  const std::vector<std::pair<std::string, std::string>>& saves() const { return saves_; }
  // What the last lines noticed without failing; taken once.
  std::vector<std::string> takeNotices() { return std::exchange(notices_, {}); }

 private:
  // A resolved MODULO.ENTRADA reference: the module's id and the input or output found on it.
  struct End {
    int module = 0;
    const TInputOutput* io = nullptr;
  };
  // Accepts a module path or "#ID"; throws Error when neither names a module.
  int Resolve(const std::string& path) const;
  End ResolveIO(const std::string& ref) const;
  // An edit's answer as the script sees it: its notices kept for the line,
  // "" when it did not fail, else its message.
  std::string Report(const TEditResult& r);
  // The same without its notices: a script does not list the classes that
  // an import or paste adapted.
  static std::string Refusal(const TEditResult& r) { return r.ok() ? std::string() : r.message; }
  // Every property edit, including caption and rename, goes through this one setModuleProperty
  // call.
  std::string SetProperty(const std::string& path, const std::string& key, const std::string& value);
  std::string NewIO(const Args& a, bool input);
  std::string HeadOrFoot(const Args& a, bool head);
  // Reads the optional "in PATH", "as NAME" and "at X,Y" after the first word.
  struct Placement {
    std::string in, as;
    bool hasAt = false;
    TPoint at;
  };
  // Reads keyword and value pairs from index from onward.
  Placement Options(const Args& a, size_t from) const;
  TPoint NextFreePlace();
  // The modules the first n words name, all of one diagram; owner is the
  // composed module that holds them.
  std::vector<int> Modules(const Args& a, size_t n, int& owner) const;

  TgpssModel& model_;
  TSystemModelFactory& factory_;
  THeadlessMessageDialog& dialog_;
  const TMacroEnv& env_;
  // Each pair is a target path and the model text as it stood when its `save` line ran.
  std::vector<std::pair<std::string, std::string>> saves_;
  // Notices gather across one line and are taken by Edit after that line, so each is printed with
  // its own line number.
  std::vector<std::string> notices_;
  // What copy and cut took, for paste; held by the run, not by the system.
  std::string clipboard_;
};

// "#12" looks the module up by id; a non-numeric id, or any std::exception from FindModule, is
// reported as a missing module.
int Editor::Resolve(const std::string& path) const {
  const TlogicModel& logic = model_.getLogicModel();
  if (!path.empty() && path[0] == '#') {
    try {
      return logic.FindModule(std::stoi(path.substr(1))).getModuleID();
    } catch (const std::exception&) {
      throw Error("ERROR: no existe el módulo " + path + ".");
    }
  }
  // Any other word is a path; a null answer means no module has it.
  const Tmodule* m = logic.SearchModuleByPath(path);
  if (!m) throw Error("ERROR: no existe el módulo " + path + ".");
  return m->getModuleID();
}

Editor::End Editor::ResolveIO(const std::string& ref) const {
  // The dot is searched for only after the last slash, so "Modelo/Caja.Entrada" splits into the
  // module "Modelo/Caja" and the name "Entrada".
  const size_t barra = ref.rfind('/');
  const size_t punto = ref.find('.', barra == std::string::npos ? 0 : barra);
  if (punto == std::string::npos) throw Error("ERROR: falta la entrada o salida en " + ref + " (MODULO.ENTRADA).");
  End e;
  e.module = Resolve(ref.substr(0, punto));
  const std::string nombre = ref.substr(punto + 1);
  const Tmodule& m = model_.getLogicModel().FindModule(e.module);
  // Inputs are searched before outputs, so a name that both carry resolves to the input.
  e.io = m.getInput(nombre);
  if (!e.io) e.io = m.getOutput(nombre);
  if (!e.io) throw Error("ERROR: el módulo " + m.getName() + " no tiene la entrada o salida " + nombre + ".");
  return e;
}

// Keywords come in pairs and a later one overwrites an earlier one; "as" can therefore be given
// twice and the last name wins.
Editor::Placement Editor::Options(const Args& a, size_t from) const {
  Placement p;
  for (size_t i = from; i < a.size(); i += 2) {
    // A keyword left without its value fails the line, for example "new Facility at".
    if (i + 1 >= a.size()) throw Error("ERROR: falta el valor de " + a[i] + ".");
    const std::string& v = a[i + 1];
    if (strLike(a[i], "in")) {
      p.in = v;
    } else if (strLike(a[i], "as")) {
      p.as = v;
    } else if (strLike(a[i], "at")) {
      // "at 30,40" gives x 30 and y 40; a value without a comma or with a non-numeric part fails
      // with one message.
      const size_t coma = v.find(',');
      try {
        if (coma == std::string::npos) throw std::invalid_argument(v);
        p.at.x = std::stoi(v.substr(0, coma));
        p.at.y = std::stoi(v.substr(coma + 1));
      } catch (const std::exception&) {
        throw Error("ERROR: posición inválida: " + v + " (X,Y).");
      }
      p.hasAt = true;
    } else {
      throw Error("ERROR: palabra inesperada: " + a[i] + ".");
    }
  }
  return p;
}

// Without "at", figures go on a grid of five columns in creation order.
TPoint Editor::NextFreePlace() {
  // Counts the figures already in the active view, so the caller must select the target diagram
  // first; with 7 figures the next goes to column 2, row 1, at (300, 120).
  const auto n = static_cast<int>(model_.getActiveView().figures().size());
  return {20 + (n % 5) * 140, 20 + (n / 5) * 100};
}

// Notices are kept even when the edit fails, so Edit prints them before the line's error.
std::string Editor::Report(const TEditResult& r) {
  notices_.insert(notices_.end(), r.notices.begin(), r.notices.end());
  return r.ok() ? std::string() : r.message;
}

// a[0] is the class; at most three keyword pairs follow, which gives the limit of 7 arguments.
std::string Editor::New(const Args& a) {
  const Placement p = Options(a, 1);
  const int owner = Resolve(p.in.empty() ? "/" : p.in);
  // The owner is selected before creating, so the view that NextFreePlace counts is that owner's.
  model_.treeViewNodeSelected(owner);
  const TEditResult made = model_.createModuleIn(owner, a[0], p.hasAt ? p.at : NextFreePlace());
  // A requested name is applied as a second edit on the new module's id; that edit's result
  // becomes the line's answer.
  if (!made.ok() || p.as.empty()) return Report(made);
  return Report(model_.setModuleProperty(made.id, "Nombre", p.as));
}

// Here a[0] is the new composed module's name, not a class.
std::string Editor::Composite(const Args& a) {
  const Placement p = Options(a, 1);
  const int owner = Resolve(p.in.empty() ? "/" : p.in);
  model_.treeViewNodeSelected(owner);
  const TEditResult made = model_.createCompositeModuleIn(owner, p.hasAt ? p.at : NextFreePlace());
  if (!made.ok()) return Report(made);
  return Report(model_.setModuleProperty(made.id, "Nombre", a[0]));
}

// a[0] is the composed module that receives the input or output.
std::string Editor::NewIO(const Args& a, bool input) {
  const Placement p = Options(a, 1);
  const int id = Resolve(a[0]);
  model_.treeViewNodeSelected(id);
  const int n = static_cast<int>(model_.getActiveView().figures().size());
  // Without "at", inputs line up at y 20 and outputs at y 400, stepping 50 in x per figure: with 3
  // figures the new one goes to x 200.
  return Report(model_.createModuleIOIn(id, input, p.hasAt ? p.at : TPoint{50 * (n + 1), input ? 20 : 400}));
}

// Both ends resolve before the model is touched, so a bad second reference leaves it unchanged.
std::string Editor::Link(const Args& a) {
  const End from = ResolveIO(a[0]);
  const End to = ResolveIO(a[1]);
  return Report(model_.linkModules(from.module, from.io->getID(), to.module, to.io->getID()));
}

// Only the output end is named; a[0] identifies the link to remove.
std::string Editor::Unlink(const Args& a) {
  const End from = ResolveIO(a[0]);
  return Report(model_.unlinkModule(from.module, from.io->getID()));
}

std::string Editor::SetProperty(const std::string& path, const std::string& key, const std::string& value) {
  return Report(model_.setModuleProperty(Resolve(path), key, value));
}

// Flags from two records, the generation preferences and the head and foot, are edited on copies
// and sent in one setModulePreferences call, so any bad word stops the line before anything
// changes.
std::string Editor::Prefs(const Args& a) {
  const int id = Resolve(a[0]);
  TlogicModel& logic = model_.getLogicModel();
  if (!logic.isCompositeModel(id)) return "ERROR: " + a[0] + " no es un módulo compuesto.";
  TGenPreferences p = logic.GetGenPreferences(id);
  THeadAndFoot h = logic.getHeadAndFoot(id);
  // ORDER: the flags as the module preferences dialog lists them.
  const std::pair<const char*, bool*> flags[] = {
      {"GenbyInputs", &p.GenbyInputs},       {"GenNoInputsMod", &p.GenNoInputsMod},
      {"GenByLinks", &p.GenByLinks},         {"GenDeep", &p.GenDeep},
      {"GenForce", &p.GenForce},             {"GenAddExeModName", &p.GenAddExeModName},
      {"GenAddExeModCaption", &p.GenAddExeModCaption}, {"GenAddNonExeModName", &p.GenAddNonExeModName},
      {"GenAddNonExeModCaption", &p.GenAddNonExeModCaption}, {"GenAddExeHead", &h.GenAddExeHead},
      {"GenAddNonExeHead", &h.GenAddNonExeHead}, {"GenAddExeFoot", &h.GenAddExeFoot},
      {"GenAddNonExeFoot", &h.GenAddNonExeFoot}};
  for (size_t i = 1; i < a.size(); ++i) {
    const size_t igual = a[i].find('=');
    // "GenDeep=1" gives the name GenDeep and the value "1"; a word without '=' gets the value "",
    // which is refused.
    const std::string nombre = a[i].substr(0, igual), valor = igual == std::string::npos ? "" : a[i].substr(igual + 1);
    bool* flag = nullptr;
    // The scan does not stop at a match, so the last flag that strLike matches is the one set.
    for (const auto& [n, f] : flags)
      if (strLike(n, nombre)) flag = f;
    if (!flag || (valor != "0" && valor != "1")) return "ERROR: preferencia inválida: " + a[i] + " (NOMBRE=0|1).";
    *flag = valor == "1";
  }
  return Report(model_.setModulePreferences(id, p, h));
}

// a[1] picks the exe or the nonexe text, and a[2] is the new text; a non-empty text also turns its
// add flag on.
std::string Editor::HeadOrFoot(const Args& a, bool head) {
  const int id = Resolve(a[0]);
  TlogicModel& logic = model_.getLogicModel();
  if (!logic.isCompositeModel(id)) return "ERROR: " + a[0] + " no es un módulo compuesto.";
  const bool exe = strLike(a[1], "exe");
  if (!exe && !strLike(a[1], "nonexe")) return "ERROR: se esperaba exe o nonexe: " + a[1] + ".";
  THeadAndFoot h = logic.getHeadAndFoot(id);
  const bool on = !a[2].empty();
  if (head) {
    (exe ? h.ExeHead : h.nonExeHead) = a[2];
    (exe ? h.GenAddExeHead : h.GenAddNonExeHead) = on;
  } else {
    (exe ? h.ExeFoot : h.nonExeFoot) = a[2];
    (exe ? h.GenAddExeFoot : h.GenAddNonExeFoot) = on;
  }
  // The generation preferences are read again unchanged, so only the head and foot change.
  return Report(model_.setModulePreferences(id, logic.GetGenPreferences(id), h));
}

// a[1] is a comma list such as "Caja, Cola"; each trimmed name must be a child of the composed
// module a[0].
std::string Editor::Order(const Args& a) {
  const int id = Resolve(a[0]);
  TlogicModel& logic = model_.getLogicModel();
  if (!logic.isCompositeModel(id)) return "ERROR: " + a[0] + " no es un módulo compuesto.";
  std::vector<std::string> nombres;
  const std::vector<std::string> hijos = logic.getModuleNamesListOf(id);
  std::stringstream in(a[1]);
  for (std::string n; std::getline(in, n, ',');) {
    n = trim(n);
    bool existe = false;
    for (const std::string& h : hijos) existe = existe || strLike(h, n);
    if (!existe) return "ERROR: no existe el módulo " + n + " en " + a[0] + ".";
    nombres.push_back(n);
  }
  return Report(model_.ChangeModuleOrderOf(id, nombres));
}

// Only "move PATH at X,Y" passes, since the table allows exactly 3 arguments.
std::string Editor::Move(const Args& a) {
  const Placement p = Options(a, 1);
  if (!p.hasAt) return "ERROR: falta la posición (at X,Y).";
  const int id = Resolve(a[0]);
  if (id == model_.getLogicModel().getMainModuleId()) return "ERROR: el módulo principal no tiene figura.";
  // The owner's diagram is selected and then only this module, so the selection's first figure is
  // this module's.
  model_.treeViewNodeSelected(model_.getLogicModel().FindModule(id).getOwnerModule()->getModuleID());
  model_.selectModulesByLogicID({id});
  TGraphModel& view = model_.getActiveView();
  // The geometry change is bracketed by BeginMoveResize and endMoveResize as a drag is; width and
  // height keep their values and endMoveResize's result is the line's answer.
  model_.BeginMoveResize();
  const TGraphFigure& f = *view.figure(view.getSelectedModules().front());
  model_.getActiveView().setModuleGeometry(f.graphic_id, p.at.x, p.at.y, f.width, f.height);
  return Report(model_.endMoveResize());
}

// Every reference must lie on one diagram: a module lies on its owner's, and a composed module's
// own input or output lies on that module's inner diagram.
std::string Editor::Delete(const Args& a) {
  // Modules by path, and a composed module's own inputs and outputs as PATH.IO.
  std::vector<std::pair<int, const TInputOutput*>> objetos;
  int nivel = -1;
  for (const std::string& ref : a) {
    const size_t barra = ref.rfind('/');
    // The same dot test as ResolveIO tells "Caja.Entrada" from a plain module path.
    const bool esIO = ref.find('.', barra == std::string::npos ? 0 : barra) != std::string::npos;
    int modulo = 0, dibujo = 0;
    const TInputOutput* io = nullptr;
    if (esIO) {
      const End e = ResolveIO(ref);
      modulo = dibujo = e.module;
      io = e.io;
    } else {
      modulo = Resolve(ref);
      const TComposedModule* owner = model_.getLogicModel().FindModule(modulo).getOwnerModule();
      if (!owner) return "ERROR: el módulo principal no puede eliminarse.";
      dibujo = owner->getModuleID();
    }
    // For example, deleting "/Modelo/A" together with "/Modelo/B/C" fails, because their diagrams
    // differ.
    if (nivel >= 0 && nivel != dibujo) return "ERROR: los objetos a eliminar deben estar en el mismo diagrama.";
    nivel = dibujo;
    objetos.emplace_back(modulo, io);
  }
  // The selection is cleared and rebuilt, so deleteSelectedObjects removes only the listed
  // objects.
  model_.treeViewNodeSelected(nivel);
  TGraphModel& view = model_.getActiveView();
  view.unselectAll();
  for (const auto& [modulo, io] : objetos) {
    if (!io) {
      view.selectModulesByLogicID({modulo});
    } else if (const TGraphFigure* node = view.nodeOf(io->isInput(), io->getID())) {
      view.selectModule(node->graphic_id);
    }
  }
  return Report(model_.deleteSelectedObjects());
}

// With an empty stack they do nothing but leave a notice.
std::string Editor::Undo(const Args&) { return Report(model_.undo()); }

// Like undo, this follows the model's own redo stack.
std::string Editor::Redo(const Args&) { return Report(model_.redo()); }

// The text is taken now, so later lines do not change what this save writes; the file itself is
// written only after the whole script succeeds.
std::string Editor::Save(const Args& a) {
  saves_.emplace_back(a[0], factory_.saveToText(model_.parts()));
  return {};
}

// Sets what the headless dialog answers to its next question, as raised for example by embed-class
// or delete-class.
std::string Editor::Answer(const Args& a) {
  if (strLike(a[0], "yes")) {
    dialog_.answerNext(DialogButton::Yes);
  } else if (strLike(a[0], "no")) {
    dialog_.answerNext(DialogButton::No);
  } else {
    return "ERROR: se esperaba yes o no: " + a[0] + ".";
  }
  return {};
}

// owner is taken from the first module's owner; the main module has no owner and is refused.
std::vector<int> Editor::Modules(const Args& a, size_t n, int& owner) const {
  std::vector<int> ids;
  for (size_t i = 0; i < n; ++i) {
    const int id = Resolve(a[i]);
    const TComposedModule* o = model_.getLogicModel().FindModule(id).getOwnerModule();
    if (!o) throw Error("ERROR: el módulo principal no tiene figura.");
    if (ids.empty()) owner = o->getModuleID();
    ids.push_back(id);
  }
  // Reached when n is 0, as in "embed at 10,20".
  if (ids.empty()) throw Error("ERROR: falta el módulo.");
  return ids;
}

// clipboard_ keeps the copied text from line to line, so a later paste line can use it.
std::string Editor::Copy(const Args& a) {
  int owner = 0;
  const std::vector<int> ids = Modules(a, a.size(), owner);
  return Report(model_.copyModules(ids, owner, clipboard_, factory_));
}

std::string Editor::Cut(const Args& a) {
  int owner = 0;
  const std::vector<int> ids = Modules(a, a.size(), owner);
  return Report(model_.cutModules(ids, owner, clipboard_, factory_));
}

// Without "at" the modules go where the mouse outside the diagram puts
// them: at their own places, stepped off any figure centred there.
std::string Editor::Paste(const Args& a) {
  // Options start at index 0 because paste has no leading word.
  const Placement p = Options(a, 0);
  if (!p.as.empty()) return "ERROR: palabra inesperada: as.";
  if (clipboard_.empty()) return "ERROR: no hay nada copiado para pegar.";
  const int owner = Resolve(p.in.empty() ? "/" : p.in);
  model_.treeViewNodeSelected(owner);
  std::vector<int> imported;
  // Without "at" the flag is false, and pasteModules chooses the place.
  const TPlacement where{p.at.x, p.at.y, p.hasAt};
  // Refusal drops the edit's notices, so paste lists no adapted classes.
  return Refusal(model_.pasteModules(clipboard_, owner, where, factory_, imported));
}

// a[0] is the file to import; "in" and "at" as for new.
std::string Editor::Import(const Args& a) {
  const Placement p = Options(a, 1);
  if (!p.as.empty()) return "ERROR: palabra inesperada: as.";
  const int owner = Resolve(p.in.empty() ? "/" : p.in);
  model_.treeViewNodeSelected(owner);
  const TPlacement where{p.at.x, p.at.y, p.hasAt};
  return Refusal(model_.importModule(a[0], owner, where, factory_));
}

// "at X,Y" counts only as the last two words: for "embed A B at 10,20", n drops from 4 to 2 and A
// and B are embedded.
std::string Editor::Embed(const Args& a) {
  size_t n = a.size();
  Placement p;
  if (n >= 2 && strLike(a[n - 2], "at")) {
    p = Options(a, n - 2);
    n -= 2;
  }
  int owner = 0;
  const std::vector<int> ids = Modules(a, n, owner);
  // Without "at" the new module takes the place of the first one embedded.
  TPlacement where{p.at.x, p.at.y, true};
  // Without "at", the place is the first module's graph record; if it has none, the values from
  // p.at stay.
  const TPersistentGraphModule* first = model_.getGraphRecords().find(ids.front());
  if (!p.hasAt && first) where = {first->x, first->y, true};
  model_.treeViewNodeSelected(owner);
  return Report(model_.embedModules(ids, owner, where, factory_));
}

std::string Editor::EmbedClass(const Args& a) { return Report(model_.embedSystemClass(a[0], dialog_)); }

std::string Editor::ReplaceClass(const Args& a) { return Report(model_.replaceClass(a[0], a[1])); }

// a[0] is the module path; a[1] is the class it takes.
std::string Editor::ReplaceInstanceClass(const Args& a) {
  return Report(model_.replaceIntanceClass(Resolve(a[0]), a[1]));
}

std::string Editor::RenameClass(const Args& a) { return Report(model_.renameModelClass(a[0], a[1])); }

std::string Editor::DeleteClass(const Args& a) { return Report(model_.deleteModelClass(a[0], dialog_)); }

// The classes of a class file become model classes, all of them or none;
// "as NAME" renames the one class of the file.
std::string Editor::ImportClass(const Args& a) {
  // Only one word, or three words with "as" in the middle, pass.
  if (a.size() == 2 || (a.size() == 3 && !strLike(a[1], "as")))
    return "ERROR: se esperaba import-class ARCHIVO [as NOMBRE].";
  std::vector<std::string> skipped;
  // Classes the reader skips are reported but do not fail the line.
  const std::vector<PClassClass> found = readClassDocument(TClassesLoader(env_), a[0], &skipped);
  for (const std::string& m : skipped) Imprimir(stderr, "{}\n", m);
  std::vector<TImportChoice> chosen;
  // Each class first keeps its own name; an empty newName means no rename.
  for (const PClassClass& c : found) chosen.push_back({c->getClassName(), ""});
  if (a.size() == 3) {
    // "as" needs exactly one class in the file.
    if (chosen.size() != 1) return "ERROR: el archivo tiene más de una clase; as solo renombra una.";
    chosen.front().newName = a[2];
  }
  std::vector<PClassClass> accepted;
  // The first class the plan refuses ends the line before addModelClasses runs, so nothing is
  // added.
  for (const TImportResult& r : planImportIntoModel(found, chosen, model_.getClasses(), model_.getUsedClassesNames())) {
    if (!r.accepted()) return r.className + ": " + r.message;
    accepted.push_back(r.objCC);
  }
  return Report(model_.addModelClasses(accepted));
}

// The script's words: the word, the least and most arguments (-1: any), the action.
struct ScriptCommand {
  // The word is matched with strLike against the script's first word.
  const char* word;
  int minArgs;
  int maxArgs;
  // Called on the editor through a member pointer, as in RunLine.
  std::string (Editor::*run)(const Editor::Args&);
};

// Searched in order; maxArgs -1 means no upper limit, and "new Facility in /Modelo as Caja at
// 10,20" uses all 7 of new's arguments.
constexpr ScriptCommand kScriptCommands[] = {
    {"new", 1, 7, &Editor::New},         {"composite", 1, 5, &Editor::Composite},
    {"input", 1, 3, &Editor::Input},     {"output", 1, 3, &Editor::Output},
    {"link", 2, 2, &Editor::Link},       {"unlink", 1, 1, &Editor::Unlink},
    {"set", 3, 3, &Editor::Set},         {"caption", 2, 2, &Editor::Caption},
    {"rename", 2, 2, &Editor::Rename},   {"prefs", 2, -1, &Editor::Prefs},
    {"head", 3, 3, &Editor::Head},       {"foot", 3, 3, &Editor::Foot},
    {"order", 2, 2, &Editor::Order},     {"move", 3, 3, &Editor::Move},
    {"delete", 1, -1, &Editor::Delete},  {"undo", 0, 0, &Editor::Undo},
    {"redo", 0, 0, &Editor::Redo},       {"save", 1, 1, &Editor::Save},
    {"answer", 1, 1, &Editor::Answer},   {"copy", 1, -1, &Editor::Copy},
    {"cut", 1, -1, &Editor::Cut},        {"paste", 0, 4, &Editor::Paste},
    {"embed", 1, -1, &Editor::Embed},    {"import", 1, 5, &Editor::Import},
    {"embed-class", 1, 1, &Editor::EmbedClass},
    {"replace-class", 2, 2, &Editor::ReplaceClass},
    {"replace-instance-class", 2, 2, &Editor::ReplaceInstanceClass},
    {"rename-class", 2, 2, &Editor::RenameClass},
    {"delete-class", 1, 1, &Editor::DeleteClass},
    {"import-class", 1, 3, &Editor::ImportClass},
};

// The caller passes only non-empty word lists.
std::string RunLine(Editor& editor, const std::vector<std::string>& palabras) {
  for (const ScriptCommand& c : kScriptCommands) {
    if (!strLike(palabras[0], c.word)) continue;
    const Editor::Args args(palabras.begin() + 1, palabras.end());
    const int n = static_cast<int>(args.size());
    // The count is checked before the call, which is what lets the handlers index their arguments
    // directly.
    if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs))
      return "ERROR: cantidad de argumentos inválida para " + std::string(c.word) + ".";
    try {
      // Any std::exception a handler lets out, such as a missing module from Resolve, becomes the
      // line's error text.
      return (editor.*c.run)(args);
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  return "ERROR: orden desconocida: " + palabras[0] + ".";
}

// The files a script writes over the model it reads: the model itself unless
// -o names another file, and any `save` line's file that is the model.
bool EscribeElModelo(const EditOptions& o, const std::vector<std::string>& lineas) {
  // equivalent with an error_code answers false when either path does not exist, so an output file
  // not yet created never counts as the model.
  const auto esElModelo = [&](const std::string& ruta) {
    std::error_code ec;
    return std::filesystem::equivalent(ruta, o.archivo, ec);
  };
  // With no -o, the model itself is the output.
  if (o.salida.empty() || esElModelo(o.salida)) return true;
  for (const std::string& linea : lineas) {
    std::string error;
    // Quoting errors are ignored here, and a bad line gives no words; only exact two-word "save
    // PATH" lines count.
    const std::vector<std::string> palabras = Palabras(linea, error);
    if (palabras.size() == 2 && strLike(palabras[0], "save") && esElModelo(palabras[1])) return true;
  }
  return false;
}

int Edit(const EditOptions& o) {
  // The model is the document edited in place; its script is read.
  if (!SalidasDistintasDeEntradas({o.salida}, {o.script})) return 2;
  std::ifstream script(o.script, std::ios::binary);
  if (!script) {
    Imprimir(stderr, "kavrel-cli: No se pudo leer \"{}\".\n", o.script);
    return 2;
  }
  std::vector<std::string> lineas;
  // The whole script is read before the lock is taken or the model is loaded.
  for (std::string linea; std::getline(script, linea);) lineas.push_back(std::move(linea));
  // An edit in place holds the model's lock from its read to its save, so
  // that a second one waits and then edits what the first one wrote.
  TCerrojoDeArchivo cerrojo;
  std::string error;
  // The lock is taken only when the model file will be overwritten; an edit that writes elsewhere
  // does not wait.
  if (EscribeElModelo(o, lineas) && !cerrojo.Tomar(o.archivo, error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  TWorkspace ws(TDataFiles::standard());
  if (!ws.startUp()) {
    Imprimir(stderr, "kavrel-cli: {}\n", ws.errorText());
    return 2;
  }
  TgpssModel model(ws.env(), ws.scFactory());
  TSystemModelFactory factory(ws.scFactory());
  // Results up to kModelAdapted are accepted; an adapted model is edited like any other.
  if (model.load(o.archivo, factory) > kModelAdapted) {
    Imprimir(stderr, "{}\n", factory.getLastError());
    return 2;
  }
  THeadlessMessageDialog dialog;
  Editor editor(model, factory, dialog, ws.env());
  // numero is 1-based and prefixes every message as "script:numero:".
  for (size_t i = 0; i < lineas.size(); ++i) {
    const size_t numero = i + 1;
    error.clear();
    const std::vector<std::string> palabras = Palabras(lineas[i], error);
    // Blank lines and lines starting with '#' are skipped, but a '#' line with an unclosed quote
    // still fails, since its error is set.
    if (error.empty() && (palabras.empty() || palabras[0].rfind('#', 0) == 0)) continue;
    if (error.empty()) error = RunLine(editor, palabras);
    // A line's notices come before its error.
    for (const std::string& aviso : editor.takeNotices())
      Imprimir(stderr, "{}:{}: Aviso: {}\n", o.script, numero, aviso);
    if (!error.empty()) {
      Imprimir(stderr, "{}:{}: {}\n", o.script, numero, error);
      // Exit 1 is a script failure, and it comes before any file is prepared; exit 2 is for
      // reading, locking and writing.
      return 1;
    }
  }
  // Every file is checked and written aside before any replaces its target.
  TGuardadoAtomico guardado;
  // The save lines' files come first, in script order, and the final model is last.
  std::vector<std::pair<std::string, std::string>> archivos = editor.saves();
  archivos.emplace_back(o.salida.empty() ? o.archivo : o.salida, factory.saveToText(model.parts()));
  for (const auto& [ruta, texto] : archivos) {
    // Each file is prepared aside; the first failure stops the run before Confirmar replaces any
    // target.
    if (!guardado.Preparar(ruta, texto, error)) {
      Imprimir(stderr, "kavrel-cli: No se pudo guardar \"{}\": {}\n", ruta, error);
      return 2;
    }
  }
  if (!guardado.Confirmar(error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }
  return 0;
}

}  // namespace

// Reuses an existing "model" subcommand, so edit and new, show and search share one group
// whichever is added first.
CLI::App& ModelGroup(CLI::App& app) {
  for (CLI::App* s : app.get_subcommands([](CLI::App*) { return true; }))
    if (s->get_name() == "model") return *s;
  CLI::App* group = app.add_subcommand("model", "Crea, muestra, busca en y edita modelos (.gmdl)");
  // The group needs exactly one of its subcommands.
  group->require_subcommand(1);
  return *group;
}

std::pair<CLI::App*, Action> addModelEditCommand(CLI::App& app) {
  auto* sub = ModelGroup(app).add_subcommand("edit", "Edita un modelo con un guion de órdenes, una por línea");
  // The options live in a shared_ptr that the action captures, so CLI11 can fill them after this
  // function has returned.
  auto o = std::make_shared<EditOptions>();
  sub->add_option("MODEL", o->archivo, "Archivo de modelo (.gmdl)")->required();
  sub->add_option("--script", o->script, "Guion de edición")->required();
  sub->add_option("-o", o->salida, "Escribe el modelo editado en este archivo en lugar de MODEL");
  return {sub, [o]() { return Edit(*o); }};
}

}  // namespace kavrel::cli
