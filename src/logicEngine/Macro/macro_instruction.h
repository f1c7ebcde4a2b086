#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logicEngine/Macro/instruction_owner.h"
#include "logicEngine/Macro/macro_env.h"

namespace kavrel {

class TInstParam;

// Base of every MGPSS macro instruction. A concrete instruction builds its
// typed parameters from the operand text in its constructor (which throws
// kavrel::Error with the operand message) and writes GPSS lines in genCode().
// Instructions are shared by the class code that parsed them.
class TMacroInstruction : public IInstParamOwner {
 public:
  TMacroInstruction(IInsctructionOwner* owner, const TMacroEnv& env);
  ~TMacroInstruction() override;
  TMacroInstruction(const TMacroInstruction&) = delete;
  TMacroInstruction& operator=(const TMacroInstruction&) = delete;

  virtual bool isExecInstruction() const = 0;
  virtual void genCode() = 0;
  // The class walks its instructions from the top calling setAsFirst until one
  // answers true, and from the bottom calling setAtLast likewise.
  virtual bool setAtLast();
  virtual bool setAsFirst();

  void AddParam(std::unique_ptr<TInstParam> p);
  TInstParam* getParam(int i) const;  // none outside the range
  int getParamCount() const { return static_cast<int>(Params.size()); }
  bool isFirst() const { return first; }
  bool isLast() const { return Last; }

  PSymbol AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                    const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                    const std::string& valueType) override;

  const TMacroEnv& env() const { return env_; }
  IInsctructionOwner* getOwner() const { return Owner; }

 protected:
  // A line through the block format of the macro configuration.
  void AddExecCodeLine(const std::string& block, const std::vector<std::string>& args);
  void AddNonExecCodeLine(const std::string& block, const std::vector<std::string>& args);
  // A line in the fixed layout, without the configuration.
  void AddExecCodeLine(const std::string& label, const std::string& block, const std::optional<std::string>& comment,
                       const std::string& params, const std::string& op);
  void AddNonExecCodeLine(const std::string& label, const std::string& block,
                          const std::optional<std::string>& comment, const std::string& params,
                          const std::string& op);

  std::vector<std::unique_ptr<TInstParam>> Params;
  IInsctructionOwner* Owner;
  bool Last = false;
  bool first = false;

 private:
  const TMacroEnv& env_;
};

using PMacroInstruction = std::shared_ptr<TMacroInstruction>;

}  // namespace kavrel
