// The commands of the two class lists: import, export, rename, delete, and
// the classes dragged from one list to the other.
#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "desktop/logic/desktop_workspace.h"
#include "logicEngine/classes/class_files.h"

namespace kavrel {

// For each open model in order_, the deleted class (when one is named) is dropped before the
// system classes are reloaded. Then the lists are refilled, and changed() tells the view.
void TDesktopWorkspace::systemClassesChanged(const std::string& removed) {
  for (TgpssModel* m : order_) {
    if (!removed.empty()) m->getClasses().deleteSystemClass(removed);
    m->getClasses().reloadSystemClases();
  }
  if (view_ != nullptr) view_->classesChanged();
  changed();
}

// An unsuccessful result is shown in an error dialog titled by errorTitleKey of its code. Only
// EditCode::Done refills the lists, signals a change and answers true. A result that is ok but not
// Done therefore passes without any dialog and answers false.
bool TDesktopWorkspace::report(const TEditResult& r) {
  if (!r.ok())
    dialog_.showGDlg(getMSG(errorTitleKey(r.code)), r.message, DialogKind::Error, buttonBit(DialogButton::OK),
                     DialogButton::OK);
  if (r.code == EditCode::Done && view_ != nullptr) view_->classesChanged();
  if (r.code == EditCode::Done) changed();
  return r.code == EditCode::Done;
}

bool TDesktopWorkspace::importClasses(TgpssModel* model) {
  // Refused before any dialog in three cases: start-up has not run, no import window is set, or
  // the model is not one this workspace holds.
  if (!started_ || importWindow_ == nullptr || (model != nullptr && entryOf(*model) == nullptr)) return false;
  const auto chosen = files_.openFile(TFileKind::Class);
  if (!chosen) return false;
  std::vector<PClassClass> fileClasses;
  try {
    fileClasses = readClassDocument(TClassesLoader(workspace_.env()), trim(*chosen));
  } catch (const Error& e) {
    dialog_.showGDlg(getMSG("DLG_INFORMATION"), e.what(), DialogKind::Information, buttonBit(DialogButton::OK),
                     DialogButton::OK);
    return false;
  }
  // The planner judges each pick as the user makes it. With no model it judges against the system
  // store. With a model it judges against the model's classes and the class names the model uses.
  // So the import window can refuse a collision at once.
  TClassImportChoice::Planner planner;
  if (model == nullptr) {
    planner = [this](const std::vector<PClassClass>& file, const std::vector<TImportChoice>& picks) {
      return planImportIntoSystem(file, picks, workspace_.scFactory());
    };
  } else {
    planner = [model](const std::vector<PClassClass>& file, const std::vector<TImportChoice>& picks) {
      return planImportIntoModel(file, picks, model->getClasses(), model->getUsedClassesNames());
    };
  }
  TClassImportChoice choice(std::move(fileClasses), planner);
  if (!importWindow_->choose(choice)) return false;
  const std::vector<PClassClass> classes = choice.result();
  if (classes.empty()) return false;
  // Into a model, all the picked classes go in one edit, and report shows its outcome.
  if (model != nullptr) return report(model->addModelClasses(classes));
  // Into the system store, each class is added on its own. A class the store throws on is shown
  // and skipped, and the rest are still added. The models reload only when at least one class went
  // in.
  bool added = false;
  for (const PClassClass& c : classes) {
    c->setAsSystemClass();
    try {
      workspace_.scFactory().addClass(c);
      added = true;
    } catch (const Error& e) {
      showError(e.what());
    }
  }
  if (added) systemClassesChanged();
  return added;
}

bool TDesktopWorkspace::exportClass(TgpssModel* model, const std::string& name) {
  if (!started_) return false;
  // The model's own classes are searched, or the system store when there is no model. An unknown
  // name answers false without a dialog.
  const PClassClass c =
      model != nullptr ? model->getClasses().getModelClassByName(name) : workspace_.scFactory().getClass(name);
  if (!c) return false;
  const auto chosen = files_.saveFile(TFileKind::Class, c->getClassName() + ".gclass");
  if (!chosen) return false;
  try {
    // The chosen path is trimmed and given the class-file suffix before writing. A write error is
    // shown and answers false.
    TSystemModelFactory::exportClasses({c}, WithSuffix(trim(*chosen), TFileKind::Class));
  } catch (const Error& e) {
    showError(e.what());
    return false;
  }
  return true;
}

bool TDesktopWorkspace::renameModelClass(TgpssModel& model, const std::string& name) {
  // Refused when the model is not held here, no rename prompt is set, or the model has no class of
  // that name.
  if (entryOf(model) == nullptr || prompt_ == nullptr || !model.getClasses().getModelClassByName(name)) return false;
  // last keeps the outcome of the most recent attempt, so it can be reported once the prompt ends.
  TEditResult last = TEditResult::nothing();
  // A name the rules refuse is asked again; any other failure ends it.
  const auto tryName = [&](const std::string& answer) {
    last = model.renameModelClass(name, answer);
    return last.code == EditCode::NotValid ? last.message : std::string();
  };
  const auto refuse = [&](const std::string&) { report(last); };
  // A NotValid answer is shown and the prompt asks again. Any other outcome makes tryName answer
  // empty, so AskClassName reports the name as taken. report(last) then shows a failure that is
  // not NotValid and answers true only for Done.
  return AskClassName(*prompt_, name, tryName, refuse) && report(last);
}

bool TDesktopWorkspace::deleteModelClass(TgpssModel& model, const std::string& name) {
  if (entryOf(model) == nullptr) return false;
  // The model's own delete asks its questions through dialog_; report shows a refusal.
  return report(model.deleteModelClass(name, dialog_));
}

// A drop onto the list it came from is never allowed, and both directions need an active model.
// Example: a model class "Cola" dragged onto the system list is taken only while the store has no
// class named "Cola".
bool TDesktopWorkspace::canDropClass(bool ontoSystem, const std::string& name, bool fromSystem) const {
  if (!started_ || name.empty()) return false;
  if (ontoSystem) return !fromSystem && active_ != nullptr && !workspace_.scFactory().getClass(name);
  return fromSystem && active_ != nullptr && !active_->getClasses().classIsDefinedInsideModel(name);
}

bool TDesktopWorkspace::dropClass(bool ontoSystem, const std::string& name, bool fromSystem) {
  if (!canDropClass(ontoSystem, name, fromSystem)) return false;
  // Onto the model list, the active model embeds the system class.
  if (!ontoSystem) return report(active_->embedSystemClass(name, dialog_));
  const PClassClass source = active_->getClasses().getModelClassByName(name);
  if (!source) return false;
  if (dialog_.showGDlg(getMSG("DLG_WARNING"), getMSG("DLG_EMBSYSSHURE"), DialogKind::Confirmation,
                       DialogButton::Yes | DialogButton::No, DialogButton::Yes) != dialogResult(DialogButton::Yes))
    return false;
  // The system store gets a clone marked as a system class. The active model keeps its own class
  // unchanged.
  PClassClass copy = source->clone();
  copy->setAsSystemClass();
  try {
    // A store error is shown, and the store and models stay as they were.
    workspace_.scFactory().addClass(copy);
  } catch (const Error& e) {
    showError(e.what());
    return false;
  }
  systemClassesChanged();
  return true;
}

}  // namespace kavrel
