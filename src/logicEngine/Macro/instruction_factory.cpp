/*
 * Maps an instruction name to a constructor of the matching macro instruction class. A static
 * catalogue of name and maker pairs is built on first use. CreateMacroInstruction walks it in
 * order and builds from the first entry that matches, so where several entries would match, order
 * decides which one wins. MacroInstructionNames copies the names in that same order.
 */
#include "logicEngine/Macro/instruction_factory.h"

#include <functional>
#include <utility>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/block_instructions.h"
#include "logicEngine/Macro/definition_instructions.h"

namespace kavrel {

namespace {

using Maker = std::function<PMacroInstruction(IInsctructionOwner*, const TMacroEnv&, const std::string&)>;

// Builds one catalogue entry: the name plus a maker that creates a shared T from the owner, the
// environment and the operand text. Every listed T must have a constructor taking exactly those
// three arguments.
template <typename T>
std::pair<std::string, Maker> mi(const char* name) {
  // The lambda captures nothing, so each std::function holds no state beyond the type it creates.
  return {name, [](IInsctructionOwner* o, const TMacroEnv& e, const std::string& p) {
            return std::make_shared<T>(o, e, p);
          }};
}

// The catalogue, in the order names are tried.
const std::vector<std::pair<std::string, Maker>>& catalogue() {
  // A function-local static, so it is initialised once, on the first call, with the thread-safe
  // initialisation C++ gives such statics. Callers get a reference that stays valid until the
  // program ends.
  static const std::vector<std::pair<std::string, Maker>> kCatalogue = {
      mi<TmiIn>("IN"),
      mi<TmiOut>("OUT"),
      mi<TmiGenerate>("GENERATE"),
      mi<TmiTerminate>("TERMINATE"),
      mi<TmiRecin>("RECIN"),
      mi<TmiRecout>("RECOUT"),
      mi<TmiAdv>("ADV"),
      mi<TmiAssi>("ASSI"),
      mi<TmiSv>("SV"),
      mi<TmiLabel>("LABEL"),
      mi<TmiClone>("CLONE"),
      mi<TmiMeet>("MEET"),
      mi<TmiCollect>("COLLECT"),
      mi<TmiCreate>("CREATE"),
      mi<TmiMake>("MAKE"),
      mi<TmiEnd>("END"),
      mi<TmiDeclare>("DECLARE"),
      mi<TmiFunction>("FUNCTION"),
      mi<TmiMultiFunction>("MULTIFUNCTION"),
      mi<TmiMultiGenerate>("MULTIGENERATE"),
      mi<TmiMultiFunctionDist>("MULTIFUNCTIONDIST"),
      mi<TmiVariable>("VARIABLE"),
      mi<TmiTransfer>("TRANSFER"),
      mi<TmiBuffer>("BUFFER"),
      mi<TmiArrive>("ARRIVE"),
      mi<TmiDepart>("DEPART"),
      mi<TmiEnter>("ENTER"),
      mi<TmiLeave>("LEAVE"),
      mi<TmiStorage>("STORAGE"),
      mi<TmiSeize>("SEIZE"),
      mi<TmiRelease>("RELEASE"),
      mi<TmiPreempt>("PREEMPT"),
      mi<TmiReturn>("RETURN"),
      mi<TmiPriority>("PRIORITY"),
      mi<TmiSelectFaci>("SELECTF"),
      mi<TmiSelectSwich>("SELECTL"),
      mi<TmiSelectStor>("SELECTS"),
      mi<TmiSelectRelac>("SELECTENT"),
      mi<TmiSelectMinMax>("SELECT"),
      mi<TmiTest>("TEST"),
      mi<TmiGateFaci>("GATEF"),
      mi<TmiGateSwich>("GATEL"),
      mi<TmiGateTran>("GATEM"),
      mi<TmiGateStor>("GATES"),
      mi<TmiLogic>("LOGIC"),
      mi<TmiInitialSV>("INISV"),
      mi<TmiInitialLS>("INILS"),
      mi<TmiAlter>("ALTER"),
      mi<TmiExamineMe>("EXAMINEME"),
      mi<TmiExamineNumber>("EXAMINENUMBER"),
      mi<TmiFavail>("FAVAIL"),
      mi<TmiFUnAvail>("FUNAVAIL"),
      mi<TmiJoinMe>("JOINME"),
      mi<TmiJoinNumber>("JOINNUMBER"),
      mi<TmiLink>("LINK"),
      mi<TmiLoop>("LOOP"),
      mi<TmiMark>("MARK"),
      mi<TmiMatrixDec>("MATRIXDEC"),
      mi<TmiMatrixSet>("MATRIXSET"),
      mi<TmiMatrixGet>("MATRIXGET"),
      mi<TmiFunctionDist>("FUNCTIONDIST"),
      mi<TmiMultiTransfer>("MULTITRANSFER"),
      mi<TmiQTable>("QTABLE"),
      mi<TmiTable>("TABLE"),
      mi<TmiRemoveMe>("REMOVEME"),
      mi<TmiRemoveTrans>("REMOVETRANS"),
      mi<TmiRemoveNumber>("REMOVENUMBER"),
      mi<TmiSAvail>("SAVAIL"),
      mi<TmiSUnAvail>("SUNAVAIL"),
      mi<TmiScan>("SCAN"),
      mi<TmiUnLink>("UNLINK"),
      mi<TmiTabulate>("TABULATE"),
      mi<TmiHide>("HIDE"),
      mi<TmiGOTO>("GOTO"),
      mi<TmiMatch>("MATCH"),
  };
  return kCatalogue;
}

}  // namespace

PMacroInstruction CreateMacroInstruction(const std::string& name, IInsctructionOwner* owner, const TMacroEnv& env,
                                         const std::string& params) {
  // Linear scan in catalogue order, stopping at the first match. An entry placed earlier shadows
  // any later entry that strLike would also accept for the same name.
  for (const auto& [n, make] : catalogue()) {
    // "IN" alone is compared with plain equality, so only the exact capitals "IN" reach TmiIn.
    // Every other entry goes through strLike.
    const bool match = n == "IN" ? name == "IN" : strLike(n, name);
    // An exception from the instruction's constructor, carrying its operand message, passes out of
    // this function unchanged.
    if (match) return make(owner, env, params);
  }
  // Reached only when no catalogue entry matched the name.
  throw Error("Intrucción inválida.");
}

const std::vector<std::string>& MacroInstructionNames() {
  // An immediately invoked lambda fills the static once. Later calls return the same vector
  // without walking the catalogue again.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const auto& entry : catalogue()) names.push_back(entry.first);
    return names;
  }();
  return kNames;
}

}  // namespace kavrel
