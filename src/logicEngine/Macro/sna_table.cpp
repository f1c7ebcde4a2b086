/*
 * Keeps the SNA records in one flat vector, filled from the configuration list by Create and then
 * only read. Each lookup walks that vector in order and stops at the first record whose prefix
 * matches exactly. GetEntityFrom and TakesNumber upper-case the query before searching;
 * GetPrefixFrom compares it as given. GetEntitiesList copies each record into a group for its
 * entity, keeping table order within each group.
 */
#include "logicEngine/Macro/sna_table.h"

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/mconfig_entries.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

// The table is cleared first, so a second Create replaces the table instead of adding to it.
void TSNATable::Create(const TSortedStringList<TSNADef>& SnaList) {
  SNAs.clear();
  for (const auto& item : SnaList) {
    const TSNADef& d = item.object;
    AddSNA(d.getMgpssprefix(), d.getEntity(), d.getGpssprefixint(), d.getGpssprefixstr(), d.getSnadescrip());
  }
}

void TSNATable::AddSNA(std::string prefix, std::string entity, std::string prefixInt, std::string prefixStr,
                       std::string description) {
  // The braces follow TSNA's field order (Prefix, PrefixStr, PrefixInt, Description, Entity), not
  // the parameter order, so prefixInt and prefixStr change places here.
  SNAs.push_back(TSNA{std::move(prefix), std::move(prefixStr), std::move(prefixInt), std::move(description),
                      std::move(entity)});
}

const TSNA& TSNATable::GetSNA(int i) const {
  if (i < 0 || i >= GetSNACount()) throw Error("Error: Se quiere acceder a un SNA fuera de rango.");
  return SNAs[static_cast<size_t>(i)];
}

// Linear search; with duplicate prefixes the earlier record wins.
const TSNA* TSNATable::find(std::string_view prefix) const {
  for (const auto& s : SNAs) {
    if (s.Prefix == prefix) return &s;
  }
  return nullptr;
}

std::string TSNATable::GetEntityFrom(std::string_view sna) const {
  const TSNA* s = find(upperCase(sna));
  return s ? s->Entity : std::string();
}

std::string TSNATable::GetPrefixFrom(std::string_view sna, std::string_view value) const {
  const TSNA* s = find(sna);
  if (!s) return {};
  // Numbers and parameter references are tested before names, so "*ABC" and "12" both take
  // PrefixInt.
  if (ValidateGPSSNumber(value) || ValidateGPSSParam(value)) return s->PrefixInt;
  if (ValidateGPSSName(value)) return s->PrefixStr;
  // A value that is neither number, parameter nor name, such as an expression, gets a prefix only
  // from an SNA without entity.
  return s->Entity == "-" ? s->PrefixStr : std::string();
}

bool TSNATable::TakesNumber(std::string_view sna) const {
  const TSNA* s = find(upperCase(sna));
  return s && s->Entity == "-" && s->PrefixInt != s->PrefixStr;
}

TSortedStringList<TSNATable::EntitySNAs> TSNATable::GetEntitiesList() const {
  // Grouped in first-appearance order, then sorted by the list itself.
  std::vector<std::pair<std::string, EntitySNAs>> groups;
  for (const auto& s : SNAs) {
    // Linear search over the groups found so far; an entity with no group yet gets a new group at
    // the end.
    auto it = groups.begin();
    while (it != groups.end() && !strLike(it->first, s.Entity)) ++it;
    if (it == groups.end()) it = groups.insert(groups.end(), {s.Entity, {}});
    it->second.emplace_back(s.Description, s);
  }
  TSortedStringList<EntitySNAs> list;
  // add keeps the first of two keys that are equal ignoring case, so a later group with such a key
  // is dropped.
  for (auto& [entity, snas] : groups) list.add(entity, std::move(snas));
  return list;
}

}  // namespace kavrel
