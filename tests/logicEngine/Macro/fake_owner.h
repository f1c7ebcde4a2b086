/*
 * Stands in for a macro class, acting as both the instruction owner and the parameter owner, and
 * keeps its state in public vectors that tests can read and reset. Executable lines go through
 * appendFormattedExecLines into exec, and non-executable ones through FormatGPSS into nonExec.
 * Every format string is also logged in formats. Symbols are added and looked up with the class
 * helpers AddClassSymbol and ClassSymbolIndex, so conflicts and reuse follow those helpers rather
 * than a rule of its own. The pending label is consumed when read.
 */
#pragma once

// An in-memory class for instruction and parameter tests: symbols with the
// class's reuse rule, the pending label and the two line lists.
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/instruction_owner.h"
#include "logicEngine/Macro/line_format.h"
#include "logicEngine/Macro/module_class.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel::testing {

// Tests reset it with owner = {}, which clears the symbols, both line lists, the logged formats
// and the pending label in one step.
class FakeOwner : public IInsctructionOwner, public IInstParamOwner {
 public:
  std::vector<PSymbol> symbols;
  std::vector<std::string> exec;
  std::vector<std::string> nonExec;
  std::string nextLabel;
  std::vector<std::string> formats;  // every format handed over, in order

  void AddExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) override {
    formats.push_back(format);
    appendFormattedExecLines(exec, format, args);
  }
  void AddNonExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) override {
    formats.push_back(format);
    appendLines(nonExec, FormatGPSS(format, args));
  }
  PSymbol AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                    const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                    const std::string& valueType) override {
    return AddClassSymbol(symbols, id, value, hint, defValue, isExplicit, valueSubType, valueType);
  }
  // std::exchange returns the label and leaves it empty, so only one generated block receives it;
  // a second call yields an empty string.
  std::string getNextLabel() override { return std::exchange(nextLabel, std::string()); }
  void SetNextLabel(const std::string& label) override { nextLabel = label; }
  int getSymbolIndex(const std::string& id) const override { return ClassSymbolIndex(symbols, id); }
  // A negative index (an unknown id) or any index past the end gives an empty string instead of
  // failing.
  std::string getSymbolValue(int i) const override { return at(i) ? at(i)->getValue() : ""; }
  std::string getSymbolValueType(int i) const override { return at(i) ? at(i)->getValueType() : ""; }
  std::string getSymbolValueSubType(int i) const override { return at(i) ? at(i)->getValueSubType() : ""; }
  std::string getSymbolDefaultValue(int i) const override { return at(i) ? at(i)->getDefaultValue() : ""; }
  void hideSymbol(const std::string& id) override { HideClassSymbol(symbols, id); }

  // The symbol of that id (ignoring case), or none.
  PSymbol symbol(const std::string& id) const {
    const int i = getSymbolIndex(id);
    return i < 0 ? nullptr : symbols[static_cast<size_t>(i)];
  }

 private:
  // Bounds-checked lookup shared by the getters; it returns null for any index outside symbols.
  const TSymbol* at(int i) const {
    return i >= 0 && i < static_cast<int>(symbols.size()) ? symbols[static_cast<size_t>(i)].get() : nullptr;
  }
};

}  // namespace kavrel::testing
