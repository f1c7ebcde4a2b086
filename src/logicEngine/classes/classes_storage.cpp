/*
 * Holds a model's two class lists as entries carrying an ID, a stored name and the class. Every
 * lookup by name checks the stored className with strLike and takes the first match. The
 * prioritized lookups try the model list before the system list. IDs come from makeID, and
 * getClassByID uses their leading digit to choose the list. Deleting a model class reports its
 * index to unloadedModelClasses so that kept elements keep their places.
 */
#include "logicEngine/classes/classes_storage.h"

#include <algorithm>
#include <optional>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

using Entries = std::vector<TEncapsuledClassClass>;

// A linear scan in which the first match wins; it answers null when there is none.
const TEncapsuledClassClass* byName(const Entries& list, const std::string& name) {
  for (const auto& e : list) {
    if (strLike(e.className, name)) return &e;
  }
  return nullptr;
}

// Erases the first entry of that name; answers its index, or none.
std::optional<size_t> eraseFirst(Entries& list, const std::string& name) {
  // Matching uses the stored className, not the object's current name.
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const TEncapsuledClassClass& e) { return strLike(e.className, name); });
  if (it == list.end()) return std::nullopt;
  const auto index = static_cast<size_t>(it - list.begin());
  list.erase(it);
  return index;
}

}  // namespace

// The manager is held by reference, and its classes are registered at once, so it must hold them
// already and must outlive the store.
TClassesStorage::TClassesStorage(const TISystemClassesManager& manager) : systemClassesManager(manager) {
  reloadSystemClases();
}

// The kind digit is written before the counter's digits and the result is read back as a number:
// kind '2' with counter 10 gives "210", that is 210.
uint32_t TClassesStorage::makeID(char kind, int32_t counter) {
  std::string id(1, kind);
  id += std::to_string(counter);
  return static_cast<uint32_t>(std::stoul(id));
}

void TClassesStorage::reloadSystemClases() {
  for (const auto& c : systemClassesManager.getRegisteredSystemClasses()) {
    // Names already known are skipped, so a reload adds only new classes and existing entries keep
    // their IDs.
    if (byName(systemClasses, c->getClassName())) continue;
    // Pre-increment: the first system class gets 11, the next 12.
    systemClasses.push_back({makeID('1', ++sysClassNextID), c->getClassName(), c});
  }
}

uint32_t TClassesStorage::addModelClass(PClassClass c) {
  // A null or non-model class is refused with 0 before the counter moves.
  if (!c || !c->isModelClass()) return 0;
  const uint32_t id = makeID('2', ++modelClassNextID);
  modelClasses.push_back({id, c->getClassName(), std::move(c)});
  return id;
}

void TClassesStorage::deleteSystemClass(const std::string& name) { eraseFirst(systemClasses, name); }
void TClassesStorage::deleteModelClass(const std::string& name) {
  // Only a real removal is reported, with its index, so kept elements placed after it move up by
  // one.
  if (const auto index = eraseFirst(modelClasses, name)) unloadedModelClasses.classRemoved(*index);
}

void TClassesStorage::clearModelClasses() {
  // The counters are not reset, so classes added later get IDs not used earlier in this store's
  // life.
  modelClasses.clear();
  unloadedModelClasses.clear();
}

void TClassesStorage::replaceModelClassName(const std::string& oldName, const std::string& newName) {
  auto it = std::find_if(modelClasses.begin(), modelClasses.end(),
                         [&](const TEncapsuledClassClass& e) { return strLike(e.className, oldName); });
  if (it == modelClasses.end()) throw Error(getMSG("DLG_MODELCLASSNAMENOTFOUND"));
  // The object is renamed first; if that throws, the entry's stored name is still the old one.
  it->objCC->setClassName(newName);  // throws before anything changed
  it->className = newName;
}

void TClassesStorage::replaceModelClass(const std::string& oldName, PClassClass c) {
  auto it = std::find_if(modelClasses.begin(), modelClasses.end(),
                         [&](const TEncapsuledClassClass& e) { return strLike(e.className, oldName); });
  if (it == modelClasses.end() || !c) throw Error(getMSG("DLG_MODELCLASSNAMENOTFOUND"));
  // The entry keeps its ID and takes the new object's name.
  it->className = c->getClassName();
  it->objCC = std::move(c);
}

PClassClass TClassesStorage::getSystemClassByName(const std::string& name) const {
  const auto* e = byName(systemClasses, name);
  return e ? e->objCC : nullptr;
}

PClassClass TClassesStorage::getModelClassByName(const std::string& name) const {
  const auto* e = byName(modelClasses, name);
  return e ? e->objCC : nullptr;
}

PClassClass TClassesStorage::getPrioritizedClassByName(const std::string& name) const {
  // A model class hides a system class of the same name.
  if (auto c = getModelClassByName(name)) return c;
  return getSystemClassByName(name);
}

uint32_t TClassesStorage::getSystemClassID(const std::string& name) const {
  const auto* e = byName(systemClasses, name);
  return e ? e->ID : 0;
}

uint32_t TClassesStorage::getModelClassID(const std::string& name) const {
  const auto* e = byName(modelClasses, name);
  return e ? e->ID : 0;
}

uint32_t TClassesStorage::getPrioritizedClassIDByName(const std::string& name) const {
  // The ID 0 means none, so it falls through to the system list.
  if (const uint32_t id = getModelClassID(name)) return id;
  return getSystemClassID(name);
}

bool TClassesStorage::classIsDefinedInsideModel(const std::string& name) const {
  return byName(modelClasses, name) != nullptr;
}

// Matches by object identity, not by name; both lists are searched, system first.
uint32_t TClassesStorage::getClassID(const TClassClass* c) const {
  if (!c) return 0;
  for (const auto* list : {&systemClasses, &modelClasses}) {
    for (const auto& e : *list) {
      if (e.objCC.get() == c) return e.ID;
    }
  }
  return 0;
}

PClassClass TClassesStorage::getClassByID(uint32_t id) const {
  const std::string digits = std::to_string(id);
  // The first decimal digit chooses the list: 11 goes to the system list and 210 to the model
  // list, while 0 ("0") or 35 match neither.
  const Entries* list = digits[0] == '1' ? &systemClasses : digits[0] == '2' ? &modelClasses : nullptr;
  if (!list) return nullptr;
  for (const auto& e : *list) {
    if (e.ID == id) return e.objCC;
  }
  return nullptr;
}

std::vector<PClassClass> TClassesStorage::getModelClasses() const {
  std::vector<PClassClass> out;
  // Returns copies of the shared pointers, in store order.
  for (const auto& e : modelClasses) out.push_back(e.objCC);
  return out;
}

std::vector<PClassClass> TClassesStorage::getSystemClasses() const {
  std::vector<PClassClass> out;
  for (const auto& e : systemClasses) out.push_back(e.objCC);
  return out;
}

std::vector<std::string> TClassesStorage::getModelClassesNames() const {
  std::vector<std::string> out;
  for (const auto& e : modelClasses) out.push_back(e.className);
  return out;
}

}  // namespace kavrel
