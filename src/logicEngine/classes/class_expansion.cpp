/*
 * Turns a class's module code into the lines of one named module. expandClass first resets every
 * symbol of the code, then applies the caller's values by name, marks transfer outputs, and
 * finally lets the code generate its executable and non-executable lines. Because the code object
 * itself is mutated, each call starts from defaults and no value from a previous expansion carries
 * over.
 */
#include "logicEngine/classes/class_expansion.h"

#include <algorithm>

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

std::string labelFromPattern(const std::string& pattern, const std::string& moduleName) {
  static const std::string kToken = "moduleName";
  const std::string upper = upperCase(pattern);
  const std::string token = upperCase(kToken);
  std::string out;
  size_t from = 0;
  // Matching runs on upper-cased copies so the token is found in any case; example:
  // "Q_ModuleName_x" with module "M1" gives "Q_M1_x", and every occurrence is replaced.
  for (size_t at = upper.find(token); at != std::string::npos; at = upper.find(token, from)) {
    out += pattern.substr(from, at - from) + moduleName;
    from = at + token.size();
  }
  return out + pattern.substr(from);
}

TClassExpansion expandClass(TModuleClass& code, const std::string& moduleName, const TSymbolValues& values,
                            const std::vector<std::string>& transfers) {
  // Every symbol is reset before the overrides, so values left from an earlier expansion with the
  // same code object do not leak in.
  for (const auto& s : code.getSymbols()) {
    const std::string& type = s->getValueType();
    if (strLike(type, "Input")) {
      s->setValue(labelFromPattern(s->getDefaultValue(), moduleName));
    } else if (strLike(type, "OutPut")) {
      // An output defaults to its own symbol id and is marked as not generated until transfers
      // says otherwise.
      s->setValue(s->getSymbolId());
      s->NextNotGenerated();
    } else {
      s->setValue(s->getDefaultValue());
    }
  }
  auto symbol = [&](const std::string& name) {
    const int i = code.getSymbolIndex(name);
    if (i < 0) {
      throw Error("La clase " + code.getname() + " no tiene la propiedad, entrada o salida " + name);
    }
    return code.getSymbols()[static_cast<size_t>(i)];
  };
  for (const auto& [name, value] : values) symbol(name)->setValue(value);
  for (const auto& name : transfers) {
    const PSymbol s = symbol(name);
    // Only outputs may be transfers; the type match ignores case.
    if (!strLike(s->getValueType(), "OutPut")) throw Error(name + " no es una salida de la clase " + code.getname());
    s->NextGenerated();
  }
  TClassExpansion out;
  code.GenCode(moduleName, out.exec, out.nonExec);
  out.pendingLabel = code.pendingLabel();
  return out;
}

}  // namespace kavrel
