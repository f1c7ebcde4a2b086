/*
 * Implements the module tree: a base module with a reserved name, input and output lists, sorted
 * properties, a message and a mark; atomic modules built from a class; and composed modules that
 * own children. Each module reaches the model through MySystem to reserve names, labels and unique
 * values, to make or remove links, and to report attach, detach and rename so the model's indexes
 * stay current. A mark change climbs the owners, and each composed module keeps counts of its
 * children's nonzero marks. Undoable removal releases reservations before detaching, and recovery
 * takes them back. A class change stores the atomic module's whole state, builds the new class,
 * then replays old values and links where they still fit.
 */
#include "logicEngine/model/module.h"

#include <algorithm>
#include <utility>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/value_rules.h"
#include "logicEngine/model/entities_manager.h"

namespace kavrel {

namespace {

// The first element whose getName() matches name under strLike; end() when none does.
template <typename List>
auto findByName(List& list, const std::string& name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& x) { return strLike(x->getName(), name); });
}

// The first element whose getID() equals id; end() when none does.
template <typename List>
auto findById(List& list, int id) {
  return std::find_if(list.begin(), list.end(), [&](const auto& x) { return x->getID() == id; });
}

TInputOutput* byIndex(const std::vector<std::unique_ptr<TInputOutput>>& list, int index) {
  // Negative or too-large indexes give nullptr, so with three IOs both index -1 and index 3 answer
  // nullptr.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

TInputOutput* byName(const std::vector<std::unique_ptr<TInputOutput>>& list, const std::string& name) {
  auto it = findByName(list, name);
  return it == list.end() ? nullptr : it->get();
}

TInputOutput* byId(const std::vector<std::unique_ptr<TInputOutput>>& list, int id) {
  auto it = findById(list, id);
  return it == list.end() ? nullptr : it->get();
}

TLogicInputOutputAttribute ioAttribute(const TInputOutput& io) {
  TLogicInputOutputAttribute a;
  a.name = io.getName();
  a.caption = io.getCaption();
  a.hint = io.getHint();
  a.id = io.getID();
  a.isSource = io.isSource();
  // ToModuleid and ToIOId are filled only for a linked IO; otherwise they keep the defaults of
  // TLogicInputOutputAttribute.
  if (const TInputOutput* t = io.getTarget()) {
    a.ToModuleid = t->getOwnerId();
    a.ToIOId = t->getID();
  }
  return a;
}

std::string quoted(const std::string& t) { return "\"" + t + "\""; }

// " current|entry ": how a module shows its counts beside the diagram.
std::string countsText(int current, int entry) {
  // For current 3 and entry 7 the text is " 3|7 ".
  std::string t = " ";
  t += std::to_string(current);
  t += '|';
  t += std::to_string(entry);
  t += ' ';
  return t;
}

}  // namespace

// ---- Tmodule -----------------------------------------------------------------

Tmodule::Tmodule(const std::string& name, int id, ISystemModel& system)
    : ID(id), Name(system.SeizeModuleName(name)), nameHeld_(true), MySystem(system) {
  // The caption starts as the name the model handed back from SeizeModuleName, which may differ
  // from the name asked for.
  setCaption(Name);
}

Tmodule::~Tmodule() = default;

void Tmodule::setName(const std::string& n) {
  // The duplicate check is skipped when the new name matches the current one under strLike, so a
  // module can be renamed to its own name with only the letters changed.
  if (!ValidateGPSSName(n)) throw Error("Error: nombre de módulo inválido.");
  if (!strLike(n, Name) && MySystem.isModuleNameTaken(n)) throw Error("Error: nombre de módulo duplicado.");
  // The old name is given back before the new one is seized; while nameHeld_ is false there is
  // nothing to give back, so nothing is released twice.
  if (nameHeld_) MySystem.ReleaseModuleName(Name);
  // The former name is kept so the model can move its by-name index entry to the new name.
  const std::string former = std::exchange(Name, MySystem.SeizeModuleName(n));
  nameHeld_ = true;
  MySystem.moduleRenamed(*this, former);
  // Input labels are refreshed after the rename; outputs are not touched.
  refreshIOLabels();
}

// The parts are split once in setCaption and resolved against this module on each call.
std::string Tmodule::getCaption() const { return resolveCaption(CaptionParts, *this); }

// Caption keeps the raw text, which getLiteralCaption answers; CaptionParts holds the split form
// that getCaption resolves.
void Tmodule::setCaption(const std::string& t) {
  Caption = t;
  CaptionParts = splitCaption(t);
}

TLogicModuleAttributes Tmodule::getModuleAttributes() const {
  TLogicModuleAttributes a;
  a.id = ID;
  // A module with no owner reports owner 0, the same identifier as the main module.
  a.owner = Owner ? Owner->getModuleID() : 0;
  a.className = getClassModuleName();
  a.name = Name;
  a.caption = getCaption();
  a.hint = getHint();
  for (const auto& io : Inputs) a.inputs.push_back(ioAttribute(*io));
  for (const auto& io : OutPuts) a.outputs.push_back(ioAttribute(*io));
  return a;
}

TInputOutput* Tmodule::getInput(int index) const { return byIndex(Inputs, index); }
TInputOutput* Tmodule::getInput(const std::string& name) const { return byName(Inputs, name); }
TInputOutput* Tmodule::searchInput(int id) const { return byId(Inputs, id); }
TInputOutput* Tmodule::getOutput(int index) const { return byIndex(OutPuts, index); }
TInputOutput* Tmodule::getOutput(const std::string& name) const { return byName(OutPuts, name); }
TInputOutput* Tmodule::searchOutput(int id) const { return byId(OutPuts, id); }

TInputOutput* Tmodule::getInputOutput(int id) const {
  // Inputs are searched before outputs; appendIO and reinsertIO refuse an identifier already used
  // in either list, so at most one IO can match.
  TInputOutput* io = searchInput(id);
  return io ? io : searchOutput(id);
}

TInputOutput* Tmodule::appendIO(bool isInputList, std::string name, bool aSource, bool aTarget, int id) {
  auto& list = isInputList ? Inputs : OutPuts;
  // A positive id (loading or undo) is kept and IOCount rises to it, so later ids come after it:
  // with IOCount 2, adding id 5 sets IOCount to 5 and the next automatic IO gets 6.
  if (id > 0) {
    if (getInputOutput(id)) throw Error("El módulo " + Name + " ya tiene la entrada o salida " + std::to_string(id) + ".");
    IOCount = std::max(IOCount, id);
  } else {
    id = ++IOCount;
  }
  list.push_back(std::make_unique<TInputOutput>(*this, id, std::move(name), isInputList, aSource, aTarget));
  return list.back().get();
}

std::unique_ptr<TInputOutput> Tmodule::removeIO(bool input, int id) {
  auto& list = input ? Inputs : OutPuts;
  const std::string what = input ? "El input" : "El output";
  auto it = findById(list, id);
  // An unknown id is not an error: nullptr is returned.
  if (it == list.end()) return nullptr;
  // A link into this IO lives on another IO, so the model is asked; a link out of it is this IO's
  // own target, checked on the next step.
  if (MySystem.isATargetLinked(ID, id))
    throw Error(what + " que intenta borrar es un target linkeado, NO se puede eliminar.");
  if ((*it)->linked()) throw Error(what + " que intenta borrar es un source linkeado, NO se puede eliminar.");
  std::unique_ptr<TInputOutput> io = std::move(*it);
  list.erase(it);
  // The labels are given back so the detached IO holds no reservation while it waits for
  // reinsertIO.
  io->ReleaseLabels();
  onIORemoved(input);
  return io;
}

TInputOutput* Tmodule::reinsertIO(std::unique_ptr<TInputOutput> io, int index) {
  const bool input = io->isInput();
  auto& list = input ? Inputs : OutPuts;
  if (getInputOutput(io->getID()))
    throw Error("El módulo " + Name + " ya tiene la entrada o salida " + std::to_string(io->getID()) + ".");
  IOCount = std::max(IOCount, io->getID());
  // The position is clamped: index 10 into a list of two puts the IO at the end.
  const auto at = list.begin() + std::clamp(index, 0, static_cast<int>(list.size()));
  TInputOutput* back = list.insert(at, std::move(io))->get();
  // reinsertIO undoes removeIO: the labels are seized again and the list is renumbered.
  back->RecoverLabels();
  onIORemoved(input);  // a composed module renames by position
  return back;
}

int Tmodule::indexOfIO(const TInputOutput& io) const {
  const auto& list = io.isInput() ? Inputs : OutPuts;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &io) return static_cast<int>(i);
  // -1 when io belongs to neither list of this module; the position can be handed back to
  // reinsertIO.
  return -1;
}

void Tmodule::makeLink(int fromIO, int toIO, int toModuleID) {
  // A composed module's input leads inward (to a child or to one of its own
  // outputs); every output leads outward, at the owner's level.
  TInputOutput* from = searchInput(fromIO);
  const TComposedModule* scope = nullptr;
  // Only a composed module creates inputs that are sources (addNewInput); atomic inputs are built
  // with aSource false, so this branch is taken only for a composed module.
  if (from && from->isSource()) {
    scope = static_cast<const TComposedModule*>(this);
  } else {
    from = searchOutput(fromIO);
    scope = Owner;
  }
  if (!from) throw Error("ERROR: IO origen no encontrado.");
  if (from->linked()) throw Error("ERROR: IO origen ya tiene un destino asociado.");
  // HaveModule answers the scope itself or one of its direct children, so a target two levels down
  // is refused; an output of a module with no owner has no scope and is refused.
  Tmodule* target = scope ? scope->HaveModule(toModuleID) : nullptr;
  if (!target) throw Error("ERROR: el módulo destino no es accesible desde ese origen.");
  // At one level a link reaches an input of a module there, or an output of
  // the module that encloses the level.
  TInputOutput* to = target == scope ? target->searchOutput(toIO) : target->searchInput(toIO);
  bool closesLoop = false;
  // From the target, the walk follows each IO that passes on its link (a source) and refuses the
  // link when it comes back to the origin. For example, if the target input of a composed module
  // already leads on to the very output being linked, the link would close a loop.
  for (const TInputOutput* t = to; t && !closesLoop; t = t->isSource() ? t->getTarget() : nullptr) {
    closesLoop = t == from;
  }
  // The target must exist and accept links, and must not close a loop.
  if (!to || !to->isTarget() || closesLoop) throw Error("ERROR: el IO Destino es inváido.");
  from->setTarget(to);
}

void Tmodule::refreshIOLabels() {
  // Only inputs are updated; outputs carry no label here.
  for (auto& io : Inputs) io->updateLabel();
}

// ---- Properties ----

TModuleProperty* Tmodule::AddProperty(const std::string& name, const std::string& value, const std::string& hint,
                                      const std::string& type, const std::string& subtype, bool visible,
                                      bool unique) {
  // Properties stay sorted by upper-cased name: the scan stops at the first name not below key,
  // which is the match or the insertion point; with A and C held, adding "b" inserts it between
  // them.
  const std::string key = upperCase(name);
  auto it = std::find_if(properties.begin(), properties.end(),
                         [&](const auto& p) { return upperCase(p->getName()) >= key; });
  if (it != properties.end() && upperCase((*it)->getName()) == key) {
    TModuleProperty* p = it->get();
    // For a compatible property an explicit value already set wins over the given one, and an
    // empty hint keeps the former hint.
    if (SolveTypeAndSubtypeEqu(p->getType(), p->getSubType(), type, subtype)) {
      if (p->getExplisitValue().empty()) p->setValue(value);
      if (!hint.empty()) p->setHint(hint);
      p->setUnique(unique);
      return p;
    }
    // An incompatible property is replaced only while no child refers to it; a referenced one
    // makes the call throw and stays as it was.
    if (p->getRefernceCount() > 0)
      throw Error("La propiedad " + name + " existe pero no concuerdan el tipo y subtipo");
    // The new property is built before the old one is released, so a failing build leaves the old
    // one holding its reservations.
    auto fresh = createProperty(*this, MySystem.env(), name, value, hint, type, subtype, visible, unique);
    p->release();
    *it = std::move(fresh);
    return it->get();
  }
  auto fresh = createProperty(*this, MySystem.env(), name, value, hint, type, subtype, visible, unique);
  return properties.insert(it, std::move(fresh))->get();
}

void Tmodule::RemoveProperty(const std::string& name) {
  auto it = findByName(properties, name);
  // An unknown name is ignored; a found property gives back its reservations before it is
  // destroyed.
  if (it == properties.end()) return;
  (*it)->release();
  properties.erase(it);
}

TModuleProperty* Tmodule::getProperty(const std::string& name) const {
  auto it = findByName(properties, name);
  return it == properties.end() ? nullptr : it->get();
}

int Tmodule::getPropertyIndex(const std::string& name) const {
  auto it = findByName(properties, name);
  return it == properties.end() ? -1 : static_cast<int>(it - properties.begin());
}

void Tmodule::setPropertyValue(const std::string& name, const std::string& value) {
  TModuleProperty* p = getProperty(name);
  // The error names the property, the module and its identifier, with each part on its own line.
  if (!p)
    throw Error("No se encuentra la propiedad: " + name + "\r\nModulo: " + Name + "\r\nId de módulo: " +
                std::to_string(ID));
  p->setValue(value);
}

std::string Tmodule::getPropertyValueByName(const std::string& name) const {
  const TModuleProperty* p = getProperty(name);
  // An unknown property answers an empty string instead of throwing.
  return p ? p->getValue() : std::string();
}

void Tmodule::ReleaseAllProps() {
  for (auto& p : properties) p->release();
}

void Tmodule::RecoverAllProps() {
  for (auto& p : properties) {
    if (p->isRemoved()) continue;  // comes back when a child refers to it again
    // A property that cannot take back its reservation becomes a message and mark 2 on this
    // module, and the rest still recover.
    try {
      p->recover();
    } catch (const Error& e) {
      addMsg(e.what());
      setMark(2);
    }
  }
}

void Tmodule::RemoveOwnerProperty(const std::string& name) {
  // On a module with no owner nothing happens.
  if (Owner) Owner->PropertyRmv(name);
}

TModuleProperty* Tmodule::AddOwnerProperty(const std::string& name, const std::string& value, const std::string& hint,
                                           const std::string& type, const std::string& subtype, bool unique) {
  // The owner's PropertyAdd also raises the property's reference count, which the matching
  // RemoveOwnerProperty lowers.
  if (!Owner) throw Error("Imposible crear porpiedad.");
  return Owner->PropertyAdd(name, value, hint, type, subtype, true, unique);
}

std::string Tmodule::seizePropertyUniqueValue(const std::string& subtype, const std::string& value) {
  // Unique values are reserved in the model, keyed by the property's subtype.
  return MySystem.seizeUniqueValue(subtype, value);
}

void Tmodule::relesePropertyUniqueValue(const std::string& subtype, const std::string& value) {
  MySystem.releseUniqueValue(subtype, value);
}

// ---- Marks, search, entities ----

void Tmodule::setMark(int v) {
  // The mark is only raised here; a lower value is ignored, and lowering goes through changeMark.
  if (v > mark) changeMark(v);
}

void Tmodule::changeMark(int v) {
  // The walk climbs while a module shows a different mark. At each owner the former mark is
  // uncounted and the new one counted, and the owner's effective mark is carried up. For example,
  // a child going from 0 to 4 under an owner with ownMark 2 and no other marked children leaves
  // the owner's counts as {4:1}, so the owner shows 4 and the climb goes on.
  for (Tmodule* m = this; m && m->mark != v;) {
    const int former = std::exchange(m->mark, v);
    TComposedModule* owner = m->Owner;
    if (!owner) return;
    owner->countChildMark(former, -1);
    owner->countChildMark(v, 1);
    v = owner->markInEffect();
    m = owner;
  }
}

void Tmodule::ResetMark() {
  // Messages, composed own marks and child counts are cleared over the whole subtree, and marks
  // below this module are zeroed directly.
  forEachModule(*this, [this](Tmodule& m) {
    m.Msg.clear();
    if (auto* c = dynamic_cast<TComposedModule*>(&m)) {
      c->ownMark = 0;
      c->childMarks_.clear();
    }
    if (&m != this) m.mark = 0;
  });
  // This module keeps its former mark until now, so changeMark can uncount it in the owner.
  changeMark(0);
}

void Tmodule::addMsg(const std::string& text) {
  // Messages pile up one per line, joined with CRLF.
  if (!Msg.empty()) Msg += "\r\n";
  Msg += text;
}

bool Tmodule::matches(const std::string& candidate, const std::string& text, const TSearchSetings& options) const {
  if (options.exact) return strLike(candidate, text);
  // A non-exact search is a case-insensitive substring test: "caj" matches "Caja", while an exact
  // search also needs the lengths to match under strLike.
  return upperCase(candidate).find(upperCase(text)) != std::string::npos;
}

void Tmodule::searchAndMarck(const std::string& text, const TSearchSetings& o) {
  // Every hit raises the mark to 4 and adds one message, so a property matched in several ways
  // adds several lines.
  auto hit = [&](const std::string& message) {
    setMark(4);
    addMsg(message);
  };
  if (o.ValProp || o.nameProp || o.entitysearch) {
    for (const auto& p : properties) {
      const std::string found = p->getName() + " = " + p->getValue();
      if (o.ValProp && matches(p->getValue(), text, o)) hit(found);
      if (o.nameProp && matches(p->getName(), text, o)) hit(found);
      // A linked property also matches by the name of the property it links to.
      if (o.nameProp && p->isLinked() && matches(p->getLinkedProp()->getName(), text, o)) hit(found);
      if (!o.entitysearch) continue;
      // Entity values of the property's subtype are gathered either in use or in definition; the
      // definition list can be restricted to unique ones.
      auto entities = [&](bool use, bool onlyUnique, const char* how) {
        TSortedStringList<> list;
        if (use) {
          p->getEntityUseValues(list, o.entClass);
        } else {
          p->getEntityDefValues(list, o.entClass, onlyUnique);
        }
        for (const auto& e : list) {
          if (matches(e.key, text, o)) hit("Contiene la enidad " + p->getSubType() + quoted(e.key) + how);
        }
      };
      if (o.entUniques) entities(false, true, " definida como unica");
      if (o.entDef) entities(false, false, " en definición");
      if (o.entUse) entities(true, false, " en uso");
    }
  }
  // Name, caption and class name are checked after the properties, each with its own message.
  if (o.nameMod && matches(Name, text, o)) hit("El nombre contiene: " + quoted(Name));
  if (o.caption && matches(getCaption(), text, o)) hit("La etiqueta contiene: " + quoted(getCaption()));
  if (o.nameClass && matches(getClassModuleName(), text, o))
    hit("Implementa la clase: " + quoted(getClassModuleName()));
}

void Tmodule::publishEntities(TEntitiesMananer& entities) const {
  // Each property adds its own entities to the shared manager.
  for (const auto& p : properties) p->publishEntities(entities);
}

// ---- Removal ----

void Tmodule::releaseNameAndLabels() {
  // nameHeld_ keeps the name from being released twice, and recoverNameAndLabels uses it to know
  // there is something to take back.
  if (nameHeld_) MySystem.ReleaseModuleName(Name);
  nameHeld_ = false;
  for (auto& io : Inputs) io->ReleaseLabels();
}

void Tmodule::recoverNameAndLabels() {
  if (nameHeld_) return;
  const std::string former = Name;
  // If another module took the name meanwhile, the model answers a different one; the module keeps
  // that name, is re-indexed and has its labels refreshed rather than recovered.
  Name = MySystem.SeizeModuleName(former);
  nameHeld_ = true;
  if (Name == former) {
    for (auto& io : Inputs) io->RecoverLabels();
  } else {
    MySystem.moduleRenamed(*this, former);
    refreshIOLabels();
  }
}

void Tmodule::releaseSelf() {
  // Releasing gives back the name, the input labels and the property reservations, and leaves the
  // module's contents in place.
  releaseNameAndLabels();
  ReleaseAllProps();
}

void Tmodule::recoverSelf() {
  // The mark is cleared through changeMark so the owner's counts follow, before properties recover
  // and may set mark 2 again.
  changeMark(0);
  Msg.clear();
  RecoverAllProps();
  recoverNameAndLabels();
}

std::unique_ptr<Tmodule> Tmodule::RemoveSelf() {
  // Reservations are released before detaching; a module with no owner still releases them and
  // answers nullptr.
  releaseSelf();
  return Owner ? Owner->removeModule(ID) : nullptr;
}

void Tmodule::RecoverSelf() {
  // Only reservations and marks are taken back; the module is not put back into any list here.
  recoverSelf();
  if (Owner) Owner->refreshMark();
}

// ---- TAtomicModule -------------------------------------------------------------

TAtomicModule::TAtomicModule(int id, PModuleClass cls, ISystemModel& system, std::span<const TSavedProperty> saved)
    : Tmodule(cls ? cls->getname() : std::string(), id, system), moduleClass(std::move(cls)) {
  // The module is named after its class; a null class gives an empty name and ConstrucByClass
  // builds nothing.
  ConstrucByClass(saved);
}

void TAtomicModule::ConstrucByClass(std::span<const TSavedProperty> saved) {
  if (!moduleClass) return;
  const TModuleClass& c = *moduleClass;
  // IOs are numbered in class order from IOCount: from zero, two inputs and one output get 1, 2
  // and 3. resetModuleClass relies on this numbering to tell whether an IO stayed in place.
  for (int i = 0; i < c.getInputsCount(); ++i) {
    TInputOutput* io = appendIO(true, c.getInputName(i), false, true);
    io->setCaption(c.getInputCaptionDefault(i));
    io->setOriglabel(c.getInputlabelDefault(i));
    if (c.isFirstInput(i)) io->setAsFirst();
  }
  for (int i = 0; i < c.getOutputsCount(); ++i) {
    TInputOutput* io = appendIO(false, c.getOutputName(i), true, false);
    io->setCaption(c.getOutputCaptionDefault(i));
    if (c.isLastOutPut(i)) io->setAsLast();
  }
  for (int i = 0; i < c.getPropertiesCount(); ++i) {
    const std::string& name = c.getPropertyName(i);
    const std::string& type = c.getPropertyType(i);
    const std::string& subtype = c.getPropertySubType(i);
    auto add = [&](const std::string& value) {
      return AddProperty(name, value, c.getPropertyHint(i), type, subtype, c.isVisibleProperty(i),
                         c.isUniqueProperty(i));
    };
    TModuleProperty* p = nullptr;
    // A saved value is reused only for the same name with compatible type and subtype, and never
    // when it is a property reference.
    const auto kept = std::find_if(saved.begin(), saved.end(), [&](const TSavedProperty& v) {
      return strLike(v.name, name) && SolveTypeAndSubtypeEqu(type, subtype, v.type, v.subtype) &&
             !isPropertyReference(v.value);
    });
    if (kept != saved.end()) {
      try {
        p = add(kept->value);
      } catch (const Error&) {
        // refused: the class default stands, and reSetProperty tells why
      }
    }
    // With no saved value, or one AddProperty refused, the class default is used.
    if (!p) p = add(c.getPropertyValue(i));
    // Each class property is referenced once by the module itself.
    p->IncReference();
  }
}

std::string TAtomicModule::getHint() const {
  // A pending message takes the place of the usual "Name: caption" hint.
  if (!Msg.empty()) return Msg;
  const std::string caption = getCaption();
  return caption.empty() ? Name : Name + ": " + caption;
}

void TAtomicModule::reSetProperty(const std::string& name, const std::string& value, const std::string& hint,
                                  const std::string& type, const std::string& subtype, bool unique) {
  (void)unique;
  if (TModuleProperty* p = getProperty(name)) {
    if (!SolveTypeAndSubtypeEqu(p->getType(), p->getSubType(), type, subtype))
      throw Error("La propiedad " + name + " existe pero no concuerdan el tipo y clase");
    // Setting it again would give back and take the same value and reservation.
    if (!p->isLinked() && p->getExplisitValue() == value) return;
    try {
      // A refused value is not left in place: the class default is put back where one exists, and
      // the error is raised again for the caller to report.
      p->resetValue(value);
    } catch (const Error&) {
      // The refused value is gone; the class default keeps the module usable.
      for (int i = 0; moduleClass && i < moduleClass->getPropertiesCount(); ++i) {
        if (!strLike(moduleClass->getPropertyName(i), name)) continue;
        try {
          p->resetValue(moduleClass->getPropertyValue(i));
        } catch (const Error&) {
          // a default its own kind refuses: the property stays empty
        }
      }
      // The original error is raised again even when a default was put back.
      throw;
    }
    return;
  }
  // A module with a class accepts only the class's properties; a module with no class may add new
  // ones, referenced once.
  if (moduleClass) throw Error("La propiedad " + name + " no existe.");
  AddProperty(name, value, hint, type, subtype, false, false)->IncReference();
}

TAtomicClassState TAtomicModule::takeClassState() {
  TAtomicClassState s;
  // Labels and property reservations are given back before the links are removed and the lists
  // moved out.
  for (auto& io : Inputs) io->ReleaseLabels();
  ReleaseAllProps();
  // Every link ending at an input and every link leaving an output is removed and recorded, so
  // putClassState's caller can remake them.
  for (const auto& io : Inputs)
    for (const auto& l : MySystem.removeAllLinksTo(ID, io->getID())) s.links.push_back(l);
  for (const auto& io : OutPuts)
    for (const auto& l : MySystem.removeAllLinksFrom(ID, io->getID())) s.links.push_back(l);
  s.moduleClass = std::move(moduleClass);
  s.inputs = std::move(Inputs);
  s.outputs = std::move(OutPuts);
  s.properties = std::move(properties);
  Inputs.clear();
  OutPuts.clear();
  properties.clear();
  // IOCount restarts at 0 so the next class numbers its IOs from 1.
  s.ioCount = std::exchange(IOCount, 0);
  s.mark = mark;
  s.msg = Msg;
  return s;
}

void TAtomicModule::putClassState(TAtomicClassState&& s) {
  // The saved lists come back as they were; links are not remade here, which is left to the
  // caller.
  moduleClass = std::move(s.moduleClass);
  Inputs = std::move(s.inputs);
  OutPuts = std::move(s.outputs);
  properties = std::move(s.properties);
  IOCount = s.ioCount;
  Msg = s.msg;
  // changeMark keeps the owner's mark counts in step with the restored mark.
  changeMark(s.mark);
  for (auto& io : Inputs) io->RecoverLabels();
  RecoverAllProps();
}

TAtomicClassState TAtomicModule::resetModuleClass(const PModuleClass& newClass) {
  // 1-2: give everything back and take the links off, keeping copies.
  TAtomicClassState old = takeClassState();
  struct SavedIO {
    std::string name;
    int id;
  };
  // Names and identifiers of the former IOs, used by steps 5-6 to match them with the new class.
  std::vector<SavedIO> oldInputs, oldOutputs;
  for (const auto& io : old.inputs) oldInputs.push_back({io->getName(), io->getID()});
  for (const auto& io : old.outputs) oldOutputs.push_back({io->getName(), io->getID()});

  // 3: the new class's inputs, outputs and properties; a class that cannot
  // be built leaves the module as it was.
  moduleClass = newClass;
  try {
    ConstrucByClass();
  } catch (const Error&) {
    // The partly built class is taken out and discarded before the old state returns; the links
    // are copied first because putClassState consumes old.
    takeClassState();
    const std::vector<TLogiclink> links = old.links;
    putClassState(std::move(old));
    for (const TLogiclink& l : links) MySystem.createLink(l.fromModule, l.fromIO, l.toModule, l.toIO);
    throw;
  }

  // Later problems do not stop the change: each becomes a message and mark 2 on the module.
  auto problem = [this](const std::string& text) {
    addMsg(text);
    setMark(2);
  };
  auto relink = [&](const TLogiclink& l) {
    try {
      MySystem.createLink(l.fromModule, l.fromIO, l.toModule, l.toIO);
    } catch (const Error& e) {
      problem(e.what());
    }
  };
  // 4: the former values where they still fit.
  for (const auto& p : old.properties) {
    // Each former explicit value is offered to the new class; refused or unknown properties are
    // reported.
    try {
      reSetProperty(p->getName(), p->getExplisitValue(), p->gethint(), p->getType(), p->getSubType(),
                    p->isExplisitUnique());
    } catch (const Error& e) {
      problem(e.what());
    }
  }
  // 5-6: the former links where the IO is still in the same place.
  for (const SavedIO& former : oldInputs) {
    const TInputOutput* io = getInput(former.name);
    if (!io) {
      problem("Se pierde la entrada " + former.name + " por encontrarse definida en la clase.");
    } else if (io->getID() != former.id) {
      problem("Se pierden los links a la entrada " + former.name + " por encontrarse en una ubicación diferente.");
    } else {
      for (const auto& l : old.links)
        if (l.toModule == ID && l.toIO == former.id) relink(l);
    }
  }
  for (const SavedIO& former : oldOutputs) {
    const TInputOutput* io = getOutput(former.name);
    if (!io) {
      problem("Se pierde la salida " + former.name + " por encontrarse definida en la clase.");
    } else if (io->getID() != former.id) {
      problem("Se pierden los links de la salida " + former.name + " por encontrarse en una ubicación diferente.");
    } else {
      for (const auto& l : old.links)
        if (l.fromModule == ID && l.fromIO == former.id && l.toModule != ID) relink(l);
    }
  }
  // The old state is answered so the caller can put it back.
  return old;
}

void TAtomicModule::setSimResult(int c, int e, int line) {
  if (line < ExecIniLine || line >= ExecEndLine) return;
  current += c;
  // Current counts add up over the lines, while entry keeps the largest value seen.
  entry = std::max(entry, e);
}

void TAtomicModule::getSimResult(int& c, int& e, std::vector<std::string>& texts) const {
  c = current;
  e = entry;
  // texts is indexed by module identifier and grown to fit; a module that wrote no executable
  // lines shows an empty text.
  if (texts.size() < static_cast<size_t>(ID) + 1) texts.resize(static_cast<size_t>(ID) + 1);
  texts[static_cast<size_t>(ID)] = ExecEndLine > ExecIniLine ? countsText(c, e) : std::string();
}

void TAtomicModule::markWarnigCeroEntry() {
  // Only a module with executable lines and no entries is marked, with mark 98 and a message.
  if (ExecEndLine <= ExecIniLine || entry != 0) return;
  setMark(98);
  addMsg(Name + ": Cero entries");
}

// ---- TComposedModule -----------------------------------------------------------

void forEachModule(const Tmodule& top, const std::function<void(const Tmodule&)>& f) {
  // Depth-first, parent before children, with an explicit stack; children are pushed in reverse so
  // they are visited in list order. For a top T holding A (which holds A1) and then B, the order
  // is T, A, A1, B.
  std::vector<const Tmodule*> pending{&top};
  while (!pending.empty()) {
    const Tmodule* m = pending.back();
    pending.pop_back();
    f(*m);
    if (const auto* c = dynamic_cast<const TComposedModule*>(m))
      for (int i = c->getModulesCount() - 1; i >= 0; --i) pending.push_back(c->getModule(i));
  }
}

void forEachModule(Tmodule& top, const std::function<void(Tmodule&)>& f) {
  // The mutable walk reuses the const one and casts each module back.
  forEachModule(static_cast<const Tmodule&>(top), [&](const Tmodule& m) { f(const_cast<Tmodule&>(m)); });
}

TComposedModule::TComposedModule(const std::string& name, int id, ISystemModel& system) : Tmodule(name, id, system) {}

TComposedModule::~TComposedModule() = default;

std::string TComposedModule::getHint() const {
  std::string childHints;
  // Messages of children that have any are gathered, and a composed child contributes its own
  // gathered hint.
  for (const auto& m : Modules) {
    if (!m->hasMsgs()) continue;
    if (!childHints.empty()) childHints += "\r\n";
    childHints += m->getHint();
  }
  if (childHints.empty()) {
    if (!Msg.empty()) return Msg;
    const std::string caption = getCaption();
    return caption.empty() ? Name : Name + ": " + caption;
  }
  // The module's own message comes before its children's.
  return Msg.empty() ? childHints : Msg + "\r\n" + childHints;
}

void TComposedModule::reSetProperty(const std::string& name, const std::string& value, const std::string& hint,
                                    const std::string& type, const std::string& subtype, bool unique) {
  TModuleProperty* p = AddProperty(name, value, hint, type, subtype, true, unique);
  // A property no child refers to is marked removed, so RecoverAllProps skips it.
  if (p->getRefernceCount() <= 0) p->setRemoved(true);
}

TInputOutput* TComposedModule::addNewInput(int id) {
  // Composed inputs are both source and target: they take links from outside and pass them inward.
  TInputOutput* io = appendIO(true, {}, true, true, id);
  io->setAsFirst();
  // The new input is renamed by position with the rest: the third input becomes "Entrada 3".
  renameIOs(true);
  return io;
}

TInputOutput* TComposedModule::addNewOutput(int id) {
  TInputOutput* io = appendIO(false, {}, true, true, id);
  renameIOs(false);
  return io;
}

void TComposedModule::renameIOs(bool input) {
  auto& list = input ? Inputs : OutPuts;
  // Names follow list order from 1, so a removal or reinsertion renumbers the later IOs.
  for (size_t i = 0; i < list.size(); ++i) list[i]->setName((input ? "Entrada " : "Salida ") + std::to_string(i + 1));
}

void TComposedModule::onIORemoved(bool input) { renameIOs(input); }

Tmodule* TComposedModule::addModule(std::unique_ptr<Tmodule> m) {
  // Owner is set before the model is told, so the model sees the module already in place.
  m->Owner = this;
  // A composed child without preferences of its own inherits this module's preferences.
  if (auto* c = dynamic_cast<TComposedModule*>(m.get()); c && !c->preferencesSeted) c->prefs = prefs;
  Modules.push_back(std::move(m));
  MySystem.moduleAttached(*Modules.back());
  // The child's mark is counted, and refreshMark carries it up the owners.
  countChildMark(Modules.back()->getMark(), 1);
  refreshMark();
  return Modules.back().get();
}

Tmodule* TComposedModule::insertModule(std::unique_ptr<Tmodule> m, int index) {
  const int last = static_cast<int>(Modules.size());
  Tmodule* added = addModule(std::move(m));
  // The module is appended and then rotated into place, with index clamped to the former size:
  // inserting D at 1 into [A,B,C] gives [A,D,B,C].
  std::rotate(Modules.begin() + std::clamp(index, 0, last), Modules.end() - 1, Modules.end());
  return added;
}

int TComposedModule::indexOfModule(int id) const {
  for (size_t i = 0; i < Modules.size(); ++i)
    if (Modules[i]->getModuleID() == id) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<Tmodule> TComposedModule::removeModule(int id) {
  auto it = std::find_if(Modules.begin(), Modules.end(), [&](const auto& m) { return m->getModuleID() == id; });
  if (it == Modules.end()) return nullptr;
  // The model is told while the module is still listed and owned, so it can drop the subtree from
  // its indexes.
  MySystem.moduleDetached(**it);
  std::unique_ptr<Tmodule> m = std::move(*it);
  Modules.erase(it);
  m->Owner = nullptr;
  // The removed module's mark is uncounted, so this module may show a lower mark.
  countChildMark(m->getMark(), -1);
  refreshMark();
  return m;
}

std::unique_ptr<Tmodule> TComposedModule::removeModule(const std::string& name) {
  auto it = findByName(Modules, name);
  // A name lookup under strLike, then removal by identifier.
  return it == Modules.end() ? nullptr : removeModule((*it)->getModuleID());
}

Tmodule* TComposedModule::HaveModule(int id) const {
  // Answers this module or a direct child. When the model indexes this module, the index answers
  // and the owner is checked; otherwise the children are scanned.
  if (id == ID) return const_cast<TComposedModule*>(this);
  if (MySystem.lookupModule(ID) == this) {
    Tmodule* found = MySystem.lookupModule(id);
    return found && found->getOwnerModule() == this ? found : nullptr;
  }
  for (const auto& m : Modules)
    if (m->getModuleID() == id) return m.get();
  return nullptr;
}

Tmodule* TComposedModule::SearchModule(int id) const {
  if (id == ID) return const_cast<TComposedModule*>(this);
  // The model indexes its tree: the module found is below this one when
  // this one is among its owners.
  if (MySystem.lookupModule(ID) == this) {
    Tmodule* found = MySystem.lookupModule(id);
    // A module with no owner answers whatever the model's index holds.
    if (!Owner) return found;
    // Otherwise the found module counts only when this module is among its owners at any depth.
    for (const TComposedModule* o = found ? found->getOwnerModule() : nullptr; o; o = o->getOwnerModule())
      if (o == this) return found;
    return nullptr;
  }
  // A module the model does not index is searched with an explicit stack over its composed
  // descendants.
  std::vector<const TComposedModule*> pending{this};
  while (!pending.empty()) {
    const TComposedModule* c = pending.back();
    pending.pop_back();
    for (const auto& m : c->Modules) {
      if (m->getModuleID() == id) return m.get();
      if (auto* k = dynamic_cast<const TComposedModule*>(m.get())) pending.push_back(k);
    }
  }
  return nullptr;
}

void TComposedModule::ChangeModuleOrder(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<Tmodule>> ordered;
  // Named children come first in the given order; unknown names are skipped and the rest keep
  // their order after them. For [A,B,C] and names C, X, A the result is [C,A,B].
  for (const auto& n : names) {
    auto it = findByName(Modules, n);
    if (it == Modules.end()) continue;
    ordered.push_back(std::move(*it));
    Modules.erase(it);
  }
  for (auto& m : Modules) ordered.push_back(std::move(m));
  Modules = std::move(ordered);
}

std::vector<std::string> TComposedModule::getModuleNamesList() const {
  std::vector<std::string> out;
  for (const auto& m : Modules) out.push_back(m->getName());
  return out;
}

TModuleProperty* TComposedModule::PropertyAdd(const std::string& name, const std::string& value,
                                              const std::string& hint, const std::string& type,
                                              const std::string& subtype, bool visible, bool unique) {
  TModuleProperty* p = AddProperty(name, value, hint, type, subtype, visible, unique);
  // Each child using the property adds one reference; PropertyRmv takes it off, and an unknown
  // name is ignored.
  p->IncReference();
  return p;
}

void TComposedModule::PropertyRmv(const std::string& name) {
  if (TModuleProperty* p = getProperty(name)) p->DecReference();
}

void TComposedModule::setMark(int v) {
  // Only ownMark rises here; the shown mark can still be higher because of the children's counts.
  ownMark = std::max(ownMark, v);
  refreshMark();
}

void TComposedModule::countChildMark(int m, int change) {
  // Zero marks are not counted, and an entry is dropped when its count reaches zero, so the last
  // entry is the highest mark a child shows.
  if (m == 0) return;
  if ((childMarks_[m] += change) <= 0) childMarks_.erase(m);
}

int TComposedModule::markInEffect() const {
  // With ownMark 2 and child counts {4:1, 98:2}, the effective mark is 98.
  return childMarks_.empty() ? ownMark : std::max(ownMark, childMarks_.rbegin()->first);
}

void TComposedModule::refreshMark() { changeMark(markInEffect()); }

bool TComposedModule::hasMsgs() const {
  // True when this module or any module below it holds a message.
  return !Msg.empty() || std::any_of(Modules.begin(), Modules.end(), [](const auto& m) { return m->hasMsgs(); });
}

void TComposedModule::searchAndMarck(const std::string& text, const TSearchSetings& options) {
  Tmodule::searchAndMarck(text, options);
  for (auto& c : Modules) c->searchAndMarck(text, options);
}

void TComposedModule::publishEntities(TEntitiesMananer& entities) const {
  Tmodule::publishEntities(entities);
  for (const auto& c : Modules) c->publishEntities(entities);
}

int TComposedModule::replaceModuleClass(const PModuleClass& oldClass, const PModuleClass& newClass) {
  // Classes are compared as PModuleClass values, and the count covers replacements at every depth.
  int count = 0;
  for (auto& c : Modules) {
    if (auto* a = dynamic_cast<TAtomicModule*>(c.get())) {
      if (a->getModuleClass() == oldClass) {
        a->resetModuleClass(newClass);
        ++count;
      }
    } else {
      // A child that is not atomic is handled as composed and searched in turn.
      count += static_cast<TComposedModule*>(c.get())->replaceModuleClass(oldClass, newClass);
    }
  }
  return count;
}

void TComposedModule::setSimResult(int current, int entry, int line) {
  // Every child gets the line, and each atomic module keeps only the lines it wrote.
  for (auto& c : Modules) c->setSimResult(current, entry, line);
}

void TComposedModule::resetSimResult() {
  for (auto& c : Modules) c->resetSimResult();
}

void TComposedModule::getSimResult(int& current, int& entry, std::vector<std::string>& texts) const {
  current = 0;
  entry = 0;
  for (const auto& c : Modules) {
    int cc = 0, ce = 0;
    c->getSimResult(cc, ce, texts);
    current += cc;
    // Current counts are summed over the children and entries take the maximum, as in an atomic
    // module.
    entry = std::max(entry, ce);
  }
  if (texts.size() < static_cast<size_t>(ID) + 1) texts.resize(static_cast<size_t>(ID) + 1);
  texts[static_cast<size_t>(ID)] = countsText(current, entry);
}

void TComposedModule::markWarnigCeroEntry() {
  for (auto& c : Modules) c->markWarnigCeroEntry();
}

void TComposedModule::SetGenPreferences(const TGenPreferences& p) {
  prefs = p;
  // Without visiting modules that have no inputs, or without links deciding
  // the order, only forcing reaches every child.
  if (!prefs.GenNoInputsMod || !prefs.GenByLinks) prefs.GenForce = true;
  // Marks the preferences as this module's own, so addModule does not overwrite them with the
  // owner's.
  preferencesSeted = true;
}

void TComposedModule::ProrrogeGenPreferen() {
  for (auto& c : Modules) {
    if (auto* composed = dynamic_cast<TComposedModule*>(c.get())) {
      // Every composed descendant gets a copy of these preferences, whatever it had before.
      composed->prefs = prefs;
      composed->ProrrogeGenPreferen();
    }
  }
}

void TComposedModule::releaseSelf() {
  // Children give back their reservations before this module does.
  for (auto& c : Modules) c->releaseSelf();
  Tmodule::releaseSelf();
}

void TComposedModule::recoverSelf() {
  // The own mark is dropped and the children are recovered one by one; their changeMark calls
  // rebuild this module's child counts, and refreshMark then shows the result.
  ownMark = 0;
  Tmodule::recoverSelf();
  for (auto& c : Modules) c->recoverSelf();
  refreshMark();
}

}  // namespace kavrel
