/*
 * Groups entity names by entity class, one record per class. addEntity finds the class record by
 * binary search over the upper-cased class names, inserting one where needed, and adds the name to
 * one of three lists. The getters scan the records, compare class names with strLike, and return
 * pointers into the stored records. A later insertion into records_ can move those records.
 */
#include "logicEngine/model/entities_manager.h"

#include <algorithm>

#include "common/text_utils.h"

namespace kavrel {

void TEntitiesMananer::addEntity(const std::string& name, const std::string& entClass, std::string_view kind,
                                 bool unique) {
  const std::string key = upperCase(entClass);
  // The binary search only works because every new record is inserted at its lower bound, which
  // keeps the vector sorted by upper-cased class name.
  auto it = std::lower_bound(records_.begin(), records_.end(), key,
                             [](const TEntValues& r, const std::string& k) { return upperCase(r.EntClass) < k; });
  // A class that differs only in case joins the existing record and keeps its first spelling:
  // "queue" after "Queue" lands in the "Queue" record.
  if (it == records_.end() || upperCase(it->EntClass) != key) it = records_.insert(it, TEntValues{entClass, {}, {}, {}});
  TSortedStringList<>& list = unique ? it->uniqueList : (kind == "EntityDef" ? it->defList : it->uselist);
  list.add(name);
}

const TEntValues* TEntitiesMananer::find(std::string_view entClass) const {
  for (const auto& r : records_) {
    if (strLike(r.EntClass, entClass)) return &r;
  }
  return nullptr;
}

const TSortedStringList<>* TEntitiesMananer::getDefEntitiesOf(std::string_view entClass) const {
  const TEntValues* r = find(entClass);
  return r ? &r->defList : nullptr;
}

const TSortedStringList<>* TEntitiesMananer::getUseEntitiesOf(std::string_view entClass) const {
  const TEntValues* r = find(entClass);
  return r ? &r->uselist : nullptr;
}

const TSortedStringList<>* TEntitiesMananer::getUniqueEntitiesOf(std::string_view entClass) const {
  const TEntValues* r = find(entClass);
  return r ? &r->uniqueList : nullptr;
}

std::vector<std::string> TEntitiesMananer::getEntityClasses() const {
  std::vector<std::string> out;
  for (const auto& r : records_) out.push_back(r.EntClass);
  return out;
}

}  // namespace kavrel
