/*
 * Builds each macro instruction from its parameter text and writes its GPSS blocks. Every
 * constructor passes the raw operand text to buildOperands with one entry per operand: its kind,
 * subtype, requirement and the error text to raise. A `refusal` override returns a message for
 * operand combinations the instruction cannot use, or an empty string when they are acceptable.
 * Most `genCode` methods call checkValues, take the pending label and write blocks by key, picking
 * a shorter key (TRANSFER1, ASSIGN2, SPLIT1) when the trailing operands are empty. An instruction
 * that writes nothing leaves the label pending, so it ends up on the next block written.
 */
#include "logicEngine/Macro/block_instructions.h"

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/inst_param.h"
#include "logicEngine/Macro/inst_param_kinds.h"
#include "logicEngine/Macro/mconfig.h"

namespace kavrel {

namespace {

using R = OperandReq;

// Shared error text for instructions whose operand A is a required SNA. It is used by TRANSFER,
// MAKE, CREATE, CLONE, MEET, COLLECT and TEST.
constexpr const char* kSnaA = "se requiere el parametro A (SNA).";

// Puts the instruction word into the message. oneOperand("SEIZE") gives "La Intrucción SEIZE
// requiere 1 solo parámetro no nulo.". Callers pass `.c_str()` of the returned temporary, which
// lives until the end of the full expression that calls buildOperands.
std::string oneOperand(const char* name) {
  return std::string("La Intrucción ") + name + " requiere 1 solo parámetro no nulo.";
}

}  // namespace

// Expands to the constructor's signature and base initializer, passing the instruction word NAME
// and the flag EXEC to TmiBase. The braces written after each use become the constructor body. In
// this file only IN passes false for EXEC.
#define KAVREL_CTOR(Name, NAME, EXEC)                                                     \
  Name::Name(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params) \
      : TmiBase(owner, env, NAME, EXEC)

// Instructions that take exactly one non-empty operand and write one block.
#define KAVREL_ONE_OPERAND(Name, NAME, KIND, SUB, KEY)                                    \
  KAVREL_CTOR(Name, NAME, true) {                                                         \
    buildOperands(params, {{KIND, SUB, R::One, oneOperand(NAME).c_str()}});                \
  }                                                                                       \
  void Name::genCode() {                                                                  \
    checkValues();                                                                        \
    block(KEY, {takeLabel(), v(1)});                                                      \
  }

// ---- Entry points, exits and jumps ------------------------------------------------

KAVREL_CTOR(TmiIn, "IN", false) {
  // The single Input operand carries two extra flags after its error text. Only IN and LABEL set
  // the last flag to true here, and MATCH sets it on its first operand.
  buildOperands(params, {{"Input", "", R::P, "en IN se debe definir el parámetro A.", false, true}});
}
// Marks both the instruction and its only parameter as first. It returns true to report that it
// accepted the role.
bool TmiIn::setAsFirst() {
  first = true;
  getParam(0)->SetAsFirst();
  return true;
}
// IN writes no block of its own. If a label is already pending, TRANSFER1 sends it on to the
// input's value so both names lead to the same place.
void TmiIn::genCode() {
  const std::string L = takeLabel();
  if (!L.empty()) block("TRANSFER1", {L, v(1)});
  setPendingLabel(v(1));  // the next block carries the input's label
}

// The operand is an OutPut kind. Its value is the label the transaction jumps to.
KAVREL_CTOR(TmiOut, "OUT", true) {
  buildOperands(params, {{"OutPut", "", R::P, "en OUT se debe definir el parámetro A."}});
}
// Marks both the instruction and its only parameter as last, mirroring TmiIn::setAsFirst.
bool TmiOut::setAtLast() {
  Last = true;
  getParam(0)->SetAtLast();
  return true;
}
// No block is needed when this OUT is the last instruction, the symbol's next module was not
// generated and no label waits, because the following lines come next in the listing. In every
// other case a linked output is required, and TRANSFER1 jumps to it.
void TmiOut::genCode() {
  const std::string L = takeLabel();
  const PSymbol& s = getParam(0)->getSymbol();
  const bool needsTransfer = s && s->NextWasGenerated();
  if (Last && !needsTransfer && L.empty()) return;  // the next module's lines follow directly
  // An empty target means the output is not linked. It is refused with the symbol's id, or an
  // empty id when the parameter has no symbol.
  if (v(1).empty()) refuse(unlinkedOutput(s ? s->getSymbolId() : std::string()));
  block("TRANSFER1", {L, v(1)});
}

// LABEL defines a label entity, flagged like IN's operand. Its value names the place later GOTO or
// TRANSFER instructions reach.
KAVREL_CTOR(TmiLabel, "LABEL", true) {
  buildOperands(params, {{"EntityDef", "Label", R::P, "en Label se debe definir el parámetro A.", true, true}});
}
// Works the same way as TmiIn::genCode. An earlier pending label is joined to this one through
// TRANSFER1, and this label then waits for the next block.
void TmiLabel::genCode() {
  const std::string L = takeLabel();
  if (!L.empty()) block("TRANSFER1", {L, v(1)});
  setPendingLabel(v(1));
}

// R::One together with the message from oneOperand is the same pattern used by the one-operand
// family further down.
KAVREL_CTOR(TmiGOTO, "GOTO", true) {
  buildOperands(params, {{"EntityUse", "Label", R::One, "La Intrucción GOTO requiere 1 solo parámetro no nulo."}});
}
// An unconditional jump. The pending label, if any, goes on this TRANSFER1.
void TmiGOTO::genCode() {
  checkValues();
  block("TRANSFER1", {takeLabel(), v(1)});
}

namespace {
// The selection modes of TRANSFER with two exits, written as GPSS words.
constexpr const char* kTransferModes[] = {"BOTH", "ALL", "PICK", "SIM"};
// Each word in kTransferModes is compared with strLike. The first match returns true, and a string
// that matches none returns false.
bool isTransferMode(const std::string& t) {
  for (const char* m : kTransferModes) {
    if (strLike(t, m)) return true;
  }
  return false;
}
}  // namespace

// The raw operands are inspected before they are built, because the kind of operand A depends on
// its text. For "PICK,L1,L2" the first operand is a mode, so A becomes an "Etiqueta" operand. For
// ".4,L1,L2" A becomes a MultiType SNA.
KAVREL_CTOR(TmiTransfer, "TRANSFER", true) {
  // A mode word is kept as written: read as an SNA it would name a parameter.
  const auto ops = splitOperands(params);
  // The first operand is trimmed before the check, so " SIM" is still taken as a mode. No operands
  // at all means no mode.
  const bool mode = !ops.empty() && isTransferMode(trim(ops[0]));
  buildOperands(params, {{mode ? "Etiqueta" : "MultiType", "", R::P, kSnaA},
                         {"OutPut", "", R::R, "La Intrucción TRANSFER requiere salida para el parámetro B."},
                         {"OutPut", "", R::P, "La Intrucción TRANSFER requiere salida para el parámetro C."}});
}
// For "ALL,L1," operand C is not written, so this returns the message ending in "en el modo ALL.".
// A non-mode A, or a mode with both exits written, returns empty.
std::string TmiTransfer::refusal() const {
  // A mode needs both exits.
  if (isTransferMode(shown(1)) && (!written(2) || !written(3))) {
    return "La instrucción TRANSFER requiere las salidas B y C en el modo " + upperCase(shown(1)) + ".";
  }
  return {};
}
// The first non-empty case decides the block. A mode word or A value writes the full TRANSFER.
// Only B writes TRANSFER1 to B. Only C writes TRANSFER with A and B empty. With nothing written,
// no block is emitted and the label is put back.
void TmiTransfer::genCode() {
  checkValues();
  const std::string L = takeLabel();
  // A mode word is written in upper case as typed, not through v(1). For ".4,L1,L2" A is the
  // operand's value.
  const std::string a = isTransferMode(shown(1)) ? upperCase(shown(1)) : v(1);
  if (!a.empty()) {
    block("TRANSFER", {L, a, v(2), v(3)});
  } else if (!v(2).empty()) {
    block("TRANSFER1", {L, v(2)});
  } else if (!v(3).empty()) {
    block("TRANSFER", {L, "", "", v(3)});
  } else {
    setPendingLabel(L);  // nothing written: the label waits for the next block
  }
}

// A defines the label that this MATCH block carries. B names the MATCH block it pairs with.
KAVREL_CTOR(TmiMatch, "MATCH", true) {
  buildOperands(params, {{"EntityDef", "Label", R::N,
                          "en MATCH se debe definir el parámetro A. (róputlo propio de maching) ", true, true},
                         {"EntityUse", "Label", R::N,
                          "en MATCH se debe definir el parámetro B. (róputlo con el cual hace maching) "}});
}
// Operand A fills the label field of the MATCH block. Any pending label therefore cannot go on
// MATCH itself, and is joined to A through TRANSFER1 first.
void TmiMatch::genCode() {
  checkValues();
  const std::string L = takeLabel();
  if (!L.empty()) block("TRANSFER1", {L, v(1)});
  block("MATCH", {v(1), v(2)});
}

// ---- Generators and termination ----------------------------------------------------

std::string generatorRefusal(const std::string& what, const std::vector<const TInstParamTSNA*>& operands) {
  // An operand counts as given only when its index exists, its pointer is not null and its value
  // is not empty. CREATE relies on this by passing null for slots it does not have.
  const auto given = [&](size_t i) { return i < operands.size() && operands[i] && !operands[i]->getValue().empty(); };
  // A generator needs either an interarrival time (slot A) or a limit count (slot D). Without one
  // of them it would have nothing to drive it.
  if (!given(0) && !given(3)) {
    return what + " requiere el parámetro A (tiempo medio entre llegadas) o el parámetro D (cantidad límite).";
  }
  // The letters follow slot positions, not the caller's operand numbers. They are GENERATE's
  // letters A to E.
  static const char* kLetters[] = {"A", "B", "C", "D", "E"};
  // Stops at the shorter of the operand list and the five letters. The first slot whose SNA reads
  // a transaction parameter or the priority is refused; for example, slot 2 reports letter C.
  for (size_t i = 0; i < operands.size() && i < std::size(kLetters); ++i) {
    if (operands[i] && operands[i]->readsTheTransaction()) {
      return what + " no admite en el parámetro " + kLetters[i] +
             " un parámetro ni la prioridad de la transacción: " + operands[i]->getLogicValue() + ".";
    }
  }
  // No refusal applies when at least one of A or D is given and no slot reads the transaction.
  return {};
}

namespace {
// Callers pass only parameters they declared with the "TSNA" kind in their own constructors.
const TInstParamTSNA* tsna(const TInstParam* p) { return static_cast<const TInstParamTSNA*>(p); }
}  // namespace

// All five GENERATE operands are optional here. The required-operand rule lives in refusal,
// through generatorRefusal.
KAVREL_CTOR(TmiGenerate, "GENERATE", true) {
  buildOperands(params, {{"TSNA", "", R::O}, {"TSNA", "", R::O}, {"TSNA", "", R::O}, {"TSNA", "", R::O},
                         {"TSNA", "", R::O}});
}
// Slots line up one to one with GENERATE's operands A to E.
std::string TmiGenerate::refusal() const {
  return generatorRefusal("La instrucción GENERATE", {tsna(getParam(0)), tsna(getParam(1)), tsna(getParam(2)),
                                                      tsna(getParam(3)), tsna(getParam(4))});
}
// blockVariant receives the key, the label and the five values in order, unlike block, which takes
// a fixed key.
void TmiGenerate::genCode() {
  checkValues();
  blockVariant("GENERATE", takeLabel(), {v(1), v(2), v(3), v(4), v(5)});
}

// MAKE differs from GENERATE only in that operand A is required (R::P with kSnaA). It writes the
// same GENERATE block.
KAVREL_CTOR(TmiMake, "MAKE", true) {
  buildOperands(params, {{"TSNA", "", R::P, kSnaA}, {"TSNA", "", R::O}, {"TSNA", "", R::O}, {"TSNA", "", R::O},
                         {"TSNA", "", R::O}});
}
// Same slot mapping as TmiGenerate::refusal.
std::string TmiMake::refusal() const {
  return generatorRefusal("La instrucción MAKE", {tsna(getParam(0)), tsna(getParam(1)), tsna(getParam(2)),
                                                  tsna(getParam(3)), tsna(getParam(4))});
}
void TmiMake::genCode() {
  checkValues();
  blockVariant("GENERATE", takeLabel(), {v(1), v(2), v(3), v(4), v(5)});
}

// CREATE takes three operands: the limit count (required), the offset and the priority.
KAVREL_CTOR(TmiCreate, "CREATE", true) {
  buildOperands(params, {{"TSNA", "", R::N, kSnaA}, {"TSNA", "", R::O}, {"TSNA", "", R::O}});
}
// The operands are placed in GENERATE's slots: operand 1 in D, operand 2 in C, operand 3 in E,
// with A and B null. The "A or D" test therefore reduces to operand 1 being given, and a
// transaction read in operand 2 is reported as letter C.
std::string TmiCreate::refusal() const {
  // Operand 1 is the limit count, 2 the offset and 3 the priority.
  return generatorRefusal("La instrucción CREATE", {nullptr, nullptr, tsna(getParam(1)), tsna(getParam(0)),
                                                    tsna(getParam(2))});
}
// The offset goes in field C, the count in D and the priority in E, leaving A and B empty. For
// "CREATE 10,5" the block is GENERATE4 with fields label, "", "", "5", "10".
void TmiCreate::genCode() {
  checkValues();
  // A batch: operand 1 is the limit count and operand 2 the offset.
  const std::string L = takeLabel();
  // The priority field is the only reason to use the six-field GENERATE key.
  if (!v(3).empty()) {
    block("GENERATE", {L, "", "", v(2), v(1), v(3)});
  } else {
    block("GENERATE4", {L, "", "", v(2), v(1)});
  }
}

// One optional TSNA operand. It is written to TERMINATE even when empty, without checkValues.
KAVREL_CTOR(TmiTerminate, "TERMINATE", true) { buildOperands(params, {{"TSNA", "", R::O}}); }
void TmiTerminate::genCode() { block("TERMINATE", {takeLabel(), v(1)}); }

// END writes the same TERMINATE block as TERMINATE.
KAVREL_CTOR(TmiEnd, "END", true) { buildOperands(params, {{"TSNA", "", R::O}}); }
void TmiEnd::genCode() { block("TERMINATE", {takeLabel(), v(1)}); }

// Both operands are optional at build time. refusal then requires A.
KAVREL_CTOR(TmiAdv, "ADV", true) { buildOperands(params, {{"TSNA", "", R::O}, {"TSNA", "", R::O}}); }
// Requires the mean time, operand A. The spread, operand B, may stay empty.
std::string TmiAdv::refusal() const {
  return v(1).empty() ? "La instrucción ADV requiere el parámetro A (tiempo medio)." : std::string();
}
// Writes an ADVANCE block through blockVariant.
void TmiAdv::genCode() {
  checkValues();
  blockVariant("ADVANCE", takeLabel(), {v(1), v(2)});
}

// ---- Facilities ----------------------------------------------------------------------

KAVREL_CTOR(TmiRecin, "RECIN", true) {
  // The raw operands are counted so the queue parameter is declared only when a second operand was
  // typed. With "F1" there is one operand; with "F1,Q1" there are two.
  if (splitOperands(params).size() >= 2) {
    buildOperands(params, {{"EntityUse", "Facility", R::N, "en RECIN se debe definir el parámetro A."},
                           {"EntityUse", "Queue", R::O}});
  } else {  // the queue parameter exists only when its operand was written
    buildOperands(params, {{"EntityUse", "Facility", R::N, "en RECIN se debe definir el parámetro A."}});
  }
}
// Without a queue, RECIN is a single SEIZE.
void TmiRecin::genCode() {
  checkValues();
  const std::string L = takeLabel();
  const std::string queue = v(2);
  // An empty queue value ends here with only the SEIZE, even when the queue operand was typed.
  if (queue.empty()) {
    block("SEIZE", {L, v(1)});
    return;
  }
  // Counted in the queue while it waits for the facility.
  block("QUEUE1", {L, queue});
  // Only the first block, QUEUE1, carries the label. SEIZE and DEPART1 are written with empty
  // labels.
  block("SEIZE", {"", v(1)});
  block("DEPART1", {"", queue});
}

// RECOUT is RECIN's counterpart. It takes only the facility.
KAVREL_CTOR(TmiRecout, "RECOUT", true) {
  buildOperands(params, {{"EntityUse", "Facility", R::N, "en RECOUT se debe definir el parámetro A."}});
}
// Writes RELEASE for the facility, with the pending label.
void TmiRecout::genCode() {
  checkValues();
  block("RELEASE", {takeLabel(), v(1)});
}

// Each line expands to a constructor that requires exactly one operand and a genCode that writes
// the block with the same key. PRIORITY takes a TSNA; the others take a facility or storage.
KAVREL_ONE_OPERAND(TmiSeize, "SEIZE", "EntityUse", "Facility", "SEIZE")
KAVREL_ONE_OPERAND(TmiRelease, "RELEASE", "EntityUse", "Facility", "RELEASE")
KAVREL_ONE_OPERAND(TmiReturn, "RETURN", "EntityUse", "Facility", "RETURN")
KAVREL_ONE_OPERAND(TmiFavail, "FAVAIL", "EntityUse", "Facility", "FAVAIL")
KAVREL_ONE_OPERAND(TmiSAvail, "SAVAIL", "EntityUse", "Storage", "SAVAIL")
KAVREL_ONE_OPERAND(TmiSUnAvail, "SUNAVAIL", "EntityUse", "Storage", "SUNAVAIL")
KAVREL_ONE_OPERAND(TmiPriority, "PRIORITY", "TSNA", "", "PRIORITY")

KAVREL_CTOR(TmiPreempt, "PREEMPT", true) {
  // Operand B picks the priority mode and E the removal mode. Operand C is the exit for a
  // preempted transaction, and D is a parameter of the transaction.
  buildOperands(params, {{"EntityUse", "Facility", R::N, "La Intrucción PREEMPT parámetro A."},
                         {"Listed", "PriorityMode", R::O},
                         {"OutPut", "", R::O},
                         {"EntityUse", "Parameter", R::O},
                         {"Listed", "PreemptRemoveMode", R::O}});
}
// When the removal mode E has the value "RE", the displaced transaction needs exit C. Without
// "RE", C may stay empty.
std::string TmiPreempt::refusal() const {
  if (v(5) == "RE" && !written(3)) {
    return "La instrucción PREEMPT requiere el parámetro C (salida de la transacción desplazada) en el modo "
           "Remover.";
  }
  return {};
}
// Writes PREEMPT with all five values through blockVariant.
void TmiPreempt::genCode() {
  checkValues();
  blockVariant("PREEMPT", takeLabel(), {v(1), v(2), v(3), v(4), v(5)});
}

// The operands come in mode/exit pairs: B/C, E/F and G/H. D is the parameter defined for the
// waiting transactions' remaining time.
KAVREL_CTOR(TmiFUnAvail, "FUNAVAIL", true) {
  buildOperands(params, {{"EntityUse", "Facility", R::N, "La Intrucción FUNAVAIL requiere el parámetro A no nulo."},
                         {"Listed", "RemoveMode", R::O},
                         {"OutPut", "", R::O},
                         {"EntityDef", "Parameter", R::O},
                         {"Listed", "RemoveMode", R::O},
                         {"OutPut", "", R::O},
                         {"Listed", "RemoveMode", R::O},
                         {"OutPut", "", R::O}});
}
// The checks run in order, and the first failing check's message is returned.
std::string TmiFUnAvail::refusal() const {
  // Each mode Remover needs the exit after it; a mode for the transactions
  // that wait (E, G) needs the parameter D that keeps their remaining time.
  struct Mode {
    // Operand numbers are 1-based, matching v() and written().
    int mode, exit;
    // Letters used in the message for the mode and its exit.
    const char *modeLetter, *exitLetter;
  };
  // Each pair is checked in turn. A mode B of "RE" with no C written is refused as "parámetro C
  // ... cuando el modo B es Remover".
  for (const Mode& m : {Mode{2, 3, "B", "C"}, Mode{5, 6, "E", "F"}, Mode{7, 8, "G", "H"}}) {
    if (v(m.mode) == "RE" && !written(m.exit)) {
      return std::string("La instrucción FUNAVAIL requiere el parámetro ") + m.exitLetter +
             " (salida) cuando el modo " + m.modeLetter + " es Remover.";
    }
  }
  // Modes E and G are tested by value, and exits F and H by whether they were written. Any of them
  // with an empty D is refused.
  if (v(4).empty() && (!v(5).empty() || written(6) || !v(7).empty() || written(8))) {
    return "La instrucción FUNAVAIL requiere el parámetro D (parámetro de la transacción) cuando se indican los "
           "parámetros E a H.";
  }
  return {};
}
// Writes FUNAVAIL with all eight values through blockVariant.
void TmiFUnAvail::genCode() {
  checkValues();
  blockVariant("FUNAVAIL", takeLabel(), {v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8)});
}

// ---- Queues and storages: nothing is written (and the label stays pending)
// when the entity's value is empty.

#define KAVREL_QUEUE_STORAGE(Name, NAME, SUB, KEY)                                      \
  KAVREL_CTOR(Name, NAME, true) {                                                       \
    buildOperands(params, {{"EntityUse", SUB, R::O}, {"TSNA", "", R::O}});              \
  }                                                                                     \
  void Name::genCode() {                                                                \
    if (v(1).empty()) return;                                                           \
    blockVariant(KEY, takeLabel(), {v(1), v(2)});                                       \
  }

// ARRIVE writes GPSS QUEUE, while DEPART, ENTER and LEAVE keep their own words. None of them calls
// checkValues.
KAVREL_QUEUE_STORAGE(TmiArrive, "ARRIVE", "Queue", "QUEUE")
KAVREL_QUEUE_STORAGE(TmiDepart, "DEPART", "Queue", "DEPART")
KAVREL_QUEUE_STORAGE(TmiEnter, "ENTER", "Storage", "ENTER")
KAVREL_QUEUE_STORAGE(TmiLeave, "LEAVE", "Storage", "LEAVE")

// ---- Transaction attributes ----------------------------------------------------------

KAVREL_CTOR(TmiAssi, "ASSI", true) {
  // A is the transaction parameter and B the operator, with "=" after R::D. C is the value and D
  // an optional function.
  buildOperands(params,
                {{"EntityUse", "Parameter", R::R,
                  "Se requiere el paramentro A (nombre o número de parámentro de transac)."},
                 {"Listed", "op_AddSub", R::D, "="},
                 {"TSNA", "", R::N, "Se requiere el paramentro C (SNA)."},
                 {"EntityUse", "Function", R::O}});
}
// The text shown for A is checked rather than its value. Any '*' in it, which marks an indirect
// parameter reference, is refused.
std::string TmiAssi::refusal() const {
  // ASSIGN names its parameter directly: no reference through another one.
  if (shown(1).find('*') != std::string::npos) {
    return "La instrucción ASSI no admite una referencia a otro parámetro (" + shown(1) + ") en el parámetro A.";
  }
  return {};
}
// An empty A writes nothing and skips checkValues, so the label stays pending.
void TmiAssi::genCode() {
  if (v(1).empty()) return;
  checkValues();
  const std::string L = takeLabel();
  // A function selects the five-field ASSIGN. Otherwise a non-empty operator selects ASSIGN3, and
  // with neither ASSIGN2 writes only the parameter and value.
  if (!v(4).empty()) {
    block("ASSIGN", {L, v(1), v(2), v(3), v(4)});
  } else if (!v(2).empty()) {
    block("ASSIGN3", {L, v(1), v(2), v(3)});
  } else {
    block("ASSIGN2", {L, v(1), v(3)});
  }
}

// Same layout as ASSI, without the function operand. A is the savevalue entity, B the operator and
// C the value.
KAVREL_CTOR(TmiSv, "SV", true) {
  buildOperands(params,
                {{"EntityUse", "SaveValue", R::P,
                  "La instrucción SV requiere el paramentro A (nombre o número de parámentro de transac)."},
                 {"Listed", "op_AddSub", R::D, "="},
                 {"TSNA", "", R::P, "La instrucción SVe requiere el paramentro B (SNA)."}});
}
// SV does not call checkValues. If the savevalue or the value is empty, nothing is written and the
// label stays pending.
void TmiSv::genCode() {
  if (v(1).empty() || v(3).empty()) return;
  const std::string L = takeLabel();
  if (!v(2).empty()) {
    block("SAVEVALUE", {L, v(1), v(2), v(3)});
  } else {
    block("SAVEVALUE2", {L, v(1), v(3)});
  }
}

// MARK has one optional parameter, written even when empty.
KAVREL_CTOR(TmiMark, "MARK", true) { buildOperands(params, {{"EntityUse", "Parameter", R::O}}); }
void TmiMark::genCode() { block("MARK", {takeLabel(), v(1)}); }

// The table is required, and the optional TSNA is the weighting value.
KAVREL_CTOR(TmiTabulate, "TABULATE", true) {
  buildOperands(params, {{"EntityUse", "Table", R::N, oneOperand("TABULATE").c_str()}, {"TSNA", "", R::O}});
}
// Writes TABULATE through blockVariant.
void TmiTabulate::genCode() {
  checkValues();
  blockVariant("TABULATE", takeLabel(), {v(1), v(2)});
}

// BUFFER declares no operands. Any operand typed at all throws Error from the constructor.
KAVREL_CTOR(TmiBuffer, "BUFFER", true) {
  if (!splitOperands(params).empty()) throw Error("La Intrucción BUFFER no requiere parámetros.");
}
// Writes BUFFER with only the label field.
void TmiBuffer::genCode() { block("BUFFER", {takeLabel()}); }

// A is the number of copies, B the exit for the copies and C the parameter that numbers them.
KAVREL_CTOR(TmiClone, "CLONE", true) {
  buildOperands(params, {{"TSNA", "", R::N, kSnaA}, {"OutPut", "", R::O}, {"EntityUse", "Parameter", R::O}});
}
// Writes GPSS SPLIT. A parameter selects the four-field SPLIT, even when the exit is empty. An
// exit alone selects SPLIT2, and with neither SPLIT1 writes only the count.
void TmiClone::genCode() {
  checkValues();
  const std::string L = takeLabel();
  if (!v(3).empty()) {
    block("SPLIT", {L, v(1), v(2), v(3)});
  } else if (!v(2).empty()) {
    block("SPLIT2", {L, v(1), v(2)});
  } else {
    block("SPLIT1", {L, v(1)});
  }
}

// One required SNA, written as GPSS GATHER.
KAVREL_CTOR(TmiMeet, "MEET", true) { buildOperands(params, {{"TSNA", "", R::N, kSnaA}}); }
void TmiMeet::genCode() {
  checkValues();
  block("GATHER", {takeLabel(), v(1)});
}

// One required SNA, written as GPSS ASSEMBLE.
KAVREL_CTOR(TmiCollect, "COLLECT", true) { buildOperands(params, {{"TSNA", "", R::N, kSnaA}}); }
void TmiCollect::genCode() {
  checkValues();
  block("ASSEMBLE", {takeLabel(), v(1)});
}

// ---- Tests, gates and logic switches --------------------------------------------------

KAVREL_CTOR(TmiTest, "TEST", true) {
  // A and C are the compared SNAs, B the relational operator and D an optional exit.
  buildOperands(params, {{"TSNA", "", R::P, kSnaA},
                         {"Listed", "op_Relac", R::N, "La instrucción TEST requiere el operador relacional."},
                         {"TSNA", "", R::P, "se requiere el parametro C (SNA)."},
                         {"OutPut", "", R::O}});
}
// An empty A or C writes nothing and skips checkValues, so the label stays pending.
void TmiTest::genCode() {
  if (v(1).empty() || v(3).empty()) return;
  checkValues();
  const std::string L = takeLabel();
  if (!v(4).empty()) {
    // GPSS TEST puts the operator first, so the fields are operator, A, C and then the exit.
    block("TEST", {L, v(2), v(1), v(3), v(4)});
  } else {
    block("TEST2", {L, v(2), v(1), v(3)});
  }
}

// A GATE family member's operator list and entity subtype are its only differences. The operator
// fills the first block field, ahead of the entity.
#define KAVREL_GATE(Name, NAME, OPS, SUB)                                                              \
  KAVREL_CTOR(Name, NAME, true) {                                                                      \
    buildOperands(params,                                                                              \
                  {{"Listed", OPS, R::N, "La instrucción " NAME " requiere el operador lógico."},      \
                   {"EntityUse", SUB, R::N, "La Intrucción " NAME " requiere parámetro A (entidad a evaluar)."}, \
                   {"OutPut", "", R::O}});                                                             \
  }                                                                                                    \
  void Name::genCode() {                                                                               \
    checkValues();                                                                                     \
    const std::string L = takeLabel();                                                                 \
    if (!v(3).empty()) {                                                                               \
      block("GATE", {L, v(1), v(2), v(3)});                                                            \
    } else {                                                                                           \
      block("GATE1", {L, v(1), v(2)});                                                                 \
    }                                                                                                  \
  }

// Each line is one gate, differing only in its operator list and the entity it tests.
KAVREL_GATE(TmiGateFaci, "GATEF", "op_Logic_Faci", "Facility")
KAVREL_GATE(TmiGateSwich, "GATEL", "op_Logic_Swich", "LogicSwich")
KAVREL_GATE(TmiGateTran, "GATEM", "op_Logic_Tran", "Label")
KAVREL_GATE(TmiGateStor, "GATES", "op_Logic_Stor", "Storage")

KAVREL_CTOR(TmiLogic, "LOGIC", true) {
  // The switch operator comes first, then the logic switch. Both are required.
  buildOperands(params,
                {{"Listed", "op_Swich", R::N, "La instrucción LOGIC requiere el operador (Set, Reset o Invertir)."},
                 {"EntityUse", "LogicSwich", R::N, "La Intrucción LOGIC requiere parámetro A (Logic Swich)."}});
}
// Writes LOGIC with the operator and then the switch.
void TmiLogic::genCode() {
  checkValues();
  block("LOGIC", {takeLabel(), v(1), v(2)});
}

// A is the countdown parameter and B the exit taken while the count lasts. Both are required.
KAVREL_CTOR(TmiLoop, "LOOP", true) {
  buildOperands(params,
                {{"EntityUse", "Parameter", R::N,
                  "La Intrucción LOOP requiere parámetro A (parametro de cuenta regresiva)."},
                 {"OutPut", "", R::N, "La Intrucción LOOP requiere parámetro B (salida de loop)."}});
}
// Writes LOOP with the parameter and then the exit.
void TmiLoop::genCode() {
  checkValues();
  block("LOOP", {takeLabel(), v(1), v(2)});
}

// ---- Selection ------------------------------------------------------------------------

#define KAVREL_SELECT_LOGIC(Name, NAME, OPS)                                                               \
  KAVREL_CTOR(Name, NAME, true) {                                                                          \
    buildOperands(params,                                                                                  \
                  {{"Listed", OPS, R::N, "La instrucción " NAME " requiere el operador lógico."},          \
                   {"EntityUse", "Parameter", R::N,                                                        \
                    "La Intrucción " NAME                                                                  \
                    " requiere parámetro A (Parametro de la transacción a asignar el valor seleccionado)."}, \
                   {"TSNA", "", R::N, "La Intrucción " NAME " parámetro C (minimo valor del rango a seleccionar)."}, \
                   {"TSNA", "", R::N, "La Intrucción " NAME " parámetro D (maximo valor del rango a seleccionar)."}, \
                   {"OutPut", "", R::O}});                                                                 \
  }                                                                                                        \
  void Name::genCode() {                                                                                   \
    checkValues();                                                                                         \
    const std::string L = takeLabel();                                                                     \
    if (!v(5).empty()) {                                                                                   \
      block("SELECT", {L, v(1), v(2), v(3), v(4), "", "", v(5)});                                          \
    } else {                                                                                               \
      block("SELECT3", {L, v(1), v(2), v(3), v(4)});                                                       \
    }                                                                                                      \
  }

// Each line is one SELECT with a logic operator, differing only in its operator list.
KAVREL_SELECT_LOGIC(TmiSelectFaci, "SELECTF", "op_Logic_Faci")
KAVREL_SELECT_LOGIC(TmiSelectSwich, "SELECTL", "op_Logic_Swich")
KAVREL_SELECT_LOGIC(TmiSelectStor, "SELECTS", "op_Logic_Stor")

KAVREL_CTOR(TmiSelectRelac, "SELECTENT", true) {
  // SELECTENT declares all seven operands, and every one except the exit is required by R::N. The
  // exit G is declared with R::P.
  buildOperands(
      params,
      {{"Listed", "op_Relac", R::N, "La instrucción SELECTENT requiere el operador relacional."},
       {"EntityUse", "Parameter", R::N,
        "La Intrucción SELECTENT requiere parámetro B (Parametro de la transacción a asignar el valor seleccionado)."},
       {"TSNA", "", R::N, "La Intrucción SELECTENT parámetro C (minimo valor del rango a seleccionar)."},
       {"TSNA", "", R::N, "La Intrucción SELECTENT parámetro D (maximo valor del rango a seleccionar)."},
       {"TSNA", "", R::N, "La Intrucción SELECTENT parámetro E (valor a comparar)."},
       {"Listed", "entitySNAclass", R::N, "La Intrucción SELECTENT parámetro F (Clase de SNA de entidad)."},
       {"OutPut", "", R::P, "La Intrucción SELECTENT parámetro G (Label o salida alternativa)."}});
}
// Writes the eight-field SELECT with the operands in declared order.
void TmiSelectRelac::genCode() {
  checkValues();
  block("SELECT", {takeLabel(), v(1), v(2), v(3), v(4), v(5), v(6), v(7)});
}

// The operator is Max or Min, and the range runs over operands C and D.
KAVREL_CTOR(TmiSelectMinMax, "SELECT", true) {
  buildOperands(
      params,
      {{"Listed", "op_MaxMin", R::N, "La instrucción SELECT requiere el operador (Máximo o Mínimo)."},
       {"EntityUse", "Parameter", R::N,
        "La Intrucción SELECT requiere parámetro B (Parametro de la transacción a asignar el valor seleccionado)."},
       {"TSNA", "", R::N, "La Intrucción SELECT parámetro C (minimo valor del rango a seleccionar)."},
       {"TSNA", "", R::N, "La Intrucción SELECT parámetro D (maximo valor del rango a seleccionar)."},
       {"Listed", "entitySNAclass", R::N, "La Intrucción SELECT parámetro E (Clase de SNA de entidad)."}});
}
// SELECT5 leaves its sixth field empty and puts the entity class, operand E, in the seventh field.
void TmiSelectMinMax::genCode() {
  checkValues();
  block("SELECT5", {takeLabel(), v(1), v(2), v(3), v(4), "", v(5)});
}

// ---- User chains ----------------------------------------------------------------------

KAVREL_CTOR(TmiLink, "LINK", true) {
  // A is the chain and B the link mode. C is the ordering parameter, and D an optional exit.
  buildOperands(params, {{"EntityUse", "UserChain", R::N,
                          "La Intrucción LINK requiere parámetro A (Cadena a linkear la transacción activa)."},
                         {"Listed", "LinkMode", R::P, "La Intrucción LINK requiere parámetro B (Modo del link)."},
                         {"EntityUse", "Parameter", R::O},
                         {"OutPut", "", R::O}});
}
// A chain ordered by parameter needs the parameter. An empty mode with an empty C is refused.
std::string TmiLink::refusal() const {
  if (v(2).empty() && v(3).empty()) {
    return "La instrucción LINK requiere el parámetro C (parámetro que ordena la cadena) en el modo Parámetro.";
  }
  return {};
}
void TmiLink::genCode() {
  checkValues();
  const std::string L = takeLabel();
  // A mode without GPSS text orders the chain by the parameter, written as
  // the SNA of its value.
  const std::string ref = env().mc.getMachingValue("paramRef");
  const std::string param = v(3);
  // The prefix is added unless the value already starts with it. With prefix "P", "5" becomes "P5"
  // and "P5" stays "P5". An empty prefix leaves the value unchanged.
  const std::string byParam = param.compare(0, ref.size(), ref) == 0 ? param : ref + param;
  // A non-empty mode value is used as written, and the parameter is ignored.
  const std::string mode = v(2).empty() ? byParam : v(2);
  // An exit selects LINK. Without one, LINK2 writes the chain and mode only.
  if (!v(4).empty()) {
    block("LINK", {L, v(1), mode, v(4)});
  } else {
    block("LINK2", {L, v(1), mode});
  }
}

// B and C are required. The remaining operands (count, options, tested parameter, compared value,
// alternative exit) are optional.
KAVREL_CTOR(TmiUnLink, "UNLINK", true) {
  buildOperands(params,
                {{"Listed", "op_Relac", R::O},
                 {"EntityUse", "UserChain", R::N,
                  "La Intrucción UNLINK requiere parámetro B (Cadena de la cual se soltará la/s transacción/es)."},
                 {"OutPut", "", R::N, "La instrucción UNLINK requiere parámetro C (salida de las transacciones liberadas)."},
                 {"Listed", "OperationMode", R::O},
                 {"TSNA", "", R::O},
                 {"Listed", "UnlinkOption", R::O},
                 {"EntityUse", "Parameter", R::O},
                 {"TSNA", "", R::O},
                 {"OutPut", "", R::O}});
}
// G alone is refused when neither F nor H is given. Their absence leaves G with nothing to compare
// against.
std::string TmiUnLink::refusal() const {
  if (v(6).empty() && !v(7).empty() && v(8).empty()) {
    return "La instrucción UNLINK requiere el parámetro H (valor a comparar con el parámetro G).";
  }
  return {};
}
// The first non-empty field from the end picks the key. Fields after the chosen one are dropped,
// but earlier empty ones stay as empty fields.
void TmiUnLink::genCode() {
  checkValues();
  const std::string L = takeLabel();
  const std::string c = choice(4, "Todos");
  const std::string d = v(6).empty() ? v(7) : v(6);  // from the tail (BACK), or by a parameter
  const std::string o = d.empty() ? std::string() : v(1);  // the operator only with a tested attribute
  if (!v(9).empty()) {
    block("UNLINK", {L, o, v(2), v(3), c, d, v(8), v(9)});
  } else if (!v(8).empty()) {
    block("UNLINK5", {L, o, v(2), v(3), c, d, v(8)});
  } else if (!d.empty()) {
    block("UNLINK4", {L, o, v(2), v(3), c, d});
  } else if (!c.empty()) {
    block("UNLINK3", {L, o, v(2), v(3), c});
  } else {
    block("UNLINK2", {L, o, v(2), v(3)});
  }
}

// ---- Groups ---------------------------------------------------------------------------

KAVREL_CTOR(TmiAlter, "ALTER", true) {
  // B, C, D and E are declared with R::P and F with R::N. Operands G to J describe an optional
  // test, and K is the exit.
  buildOperands(
      params,
      {{"Listed", "op_RelacMaxMin", R::O},
       {"EntityUse", "TransacGroup", R::N,
        "La Intrucción ALTER requiere parámetro A (Grupo de transacciones. Grupo cuyos miembros deberán ser "
        "testeados para alterarlos.)."},
       {"Listed", "OperationMode", R::P, "La Intrucción ALTER parámetro B (Modo del alter)."},
       {"TSNA", "", R::P, "La Intrucción ALTER parámetro C (Cantidad de transacciones a alterar)."},
       {"Listed", "PriorityOption", R::P, "La Intrucción ALTER parámetro D (Opción del atributo a alterar)."},
       {"EntityUse", "Parameter", R::P, "La Intrucción ALTER parámetro E (parametro de la atransacción a alterar)."},
       {"TSNA", "", R::N, "La Intrucción ALTER parámetro F (valor a asignar al parametro)."},
       {"Listed", "PriorityOption", R::O},
       {"EntityUse", "Parameter", R::O},
       {"TSNA", "", R::O},
       {"OutPut", "", R::O}});
}
// Option E, read through choice with "Prioridad", must yield a value. Otherwise ALTER is refused
// with E's message.
std::string TmiAlter::refusal() const {
  if (choice(5, "Prioridad").empty()) return "La Intrucción ALTER parámetro E (parametro de la atransacción a alterar).";
  return {};
}
// Like UNLINK, the last non-empty of exit, compared value or tested attribute decides between
// ALTER, ALTER6, ALTER5 and ALTER4.
void TmiAlter::genCode() {
  checkValues();
  const std::string L = takeLabel();
  const std::string b = choice(3, "Todos");
  const std::string c = choice(5, "Prioridad");
  const std::string e = choice(8, "Prioridad");
  // The operator is written only when a tested attribute exists. Otherwise its field is left
  // empty.
  const std::string o = e.empty() ? std::string() : v(1);
  if (!v(11).empty()) {
    block("ALTER", {L, o, v(2), b, c, v(7), e, v(10), v(11)});
  } else if (!v(10).empty()) {
    block("ALTER6", {L, o, v(2), b, c, v(7), e, v(10)});
  } else if (!e.empty()) {
    block("ALTER5", {L, o, v(2), b, c, v(7), e});
  } else {
    block("ALTER4", {L, o, v(2), b, c, v(7)});
  }
}

// Tests whether the active transaction belongs to the group. B is the exit taken when it does not.
KAVREL_CTOR(TmiExamineMe, "EXAMINEME", true) {
  buildOperands(params,
                {{"EntityUse", "TransacGroup", R::N,
                  "La Intrucción EXAMINEME requiere parámetro A (grupo al que pertenece la transacción)."},
                 {"OutPut", "", R::N,
                  "La Intrucción EXAMINEME requiere parámetro B (Salida en caso de que no pertenezca al grupo)."}});
}
// Writes EXAMINE2 with the group and the exit.
void TmiExamineMe::genCode() {
  checkValues();
  block("EXAMINE2", {takeLabel(), v(1), v(2)});
}

// Tests whether a number belongs to a numeric group. C is the exit taken when it does not.
KAVREL_CTOR(TmiExamineNumber, "EXAMINENUMBER", true) {
  buildOperands(params,
                {{"EntityUse", "NumericGroup", R::N,
                  "La Intrucción EXAMINENUMBER requiere parámetro A (grupo al que pertenece la transacción)."},
                 {"TSNA", "", R::N, "La Intrucción EXAMINENUMBER requiere parámetro B (numero a analizar)."},
                 {"OutPut", "", R::N,
                  "La Intrucción EXAMINENUMBER requiere parámetro B (Salida en caso de que el numero no pertenezca al "
                  "grupo)."}});
}
// Writes EXAMINE with the group, the number and the exit.
void TmiExamineNumber::genCode() {
  checkValues();
  block("EXAMINE", {takeLabel(), v(1), v(2), v(3)});
}

// Adds the active transaction to a transaction group.
KAVREL_CTOR(TmiJoinMe, "JOINME", true) {
  buildOperands(params, {{"EntityUse", "TransacGroup", R::N,
                          "La Intrucción JOINME requiere parámetro A (grupo al que pertenece la transacción)."}});
}
// Writes JOIN1 with the group only.
void TmiJoinMe::genCode() {
  checkValues();
  block("JOIN1", {takeLabel(), v(1)});
}

// Adds a number to a numeric group.
KAVREL_CTOR(TmiJoinNumber, "JOINNUMBER", true) {
  buildOperands(params,
                {{"EntityUse", "NumericGroup", R::N,
                  "La Intrucción JOINNUMBER requiere parámetro A (grupo al que pertenece la transacción)."},
                 {"TSNA", "", R::N, "La Intrucción JOINNUMBER requiere parámetro B (numero a analizar)."}});
}
// Writes JOIN with the group and the number.
void TmiJoinNumber::genCode() {
  checkValues();
  block("JOIN", {takeLabel(), v(1), v(2)});
}

// Removes the active transaction from a group. B is an optional exit.
KAVREL_CTOR(TmiRemoveMe, "REMOVEME", true) {
  buildOperands(params,
                {{"EntityUse", "TransacGroup", R::N,
                  "La Intrucción REMOVEME requiere parámetro B (grupo al que pertenece la/s transacción/es)."},
                 {"OutPut", "", R::O}});
}
// REMOVE's operator field and the four fields between the group and the exit are left empty. The
// exit goes in the eighth field.
void TmiRemoveMe::genCode() {
  checkValues();
  const std::string L = takeLabel();
  if (!v(2).empty()) {
    block("REMOVE", {L, "", v(1), "", "", "", "", v(2)});
  } else {
    block("REMOVE1", {L, "", v(1)});
  }
}

// The operator is optional. B is the group and C the mode. D to H are the count, the tested
// attribute, the parameter, the compared value and the exit.
KAVREL_CTOR(TmiRemoveTrans, "REMOVETRANS", true) {
  buildOperands(params,
                {{"Listed", "op_RelacMaxMin", R::O},
                 {"EntityUse", "TransacGroup", R::N,
                  "La Intrucción REMOVETRANS requiere parámetro B (grupo al que pertenece la/s transacción/es)."},
                 {"Listed", "OperationMode", R::P, "La Intrucción REMOVETRANS parámetro C (Modo del RemoveTrans)."},
                 {"TSNA", "", R::O},
                 {"Listed", "PriorityOption", R::O},
                 {"EntityUse", "Parameter", R::O},
                 {"TSNA", "", R::O},
                 {"OutPut", "", R::O}});
}
// The keys fall back from REMOVE to REMOVE1 as trailing operands empty out. The fourth field, used
// for a number by REMOVENUMBER, stays empty.
void TmiRemoveTrans::genCode() {
  checkValues();
  const std::string L = takeLabel();
  const std::string b = choice(3, "Todos");
  const std::string d = choice(5, "Prioridad");
  // The operator is written only when an attribute is tested.
  const std::string o = d.empty() ? std::string() : v(1);
  if (!v(8).empty()) {
    block("REMOVE", {L, o, v(2), b, "", d, v(7), v(8)});
  } else if (!v(7).empty()) {
    block("REMOVE5", {L, o, v(2), b, "", d, v(7)});
  } else if (!d.empty()) {
    block("REMOVE4", {L, o, v(2), b, "", d});
  } else if (!b.empty()) {
    block("REMOVE2", {L, o, v(2), b});
  } else {
    block("REMOVE1", {L, o, v(2)});
  }
}

// The group is numeric, and C holds the number to take out.
KAVREL_CTOR(TmiRemoveNumber, "REMOVENUMBER", true) {
  buildOperands(params, {{"Listed", "op_RelacMaxMin", R::O},
                         {"EntityUse", "NumericGroup", R::N,
                          "La Intrucción REMOVENUMBER requiere parámetro B (grupo numerico)."},
                         // Without a number REMOVE would name a group of transactions.
                         {"TSNA", "", R::N, "La instrucción REMOVENUMBER requiere parámetro C (número a quitar)."},
                         {"OutPut", "", R::O}});
}
// The number goes in REMOVE's fourth field, the one REMOVETRANS leaves empty. REMOVE3 is used when
// there is no exit.
void TmiRemoveNumber::genCode() {
  checkValues();
  const std::string L = takeLabel();
  if (!v(4).empty()) {
    block("REMOVE", {L, v(1), v(2), "", v(3), "", "", v(4)});
  } else {
    block("REMOVE3", {L, v(1), v(2), "", v(3)});
  }
}

KAVREL_CTOR(TmiScan, "SCAN", true) {
  buildOperands(
      params,
      {{"Listed", "op_RelacMaxMin", R::O},
       {"EntityUse", "TransacGroup", R::N, "La Intrucción SCAN requiere parámetro B (grupo a scanear)."},
       {"Listed", "PriorityOption", R::O},
       {"EntityUse", "Parameter", R::O},
       {"TSNA", "", R::O},
       {"Listed", "PriorityOption", R::P, "La Intrucción SCAN parámetro E (opcion de seteo)."},
       {"EntityUse", "Parameter", R::P,
        "La Intrucción SCAN parámetro F (parametro de la transacción a Scanear para extraer)."},
       {"Listed", "PriorityOption", R::P, "La Intrucción SCAN parámetro G (opcion de seteo)."},
       {"EntityUse", "Parameter", R::P,
        "La Intrucción SCAN parámetro H (parametro de la transacción que scanea donde se copia el valor de l "
        "parámetro extraído)."},
       {"OutPut", "", R::O}});
}
// Option H, read through choice with "Prioridad", must yield a value. Otherwise SCAN is refused
// with H's message.
std::string TmiScan::refusal() const {
  if (choice(8, "Prioridad").empty()) {
    return "La Intrucción SCAN parámetro H (parametro de la transacción que scanea donde se copia el valor de l "
           "parámetro extraído).";
  }
  return {};
}
// Only the exit chooses between SCAN and SCAN5. The other fields are always written, even when
// empty.
void TmiScan::genCode() {
  checkValues();
  const std::string L = takeLabel();
  const std::string b = choice(3, "Prioridad");
  const std::string d = choice(6, "Prioridad");
  const std::string e = choice(8, "Prioridad");
  // The operator is written only when a tested attribute, B, exists.
  const std::string o = b.empty() ? std::string() : v(1);
  if (!v(10).empty()) {
    block("SCAN", {L, o, v(2), b, v(5), d, e, v(10)});
  } else {
    block("SCAN5", {L, o, v(2), b, v(5), d, e});
  }
}

// ---- Matrix cells ---------------------------------------------------------------------

KAVREL_CTOR(TmiMatrixSet, "MATRIXSET", true) {
  // The matrix, row, column and value are required. The operator comes last and defaults to "=".
  buildOperands(params,
                {{"EntityUse", "Matrix", R::N,
                  "La instrucción MATRIXSET requiere el paramentro A (nombre o número de parámentro de transac)."},
                 {"TSNA", "", R::N, "La instrucción MATRIXSET requiere el paramentro B (Fila)."},
                 {"TSNA", "", R::N, "La instrucción MATRIXSET requiere el paramentro C (Columna)."},
                 {"TSNA", "", R::N, "La instrucción MATRIXSET requiere el paramentro D (Valor)."},
                 {"Listed", "op_AddSub", R::D, "="}});
}
// The operator, declared last, moves to MSAVEVALUE's second field, ahead of the row, column and
// value.
void TmiMatrixSet::genCode() {
  checkValues();
  block("MSAVEVALUE", {takeLabel(), v(1), v(5), v(2), v(3), v(4)});
}

// A is the value, B the matrix, C the row and D the column. The operator defaults to "=".
KAVREL_CTOR(TmiMatrixGet, "MATRIXGET", true) {
  buildOperands(params,
                {{"TSNA", "", R::N, "La instrucción MATRIXGET requiere el paramentro A (valor a assignar a la celda)."},
                 {"EntityUse", "Matrix", R::N, "La instrucción MATRIXGET requiere el paramentro B (Matrix)."},
                 {"TSNA", "", R::N, "La instrucción MATRIXGET requiere el paramentro C (Fila)."},
                 {"TSNA", "", R::N, "La instrucción MATRIXGET requiere el paramentro D (Columna)."},
                 {"Listed", "op_AddSub", R::D, "="}});
}
// The matrix goes first, then the operator, the row and the column. The value, operand A, goes
// last.
void TmiMatrixGet::genCode() {
  checkValues();
  block("MATRIXGET1", {takeLabel(), v(2), v(5), v(3), v(4), v(1)});
}

}  // namespace kavrel
