#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/instruction_owner.h"
#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/macro_instruction.h"

namespace kavrel {

class TModuleClass;
using PModuleClass = std::shared_ptr<TModuleClass>;

// The symbol rule of class code, also used by the test doubles that stand
// for a class. A name denotes one symbol whatever its letter case; its first
// use fixes kind, subtype, hint and default. A later use answers that symbol
// when SolveTypeAndSubtypeEqu accepts it, else throws kavrel::Error
// "Error: identificador de propiedad [<id>] repetido sobre distintos tipos de valor".
PSymbol AddClassSymbol(std::vector<PSymbol>& symbols, const std::string& id, const std::string& value,
                       const std::string& hint, const std::string& defValue, bool isExplicit,
                       const std::string& valueSubType, const std::string& valueType);
int ClassSymbolIndex(const std::vector<PSymbol>& symbols, const std::string& id);  // -1 when absent
// Throws kavrel::Error "El simbolo <id> debe estar definido previamente." when absent.
void HideClassSymbol(const std::vector<PSymbol>& symbols, const std::string& id);

// The MGPSS code of a class in parsed form: its instructions, its symbols and
// the inputs, outputs and properties derived from them. Shared by the class
// definition and every module of the class.
//
// Generation protocol: for one module, give each symbol its value by name
// (getSymbol(name)->setValue, NextGenerated/NextNotGenerated on outputs),
// then call GenCode. The symbol values are per-module state held here, so
// generations of one class must not overlap.
class TModuleClass : public IInsctructionOwner {
 public:
  explicit TModuleClass(const TMacroEnv& env);
  ~TModuleClass() override;
  TModuleClass(const TModuleClass&) = delete;
  TModuleClass& operator=(const TModuleClass&) = delete;

  // A new object loaded from `code`; load errors propagate.
  static PModuleClass create(const TMacroEnv& env, const std::vector<std::string>& code);

  // Replaces everything parsed so far with the parse of `code`. Every faulty
  // line is reported: throws kavrel::Error with the text
  //   <source line of the first fault> TAB ("ERROR en Linea " n ": " message CR LF)...
  // and then leaves no inputs, outputs or properties.
  void loadFromCode(const std::vector<std::string>& code);

  // Appends the current module's lines to the caller's lists. The pending
  // label starts empty for every module; a label still pending afterwards
  // (pendingLabel) belongs on the next executable line of the same run.
  // An instruction that fails stops it with "Error en instrucción " p " :" message
  // (p from 1); lines already appended stay.
  void GenCode(const std::string& moduleName, std::vector<std::string>& execLines,
               std::vector<std::string>& nonExecLines);
  const std::string& pendingLabel() const { return NextLabel; }
  const std::string& getActualModuleName() const { return ActualModuleName; }

  const std::string& getname() const { return Classname; }
  // Throws kavrel::Error "Error: nombre de clase inválido." for a name that
  // breaks the GPSS name rule.
  void setName(const std::string& name);
  const std::vector<std::string>& getMacroCode() const { return Code; }
  // The same code parsed again, with the same name; shares nothing.
  PModuleClass clone() const;

  // For each prepared line, the zero-based source line it starts on.
  const std::vector<int>& getLinesMach() const { return LinesMach; }
  const std::vector<PMacroInstruction>& getInstructions() const { return Instruccions; }

  // --- Symbols ---
  const std::vector<PSymbol>& getSymbols() const { return Symbols; }
  // Exact letter case; none when absent.
  PSymbol getSymbol(const std::string& id) const;

  // --- IInsctructionOwner ---
  void AddExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) override;
  void AddNonExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) override;
  PSymbol AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                    const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                    const std::string& valueType) override;
  std::string getNextLabel() override;
  void SetNextLabel(const std::string& label) override { NextLabel = label; }
  int getSymbolIndex(const std::string& id) const override;
  std::string getSymbolValue(int i) const override;
  std::string getSymbolValueType(int i) const override;
  std::string getSymbolValueSubType(int i) const override;
  std::string getSymbolDefaultValue(int i) const override;
  void hideSymbol(const std::string& id) override;

  // --- Inputs, outputs, properties (out of range: "", false) ---
  int getInputsCount() const { return static_cast<int>(inputs.size()); }
  std::string getInputName(int i) const;
  std::string getInputlabelDefault(int i) const;
  std::string getInputCaptionDefault(int i) const;
  bool isFirstInput(int i) const;

  int getOutputsCount() const { return static_cast<int>(outputs.size()); }
  std::string getOutputName(int i) const;
  std::string getOutputCaptionDefault(int i) const;
  bool isLastOutPut(int i) const;

  int getPropertiesCount() const { return static_cast<int>(properties.size()); }
  std::string getPropertyName(int i) const;
  std::string getPropertyHint(int i) const;
  std::string getPropertyType(int i) const;
  std::string getPropertySubType(int i) const;
  std::string getPropertyValue(int i) const;
  bool isVisibleProperty(int i) const;
  bool isUniqueProperty(int i) const;

 private:
  // The kept lines of the source with their source line numbers (LinesMach).
  std::vector<std::string> parceCode(const std::vector<std::string>& code);
  void parseLine(const std::string& line);
  void setFirstAndLastInstruction();
  void refreshInputsOutputsAndProps();
  const TSymbol* symbolAt(const std::vector<int>& list, int i) const;
  const TSymbol* symbolAt(int i) const;

  const TMacroEnv& env_;
  std::string Classname;
  std::vector<std::string> Code;
  std::vector<PSymbol> Symbols;
  std::vector<PMacroInstruction> Instruccions;
  std::string NextLabel;
  std::string ActualModuleName;
  std::vector<std::string>* ExecCodeLines = nullptr;
  std::vector<std::string>* NonExecCodeLines = nullptr;
  int parseKind = 0;  // 0 instructions, 1 inside <EXEC>, 2 inside <NONEXEC>
  std::vector<int> inputs;
  std::vector<int> outputs;
  std::vector<int> properties;
  int firstLineError = -1;
  std::vector<int> LinesMach;
};

}  // namespace kavrel
