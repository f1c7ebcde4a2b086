/*
 * Parses the configuration's enumeration lines into three parallel vectors and answers lookups on
 * them. Create rebuilds everything from scratch. Each query resolves its EnumRef through indexOf
 * and then searches that enumeration's choices with strLike. An unknown enumeration gives false,
 * an empty string or an empty list.
 */
#include "logicEngine/Macro/listed_values.h"

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

void TListedValues::Create(const TSortedStringList<>& listedList) {
  listNames.clear();
  ListGPSS.clear();
  ListShow.clear();
  for (const auto& item : listedList) {
    // explodeEx splits the entry's key at the TAB into the name and the choice list.
    const auto parts = explodeEx('\t', item.key);
    if (parts.size() != 2) throw Error("Error al Cargar Enumerados.");
    std::vector<std::string> gpss, show;
    for (const auto& choice : explodeEx('|', parts[1])) {
      gpss.push_back(StrBefore(choice, ":"));
      // The shown text is the part after ':' or, when the choice has no ':', the whole choice.
      show.push_back(choice.find(':') == std::string::npos ? choice : StrAfter(choice, ":"));
    }
    // The three vectors grow together only after a line has parsed completely, so they always keep
    // the same length.
    listNames.push_back(parts[0]);
    ListGPSS.push_back(std::move(gpss));
    ListShow.push_back(std::move(show));
  }
}

int TListedValues::getIndexOf(std::string_view name) const {
  for (size_t i = 0; i < listNames.size(); ++i) {
    if (strLike(listNames[i], name)) return static_cast<int>(i);
  }
  return -1;
}

int TListedValues::indexOf(EnumRef e) const {
  // A number outside 0..count()-1 becomes -1 instead of indexing out of range.
  if (const int* i = std::get_if<int>(&e)) return *i >= 0 && *i < count() ? *i : -1;
  return getIndexOf(std::get<std::string_view>(e));
}

bool TListedValues::existsGPSSValue(EnumRef e, std::string_view value) const {
  const int i = indexOf(e);
  if (i < 0) return false;
  for (const auto& v : ListGPSS[static_cast<size_t>(i)]) {
    if (strLike(v, value)) return true;
  }
  return false;
}

bool TListedValues::existsShowValue(EnumRef e, std::string_view value) const {
  const int i = indexOf(e);
  if (i < 0) return false;
  for (const auto& v : ListShow[static_cast<size_t>(i)]) {
    if (strLike(v, value)) return true;
  }
  return false;
}

std::string TListedValues::getGPSSValueFromShowValue(EnumRef e, std::string_view showValue) const {
  const int i = indexOf(e);
  if (i < 0) return {};
  const auto& show = ListShow[static_cast<size_t>(i)];
  for (size_t j = 0; j < show.size(); ++j) {
    // j indexes both rows, which Create built with the same length. When shown texts repeat, the
    // first one wins.
    if (strLike(show[j], showValue)) return trim(ListGPSS[static_cast<size_t>(i)][j]);
  }
  return {};
}

std::vector<std::string> TListedValues::GetListOf(EnumRef e) const {
  const int i = indexOf(e);
  // Returns a copy, so callers cannot change the stored choices.
  return i < 0 ? std::vector<std::string>() : ListShow[static_cast<size_t>(i)];
}

std::vector<std::string> TListedValues::GetGPSSListOf(EnumRef e) const {
  const int i = indexOf(e);
  return i < 0 ? std::vector<std::string>() : ListGPSS[static_cast<size_t>(i)];
}

}  // namespace kavrel
