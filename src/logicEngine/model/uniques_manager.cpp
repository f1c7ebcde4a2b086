#include "logicEngine/model/uniques_manager.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "common/text_utils.h"
#include "logicEngine/Macro/sorted_string_list.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

namespace {

// A whole number's variants are the numbers after it; any other text's are
// text1, text2, ...
bool WholeNumber(std::string_view value, long long& number) {
  return ValidateGPSSNumber(value) && std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc();
}

}  // namespace

std::string solveUniqueName(const std::vector<std::string>& taken, std::string_view value) {
  std::unordered_set<std::string> held;
  for (const std::string& t : taken) held.insert(upperCase(t));
  long long number = 0;
  const bool numeric = WholeNumber(value, number);
  std::string candidate(value);
  for (long long i = 1; held.count(upperCase(candidate)) > 0; ++i) {
    candidate = numeric ? std::to_string(number + i) : std::string(value) + std::to_string(i);
  }
  return candidate;
}

TUniquesManager::Space* TUniquesManager::find(std::string_view key) {
  for (auto& [k, space] : uniques_) {
    if (strLike(k, key)) return &space;
  }
  return nullptr;
}

const TUniquesManager::Space* TUniquesManager::find(std::string_view key) const {
  return const_cast<TUniquesManager*>(this)->find(key);
}

std::string TUniquesManager::take(Space& space, std::string text) {
  space.values.insert(text);
  return text;
}

std::string TUniquesManager::seizeValue(std::string_view key, std::string_view value) {
  Space* space = find(key);
  if (!space) space = &uniques_.emplace_back(std::string(key), Space()).second;
  const auto held = [&](const std::string& text) { return space->values.count(text) > 0; };
  std::string candidate(value);
  if (!held(candidate)) return take(*space, std::move(candidate));

  // A whole number's variants are the numbers after it.
  long long number = 0;
  if (WholeNumber(value, number)) {
    for (long long i = 1; held(candidate); ++i) candidate = std::to_string(number + i);
    return take(*space, std::move(candidate));
  }
  // Any other text's variants are value1, value2, ...: the lowest free one is
  // either a variant given back or the first untried one.
  auto found = space->variants.find(value);
  if (found == space->variants.end()) found = space->variants.emplace(std::string(value), Variants()).first;
  Variants& v = found->second;
  while (!v.released.empty()) {
    candidate = std::string(value) + std::to_string(v.released.top());
    v.released.pop();
    if (!held(candidate)) return take(*space, std::move(candidate));
  }
  do {
    candidate = std::string(value) + std::to_string(v.next++);
  } while (held(candidate));
  return take(*space, std::move(candidate));
}

void TUniquesManager::releaseValue(std::string_view key, std::string_view value) {
  Space* space = find(key);
  if (!space) return;
  auto it = space->values.find(value);
  if (it == space->values.end()) return;
  space->values.erase(it);
  // The text is variant i of every text it extends by the digits of i
  // (COLA12 is variant 12 of COLA and variant 2 of COLA1).
  for (size_t cut = value.size(); cut-- > 1;) {
    const char c = value[cut];
    if (c < '0' || c > '9') break;
    if (c == '0' || value.size() - cut > 18) continue;  // variants have no leading zero
    auto found = space->variants.find(value.substr(0, cut));
    if (found == space->variants.end()) continue;
    long long i = 0;
    std::from_chars(value.data() + cut, value.data() + value.size(), i);
    if (i < found->second.next) found->second.released.push(i);
  }
}

bool TUniquesManager::isTaken(std::string_view key, std::string_view value) const {
  const Space* space = find(key);
  return space && space->values.count(value) > 0;
}

void TUniquesManager::UniquesList(std::vector<std::string>& lines) const {
  for (const auto& [key, space] : uniques_) {
    lines.push_back(key + ":");
    // In order ignoring case, as the sets are shown everywhere.
    std::vector<std::string_view> sorted(space.values.begin(), space.values.end());
    std::sort(sorted.begin(), sorted.end(),
              [](std::string_view a, std::string_view b) { return compareTextIgnoreCase(a, b) < 0; });
    std::string values;
    for (const std::string_view v : sorted) {
      if (!values.empty()) values += ", ";
      values += v;
    }
    lines.push_back("\t" + values);
  }
}

}  // namespace kavrel
