#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logicEngine/Macro/sorted_string_list.h"

namespace kavrel {

class TSNADef;

// One SNA as MGPSS knows it. `Entity` is "-" for an SNA without entity.
struct TSNA {
  std::string Prefix;       // as written in MGPSS
  std::string PrefixStr;    // GPSS prefix for an entity given by name
  std::string PrefixInt;    // GPSS prefix for an entity given by number or parameter
  std::string Description;
  std::string Entity;
};

// The SNA table, built at start-up from the configuration's SNA list (in that
// list's order: ascending by prefix, ignoring case) and only read afterwards.
class TSNATable {
 public:
  void Create(const TSortedStringList<TSNADef>& SnaList);
  void AddSNA(std::string prefix, std::string entity, std::string prefixInt, std::string prefixStr,
              std::string description);

  int GetSNACount() const { return static_cast<int>(SNAs.size()); }
  // Throws kavrel::Error "Error: Se quiere acceder a un SNA fuera de rango.".
  const TSNA& GetSNA(int i) const;

  // The entity kind of the SNA whose prefix equals the upper-cased `sna`; empty when none.
  std::string GetEntityFrom(std::string_view sna) const;
  // The GPSS prefix to write before `value` for the SNA whose prefix equals
  // `sna` exactly (letter case included): PrefixInt for a whole number or a
  // parameter reference, PrefixStr for a GPSS name; otherwise PrefixStr when
  // the SNA has no entity, else empty.
  std::string GetPrefixFrom(std::string_view sna, std::string_view value) const;
  // Whether the SNA of that prefix (ignoring case) has no entity but is
  // written with a number, as the random streams RN1, RN2: its GPSS prefix for
  // a number differs from its prefix alone.
  bool TakesNumber(std::string_view sna) const;

  // Entity names of all SNAs ("-" included), sorted ignoring case, each with
  // the (description, SNA) pairs of its SNAs in table order. Feeds the SNA
  // pickers and the entity filter of the module search.
  using EntitySNAs = std::vector<std::pair<std::string, TSNA>>;
  TSortedStringList<EntitySNAs> GetEntitiesList() const;

 private:
  const TSNA* find(std::string_view prefix) const;
  std::vector<TSNA> SNAs;
};

}  // namespace kavrel
