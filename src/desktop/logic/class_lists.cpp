/*
 * Builds the rows of the system and model class lists and runs the dialogs that name classes.
 * TClassImportChoice keeps the classes picked from a file as (class name, new name) pairs in
 * picking order. Every pick or rename is judged by running the planner over all current picks with
 * the candidate last and reading the last result. result runs the planner once over the final
 * picks and keeps the accepted classes.
 */
#include "desktop/logic/class_lists.h"

#include <algorithm>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/classes/system_class_factory.h"

namespace kavrel {

namespace {

// The row carries the class itself besides its name, description and image.
TClassListItem itemOf(const PClassClass& c, bool greyed) {
  return {c->getClassName(), c->getDescription(), c->getImage(), greyed, c};
}

// A collision found for a new name is told in the words of a rename.
std::string renameText(const std::string& refusalKey) {
  if (refusalKey == "EMBB_CLASS_EXISTS_IN_SYSTEM") return getMSG("EMBB_RENAMECLASS_EXISTS_IN_SYSTEM");
  if (refusalKey == "EMBB_CLASS_EXISTS_IN_MODEL") return getMSG("EMBB_RENAMECLASS_EXISTS_IN_MODEL");
  if (refusalKey == "EMBB_CLASS_SAME_NAME_USED") return getMSG("EMBB_RENAMECLASS_SAME_NAME_USED");
  return getMSG(refusalKey);
}

}  // namespace

std::vector<TClassListItem> SystemClassItems(const TSystemClassFactory& store, const TgpssModel* active) {
  std::vector<TClassListItem> items;
  for (const PClassClass& c : store.getRegisteredSystemClasses())
    items.push_back(itemOf(c, active != nullptr && active->systemClassIsHidden(c->getClassName())));
  return items;
}

std::vector<TClassListItem> ModelClassItems(const TgpssModel* active) {
  std::vector<TClassListItem> items;
  // Without an active model there are no model classes to list.
  if (active == nullptr) return items;
  for (const PClassClass& c : active->getClasses().getModelClasses())
    items.push_back(itemOf(c, false));
  return items;
}

bool AskClassName(ITextPrompt& prompt, const std::string& initial,
                  const std::function<std::string(const std::string& name)>& tryName,
                  const std::function<void(const std::string& refusal)>& refuse) {
  std::string proposed = initial;
  // Asks until a name is accepted or the prompt is cancelled; a refused answer becomes the next
  // proposal, so the user edits what they typed.
  for (;;) {
    const auto answer = prompt.askText(getMSG("DLG_INPUTNAMECLASSTITLE"), getMSG("DLG_INPUTNAMECLASS"), proposed);
    if (!answer) return false;
    const std::string refusal = tryName(*answer);
    if (refusal.empty()) return true;
    refuse(refusal);
    proposed = *answer;
  }
}

TClassImportChoice::TClassImportChoice(std::vector<PClassClass> fileClasses, Planner planner)
    : fileClasses_(std::move(fileClasses)), planner_(std::move(planner)) {}

std::vector<std::string> TClassImportChoice::available() const {
  std::vector<std::string> names;
  for (const PClassClass& c : fileClasses_) {
    const std::string& name = c->getClassName();
    // Each file class is offered until it has been picked once, whatever name it was picked under.
    if (std::none_of(picked_.begin(), picked_.end(), [&](const Picked& p) { return p.className == name; }))
      names.push_back(name);
  }
  return names;
}

// The candidate replaces the pick at `skip`: with picks A and B, renaming index 0 to C judges [B,
// (A, C)]; passing picked_.size() replaces nothing.
TImportResult TClassImportChoice::judge(const TImportChoice& candidate, size_t skip) const {
  std::vector<TImportChoice> chosen;
  for (size_t i = 0; i < picked_.size(); ++i)
    if (i != skip) chosen.push_back({picked_[i].className, picked_[i].name});
  chosen.push_back(candidate);
  // The last result is the candidate's, as it was appended last.
  return planner_(fileClasses_, chosen).back();
}

std::string TClassImportChoice::pick(const std::string& className) {
  const std::vector<std::string> free = available();
  // A class not in the file, or already picked, is refused with the same message.
  if (std::find(free.begin(), free.end(), className) == free.end()) return getMSG("MAIN_NOT_FOUND_CLASSES_IN_FILE");
  // A new pick keeps the class's own name.
  const TImportResult r = judge({className, className}, picked_.size());
  if (!r.accepted()) return r.message;
  picked_.push_back({className, className});
  return {};
}

std::vector<std::string> TClassImportChoice::pickAll() {
  std::vector<std::string> refusals;
  for (const std::string& name : available())
    if (const std::string why = pick(name); !why.empty()) refusals.push_back(name + ": " + why);
  return refusals;
}

void TClassImportChoice::unpick(size_t index) {
  // An index out of range is ignored.
  if (index < picked_.size()) picked_.erase(picked_.begin() + static_cast<long>(index));
}

std::string TClassImportChoice::rename(size_t index, const std::string& newName) {
  // An index out of range answers no refusal and changes nothing.
  if (index >= picked_.size()) return {};
  const std::string name = trim(newName);
  if (name.empty()) return getMSG("DLG_INPUTNAMECLASSEMPTY");
  const TImportResult r = judge({picked_[index].className, name}, index);
  // A refusal with a key is reworded as a rename; one without a key is shown with the planner's
  // message.
  if (!r.accepted()) return r.refusalKey.empty() ? r.message : renameText(r.refusalKey);
  picked_[index].name = name;
  return {};
}

std::vector<PClassClass> TClassImportChoice::result() const {
  std::vector<TImportChoice> chosen;
  for (const Picked& p : picked_) chosen.push_back({p.className, p.name});
  std::vector<PClassClass> classes;
  // Refused picks are dropped silently here; the classes come in picking order.
  for (const TImportResult& r : planner_(fileClasses_, chosen))
    if (r.accepted()) classes.push_back(r.objCC);
  return classes;
}

}  // namespace kavrel
