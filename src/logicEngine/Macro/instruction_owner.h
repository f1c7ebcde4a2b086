#pragma once

#include <string>
#include <vector>

#include "logicEngine/Macro/symbol.h"

namespace kavrel {

// What a parameter needs of the instruction that holds it: registering the
// class symbol it names. The instruction forwards to its own owner.
class IInstParamOwner {
 public:
  virtual ~IInstParamOwner() = default;
  // Answers a new symbol, or the existing one of the same id (ignoring case)
  // when the uses are compatible; throws kavrel::Error when they are not.
  virtual PSymbol AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                            const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                            const std::string& valueType) = 0;
};

// What a macro instruction needs of the class that holds it: the two line
// lists of the module being generated, the symbols and the pending label.
class IInsctructionOwner {
 public:
  virtual ~IInsctructionOwner() = default;
  // Formats and appends executable lines; a format that does not fit becomes
  // visible error lines (appendFormattedExecLines) instead of failing.
  virtual void AddExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) = 0;
  // Formats and appends non-executable lines; a format that does not fit throws.
  virtual void AddNonExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) = 0;
  virtual PSymbol AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                            const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                            const std::string& valueType) = 0;
  // Answers the pending label and clears it.
  virtual std::string getNextLabel() = 0;
  virtual void SetNextLabel(const std::string& label) = 0;
  virtual int getSymbolIndex(const std::string& id) const = 0;  // ignoring case; -1 when none
  virtual std::string getSymbolValue(int i) const = 0;
  virtual std::string getSymbolValueType(int i) const = 0;
  virtual std::string getSymbolValueSubType(int i) const = 0;
  virtual std::string getSymbolDefaultValue(int i) const = 0;
  // Throws kavrel::Error "El simbolo <id> debe estar definido previamente." when absent.
  virtual void hideSymbol(const std::string& id) = 0;
};

}  // namespace kavrel
