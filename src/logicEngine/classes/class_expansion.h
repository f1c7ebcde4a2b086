#pragma once

#include <string>
#include <utility>
#include <vector>

#include "logicEngine/Macro/module_class.h"

namespace kavrel {

// The lines one module of a class writes, outside any model: what the code
// test bench and the command line show.
struct TClassExpansion {
  std::vector<std::string> nonExec;
  std::vector<std::string> exec;
  std::string pendingLabel;  // a label left for the block that follows, if any
};

// A symbol value given by name (property, input label or output label).
using TSymbolValues = std::vector<std::pair<std::string, std::string>>;

// Generates one module of the class named `moduleName`. Every property
// starts from its default, every input from its label pattern with
// "moduleName" (any case) replaced by the module name, every output from its
// own name; `values` then override them by name (ignoring case). Outputs
// named in `transfers` lead to a module generated elsewhere, so the code
// writes their transfer. An unknown name throws kavrel::Error
// "La clase <class> no tiene la propiedad, entrada o salida <name>";
// generation errors propagate.
TClassExpansion expandClass(TModuleClass& code, const std::string& moduleName, const TSymbolValues& values,
                            const std::vector<std::string>& transfers);

// An input label pattern with "moduleName" (any case) replaced by the module name.
std::string labelFromPattern(const std::string& pattern, const std::string& moduleName);

}  // namespace kavrel
