#pragma once

#include <string>
#include <vector>

#include "logicEngine/Macro/macro_instruction.h"

namespace kavrel {

// Creates the macro instruction named `name` from its operand text. Names are
// compared ignoring case, except "IN", which must be written in capitals. An
// unknown name throws kavrel::Error "Intrucción inválida."; operand errors
// throw the instruction's own message (the class parser puts
// "Instrucción " + name + ": " in front).
PMacroInstruction CreateMacroInstruction(const std::string& name, IInsctructionOwner* owner, const TMacroEnv& env,
                                         const std::string& params);

// The instruction names, in the order they are tried.
const std::vector<std::string>& MacroInstructionNames();

}  // namespace kavrel
