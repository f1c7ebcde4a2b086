#include "logicEngine/model/uniques_manager.h"

#include <algorithm>
#include <charconv>

#include "common/text_utils.h"
#include "logicEngine/Macro/sorted_string_list.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

namespace {

using Values = std::vector<std::string>;

Values::const_iterator lowerBound(const Values& set, std::string_view value) {
  return std::lower_bound(set.begin(), set.end(), value,
                          [](const std::string& a, std::string_view b) { return compareTextIgnoreCase(a, b) < 0; });
}

bool holds(const Values& set, std::string_view value) {
  auto it = lowerBound(set, value);
  return it != set.end() && compareTextIgnoreCase(*it, value) == 0;
}

// The first text of the sequence value, variant 1, variant 2, ... that `set`
// does not hold.
std::string firstFreeVariant(const Values& set, std::string_view value) {
  long long number = 0;
  const bool numeric = ValidateGPSSNumber(value) &&
                       std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc();
  std::string candidate(value);
  for (long long i = 1; holds(set, candidate); ++i) {
    candidate = numeric ? std::to_string(number + i) : std::string(value) + std::to_string(i);
  }
  return candidate;
}

}  // namespace

std::string solveUniqueName(const std::vector<std::string>& taken, std::string_view value) {
  Values set = taken;
  std::sort(set.begin(), set.end(), [](const std::string& a, const std::string& b) {
    return compareTextIgnoreCase(a, b) < 0;
  });
  return firstFreeVariant(set, value);
}

TUniquesManager::Values* TUniquesManager::find(std::string_view key) {
  for (auto& [k, set] : uniques_) {
    if (strLike(k, key)) return &set;
  }
  return nullptr;
}

const TUniquesManager::Values* TUniquesManager::find(std::string_view key) const {
  return const_cast<TUniquesManager*>(this)->find(key);
}

std::string TUniquesManager::seizeValue(std::string_view key, std::string_view value) {
  Values* set = find(key);
  if (!set) set = &uniques_.emplace_back(std::string(key), Values()).second;
  std::string free = firstFreeVariant(*set, value);
  set->insert(lowerBound(*set, free), free);
  return free;
}

void TUniquesManager::releaseValue(std::string_view key, std::string_view value) {
  Values* set = find(key);
  if (!set) return;
  auto it = lowerBound(*set, value);
  if (it != set->end() && compareTextIgnoreCase(*it, value) == 0) set->erase(it);
}

bool TUniquesManager::isTaken(std::string_view key, std::string_view value) const {
  const Values* set = find(key);
  return set && holds(*set, value);
}

void TUniquesManager::UniquesList(std::vector<std::string>& lines) const {
  for (const auto& [key, set] : uniques_) {
    lines.push_back(key + ":");
    std::string values;
    for (const auto& v : set) {
      if (!values.empty()) values += ", ";
      values += v;
    }
    lines.push_back("\t" + values);
  }
}

}  // namespace kavrel
