/*
 * Holds the behaviour shared by all macro instructions: the owned parameters, the first and last
 * markers, and forwarding of symbols and output lines to the owning class. A line is written
 * either through the configuration's block format with the instruction's arguments, or in the
 * fixed layout with its '%' signs escaped so that the owner's formatting leaves them as written.
 * When Owner is null, every forwarding call does nothing or answers nullptr.
 */
#include "logicEngine/Macro/macro_instruction.h"

#include "logicEngine/Macro/inst_param.h"
#include "logicEngine/Macro/line_format.h"
#include "logicEngine/Macro/mconfig.h"

namespace kavrel {

// env_ is a reference, so the TMacroEnv object passed in must stay alive as long as the
// instruction does.
TMacroInstruction::TMacroInstruction(IInsctructionOwner* owner, const TMacroEnv& env) : Owner(owner), env_(env) {}

TMacroInstruction::~TMacroInstruction() = default;

bool TMacroInstruction::setAtLast() {
  // Non-executable instructions answer false, so the class's walk moves past them to the next
  // instruction.
  Last = isExecInstruction();
  return Last;
}

bool TMacroInstruction::setAsFirst() {
  first = isExecInstruction();
  return first;
}

void TMacroInstruction::AddParam(std::unique_ptr<TInstParam> p) { Params.push_back(std::move(p)); }

TInstParam* TMacroInstruction::getParam(int i) const {
  // Negative or too-large indexes give nullptr. The pointee belongs to Params and stays at the
  // same address through later AddParam calls, since the vector holds unique_ptrs.
  return i >= 0 && i < getParamCount() ? Params[static_cast<size_t>(i)].get() : nullptr;
}

PSymbol TMacroInstruction::AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                                     const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                                     const std::string& valueType) {
  // Without an owner no symbol is registered and the caller gets nullptr.
  return Owner ? Owner->AddSymbol(id, value, hint, defValue, isExplicit, valueSubType, valueType) : nullptr;
}

void TMacroInstruction::AddExecCodeLine(const std::string& block, const std::vector<std::string>& args) {
  // The format is the configuration's entry for this block name, filled from args by the owner.
  if (Owner) Owner->AddExecCodeLineFormat(env_.mc.getBlockValue(block), args);
}

void TMacroInstruction::AddNonExecCodeLine(const std::string& block, const std::vector<std::string>& args) {
  if (Owner) Owner->AddNonExecCodeLineFormat(env_.mc.getBlockValue(block), args);
}

namespace {
// The fixed layout handed to the owner as a format without placeholders:
// every "%" of the fields is doubled so that it reaches the line as written.
std::string asFormat(const std::string& line) {
  // For example "50%" becomes "50%%", which FormatGPSS writes back as "50%".
  std::string f;
  for (char c : line) {
    f += c;
    if (c == '%') f += '%';
  }
  return f;
}
}  // namespace

void TMacroInstruction::AddExecCodeLine(const std::string& label, const std::string& block,
                                        const std::optional<std::string>& comment, const std::string& params,
                                        const std::string& op) {
  // Because the escaped format contains no placeholders, formatting it with no arguments cannot
  // fail for lack of arguments.
  if (Owner) Owner->AddExecCodeLineFormat(asFormat(GPSSLineLayout(label, block, params, op, comment)), {});
}

void TMacroInstruction::AddNonExecCodeLine(const std::string& label, const std::string& block,
                                           const std::optional<std::string>& comment, const std::string& params,
                                           const std::string& op) {
  if (Owner) Owner->AddNonExecCodeLineFormat(asFormat(GPSSLineLayout(label, block, params, op, comment)), {});
}

}  // namespace kavrel
