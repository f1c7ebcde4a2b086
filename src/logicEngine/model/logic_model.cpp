/*
 * Holds the module tree under a main composed module and keeps indexes beside it. Modules are
 * indexed by ID and by upper-cased name; indexTree fills these maps, and the attach, detach and
 * rename callbacks keep them current. Sorted line ranges are rebuilt lazily to map program lines
 * back to atomic modules. New modules take IDs from ModulesCount. Links live in a list that
 * mirrors the targets set on the ends. Inspector, entity, mark, class and preference requests
 * either walk the tree or delegate to the module found by ID.
 */
#include "logicEngine/model/logic_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

void walk(Tmodule& m, const std::function<void(Tmodule&)>& f) { forEachModule(m, f); }

std::string missingModule(int id) { return "ERROR: El módulo con ID " + std::to_string(id) + " no existe."; }

TPropertyRec recordOf(const TModuleProperty& p) {
  // Built like the Etiqueta row: the explicit value, a false flag and width 64, plus the
  // property's own hint and unique setting.
  return {p.getName(), p.getType(), p.getSubType(), p.getExplisitValue(), false, 64, p.gethint(), p.isUnique()};
}

std::vector<TLogicIODescription> describe(const Tmodule& m, bool inputs) {
  std::vector<TLogicIODescription> out;
  const int n = inputs ? m.getInputsCount() : m.getOutputsCount();
  for (int i = 0; i < n; ++i) {
    const TInputOutput* io = inputs ? m.getInput(i) : m.getOutput(i);
    // The literal caption keeps its "[property]" parts, so setDescriptions can store it back
    // unchanged.
    out.push_back({io->getName(), io->getLiteralCaption()});
  }
  return out;
}

void setDescriptions(Tmodule& m, bool inputs, const std::vector<TLogicIODescription>& list) {
  for (const auto& d : list) {
    // Descriptions whose name matches no end of the module are skipped.
    if (TInputOutput* io = inputs ? m.getInput(d.name) : m.getOutput(d.name)) io->setCaption(d.caption);
  }
}

}  // namespace

TlogicModel::TlogicModel(const TMacroEnv& env, const std::string& name)
    : env_(env), MainModule(std::make_unique<TComposedModule>(name, 0, *this)) {
  indexTree(*MainModule, true);
  // ModelName is read back from the module, so it holds whatever setName actually stored.
  setModelName(name);
}

TlogicModel::~TlogicModel() = default;

void TlogicModel::setModelName(const std::string& name) {
  MainModule->setName(name);
  ModelName = MainModule->getName();
}

void TlogicModel::reSetMainModule(std::unique_ptr<TComposedModule> main) {
  // Both maps are cleared before the old tree is released, so no entry points into freed modules.
  byId_.clear();
  byName_.clear();
  MainModule = std::move(main);
  indexTree(*MainModule, true);
  ModelName = MainModule->getName();
}

void TlogicModel::reSetModel() {
  links.clear();
  generated_.clear();
  genWarnings.clear();
  byId_.clear();
  byName_.clear();
  // All indexes and lists are cleared first, then the old tree is dropped and a fresh main module
  // with ID 0 is built under the current ModelName.
  MainModule.reset();
  uniquesManager.clear();
  // Numbering restarts, so the next created module takes ID 1.
  ModulesCount = 0;
  MainModule = std::make_unique<TComposedModule>(ModelName, 0, *this);
  indexTree(*MainModule, true);
}

void TlogicModel::indexLines() const {
  lineIndex_.clear();
  walk(*MainModule, [&](Tmodule& m) {
    if (m.getKind() != "A") return;
    // Empty ranges are left out, so a module that wrote nothing never matches a line.
    if (m.ExecEndLine > m.ExecIniLine) lineIndex_.push_back({m.ExecIniLine, m.ExecEndLine, m.getModuleID()});
    if (m.NonExecEndLine > m.NonExecIniLine)
      lineIndex_.push_back({m.NonExecIniLine, m.NonExecEndLine, m.getModuleID()});
  });
  // Sorting by start is what lets moduleOfLine use upper_bound.
  std::stable_sort(lineIndex_.begin(), lineIndex_.end(),
                   [](const TLineRange& a, const TLineRange& b) { return a.ini < b.ini; });
  lineIndexReady_ = true;
}

Tmodule* TlogicModel::moduleOfLine(int line) const {
  // Generation and every attach or detach clear the ready flag, so the first lookup after a change
  // rebuilds the index.
  if (!lineIndexReady_) indexLines();
  // The last range starting at or before the line, if it reaches the line.
  auto it = std::upper_bound(lineIndex_.begin(), lineIndex_.end(), line,
                             [](int l, const TLineRange& r) { return l < r.ini; });
  if (it == lineIndex_.begin() || line >= std::prev(it)->end) return nullptr;
  return lookupModule(std::prev(it)->moduleID);
}

std::string TlogicModel::getTraceByLine(int line) const {
  const Tmodule* m = moduleOfLine(line);
  return m ? m->getPath() : std::string();
}

void TlogicModel::indexTree(Tmodule& top, bool add) {
  walk(top, [&](Tmodule& m) {
    // Names are stored upper-cased, so lookups by name ignore case.
    const std::string name = upperCase(m.getName());
    if (add) {
      // A module put back before it takes its name again may meet the
      // module holding that name now: the holder keeps the entry.
      byId_.emplace(m.getModuleID(), &m);
      byName_.emplace(name, &m);
      return;
    }
    // An entry is erased only when it points to this module, so another module holding the same ID
    // or name keeps its entry.
    if (auto it = byId_.find(m.getModuleID()); it != byId_.end() && it->second == &m) byId_.erase(it);
    if (auto it = byName_.find(name); it != byName_.end() && it->second == &m) byName_.erase(it);
  });
}

void TlogicModel::moduleAttached(Tmodule& m) {
  const TComposedModule* owner = m.getOwnerModule();
  // A module is indexed only when its owner is already in the index. A subtree built under a
  // detached owner gets indexed when that owner is attached, because indexTree walks the whole
  // subtree.
  if (owner && lookupModule(owner->getModuleID()) == owner) indexTree(m, true);
  lineIndexReady_ = false;
}

void TlogicModel::moduleDetached(Tmodule& m) {
  if (lookupModule(m.getModuleID()) == &m) indexTree(m, false);
  lineIndexReady_ = false;
}

void TlogicModel::moduleRenamed(Tmodule& m, const std::string& former) {
  // Renames of modules outside the indexed tree are ignored.
  if (lookupModule(m.getModuleID()) != &m) return;
  if (auto it = byName_.find(upperCase(former)); it != byName_.end() && it->second == &m) byName_.erase(it);
  byName_[upperCase(m.getName())] = &m;
}

Tmodule* TlogicModel::lookupModule(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

Tmodule* TlogicModel::SearchModuleByName(const std::string& name) const {
  auto it = byName_.find(upperCase(name));
  // The map finds the upper-cased key, then strLike checks the stored module's name against the
  // name asked for.
  return it == byName_.end() || !strLike(it->second->getName(), name) ? nullptr : it->second;
}

Tmodule* TlogicModel::SearchModuleByPath(const std::string& path) const {
  std::vector<std::string> parts;
  // Parts are trimmed and empty ones dropped, so "A//B/" gives A and B.
  for (size_t from = 0; from <= path.size();) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    if (std::string part = trim(path.substr(from, end - from)); !part.empty()) parts.push_back(std::move(part));
    from = end + 1;
  }
  // A path without a leading "/" may start with the main module's name, which is dropped:
  // "Main/A/B" and "/A/B" both become A, B.
  if (!parts.empty() && !path.empty() && path[0] != '/' && strLike(parts[0], MainModule->getName()))
    parts.erase(parts.begin());
  // An empty path, or one naming only the main module, gives the main module.
  if (parts.empty()) return MainModule.get();
  // Names are unique in the model: the last one names the module, and the
  // path holds when its owners are the others, up to the main module.
  Tmodule* found = SearchModuleByName(parts.back());
  const Tmodule* m = found;
  // For A/B, B must be found by name, B's owner must match A, and A's owner must be the main
  // module. Any mismatch, or a chain that runs out early, gives nullptr.
  for (size_t i = parts.size(); m && i-- > 0; m = m->getOwnerModule()) {
    if (!strLike(m->getName(), parts[i])) return nullptr;
  }
  return m == MainModule.get() ? found : nullptr;
}

TAtomicModule* TlogicModel::CreateAtomicModule(int ownerID, const PModuleClass& moduleClass) {
  const std::string className = moduleClass ? moduleClass->getname() : std::string();
  Tmodule* owner = SearchModule(ownerID);
  auto* parent = dynamic_cast<TComposedModule*>(owner);
  if (!parent) throw Error("ERROR: imposible de crear un módulo " + className + ": El OWNER es inválido.");
  if (!moduleClass) throw Error("ERROR: imposible de crear un módulo " + className + ": La Clase es inválida.");
  // The ID is ModulesCount + 1, and the counter moves up only after construction succeeds. The
  // owner checks above come first, so a bad owner is reported before a missing class.
  auto m = std::make_unique<TAtomicModule>(ModulesCount + 1, moduleClass, *this);
  ++ModulesCount;
  return static_cast<TAtomicModule*>(parent->addModule(std::move(m)));
}

TComposedModule* TlogicModel::CreateComposedModule(const std::string& name, int ownerID) {
  auto* parent = dynamic_cast<TComposedModule*>(SearchModule(ownerID));
  if (!parent) throw Error("ERROR: imposible de crear el módulo " + name + ": El OWNER es inválido.");
  auto m = std::make_unique<TComposedModule>(name, ModulesCount + 1, *this);
  ++ModulesCount;
  return static_cast<TComposedModule*>(parent->addModule(std::move(m)));
}

// Raising the counter to an ID given from outside makes the next created module take a higher ID.
void TlogicModel::registerID(int id) { ModulesCount = std::max(ModulesCount, id); }

Tmodule& TlogicModel::FindModule(int id) const {
  Tmodule* m = lookupModule(id);
  if (!m) throw Error(missingModule(id));
  return *m;
}

std::vector<int> TlogicModel::getChildsIDs(int parentID) const {
  std::vector<int> out;
  if (auto* c = dynamic_cast<TComposedModule*>(SearchModule(parentID))) {
    // Only direct children are listed; a missing or atomic parent gives an empty list.
    for (int i = 0; i < c->getModulesCount(); ++i) out.push_back(c->getModule(i)->getModuleID());
  }
  return out;
}

std::vector<TLogicModuleAttributes> TlogicModel::getChildsModulesAttributes(int parentID) const {
  std::vector<TLogicModuleAttributes> out;
  for (int id : getChildsIDs(parentID)) out.push_back(getModuleAttributes(id));
  return out;
}

std::vector<TLogicModuleAttributes> TlogicModel::getChildsCompositeModulesAttributes(int ownerID) const {
  std::vector<TLogicModuleAttributes> out;
  // Unlike getChildsModulesAttributes, this walks the whole subtree and keeps only composed
  // modules.
  walk(FindModule(ownerID), [&](Tmodule& m) {
    if (m.getKind() == "C") out.push_back(m.getModuleAttributes());
  });
  return out;
}

std::vector<TModuleBasicProp> TlogicModel::getComposedModulesLogicIds() const {
  // The main module, then level by level: a module's composed children in
  // order, followed by the same list for each of those children in turn.
  std::vector<TModuleBasicProp> out{{0, MainModule->getName(), MainModule->getCaption()}};
  // With Main holding composed A and B, and A holding C, the list is Main, A, B, C. The main
  // module is listed with ID 0.
  std::function<void(const TComposedModule&)> childrenOf = [&](const TComposedModule& c) {
    std::vector<const TComposedModule*> kids;
    for (int i = 0; i < c.getModulesCount(); ++i) {
      if (auto* k = dynamic_cast<const TComposedModule*>(c.getModule(i))) {
        kids.push_back(k);
        out.push_back({k->getModuleID(), k->getName(), k->getCaption()});
      }
    }
    for (const auto* k : kids) childrenOf(*k);
  };
  childrenOf(*MainModule);
  return out;
}

std::vector<std::string> TlogicModel::getModuleNamesListOf(int id) const {
  auto* c = composed(id);
  return c ? c->getModuleNamesList() : std::vector<std::string>();
}

void TlogicModel::ChangeModuleOrderOf(int id, const std::vector<std::string>& names) {
  if (auto* c = composed(id)) c->ChangeModuleOrder(names);
}

std::unique_ptr<Tmodule> TlogicModel::removeModule(int id) {
  Tmodule& m = FindModule(id);
  bool linked = false;
  // A link recorded into any input, or a target set on any output, blocks removal. The || stops
  // checking once one link is found.
  for (int i = 0; i < m.getInputsCount(); ++i) linked = linked || isATargetLinked(id, m.getInput(i)->getID());
  for (int i = 0; i < m.getOutputsCount(); ++i) linked = linked || m.getOutput(i)->linked();
  if (linked) throw Error("El módulo " + m.getName() + " tiene links, NO se puede eliminar.");
  // RemoveSelf hands the detached module to the caller as a unique_ptr.
  return m.RemoveSelf();
}

// ---- Links ----

void TlogicModel::createLink(int fromModule, int fromIO, int toModule, int toIO) {
  // makeLink runs first, so when it throws no record is added to the list.
  FindModule(fromModule).makeLink(fromIO, toIO, toModule);
  links.push_back({fromModule, fromIO, toModule, toIO});
}

TInputOutput* TlogicModel::deleteLink(int fromModule, int fromIO) {
  const int index = FindLinkAsFromIO(fromModule, fromIO);
  Tmodule* m = SearchModule(fromModule);
  if (index < 0 || !m) throw Error("El módulo de inicio del link es inválido.");
  TInputOutput* io = m->getInputOutput(fromIO);
  if (!io) throw Error("El inputOutput de inicio es inválido.");
  if (index >= linksCount()) throw Error("ERROR: se quiere Remover un link fuera de rango");
  // The former target is returned so the caller can relink it.
  TInputOutput* former = io->getTarget();
  io->unLink();
  links.erase(links.begin() + index);
  return former;
}

int TlogicModel::FindLinkAsFromIO(int moduleID, int ioID) const {
  for (int i = 0; i < linksCount(); ++i) {
    if (links[static_cast<size_t>(i)].fromModule == moduleID && links[static_cast<size_t>(i)].fromIO == ioID) return i;
  }
  return -1;
}

bool TlogicModel::isATargetLinked(int moduleID, int ioID) const {
  return std::any_of(links.begin(), links.end(),
                     [&](const TLogiclink& l) { return l.toModule == moduleID && l.toIO == ioID; });
}

std::vector<TLogiclink> TlogicModel::removeAllLinksTo(int moduleID, int ioID) {
  std::vector<TLogiclink> removed;
  // Negative IDs remove nothing and give an empty list.
  if (moduleID < 0 || ioID < 0) return removed;
  // The index advances only when nothing was erased, because erase shifts the next record into
  // slot i.
  for (size_t i = 0; i < links.size();) {
    if (links[i].toModule == moduleID && links[i].toIO == ioID) {
      // The source end is unlinked too, keeping each end's target in step with the list. A source
      // module or end that is no longer found is skipped, but its record is still removed.
      if (Tmodule* m = SearchModule(links[i].fromModule))
        if (TInputOutput* io = m->getInputOutput(links[i].fromIO)) io->unLink();
      removed.push_back(links[i]);
      links.erase(links.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  return removed;
}

std::vector<TLogiclink> TlogicModel::removeAllLinksFrom(int moduleID, int ioID) {
  std::vector<TLogiclink> removed;
  if (moduleID < 0 || ioID < 0) return removed;
  for (size_t i = 0; i < links.size();) {
    if (links[i].fromModule == moduleID && links[i].fromIO == ioID) {
      if (Tmodule* m = SearchModule(moduleID))
        if (TInputOutput* io = m->getInputOutput(ioID)) io->unLink();
      removed.push_back(links[i]);
      links.erase(links.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  return removed;
}

// ---- Properties as the inspector sees them ----

std::vector<TPropertyRec> TlogicModel::getPropertiesFromModule(int id) const {
  const Tmodule& m = FindModule(id);
  std::vector<TPropertyRec> out;
  // Only atomic modules get the Clase row; setPropertyOfModule refuses to change it. The three
  // fixed rows come before the visible properties.
  if (m.getKind() == "A")
    out.push_back({"Clase", "Identificador", "", m.getClassModuleName(), true, 20, "Indentificador del modulo", false});
  out.push_back({"Nombre", "Identificador", "", m.getName(), false, 20, "Nombre del modulo", true});
  out.push_back({"Etiqueta", "Etiqueta", "", m.getLiteralCaption(), false, 64, "Titulo del modulo", false});
  for (int i = 0; i < m.getPropertiesCount(); ++i) {
    const TModuleProperty& p = *m.getPropertyAt(i);
    if (p.isVisible()) out.push_back(recordOf(p));
  }
  return out;
}

TPropertyRec TlogicModel::getPropertyFromModule(int id, const std::string& name) const {
  // The search runs over the rows built above, so hidden properties are never found and Clase,
  // Nombre and Etiqueta are.
  for (const auto& r : getPropertiesFromModule(id)) {
    if (strLike(r.Name, name)) return r;
  }
  throw Error("ERROR: imposible encontrar propiedad con nombre " + name + ".");
}

std::string TlogicModel::setPropertyOfModule(int id, const std::string& name, const std::string& value) {
  try {
    Tmodule& m = FindModule(id);
    // FindModule runs first, so a missing module returns its error text, even for Clase.
    if (strLike(name, "Clase")) return "El nombre de la clase de un modulo NO puede ser modificado";
    if (strLike(name, "Etiqueta")) {
      m.setCaption(value);
    } else if (strLike(name, "Nombre")) {
      m.setName(value);
      // Renaming the main module (ID 0) also updates ModelName from the stored name.
      if (id == 0) ModelName = m.getName();
    } else if (strLike(name, "Marca")) {
      // std::stoi throws invalid_argument or out_of_range, both derived from logic_error and
      // caught below.
      m.setMark(std::stoi(value));
    } else {
      m.setPropertyValue(name, value);
    }
  } catch (const Error& e) {
    return e.what();
  } catch (const std::logic_error&) {  // a mark that is no number
    return "El valor " + value + " no es un numero válido.";
  }
  // An empty string means the value was set.
  return {};
}

std::string TlogicModel::getPropertyValueOfModule(int id, const std::string& name) const {
  const Tmodule& m = FindModule(id);
  if (strLike(name, "Clase")) return m.getClassModuleName();
  if (strLike(name, "Etiqueta")) return m.getCaption();
  if (strLike(name, "Nombre")) return m.getName();
  return m.getPropertyValueByName(name);
}

void TlogicModel::ListModuleProps(std::vector<std::string>& lines, int id) const {
  const Tmodule& m = FindModule(id);
  auto row = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                const std::string& e, const std::string& f) {
    // Columns are padded to 20, 15, 15, 15, 5 and 5 characters, so the header and each property
    // line up.
    return fmt::format("{:<20} {:<15} {:<15} {:<15} {:<5} {:<5}", a, b, c, d, e, f);
  };
  lines.push_back(row("Nombre Prop", "Tipo", "Clase", "Valor", "Uni", "Vis"));
  for (int i = 0; i < m.getPropertiesCount(); ++i) {
    const TModuleProperty& p = *m.getPropertyAt(i);
    lines.push_back(row(p.getName(), p.getType(), p.getSubType(), p.getExplisitValue(), p.isUnique() ? "Si" : "No",
                        p.isVisible() ? "Si" : "No"));
  }
}

std::string TlogicModel::getModuleLeyend(int id) const {
  const Tmodule& m = FindModule(id);
  // A composed module shows just its name, an atomic one "Name (Class)", followed by one CR LF
  // line per visible property.
  std::string out = m.getKind() == "C" ? m.getName() : m.getName() + " (" + m.getClassModuleName() + ")";
  for (int i = 0; i < m.getPropertiesCount(); ++i) {
    const TModuleProperty& p = *m.getPropertyAt(i);
    if (p.isVisible()) out += "\r\n" + p.getName() + ": " + p.getExplisitValue();
  }
  return out;
}

std::string TlogicModel::getIOHint(int id, int ioID) const {
  const TInputOutput* io = FindModule(id).getInputOutput(ioID);
  return io ? io->getHint() : std::string();
}

std::string TlogicModel::getIOCaption(int id, int ioID) const {
  const TInputOutput* io = FindModule(id).getInputOutput(ioID);
  return io ? io->getCaption() : std::string();
}

std::vector<TLogicIODescription> TlogicModel::getInputsDescription(int id) const {
  return describe(FindModule(id), true);
}

std::vector<TLogicIODescription> TlogicModel::getOutputsDescription(int id) const {
  return describe(FindModule(id), false);
}

void TlogicModel::setInputsDescription(int id, const std::vector<TLogicIODescription>& list) {
  setDescriptions(FindModule(id), true, list);
}

void TlogicModel::setOutputsDescription(int id, const std::vector<TLogicIODescription>& list) {
  setDescriptions(FindModule(id), false, list);
}

// ---- Entities ----

TSortedStringList<> TlogicModel::getEntityDefList(const std::string& entClass, bool notUniquesOnly) const {
  TSortedStringList<> all, uniques;
  walk(*MainModule, [&](Tmodule& m) {
    for (int i = 0; i < m.getPropertiesCount(); ++i) {
      m.getPropertyAt(i)->getEntityDefValues(all, entClass, false);
      // The second call, with true, collects the unique definitions only when they will be
      // subtracted.
      if (notUniquesOnly) m.getPropertyAt(i)->getEntityDefValues(uniques, entClass, true);
    }
  });
  // With notUniquesOnly set, names that the unique call also returned are left out. E.g.
  // definitions Q1 and Q2, with Q2 unique, give Q1 alone.
  if (!notUniquesOnly) return all;
  TSortedStringList<> out;
  for (const auto& item : all) {
    if (uniques.indexOf(item.key) < 0) out.add(item.key);
  }
  return out;
}

TSortedStringList<> TlogicModel::getEntityUseList(const std::string& entClass) const {
  TSortedStringList<> out;
  walk(*MainModule, [&](Tmodule& m) {
    for (int i = 0; i < m.getPropertiesCount(); ++i) m.getPropertyAt(i)->getEntityUseValues(out, entClass);
  });
  return out;
}

TEntitiesMananer TlogicModel::getEntitiesValuesOf(int id) const {
  TEntitiesMananer out;
  // The result is built from this module alone, through publishEntities.
  FindModule(id).publishEntities(out);
  return out;
}

// ---- Marks ----

void TlogicModel::markWhoWrite(int line) {
  // A line that no module's range covers marks nothing.
  if (Tmodule* m = moduleOfLine(line)) m->setMark(1);
}

void TlogicModel::markCodeError(int line, const std::string& text, int kind) {
  if (Tmodule* m = moduleOfLine(line)) {
    m->addMsg(text);
    m->setMark(kind);
  }
}

void TlogicModel::markWhoHas(const std::string& text, const TSearchSetings& options) {
  // Marks are cleared first, so after the search only matching modules carry a mark.
  resetMarks();
  MainModule->searchAndMarck(text, options);
}

std::vector<int> TlogicModel::getMarkModules() const {
  std::vector<int> out;
  for (const auto& r : getMarkOfEachModule()) out.push_back(r.ModuleId);
  return out;
}

std::vector<TMarkReg> TlogicModel::getMarkOfEachModule() const {
  std::vector<TMarkReg> out;
  walk(*MainModule, [&](Tmodule& m) {
    if (m.getMark() != 0) out.push_back({m.getModuleID(), m.getMark(), m.getKind()});
  });
  return out;
}

std::vector<TMarkReg> TlogicModel::getMarkOfModule(int id) const {
  std::vector<TMarkReg> out;
  if (auto* c = composed(id)) {
    for (int i = 0; i < c->getModulesCount(); ++i) {
      const Tmodule& m = *c->getModule(i);
      if (m.getMark() != 0) out.push_back({m.getModuleID(), m.getMark(), m.getKind()});
    }
  }
  return out;
}

// ---- Classes ----

std::vector<std::string> TlogicModel::getClassesList() const {
  TSortedStringList<> names;
  walk(*MainModule, [&](Tmodule& m) {
    // The sorted list keeps each class name once, ignoring case, and returns them in its sorted
    // order.
    if (m.getKind() == "A") names.add(m.getClassModuleName());
  });
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.key);
  return out;
}

int TlogicModel::CountModulesOfClass(const PModuleClass& moduleClass) const {
  int count = 0;
  walk(*MainModule, [&](Tmodule& m) {
    // Class identity is decided by == on the class handle, not by the class name.
    if (auto* a = dynamic_cast<TAtomicModule*>(&m); a && a->getModuleClass() == moduleClass) ++count;
  });
  return count;
}

std::string TlogicModel::resetModuleClass(int id, const PModuleClass& moduleClass) {
  auto* a = dynamic_cast<TAtomicModule*>(&FindModule(id));
  if (!a) return "No es un módulo atómico";
  a->resetModuleClass(moduleClass);
  // An empty string means the reset produced no messages; otherwise the module's hint is returned.
  return a->hasMsgs() ? a->getHint() : std::string();
}

std::vector<int> TlogicModel::modulesOfClass(const PModuleClass& moduleClass) const {
  std::vector<int> ids;
  walk(*MainModule, [&](Tmodule& m) {
    if (auto* a = dynamic_cast<TAtomicModule*>(&m); a && a->getModuleClass() == moduleClass) ids.push_back(a->getModuleID());
  });
  return ids;
}

namespace {

TAtomicModule& atomicModule(TlogicModel& logic, int id) {
  auto* a = dynamic_cast<TAtomicModule*>(&logic.FindModule(id));
  if (!a) throw Error("No es un módulo atómico");
  return *a;
}

}  // namespace

TlogicModel::TModuleClassStates TlogicModel::resetModulesClass(const std::vector<int>& ids,
                                                              const PModuleClass& moduleClass) {
  // Every ID is checked to be atomic before any class changes, so a bad ID throws with nothing
  // changed.
  for (int id : ids) atomicModule(*this, id);
  TModuleClassStates former;
  try {
    // Each module's former class state is kept in the order the modules were changed.
    for (int id : ids) former.emplace_back(id, atomicModule(*this, id).resetModuleClass(moduleClass));
  } catch (const Error&) {
    // States are put back in reverse order of change, and then the error is passed on.
    std::reverse(former.begin(), former.end());
    swapModuleClassStates(former);
    throw;
  }
  return former;
}

void TlogicModel::swapModuleClassStates(TModuleClassStates& states) {
  TModuleClassStates taken;
  // All states are taken out before any given state is put in. Links are recreated only after
  // every module holds its new state, so both ends of each link exist.
  for (auto& [id, state] : states) taken.emplace_back(id, atomicModule(*this, id).takeClassState());
  std::vector<TLogiclink> links;
  for (auto& [id, state] : states) {
    // A link between two of the modules is kept by the first taken out.
    for (const TLogiclink& l : state.links)
      if (std::none_of(links.begin(), links.end(), [&](const TLogiclink& k) {
            return k.fromModule == l.fromModule && k.fromIO == l.fromIO;
          }))
        links.push_back(l);
    atomicModule(*this, id).putClassState(std::move(state));
  }
  for (const TLogiclink& l : links) createLink(l.fromModule, l.fromIO, l.toModule, l.toIO);
  // The states now hold what was taken out, so calling this again with them swaps back.
  states = std::move(taken);
}

std::string testCompatibility(const TModuleClass& a, const TModuleClass& b) {
  // How many leading names agree, for inputs or outputs.
  auto agreeing = [](int na, int nb, auto nameA, auto nameB) {
    // Names are compared pairwise from index 0 until the first mismatch or the shorter count.
    int i = 0;
    while (i < std::min(na, nb) && strLike(nameA(i), nameB(i))) ++i;
    return i;
  };
  const int ia = a.getInputsCount(), ib = b.getInputsCount();
  const int oa = a.getOutputsCount(), ob = b.getOutputsCount();
  const int inputs = agreeing(ia, ib, [&](int i) { return a.getInputName(i); }, [&](int i) { return b.getInputName(i); });
  const int outputs =
      agreeing(oa, ob, [&](int i) { return a.getOutputName(i); }, [&](int i) { return b.getOutputName(i); });
  // Alta when both classes have the same input and output names in order. Media when b starts with
  // all of a's names: a with input In and output Out, and b with In and Out, Err, gives Media.
  // Otherwise Baja.
  if (inputs == ia && outputs == oa && ia == ib && oa == ob) return "Alta";
  if (inputs == ia && outputs == oa) return "Media";
  return "Baja";
}

// ---- Preferences ----

TGenPreferences TlogicModel::GetGenPreferences(int id) const {
  auto* c = composed(id);
  // A missing or atomic module gets the default preferences.
  return c ? c->GetGenPreferences() : getGenPreferencesDefault();
}

void TlogicModel::setGenPreferences(int id, const TGenPreferences& p) {
  if (auto* c = composed(id)) c->SetGenPreferences(p);
}

THeadAndFoot TlogicModel::getHeadAndFoot(int id) const {
  auto* c = composed(id);
  return c ? c->getHeadAndFoot() : THeadAndFoot{};
}

void TlogicModel::SetHeadAndFoot(int id, const THeadAndFoot& h) {
  if (auto* c = composed(id)) c->SetHeadAndFoot(h);
}

void TlogicModel::ProrrogeGenPreferen(int id) {
  if (auto* c = composed(id)) c->ProrrogeGenPreferen();
}

}  // namespace kavrel
