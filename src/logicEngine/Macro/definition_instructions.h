#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/inst_param.h"
#include "logicEngine/Macro/mi_base.h"

// The definition, literal and compound macro-instructions: DECLARE and HIDE
// shape the class's properties; literal lines copy GPSS text with property
// values filled in; the definitions write non-executable lines; the compound
// ones expand one operand list into several statements.
namespace kavrel {

#define KAVREL_DEFINITION_INSTRUCTION(Name)                                             \
  class Name : public TmiBase {                                                         \
   public:                                                                              \
    Name(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params);   \
    void genCode() override;                                                            \
  };

KAVREL_DEFINITION_INSTRUCTION(TmiDeclare)
KAVREL_DEFINITION_INSTRUCTION(TmiHide)
KAVREL_DEFINITION_INSTRUCTION(TmiStorage)
KAVREL_CHECKED_INSTRUCTION(TmiFunction)
KAVREL_DEFINITION_INSTRUCTION(TmiVariable)
KAVREL_CHECKED_INSTRUCTION(TmiQTable)
KAVREL_CHECKED_INSTRUCTION(TmiTable)
KAVREL_CHECKED_INSTRUCTION(TmiMatrixDec)
KAVREL_DEFINITION_INSTRUCTION(TmiInitialSV)
KAVREL_DEFINITION_INSTRUCTION(TmiInitialLS)
KAVREL_DEFINITION_INSTRUCTION(TmiFunctionDist)
KAVREL_CHECKED_INSTRUCTION(TmiMultiFunction)
KAVREL_DEFINITION_INSTRUCTION(TmiMultiFunctionDist)
KAVREL_DEFINITION_INSTRUCTION(TmiMultiTransfer)
KAVREL_CHECKED_INSTRUCTION(TmiMultiGenerate)

#undef KAVREL_DEFINITION_INSTRUCTION

// One line of an <EXEC> or <NONEXEC> block: GPSS text with property
// references "[name]" filled in at generation. The parser marks it with
// SetAsEXEC or SetAsNONEXEC right after creating it.
class TmiLiteral : public TmiBase {
 public:
  TmiLiteral(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& line);
  void genCode() override;
  bool isExecInstruction() const override { return kind == 1; }
  void SetAsEXEC() { kind = 1; }
  void SetAsNONEXEC() { kind = 2; }

 private:
  int kind = 0;  // 0 not placed yet, 1 executable, 2 non-executable
  std::vector<std::string> Texts;                      // segment i comes before reference i
  std::vector<std::unique_ptr<TInstParam>> InstParams;  // one per reference
};

}  // namespace kavrel
