#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logicEngine/Macro/sorted_string_list.h"

namespace kavrel {

// The entity names of one entity class, each list sorted ignoring case and
// free of duplicates.
struct TEntValues {
  std::string EntClass;
  TSortedStringList<> uselist;
  TSortedStringList<> defList;
  TSortedStringList<> uniqueList;
};

// Collects the entities that module properties define or use, one record per
// entity class, records sorted by the upper-cased class name.
class TEntitiesMananer {
 public:
  // A unique name goes to the unique list, else kind "EntityDef" to the
  // definitions and any other kind to the uses.
  void addEntity(const std::string& name, const std::string& entClass, std::string_view kind, bool unique);
  // The lists of the class (ignoring case), or none when it has no record.
  const TSortedStringList<>* getDefEntitiesOf(std::string_view entClass) const;
  const TSortedStringList<>* getUseEntitiesOf(std::string_view entClass) const;
  const TSortedStringList<>* getUniqueEntitiesOf(std::string_view entClass) const;
  std::vector<std::string> getEntityClasses() const;

 private:
  const TEntValues* find(std::string_view entClass) const;
  std::vector<TEntValues> records_;
};

}  // namespace kavrel
