#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "logicEngine/Macro/sorted_string_list.h"

namespace kavrel {

// The enumerations of the macro configuration: for enumeration i its name,
// the GPSS text of each choice and the text shown for it (parallel arrays).
// Enumeration numbers follow the configuration's list (ascending by name).
class TListedValues {
 public:
  // Each line is a name, a TAB and the choices "gpss:shown|gpss:shown|...";
  // quoted parts are not split. A line that does not split into exactly a
  // name and a value throws kavrel::Error "Error al Cargar Enumerados." and
  // the enumerations read before it stay.
  void Create(const TSortedStringList<>& listedList);

  // An enumeration is given by number or by name.
  using EnumRef = std::variant<int, std::string_view>;

  int getIndexOf(std::string_view name) const;  // -1 when none
  int count() const { return static_cast<int>(listNames.size()); }
  const std::string& getName(int i) const { return listNames.at(static_cast<size_t>(i)); }
  bool existsGPSSValue(EnumRef e, std::string_view value) const;
  bool existsShowValue(EnumRef e, std::string_view value) const;
  // The trimmed GPSS text of the first choice shown as `showValue` (ignoring case).
  std::string getGPSSValueFromShowValue(EnumRef e, std::string_view showValue) const;
  std::vector<std::string> GetListOf(EnumRef e) const;
  std::vector<std::string> GetShowListOf(std::string_view name) const { return GetListOf(name); }
  std::vector<std::string> GetGPSSListOf(EnumRef e) const;

 private:
  int indexOf(EnumRef e) const;

  std::vector<std::string> listNames;
  std::vector<std::vector<std::string>> ListGPSS;
  std::vector<std::vector<std::string>> ListShow;
};

}  // namespace kavrel
