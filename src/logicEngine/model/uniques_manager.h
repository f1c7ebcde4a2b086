#pragma once

#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "logicEngine/Macro/sorted_string_list.h"

namespace kavrel {

// The first of value, its variant 1, variant 2, ... that `taken` does not
// hold, comparing ignoring case: value followed by 1, 2, 3 ..., or for a
// whole number value+1, value+2, ... (the rule every unique text follows).
std::string solveUniqueName(const std::vector<std::string>& taken, std::string_view value);

// The model-wide spaces of unique texts: one set per key ("ModuleName",
// "Label" and the subtypes of unique properties). Keys and values compare
// ignoring case, so Caja and CAJA collide.
class TUniquesManager {
 public:
  // Reserves value under key and answers the text actually reserved: value
  // itself when free, else the first free variant (value1, value2, ... or,
  // for a whole number, value+1, value+2, ...). Never fails.
  std::string seizeValue(std::string_view key, std::string_view value);
  // Gives value back; a value not held is ignored.
  void releaseValue(std::string_view key, std::string_view value);
  bool isTaken(std::string_view key, std::string_view value) const;
  // Per key a line "key:" and a line TAB + its values joined with ", ".
  void UniquesList(std::vector<std::string>& lines) const;
  void clear() { uniques_.clear(); }

 private:
  // How far the variants of one requested text have been handed out: every
  // variant below `next` is taken, but for those given back since, which
  // wait in `released` (lowest first; some may have been taken again).
  struct Variants {
    long long next = 1;
    std::priority_queue<long long, std::vector<long long>, std::greater<>> released;
  };
  struct Space {
    std::unordered_set<std::string, TIgnoreCaseHash, TIgnoreCaseEqual> values;
    std::unordered_map<std::string, Variants, TIgnoreCaseHash, TIgnoreCaseEqual> variants;  // by requested text
  };
  // Keys in order of first use.
  std::vector<std::pair<std::string, Space>> uniques_;
  Space* find(std::string_view key);
  const Space* find(std::string_view key) const;
  static std::string take(Space& space, std::string text);
};

}  // namespace kavrel
