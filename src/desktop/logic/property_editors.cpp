/*
 * Maps each property editor kind to one row of a table holding its refusal word, type name,
 * opening inspector row, title, grid, cell kind and own check, and the public functions look that
 * row up by the kind's enum value. The checks pair the GPSS validators with property references,
 * so these dialogs accept a reference in place of a literal. TPropertyEditorSession is built
 * either from a module's property record or as a chained value inside another dialog.
 * entityChoices feeds its list, and accept either writes through the model facade or runs the
 * row's check.
 */
#include "desktop/logic/property_editors.h"

#include <algorithm>
#include <iterator>

#include "common/error.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"
#include "graphEngine/object_inspector.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

namespace {

using K = TPropertyEditorKind;

// The value passes the dialog's own check.
using TCheck = bool (*)(const std::string&);

bool Reference(const std::string& v) { return ValidateProperty(v); }
// A property reference, or "*" followed by one (a parameter named by a property).
bool StarReference(const std::string& v) {
  // A lone "*" fails: the size test needs a character after the star before the rest is checked as
  // a reference.
  return Reference(v) || (v.size() > 1 && v[0] == '*' && Reference(v.substr(1)));
}
// Only ASCII letters, digits and the extra characters; at least one.
bool OnlyOf(const std::string& v, std::string_view extra) {
  // Empty text is refused before all_of, which would pass it; only ASCII letters count, so
  // accented letters fail.
  return !v.empty() && std::all_of(v.begin(), v.end(), [extra](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           extra.find(c) != std::string_view::npos;
  });
}
// Sna takes letters, digits, "*" and ":"; Multi adds a float; Expresion takes letters and digits
// only; each also takes a reference.
bool EntityUse(const std::string& v) { return ValidateGPSSEntityUse(v) || StarReference(v); }
bool EntityDef(const std::string& v) { return ValidateGPSSEntityDef(v) || Reference(v); }
bool Sna(const std::string& v) { return OnlyOf(v, "*:") || StarReference(v); }
bool Multi(const std::string& v) { return Sna(v) || ValidateGPSSFloat(v); }
bool Float(const std::string& v) { return ValidateGPSSFloat(v) || Reference(v); }
bool Percent(const std::string& v) { return ValidatePercentValue(v) || Reference(v); }
bool Expresion(const std::string& v) { return OnlyOf(v, "") || StarReference(v); }
bool PropertyName(const std::string& v) { return ValidateIdent(v); }

// One row of kEditorKinds; a row with a null check is never refused by chainedRefusal.
struct TEditorKindRow {
  K kind;
  const char* word;         // the kind as the refusal names it
  const char* type;         // the property kind it edits, as "Tipo:" shows it
  TInspectorEditor editor;  // the inspector row that opens it; Text when none does
  const char* ownTitle;     // the title of a dialog no inspector row opens
  TEditorGrid grid;
  // A kind without a grid names itself here, except OrderedPair, whose cells are Float, and
  // Expresion, whose cell check is Sna's.
  K element;     // the dialog of one cell of the grid
  TCheck check;  // none: no check of its own
};

// ORDER: as TPropertyEditorKind.
const TEditorKindRow kEditorKinds[] = {
    {K::EntityUse, "EntityUse", "EntityUse", TInspectorEditor::EntityUse, "", TEditorGrid::None, K::EntityUse,
     EntityUse},
    {K::EntityDef, "EntityDef", "EntityDef", TInspectorEditor::EntityDef, "", TEditorGrid::None, K::EntityDef,
     EntityDef},
    {K::Sna, "SNA", "TSNA", TInspectorEditor::Sna, "", TEditorGrid::None, K::Sna, Sna},
    {K::Multi, "MultiType", "MultiType", TInspectorEditor::Sna, "", TEditorGrid::None, K::Multi, Multi},
    {K::Float, "Float", "Float", TInspectorEditor::Text, "Editar Propiedad Float", TEditorGrid::None, K::Float, Float},
    {K::FloatPercent, "FloatPercent", "FloatPercent", TInspectorEditor::Text, "Editar Propiedad FloatPercent",
     TEditorGrid::None, K::FloatPercent, Percent},
    {K::OrderedPair, "OrderedPair", "OrderedPair", TInspectorEditor::OrderedPair, "", TEditorGrid::None, K::Float,
     nullptr},
    {K::Table, "Table", "Table", TInspectorEditor::Table, "", TEditorGrid::Pairs, K::OrderedPair, nullptr},
    {K::FloatPercentList, "FloatPercentList", "FloatPercentList", TInspectorEditor::FloatPercentList, "",
     TEditorGrid::List, K::FloatPercent, nullptr},
    {K::EntityDefList, "EntityDefList", "TEntityDefList", TInspectorEditor::EntityDefList, "", TEditorGrid::List,
     K::EntityDef, nullptr},
    {K::TSNAList, "TSNAList", "TSNAList", TInspectorEditor::TSNAList, "", TEditorGrid::List, K::Sna, nullptr},
    {K::TSNAMatrix, "TSNAMatrix", "TSNAMATRIX", TInspectorEditor::TSNAMatrix, "", TEditorGrid::Matrix, K::Sna, nullptr},
    {K::FloatPercentMatrix, "FloatPercentMatrix", "FloatPercentMatrix", TInspectorEditor::FloatPercentMatrix, "",
     TEditorGrid::Matrix, K::FloatPercent, nullptr},
    // The expression dialog refuses as the SNA dialog does.
    {K::Expresion, "SNA", "Expresion", TInspectorEditor::Expresion, "", TEditorGrid::None, K::Sna, Expresion},
    {K::Property, "", "", TInspectorEditor::Text, "Definición de propiedad", TEditorGrid::None, K::Property,
     PropertyName},
};

// Only the count is checked; the rows must still follow the enum's order, because RowOf indexes by
// the enum value.
static_assert(std::size(kEditorKinds) == static_cast<size_t>(K::Property) + 1, "one row per kind");

// Sna has the value 2 and so gives the third row.
const TEditorKindRow& RowOf(K kind) { return kEditorKinds[static_cast<int>(kind)]; }

}  // namespace

std::optional<TPropertyEditorKind> propertyEditorKindOf(std::string_view propType) {
  // Tested first because Multi opens through the same inspector row as Sna: the loop would stop at
  // the Sna row and answer Sna.
  if (strLike(propType, "MultiType")) return K::Multi;
  const TInspectorEditor editor = inspectorEditorOf(propType);
  // Rows whose editor is Text (Float, FloatPercent, Property) never match, so those types give
  // nullopt, as unknown ones do.
  for (const TEditorKindRow& row : kEditorKinds)
    if (row.editor == editor && row.editor != TInspectorEditor::Text) return row.kind;
  return std::nullopt;
}

std::string propertyEditorTitle(TPropertyEditorKind kind) {
  const TEditorKindRow& row = RowOf(kind);
  // Kinds opened by an inspector row use that row's dialog title; the three others use their own
  // fixed title.
  return row.editor != TInspectorEditor::Text ? inspectorDialogTitle(row.editor) : row.ownTitle;
}

TEditorGrid propertyEditorGrid(TPropertyEditorKind kind) { return RowOf(kind).grid; }
TPropertyEditorKind propertyElementKind(TPropertyEditorKind kind) { return RowOf(kind).element; }

std::string chainedRefusal(TPropertyEditorKind kind, const std::string& value) {
  const TEditorKindRow& row = RowOf(kind);
  // The check sees the trimmed value, but the refusal quotes it as typed; a kind without a check
  // always passes.
  if (row.check == nullptr || row.check(trim(value))) return {};
  // The Property row has an empty word, so it gets its own sentence.
  if (kind == K::Property) return value + " no es un nombre de propiedad válido.";
  return value + " no es un " + row.word + " Válido.";
}

std::string propertyDefinitionAnswer(const std::string& name, const std::string& hint) {
  return hint.empty() ? name : name + ":'" + hint + "'";
}

std::string propertyReferenceValue(const std::string& definition) { return "[" + definition + "]"; }

std::string propertyOverGridWarning() {
  return "Si elige trasformar el valor en una propiedad, perderá los datos agregados en la grilla.\r\n"
         "¿Desea continuar de todos modos?";
}

const std::vector<TKeypadKey>& expresionKeypad() {
  // Built once on the first call and shared by every later caller.
  static const std::vector<TKeypadKey> keys = {
      {"7", ""},
      {"8", ""},
      {"9", ""},
      {"+", "Suma"},
      {"-", "Resta"},
      {"4", ""},
      {"5", ""},
      {"6", ""},
      {"#", "Multiplicación"},
      {"/", "División"},
      {"1", ""},
      {"2", ""},
      {"3", ""},
      {"@", "Módulo (resto de la división)"},
      {"%", "Porcentaje"},
      {"0", ""},
      {"(", ""},
      {")))", "Cierra todos los paréntesis abiertos"},
      {"c", "Borrar Ultimo"},
      {"RN", "SNA - Número aleatorio 0..999"},
      {"&SNA", "Un SNA elegido de la lista"},
  };
  return keys;
}

std::string keypadPress(const std::string& value, std::string_view key) {
  if (key == "c") {
    if (value.empty()) return value;
    // Steps back over UTF-8 continuation bytes: for "añ", both bytes of "ñ" go and "a" is left;
    // text of only continuation bytes gives empty.
    size_t end = value.size() - 1;
    // A character written in several bytes goes whole.
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    return value.substr(0, end);
  }
  if (key == ")))") {
    // Counts opening minus closing parentheses in the whole value: "((1)" gives 1, so one ")" is
    // added; a negative count adds none.
    const long open = std::count(value.begin(), value.end(), '(') - std::count(value.begin(), value.end(), ')');
    return value + std::string(static_cast<size_t>(std::max(0L, open)), ')');
  }
  return value + std::string(key);
}

std::string matrixColumnName(int i) { return "Y(" + std::to_string(i + 1) + ")"; }
std::string matrixRowName(int i) { return std::to_string(i + 1); }
std::string removeMatrixColumnQuestion(const std::string& name) {
  return "Se borraran todo los datos de la columna " + name;
}
std::string removeMatrixRowQuestion(const std::string& name) {
  return "Se borraran todos los datos de la fila " + name;
}

std::string snaValue(const std::string& prefix, bool hasEntity, const std::string& entity) {
  return hasEntity ? prefix + ":" + entity : prefix;
}

std::string snaEntityPart(const std::string& value) {
  // Only the first colon separates: "A:B:C" gives "B:C".
  const size_t colon = value.find(':');
  return colon == std::string::npos ? std::string() : value.substr(colon + 1);
}

TPropertyEditorSession TPropertyEditorSession::forModule(TgpssModel& model, int id, const std::string& key) {
  // The session copies the record's fields, so an open session sees no later model change until
  // accept reads the value back.
  const TPropertyRec rec = model.getLogicModel().getPropertyFromModule(id, key);
  const std::optional<K> kind = propertyEditorKindOf(rec.PropType);
  // Checked before any field is set, so a property typed as text or chosen from a list never
  // yields a session.
  if (!kind) throw Error("La propiedad " + key + " no se edita en un diálogo.");
  TPropertyEditorSession s;
  s.model_ = &model;
  s.moduleID_ = id;
  s.kind_ = *kind;
  s.value_ = rec.value;
  s.entityClass_ = rec.PropClass;
  s.propType_ = rec.PropType;
  s.name_ = rec.Name;
  s.hint_ = rec.info;
  s.unique_ = rec.unique;
  return s;
}

TPropertyEditorSession TPropertyEditorSession::chained(TgpssModel* model, TPropertyEditorKind kind,
                                                       const std::string& value, const std::string& entityClass) {
  TPropertyEditorSession s;
  s.model_ = model;
  s.chained_ = true;
  s.kind_ = kind;
  s.value_ = value;
  s.entityClass_ = entityClass;
  // With no property record, the type is the row's type name, while the name, hint and module stay
  // empty and -1.
  s.propType_ = RowOf(kind).type;
  return s;
}

std::vector<std::string> TPropertyEditorSession::entityChoices() const {
  std::vector<std::string> out;
  // A chained session without a model offers nothing, and kinds other than EntityUse and EntityDef
  // get an empty list.
  if (model_ == nullptr) return out;
  const TlogicModel& logic = model_->getLogicModel();
  if (kind_ == K::EntityUse)
    for (const auto& item : logic.getEntityUseList(entityClass_)) out.push_back(item.key);
  else if (kind_ == K::EntityDef) {
    // A unique definition is offered the names nobody holds uniquely, and its own.
    TSortedStringList<> names = logic.getEntityDefList(entityClass_, unique_);
    // The current value is added back, so a definition's own name stays offered even if it is held
    // uniquely.
    if (!value_.empty()) names.add(value_);
    for (const auto& item : names) out.push_back(item.key);
  }
  return out;
}

TEditResult TPropertyEditorSession::accept(const std::string& value) {
  // A chained value never touches the model; value_ keeps the trimmed text for the outer dialog to
  // read.
  if (chained_) {
    if (std::string refused = chainedRefusal(kind_, value); !refused.empty())
      return TEditResult::error(EditCode::InvalidData, std::move(refused));
    value_ = trim(value);
    return TEditResult::done();
  }
  // The value goes to the facade untrimmed; forModule always sets model_.
  TEditResult r = model_->setModuleProperty(moduleID_, name_, value);
  // On success value_ is read back from the model rather than copied from the input.
  if (r.ok()) value_ = model_->getLogicModel().getPropertyValueOfModule(moduleID_, name_);
  return r;
}

}  // namespace kavrel
