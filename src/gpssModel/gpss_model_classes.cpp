// The model's classes seen from the facade: embedding, adding, replacing,
// renaming and deleting model classes.
#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"

namespace kavrel {

namespace {

// Manages the model's classes: it lists and resolves class names, copies system classes into the
// model, adds, replaces, renames and deletes model classes, and moves modules from one class to
// another. A picker entry is a class name plus " (Modelo)" or " (Sistema)", and listedClass turns
// an entry back into a class. Edits to the class set itself end in classesChanged, which drops the
// undo history and flags a pending save. Replacing the class of modules instead runs an undoable
// command through runCommand.
const char* const kModelSuffix = " (Modelo)";
// listedClass strips these suffixes to choose the collection to search, so an entry built by the
// candidate lists resolves to the class it was built from.
const char* const kSystemSuffix = " (Sistema)";

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test comes first, so text.size() - tail.size() cannot wrap when text is shorter than
  // tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void sortIgnoringCase(std::vector<std::string>& names) {
  // The sort is stable: entries equal under upperCase keep the order in which they were appended.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return upperCase(a) < upperCase(b); });
}

bool ask(IMessageDialog& dialog, const std::string& key) {
  // Only an explicit Yes confirms; No or any other dialog result counts as a refusal.
  return dialog.showGDlg(getMSG("DLG_WARNING"), getMSG(key), DialogKind::Confirmation,
                         DialogButton::Yes | DialogButton::No, DialogButton::Yes) == dialogResult(DialogButton::Yes);
}

}  // namespace

// Each edit of the class set ends here. The undo/redo history is cleared and a save is flagged as
// pending.
void TgpssModel::classesChanged() {
  clearUndoRedo();
  notifyChangesPendingForSave();
}

std::vector<std::string> TgpssModel::hiddenSystemClasses() const {
  std::vector<std::string> hidden;
  for (const PClassClass& c : classes_.getSystemClasses())
    if (systemClassIsHidden(c->getClassName())) hidden.push_back(c->getClassName());
  return hidden;
}

// A name that the model defines itself reports false before the system lookup. An unknown system
// name throws instead of returning false. A class counts as used when modules use its module class
// or a recorded undo/redo command refers to its name.
bool TgpssModel::systemClassIsUsed(const std::string& name) const {
  if (classes_.classIsDefinedInsideModel(name)) return false;
  const PClassClass c = classes_.getSystemClassByName(name);
  if (!c) throw Error(getMSG("DLG_UNKNOWNCLASS"));
  return logic_.isUsedClass(c->getModuleClass()) || classNameUsedByUndoRedoCommands(name);
}

// Checks run in this order: the name is already in the model, no system class has that name, then
// the user's confirmation. The model then holds a clone, and every module on the system class's
// module class is moved to the clone's.
TEditResult TgpssModel::embedSystemClass(const std::string& name, IMessageDialog& dialog) {
  if (classes_.classIsDefinedInsideModel(name)) return TEditResult::error(EditCode::NotValid, getMSG("EMBB_CLASS_EXISTS_IN_MODEL"));
  const PClassClass system = classes_.getSystemClassByName(name);
  if (!system) return TEditResult::error(EditCode::Failed, "ERROR: no existe la clase del sistema " + name + ".");
  if (!ask(dialog, "DLG_EMBMODSHURE")) return TEditResult::nothing();
  PClassClass copy = system->clone();
  copy->setAsModelClass();
  classes_.addModelClass(copy);
  logic_.replaceModuleClass(system->getModuleClass(), copy->getModuleClass());
  classesChanged();
  return TEditResult::done();
}

TEditResult TgpssModel::addModelClasses(const std::vector<PClassClass>& classes) {
  // All names are checked before anything is added, so one bad entry adds none. With two entries
  // named "Cola", index 1 finds "Cola" among the earlier entries and the whole batch is refused.
  for (size_t i = 0; i < classes.size(); ++i) {
    const std::string& name = classes[i]->getClassName();
    const bool twice = std::any_of(classes.begin(), classes.begin() + static_cast<long>(i),
                                   [&](const PClassClass& c) { return strLike(c->getClassName(), name); });
    if (twice || classes_.classIsDefinedInsideModel(name))
      return TEditResult::error(EditCode::NotValid, getMSG("EMBB_CLASS_EXISTS_IN_MODEL"));
  }
  for (const PClassClass& c : classes) {
    c->setAsModelClass();
    classes_.addModelClass(c);
  }
  classesChanged();
  return TEditResult::done();
}

// Lists every model class as "name (Modelo)". A system class is left out only when a model class
// of the same name exists and that name is among the used class names. Any other system class is
// listed as "name (Sistema)".
std::vector<std::string> TgpssModel::replaceClassNewCandidates() const {
  std::vector<std::string> out;
  for (const PClassClass& c : classes_.getModelClasses()) out.push_back(c->getClassName() + kModelSuffix);
  const std::vector<std::string> used = getUsedClassesNames();
  for (const PClassClass& c : classes_.getSystemClasses()) {
    const std::string& name = c->getClassName();
    const bool hiddenAndUsed = classes_.classIsDefinedInsideModel(name) &&
                               std::any_of(used.begin(), used.end(), [&](const std::string& u) { return strLike(u, name); });
    if (!hiddenAndUsed) out.push_back(name + kSystemSuffix);
  }
  sortIgnoringCase(out);
  return out;
}

// For example, "Cola (Modelo)" looks up the model class "Cola". A name with neither suffix goes to
// the prioritized lookup.
PClassClass TgpssModel::listedClass(const std::string& listed) const {
  if (endsWith(listed, kModelSuffix))
    return classes_.getModelClassByName(listed.substr(0, listed.size() - std::string(kModelSuffix).size()));
  if (endsWith(listed, kSystemSuffix))
    return classes_.getSystemClassByName(listed.substr(0, listed.size() - std::string(kSystemSuffix).size()));
  return classes_.getPrioritizedClassByName(listed);
}

std::string TgpssModel::testClassCompatibility(const std::string& current, const std::string& replacement) const {
  const PClassClass a = listedClass(current), b = listedClass(replacement);
  // An empty string is returned when either entry resolves to no class, so no compatibility test
  // runs.
  if (!a || !b) return {};
  return testCompatibility(*a->getModuleClass(), *b->getModuleClass());
}

// Returns a message-catalogue key, not the message text. An empty result means both names are set
// and they differ under strLike.
std::string TgpssModel::checkReplaceClass(const std::string& current, const std::string& replacement) {
  if (trim(current).empty()) return "REPLACE_CLASS_FORM_OLD_NONE_SELECTED";
  if (trim(replacement).empty()) return "REPLACE_CLASS_FORM_NEW_NONE_SELECTED";
  if (strLike(current, replacement)) return "REPLACE_CLASS_FORM_SAME_SELECTED";
  return {};
}

TEditResult TgpssModel::replaceClass(const std::string& current, const std::string& replacement) {
  if (const std::string key = checkReplaceClass(current, replacement); !key.empty())
    return TEditResult::error(EditCode::Failed, getMSG(key));
  // The current class is looked up as a plain name. The replacement may carry a suffix because it
  // goes through listedClass.
  const PClassClass oldClass = classes_.getPrioritizedClassByName(current);
  const PClassClass newClass = listedClass(replacement);
  if (!oldClass || !newClass) return TEditResult::error(EditCode::Failed, getMSG("REPLACE_CLASS_FORM_NEW_NONE_SELECTED"));
  // Catches two different strings that resolve to one class, such as a plain name and a suffixed
  // entry.
  if (oldClass == newClass) return TEditResult::error(EditCode::Failed, getMSG("REPLACE_CLASS_FORM_SAME_SELECTED"));
  const std::vector<int> ids = logic_.modulesOfClass(oldClass->getModuleClass());
  // When no module uses the old class, no command is recorded.
  if (ids.empty()) return TEditResult::nothing();
  return replaceModulesClass(ids, newClass,
                             "Reemplazar la clase " + oldClass->getClassName() + " por " + newClass->getClassName());
}

TEditResult TgpssModel::replaceModulesClass(const std::vector<int>& ids, const PClassClass& replacement,
                                            const std::string& description) {
  // The module change is wrapped inside a class-replacement command and run through runCommand.
  // This class edit therefore stays undoable, unlike embedding or adding.
  auto change = std::make_unique<TCmdReplaceModulesClass>(logic_, ids, replacement->getModuleClass(), description);
  return runCommand(std::make_unique<TCmdReplaceClass>(getActiveView(), logic_, classes_, std::move(change), replacement));
}

// The module's own class is skipped by name. A system class that a model class of the same name
// shadows is always left out here, whether or not it is used.
std::vector<std::string> TgpssModel::replaceIntanceClassCandidates(int id) const {
  const std::string own = logic_.FindModule(id).getClassModuleName();
  std::vector<std::string> out;
  for (const PClassClass& c : classes_.getModelClasses())
    if (!strLike(c->getClassName(), own)) out.push_back(c->getClassName() + kModelSuffix);
  for (const PClassClass& c : classes_.getSystemClasses())
    if (!strLike(c->getClassName(), own) && !classes_.classIsDefinedInsideModel(c->getClassName()))
      out.push_back(c->getClassName() + kSystemSuffix);
  sortIgnoringCase(out);
  return out;
}

TEditResult TgpssModel::replaceIntanceClass(int id, const std::string& replacement) {
  const std::vector<std::string> candidates = replaceIntanceClassCandidates(id);
  const PClassClass c = listedClass(replacement);
  // A replacement also counts as listed when it resolves to the same class as a listed entry, for
  // example a name typed without its suffix.
  const bool listed = std::find(candidates.begin(), candidates.end(), replacement) != candidates.end() ||
                      (c && std::any_of(candidates.begin(), candidates.end(),
                                        [&](const std::string& l) { return listedClass(l) == c; }));
  if (trim(replacement).empty() || !c || !listed)
    return TEditResult::error(EditCode::Failed, getMSG("REPLACE_CLASS_FORM_NONE_SELECTED"));
  const Tmodule& m = logic_.FindModule(id);
  // On success the result carries the module's id.
  TEditResult r = replaceModulesClass({id}, c, "Reemplazar la clase del módulo " + m.getName());
  if (r.ok()) r.id = id;
  return r;
}

TEditResult TgpssModel::renameModelClass(const std::string& oldName, const std::string& newName) {
  if (!classes_.getModelClassByName(oldName)) return TEditResult::error(EditCode::Failed, getMSG("DLG_MODELCLASSNAMENOTFOUND"));
  const std::string name = trim(newName);
  if (name.empty()) return TEditResult::error(EditCode::NotValid, getMSG("DLG_INPUTNAMECLASSEMPTY"));
  const PClassClass other = classes_.getModelClassByName(name);
  // Renaming a class to its own name, such as a change of letter case, passes because other is
  // then the old class.
  if (other && other != classes_.getModelClassByName(oldName))
    return TEditResult::error(EditCode::NotValid, getMSG("DLG_INPUTNAMECLASSINVALID"));
  // Modules of a system class of that name would take the model class when
  // the model is read again.
  if (const PClassClass system = classes_.getSystemClassByName(name); system && logic_.isUsedClass(system->getModuleClass()))
    return TEditResult::error(EditCode::NotValid, getMSG("INVALID_CLASSNAME_EXISTS_ON_SYSTEM"));
  try {
    classes_.replaceModelClassName(oldName, name);
  } catch (const Error& e) {
    // A refusal by the class list becomes a NotValid result instead of an exception.
    return TEditResult::error(EditCode::NotValid, e.what());
  }
  classesChanged();
  return TEditResult::done();
}

// Builds a fresh model class with a default 100×50 size. The class is not added to classes_.
PClassClass TgpssModel::newModelClass() const {
  auto c = std::make_shared<TClassClass>(logic_.env());
  c->setAsModelClass();
  c->setWidth(100);
  c->setHeight(50);
  return c;
}

// Collects the lists a class editor checks a name against. otherModelClasses leaves out the class
// being edited, so keeping its own name is not a clash.
TClassAcceptance TgpssModel::classAcceptance(const std::string& originalName) const {
  TClassAcceptance in;
  in.originalName = originalName;
  in.modelClasses = classes_.getModelClassesNames();
  for (const std::string& name : in.modelClasses)
    if (!strLike(name, originalName)) in.otherModelClasses.push_back(name);
  in.classesWithInstances = getUsedClassesNames();
  return in;
}

// The edited class is marked as a model class before any check. An empty original name means a new
// class, which goes through addModelClass.
TEditResult TgpssModel::acceptEditedClass(const std::string& originalName, const PClassClass& edited) {
  if (!edited) return TEditResult::error(EditCode::Failed, getMSG("DLG_MODELCLASSNAMENOTFOUND"));
  edited->setAsModelClass();
  if (trim(originalName).empty()) return addModelClass(edited);
  const PClassClass old = classes_.getModelClassByName(originalName);
  if (!old) return TEditResult::error(EditCode::Failed, getMSG("DLG_MODELCLASSNAMENOTFOUND"));
  // The class list is updated before the modules are moved from the old module class to the edited
  // one.
  classes_.replaceModelClass(originalName, edited);
  logic_.replaceModuleClass(old->getModuleClass(), edited->getModuleClass());
  // The figures of its modules take the new size; their ports come from the
  // class when the diagrams are made again.
  for (const int id : graph_.ids()) {
    TPersistentGraphModule* r = graph_.find(id);
    if (!r || r->kind != kGraphAtomic) continue;
    const TAtomicModule* m = nullptr;
    try {
      // dynamic_cast yields null for a module that is not atomic, so such records are skipped by
      // the test below.
      m = dynamic_cast<const TAtomicModule*>(&logic_.FindModule(id));
    } catch (const Error&) {
      continue;  // a record of a module no longer in the model
    }
    if (m && m->getModuleClass() == edited->getModuleClass()) {
      r->width = edited->getWidth();
      r->height = edited->getHeight();
    }
  }
  classesChanged();
  return TEditResult::done();
}

TEditResult TgpssModel::deleteModelClass(const std::string& name, IMessageDialog& dialog) {
  const PClassClass c = classes_.getModelClassByName(name);
  if (!c) return TEditResult::error(EditCode::Failed, "ERROR: no existe en el modelo la clase " + name + ".");
  // A class used by a module or named by a recorded undo/redo command is refused before the user
  // is asked.
  if (logic_.isUsedClass(c->getModuleClass()) || classNameUsedByUndoRedoCommands(name))
    return TEditResult::error(EditCode::NotValid, getMSG("DLG_ERRDELMODCLASS"));
  if (!ask(dialog, "DLG_DELMODCLASS")) return TEditResult::nothing();
  classes_.deleteModelClass(name);
  classesChanged();
  return TEditResult::done();
}

}  // namespace kavrel
