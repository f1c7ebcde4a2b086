#pragma once

#include <string>
#include <vector>

#include "logicEngine/Macro/mi_base.h"

// The block macro-instructions: entry points, exits and jumps, generators,
// resources, attributes, tests and gates, selection, groups, user chains and
// matrix cells. Each checks its operands in the constructor and writes its
// lines through the block formats in genCode().
namespace kavrel {

#define KAVREL_BLOCK_INSTRUCTION(Name)                                                  \
  class Name : public TmiBase {                                                         \
   public:                                                                              \
    Name(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params);   \
    void genCode() override;                                                            \
  };

// Entry points: IN is not executable; it is first by itself and marks its input first.
class TmiIn : public TmiBase {
 public:
  TmiIn(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params);
  void genCode() override;
  bool setAsFirst() override;
};

// OUT is last by itself and marks its output last.
class TmiOut : public TmiBase {
 public:
  TmiOut(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params);
  void genCode() override;
  bool setAtLast() override;
};

KAVREL_BLOCK_INSTRUCTION(TmiLabel)
KAVREL_BLOCK_INSTRUCTION(TmiGOTO)
KAVREL_CHECKED_INSTRUCTION(TmiTransfer)
KAVREL_BLOCK_INSTRUCTION(TmiMatch)
KAVREL_CHECKED_INSTRUCTION(TmiGenerate)
KAVREL_CHECKED_INSTRUCTION(TmiMake)
KAVREL_CHECKED_INSTRUCTION(TmiCreate)
KAVREL_BLOCK_INSTRUCTION(TmiTerminate)
KAVREL_BLOCK_INSTRUCTION(TmiEnd)
KAVREL_CHECKED_INSTRUCTION(TmiAdv)
KAVREL_BLOCK_INSTRUCTION(TmiRecin)
KAVREL_BLOCK_INSTRUCTION(TmiRecout)
KAVREL_BLOCK_INSTRUCTION(TmiSeize)
KAVREL_BLOCK_INSTRUCTION(TmiRelease)
KAVREL_BLOCK_INSTRUCTION(TmiReturn)
KAVREL_CHECKED_INSTRUCTION(TmiPreempt)
KAVREL_BLOCK_INSTRUCTION(TmiFavail)
KAVREL_CHECKED_INSTRUCTION(TmiFUnAvail)
KAVREL_BLOCK_INSTRUCTION(TmiArrive)
KAVREL_BLOCK_INSTRUCTION(TmiDepart)
KAVREL_BLOCK_INSTRUCTION(TmiEnter)
KAVREL_BLOCK_INSTRUCTION(TmiLeave)
KAVREL_BLOCK_INSTRUCTION(TmiSAvail)
KAVREL_BLOCK_INSTRUCTION(TmiSUnAvail)
KAVREL_CHECKED_INSTRUCTION(TmiAssi)
KAVREL_BLOCK_INSTRUCTION(TmiSv)
KAVREL_BLOCK_INSTRUCTION(TmiPriority)
KAVREL_BLOCK_INSTRUCTION(TmiMark)
KAVREL_BLOCK_INSTRUCTION(TmiTabulate)
KAVREL_BLOCK_INSTRUCTION(TmiBuffer)
KAVREL_BLOCK_INSTRUCTION(TmiClone)
KAVREL_BLOCK_INSTRUCTION(TmiMeet)
KAVREL_BLOCK_INSTRUCTION(TmiCollect)
KAVREL_BLOCK_INSTRUCTION(TmiTest)
KAVREL_BLOCK_INSTRUCTION(TmiGateFaci)
KAVREL_BLOCK_INSTRUCTION(TmiGateSwich)
KAVREL_BLOCK_INSTRUCTION(TmiGateTran)
KAVREL_BLOCK_INSTRUCTION(TmiGateStor)
KAVREL_BLOCK_INSTRUCTION(TmiLogic)
KAVREL_BLOCK_INSTRUCTION(TmiLoop)
KAVREL_BLOCK_INSTRUCTION(TmiSelectFaci)
KAVREL_BLOCK_INSTRUCTION(TmiSelectSwich)
KAVREL_BLOCK_INSTRUCTION(TmiSelectStor)
KAVREL_BLOCK_INSTRUCTION(TmiSelectRelac)
KAVREL_BLOCK_INSTRUCTION(TmiSelectMinMax)
KAVREL_CHECKED_INSTRUCTION(TmiLink)
KAVREL_CHECKED_INSTRUCTION(TmiUnLink)
KAVREL_CHECKED_INSTRUCTION(TmiAlter)
KAVREL_BLOCK_INSTRUCTION(TmiExamineMe)
KAVREL_BLOCK_INSTRUCTION(TmiExamineNumber)
KAVREL_BLOCK_INSTRUCTION(TmiJoinMe)
KAVREL_BLOCK_INSTRUCTION(TmiJoinNumber)
KAVREL_BLOCK_INSTRUCTION(TmiRemoveMe)
KAVREL_BLOCK_INSTRUCTION(TmiRemoveTrans)
KAVREL_BLOCK_INSTRUCTION(TmiRemoveNumber)
KAVREL_CHECKED_INSTRUCTION(TmiScan)
KAVREL_BLOCK_INSTRUCTION(TmiMatrixSet)
KAVREL_BLOCK_INSTRUCTION(TmiMatrixGet)

#undef KAVREL_BLOCK_INSTRUCTION

class TInstParamTSNA;
// The refusal of a generator's operands (mean, spread, offset, limit,
// priority): a generator needs a mean or a limit, and no operand may read the
// active transaction, which a generator does not have. `what` names the
// generator in the message ("La instrucción GENERATE", "... en la fila 2").
// Shared by GENERATE, MAKE, CREATE and MULTIGENERATE.
std::string generatorRefusal(const std::string& what, const std::vector<const TInstParamTSNA*>& operands);

}  // namespace kavrel
