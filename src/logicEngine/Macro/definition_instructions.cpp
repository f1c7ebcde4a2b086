/*
 * Implements the definition, literal and compound macro-instructions. Each constructor splits its
 * operand text and builds typed parameters through buildOperands or ParamFactory, throwing Error
 * with a Spanish message when an operand is missing or malformed. The refusal() methods hold the
 * checks that span several operands or need the final values, and each genCode() calls
 * checkValues() before writing anything. Output goes out as definitions, non-executable lines or
 * blocks. Pending labels move through takeLabel and setPendingLabel so that they land on the next
 * executable statement. The compound instructions turn one operand list into several GPSS
 * statements, pairing names with rows.
 */
#include "logicEngine/Macro/definition_instructions.h"

#include <algorithm>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/block_instructions.h"
#include "logicEngine/Macro/inst_param.h"
#include "logicEngine/Macro/inst_param_kinds.h"
#include "logicEngine/Macro/sna_table.h"

namespace kavrel {

namespace {

using R = OperandReq;

// Number of points of a function whose points are joined with "/".
std::string pointCount(const std::string& points) {
  // Counts the '/' separators and adds one, so "0,1/0.5,2/1,3" gives "3". An empty string still
  // gives "1".
  return std::to_string(std::count(points.begin(), points.end(), '/') + 1);
}

}  // namespace

// Expands to the constructor signature and the TmiBase initialiser, passing the GPSS name and
// whether the instruction is executable. The constructor body follows each use of the macro.
#define KAVREL_CTOR(Name, NAME, EXEC)                                                     \
  Name::Name(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params) \
      : TmiBase(owner, env, NAME, EXEC)

// ---- DECLARE and HIDE -------------------------------------------------------------------

KAVREL_CTOR(TmiDeclare, "DECLARE", false) {
  // DECLARE takes two to four operands: value, type, an optional subtype and an optional
  // uniqueness flag. The checks run in that order, so an empty list reports A as missing rather
  // than B.
  const auto ops = splitOperands(params);
  if (ops.empty()) throw Error("se requiere el parametro A (dato).");
  if (ops.size() < 2) throw Error("se requiere el parametro B (Tipo de dato).");
  if (ops.size() > 4) throw Error("La instrucción DECLARE admite como máximo 4 parámetros.");
  const std::string value = trim(ops[0]);
  const std::string type = trim(ops[1]);
  const std::string subType = ops.size() > 2 ? trim(ops[2]) : std::string();
  // The instruction is unique only when the fourth operand matches "Unique" through strLike. Any
  // other fourth operand leaves it not unique without complaint.
  const bool unique = ops.size() > 3 && strLike(trim(ops[3]), "Unique");
  if (unique && !strLike(type, "EntityDef")) {
    throw Error("El simbolo " + value + " No puede definirse como UNIQUE por que el type debe ser EntityDef.");
  }
  // Any Error raised while building, marking or adding the parameter is replaced by the single
  // message about operand B.
  try {
    auto p = ParamFactory(this, env, value, type, subType);
    if (unique) p->setAsUnique();
    AddParam(std::move(p));
  } catch (const Error&) {
    throw Error("parametro B incorrecto, el tipo de dato es invalido.");
  }
}
// DECLARE writes no code; its whole effect is the parameter added in the constructor.
void TmiDeclare::genCode() {}

KAVREL_CTOR(TmiHide, "HIDE", false) {
  const auto ops = splitOperands(params);
  // Exactly one non-empty operand is accepted. Without an owner the instruction is checked but
  // hides nothing.
  if (ops.size() != 1 || trim(ops[0]).empty()) throw Error("La Intrucción HIDE requiere 1 solo parámetro no nulo.");
  if (Owner) Owner->hideSymbol(trim(ops[0]));
}
void TmiHide::genCode() {}

// ---- Literal lines ---------------------------------------------------------------------

TmiLiteral::TmiLiteral(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& line)
    : TmiBase(owner, env, "LITERAL", false) {
  // Segments and references alternate; a reference may open the line or
  // follow another one (an empty segment then stands between them).
  std::string rest = line;
  // For example, "ADVANCE [T],2" leaves Texts {"ADVANCE ", ",2"} and one parameter for T. "[A][B]"
  // leaves Texts {"", "", ""} with two parameters.
  for (auto open = rest.find('['); open != std::string::npos; open = rest.find('[')) {
    Texts.push_back(rest.substr(0, open));
    rest = rest.substr(open + 1);
    const auto close = rest.find(']');
    const std::string name = rest.substr(0, close);
    // rest is cut before the check below, but a missing ']' or an empty name throws anyway.
    rest = close == std::string::npos ? std::string() : rest.substr(close + 1);
    if (name.empty() || close == std::string::npos) throw Error("error de sintaxis, se esperaba un \"]\".");
    // The reference must name a symbol the owner already knows. The parameter takes that symbol's
    // type and subtype, so its value resolves the same way the property does.
    const int i = Owner ? Owner->getSymbolIndex(name) : -1;
    if (i < 0) throw Error("no se encuentra el simbolo " + name);
    InstParams.push_back(
        ParamFactory(this, env, "[" + name + "]", Owner->getSymbolValueType(i), Owner->getSymbolValueSubType(i)));
  }
  Texts.push_back(rest);
}

// Texts always has one more entry than InstParams, because the constructor pushes the tail last.
// Text i is written before value i, and the tail closes the line.
void TmiLiteral::genCode() {
  std::string text;
  for (size_t i = 0; i < InstParams.size(); ++i) text += Texts[i] + InstParams[i]->getValue();
  text += Texts.back();
  // An empty line is dropped before the placement check, so an unplaced literal that renders to
  // nothing raises no error.
  if (text.empty()) return;
  if (kind != 1 && kind != 2) throw Error("Error no se indicó donde debe escribir código el literal.");
  if (kind == 1) {
    // An executable line consumes the pending label, placed in front of the tab.
    AddExecCodeLine(takeLabel() + "\t" + text, "", std::nullopt, "", "");
  } else {
    // A pending label belongs to the next block, never to a definition.
    AddNonExecCodeLine("\t" + text, "", std::nullopt, "", "");
  }
}

// ---- Definitions -----------------------------------------------------------------------

// Counts as executable for the first and last marking although it writes a definition.
KAVREL_CTOR(TmiStorage, "STORAGE", true) {
  // The operands are the storage entity being defined, then a positive capacity.
  buildOperands(params, {{"EntityDef", "Storage", R::N, "Se requiere el paramentro A (nombre o número del Storage).", true},
                         {"PosInteger", "", R::N, "Se requiere el paramentro B (Capacidad)."}});
}
void TmiStorage::genCode() {
  checkValues();
  definition("STORAGE", {v(1), v(2)});
}

KAVREL_CTOR(TmiFunction, "FUNCTION", false) {
  buildOperands(params,
                {{"EntityDef", "Function", R::N, "Se requiere el paramentro A (nombre o número de la función).", true},
                 {"TSNA", "", R::N, "Se requiere el paramentro B (Valor de entrada - SNA)."},
                 {"Listed", "FuncTypes", R::N, "Se requiere el paramentro C (Tipo de Función)."},
                 {"Table", "", R::N, "Se requiere el paramentro D (Tabla de la función)."}});
}
// Points are split on '/' and each must read "x,y". For "1,2/,5" the second point has no x, so the
// message names x of point 2. A point with no comma at all is reported as missing x.
std::string TmiFunction::refusal() const {
  // A point written without one of its values would make a data line the
  // compiler refuses (",5" for a point without its x).
  const std::string points = v(4);
  if (points.empty()) return {};
  const auto list = explodeEx('/', points);
  for (size_t k = 0; k < list.size(); ++k) {
    const std::string point = trim(list[k]);
    const auto comma = point.find(',');
    const bool noX = comma == std::string::npos || trim(point.substr(0, comma)).empty();
    const bool noY = comma == std::string::npos || trim(point.substr(comma + 1)).empty();
    if (noX || noY) {
      return std::string("La instrucción FUNCTION requiere el valor ") + (noX ? "x" : "y") + " del punto " +
             std::to_string(k + 1) + ".";
    }
  }
  return {};
}
void TmiFunction::genCode() {
  checkValues();
  // No trailing empty text: the fifth argument is empty and the sixth the points.
  const std::string points = v(4);
  // The arguments are name, input, type, point count, an empty fifth field and the points.
  AddNonExecCodeLine("FUNCTION", {v(1), v(2), v(3), pointCount(points), "", points});
}

KAVREL_CTOR(TmiVariable, "VARIABLE", false) {
  buildOperands(params,
                {{"EntityDef", "Variable", R::N, "Se requiere el paramentro A (nombre o número de la variable).", true},
                 {"Expresion", "", R::N, "Se requiere el paramentro B (expresión)."}});
}
void TmiVariable::genCode() {
  checkValues();
  definition("VARIABLE", {v(1), v(2)});
}

namespace {
// These three messages are shared by QTABLE and TABLE, whose operands C to E are identical.
constexpr const char* kFreqC = "Se requiere el paramentro C (Limite superior de la primer frecuencia).";
constexpr const char* kFreqD = "Se requiere el paramentro D (Tamaño de cada clase de frecuencia).";
constexpr const char* kFreqE = "Se requiere el paramentro E (cantidad de clases de frecuencia).";
// The largest table a GPSS program may declare: classes of a table, cells of a matrix.
constexpr long long kMaxEntries = 8191;

// An empty value passes here. Otherwise the count must lie in 1..8191, so "9000" is refused.
std::string classesRefusal(const std::string& classes) {
  if (classes.empty()) return {};
  const long long n = std::stoll(classes);
  if (n < 1 || n > kMaxEntries) return "La cantidad de clases de frecuencia (parámetro E) debe estar entre 1 y 8191.";
  return {};
}
}  // namespace

KAVREL_CTOR(TmiQTable, "QTABLE", false) {
  buildOperands(params, {{"EntityDef", "QTable", R::N, "Se requiere el paramentro A (nombre o número de la Queue).", true},
                         {"EntityDef", "Queue", R::N, "Se requiere el paramentro B (nombre o número de la Queue)."},
                         {"PosInteger", "", R::N, kFreqC},
                         {"PosInteger", "", R::N, kFreqD},
                         {"PosInteger", "", R::N, kFreqE}});
}
// Only operand E, the number of classes, is range-checked.
std::string TmiQTable::refusal() const { return classesRefusal(v(5)); }
void TmiQTable::genCode() {
  checkValues();
  definition("QTABLE", {v(1), v(2), v(3), v(4), v(5)});
}

KAVREL_CTOR(TmiTable, "TABLE", false) {
  buildOperands(params,
                {{"EntityDef", "Table", R::N, "Se requiere el paramentro A (nombre o número de la Table).", true},
                 {"TSNA", "", R::N, "Se requiere el paramentro B (nombre o número del Atributo de entrada)."},
                 {"PosInteger", "", R::N, kFreqC},
                 {"PosInteger", "", R::N, kFreqD},
                 {"PosInteger", "", R::N, kFreqE}});
}
std::string TmiTable::refusal() const { return classesRefusal(v(5)); }
void TmiTable::genCode() {
  checkValues();
  definition("TABLE", {v(1), v(2), v(3), v(4), v(5)});
}

KAVREL_CTOR(TmiMatrixDec, "MATRIXDEC", false) {
  buildOperands(params,
                {{"EntityDef", "Matrix", R::N, "La Intrucción MATRIXDEC requiere parámetro A (Nombre de la Matriz).", true},
                 {"PosInteger", "", R::N, "La Intrucción MATRIXDEC requiere parámetro B (cantidad de filas)."},
                 {"PosInteger", "", R::N, "La Intrucción MATRIXDEC requiere parámetro C (pcantidad de columnas)."}});
}
// Either dimension empty skips the check.
std::string TmiMatrixDec::refusal() const {
  const std::string rows = v(2), columns = v(3);
  if (rows.empty() || columns.empty()) return {};
  const long long r = std::stoll(rows), c = std::stoll(columns);
  // Testing c > 8191 / r avoids forming r*c. With r = 100 the quotient is 81, so 81 columns (8100
  // cells) pass and 82 (8200 cells) are refused.
  if (r > 0 && c > kMaxEntries / r) return "La instrucción MATRIXDEC admite como máximo 8191 celdas (filas por columnas).";
  return {};
}
void TmiMatrixDec::genCode() {
  checkValues();
  // The MATRIX statement is labelled with the matrix name, so a pending block
  // label cannot stand on it: it stays pending for the next block.
  const std::string L = takeLabel();
  block("MATRIX", {L, v(1), v(2), v(3)});
  if (!L.empty()) setPendingLabel(L);
}

namespace {
// The GPSS text of "prefix:entity" as an SNA operand (no owner: nothing registered).
std::string snaOf(const TMacroEnv& env, const std::string& text) {
  // The parameter has no owner, so SetValue turns a "[...]" reference in the text into an error
  // instead of binding it.
  return ParamFactory(nullptr, env, text, "TSNA", "")->getValue();
}
}  // namespace

KAVREL_CTOR(TmiInitialSV, "INISV", false) {
  buildOperands(params,
                {{"EntityDef", "SaveValue", R::N, "Se requiere el paramentro A (nombre o número del SaveValue).", true},
                 {"PosInteger", "", R::D, "0"}});
}
void TmiInitialSV::genCode() {
  checkValues();
  // INITIAL gets an empty label, the X SNA of the save value and operand B, which defaults to "0".
  definition("INITIAL", {"", snaOf(env(), "X:" + v(1)), v(2)});
}

KAVREL_CTOR(TmiInitialLS, "INILS", false) {
  buildOperands(params,
                {{"EntityDef", "LogicSwich", R::N, "Se requiere el paramentro A (nombre o número del LogicSwich).", true},
                 {"Listed", "op_Swich", R::N, "Se requiere el paramentro B (valor inicial del LogicSwich Set o Reset)."}});
}
void TmiInitialLS::genCode() {
  checkValues();
  // shown(2) is operand B as written. Only "Reset" takes the explicit-zero form; every other value
  // writes INITIAL1 on the LS SNA without a value.
  if (strLike(shown(2), "Reset")) {
    // A switch initialised reset: the statement needs the explicit value 0.
    definition("INITIAL", {"", snaOf(env(), "LR:" + v(1)), "0"});
  } else {
    definition("INITIAL1", {"", snaOf(env(), "LS:" + v(1))});
  }
}

// ---- Compound instructions ------------------------------------------------------------

namespace {
std::string randomInput(const TMacroEnv& env, const std::string& stream) {
  // The random-number input is the SNA table's "RN" prefix for that stream followed by the stream
  // number itself.
  return env.SNATable.GetPrefixFrom("RN", stream) + stream;
}
}  // namespace

KAVREL_CTOR(TmiFunctionDist, "FUNCTIONDIST", false) {
  buildOperands(params,
                {{"EntityDef", "Function", R::N, "Se requiere el paramentro A (nombre o número de la función).", true},
                 {"PosInteger", "", R::N, "Se requiere el paramentro B (número de semilla)."},
                 {"Listed", "FuncTypes", R::Fixed, "Discreta"},
                 {"FloatPercentList", "", R::N, "Se requiere el paramentro C (Lista de FloatPercents)."}});
}
void TmiFunctionDist::genCode() {
  checkValues();
  const std::string points = v(4);
  AddNonExecCodeLine("FUNCTION", {v(1), randomInput(env(), v(2)), v(3), pointCount(points), "", points});
}

KAVREL_CTOR(TmiMultiFunction, "MULTIFUNCTION", false) {
  buildOperands(params, {{"TEntityDefList", "Function", R::N, "Se requiere el paramentro A (nombres de las funciones).", true},
                         {"TSNA", "", R::N, "Se requiere el paramentro B (Valor de entrada - SNA)."},
                         {"Listed", "FuncTypes", R::Fixed, "Eval"},
                         {"TSNAMATRIX", "", R::N, "Se requiere el paramentro D (Matriz de salidas)."}});
}
std::string TmiMultiFunction::refusal() const {
  // Every point of a function needs its value (a cell of the matrix may be empty).
  const auto* rows = static_cast<const TInstParamTSNAMatrix*>(getParam(3));
  // Rows beyond the number of '&'-separated function names are not checked, and row r belongs to
  // function r.
  const int functions = static_cast<int>(explodeEx('&', v(1)).size());
  // The message numbers values and rows from 1.
  for (int r = 0; r < rows->getCount() && r < functions; ++r) {
    const TInstParamTSNAList* row = rows->getTSNAlist(r);
    for (int k = 0; k < row->getCount(); ++k) {
      if (row->getValueAt(k).empty()) {
        return "La instrucción MULTIFUNCTION requiere el valor " + std::to_string(k + 1) + " de la fila " +
               std::to_string(r + 1) + ".";
      }
    }
  }
  return {};
}
void TmiMultiFunction::genCode() {
  checkValues();
  const auto names = explodeEx('&', v(1));
  const auto rows = explodeEx('&', v(4));
  // Names and rows are paired by position up to the shorter list. Extra names or extra rows write
  // nothing.
  for (size_t i = 0; i < names.size() && i < rows.size(); ++i) {
    AddNonExecCodeLine("FUNCTION", {names[i], v(2), v(3), pointCount(rows[i]), "", rows[i]});
  }
}

KAVREL_CTOR(TmiMultiFunctionDist, "MULTIFUNCTIONDIST", false) {
  buildOperands(params, {{"TEntityDefList", "Function", R::N, "Se requiere el paramentro A (nombres de las funciones).", true},
                         {"PosInteger", "", R::N, "Se requiere el paramentro B (Valor de entrada - SNA)."},
                         {"Listed", "FuncTypes", R::Fixed, "Discreta"},
                         {"FloatPercentMatrix", "", R::N, "Se requiere el paramentro D (Matriz de salidas)."}});
}
void TmiMultiFunctionDist::genCode() {
  checkValues();
  const auto names = explodeEx('&', v(1));
  const auto rows = explodeEx('&', v(4));
  const std::string input = randomInput(env(), v(2));
  // Every function shares the same random input, computed once before the loop.
  for (size_t i = 0; i < names.size() && i < rows.size(); ++i) {
    AddNonExecCodeLine("FUNCTION", {names[i], input, v(3), pointCount(rows[i]), "", rows[i]});
  }
}

KAVREL_CTOR(TmiMultiTransfer, "MULTITRANSFER", true) {
  buildOperands(params,
                {{"EntityDef", "Function", R::N, "Se requiere el paramentro A (nombre o número de la función).", true},
                 {"TSNA", "", R::N, "Se requiere el paramentro B (Atributo de entrada)."},
                 {"Listed", "FuncTypes", R::Fixed, "Discreta"},
                 {"OutputList", "", R::N, "Se requiere el paramentro C (Lista de Outputs definida)."}});
}
void TmiMultiTransfer::genCode() {
  checkValues();
  const auto* outputs = static_cast<const TInstParamOutputList*>(getParam(3));
  // Each output whose value is empty is reported through refuse, with its symbol's id, or an empty
  // id when it has no symbol.
  for (int i = 0; i < outputs->getCount(); ++i) {
    if (outputs->getValueAt(i).empty()) {
      const PSymbol& output = outputs->getItem(i)->getSymbol();
      refuse(unlinkedOutput(output ? output->getSymbolId() : std::string()));
    }
  }
  // A discrete function from the input attribute to the output labels, and a
  // jump to the label it returns.
  const std::string points = v(4);
  AddNonExecCodeLine("FUNCTION", {v(1), v(2), v(3), pointCount(points), "", points});
  // The jump consumes the pending label and targets the FN SNA of the function, whose result is an
  // output label.
  block("TRANSFER1", {takeLabel(), env().SNATable.GetPrefixFrom("FN", v(1)) + v(1)});
}

KAVREL_CTOR(TmiMultiGenerate, "MULTIGENERATE", true) {
  buildOperands(params, {{"TSNAMATRIX", "", R::N, "Se requiere el paramentro A (Matriz De valores)."},
                         {"TEntityDefList", "Parameter", R::P, "Se requiere el paramentro B (lista de parámetros)."},
                         {"OutPut", "", R::N, "Se requiere el paramentro C (Salida)."}});
}
namespace {
// Item r of list c of the generators' matrix, none when missing.
const TInstParamTSNA* cell(const TInstParamTSNAMatrix& matrix, int c, int r) {
  // Returns null when list c or item r is missing; generatorRefusal then receives null for that
  // operand.
  const TInstParamTSNAList* list = matrix.getTSNAlist(c);
  const TInstParam* item = list ? list->getItem(r) : nullptr;
  return static_cast<const TInstParamTSNA*>(item);
}
}  // namespace

// Each row up to the longest list is checked with the first five lists as its generator operands.
// The first row that refuses decides the message, numbered from 1.
std::string TmiMultiGenerate::refusal() const {
  auto* matrix = static_cast<TInstParamTSNAMatrix*>(getParam(0));
  matrix->reset();  // the current property values
  for (int r = 0; r < matrix->getMaxLength(); ++r) {
    const std::string m = generatorRefusal("La instrucción MULTIGENERATE en la fila " + std::to_string(r + 1),
                                           {cell(*matrix, 0, r), cell(*matrix, 1, r), cell(*matrix, 2, r),
                                            cell(*matrix, 3, r), cell(*matrix, 4, r)});
    if (!m.empty()) return m;
  }
  return {};
}

// Each row writes GENERATE with lists 0..4, then ASSIGN2 for lists 5 onwards, then a jump to the
// exit.
void TmiMultiGenerate::genCode() {
  checkValues();
  auto* matrix = static_cast<TInstParamTSNAMatrix*>(getParam(0));
  auto* names = static_cast<TInstParamEntityDefList*>(getParam(1));
  matrix->reset();  // read the current property values
  names->reset();
  const std::string exit = v(3);
  // The matrix is read by columns: list c holds operand c of every generator.
  const auto m = [&](int c, int r) {
    const TInstParamTSNAList* list = matrix->getTSNAlist(c);
    return list ? list->getValueAt(r) : std::string();
  };
  const int lists = matrix->getCount();
  for (int r = 0; r < matrix->getMaxLength(); ++r) {
    blockVariant("GENERATE", "", {m(0, r), m(1, r), m(2, r), m(3, r), m(4, r)});
    // List c is paired with parameter name c-5. With 7 lists, lists 5 and 6 assign names 0 and 1.
    for (int c = 5; c < lists; ++c) {
      const std::string name = names->getValueAt(c - 5);
      // An empty cell: this generator leaves that parameter alone.
      if (!name.empty() && !m(c, r).empty()) block("ASSIGN2", {takeLabel(), name, m(c, r)});
    }
    // Every generator ends with an unlabelled unconditional jump to the shared exit.
    block("TRANSFER1", {"", exit});
  }
}

}  // namespace kavrel
