#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/edit_result.h"

// The rules of the property editor dialogs, without windows: which dialog a
// kind opens, its title, the check a value edited inside another one must
// pass, the texts the dialogs answer and ask, the expression keypad, and the
// accept protocol over the model facade.
namespace kavrel {

class TgpssModel;

// ORDER: one row per kind in kEditorKinds (property_editors.cpp).
enum class TPropertyEditorKind {
  EntityUse,
  EntityDef,
  Sna,
  Multi,
  Float,
  FloatPercent,
  OrderedPair,
  Table,
  FloatPercentList,
  EntityDefList,
  TSNAList,
  TSNAMatrix,
  FloatPercentMatrix,
  Expresion,
  Property,  // "Definición de propiedad": the name (and hint) of a property reference
};

// How a dialog shows its value besides the "&Valor:" box.
enum class TEditorGrid { None, List, Pairs, Matrix };

// The dialog of a property kind (compared ignoring case: "TSNA",
// "MultiType", "TSNAMATRIX" ...); none for a kind typed as text or chosen
// from a list.
std::optional<TPropertyEditorKind> propertyEditorKindOf(std::string_view propType);
std::string propertyEditorTitle(TPropertyEditorKind kind);
TEditorGrid propertyEditorGrid(TPropertyEditorKind kind);
// The dialog that edits one cell of a list, pair table or matrix.
TPropertyEditorKind propertyElementKind(TPropertyEditorKind kind);

// Empty when `value`, edited inside another dialog, passes the dialog's own
// check; else the refusal shown ("[Co la] no es un EntityUse Válido.").
// Pairs, tables, lists and matrices have no check of their own.
std::string chainedRefusal(TPropertyEditorKind kind, const std::string& value);

// What "Definición de propiedad" answers: name + ":'" + hint + "'", or the
// name alone when the hint is empty.
std::string propertyDefinitionAnswer(const std::string& name, const std::string& hint);
// The value "&Propiedad" puts in the box: a reference to that property of
// the enclosing composed module.
std::string propertyReferenceValue(const std::string& definition);
// Asked before "&Propiedad" replaces the contents of a grid.
std::string propertyOverGridWarning();

// The expression keypad, in its order; `hint` is the key's tool tip.
struct TKeypadKey {
  const char* key;
  const char* hint;
};
const std::vector<TKeypadKey>& expresionKeypad();
// The value after pressing `key`: ")))" closes every open parenthesis, "c"
// removes the last character, any other key is appended. ("&SNA" is the
// dialog's own: it asks for an SNA and appends it.)
std::string keypadPress(const std::string& value, std::string_view key);

// Matrix grids: column i is "Y(i+1)", row i is "i+1"; removing either asks.
std::string matrixColumnName(int i);
std::string matrixRowName(int i);
std::string removeMatrixColumnQuestion(const std::string& name);
std::string removeMatrixRowQuestion(const std::string& name);

// An SNA from the SNA dialog's lists: the prefix alone for an SNA without
// entity, else prefix ":" entity.
std::string snaValue(const std::string& prefix, bool hasEntity, const std::string& entity);
// The entity part of an SNA value ("Q:COLA" gives "COLA"); empty without ":".
std::string snaEntityPart(const std::string& value);

// One opening of an editor dialog: a module's property, written through the
// facade when accepted, or a part of another value, checked by the
// dialog's own rule. Opening reads; only accept() may change the model.
class TPropertyEditorSession {
 public:
  // Module `id`'s property `key` of `model`. Throws kavrel::Error when the
  // module or property is missing, or its kind has no dialog.
  static TPropertyEditorSession forModule(TgpssModel& model, int id, const std::string& key);
  // A value being edited inside another dialog; `model` (may be null) feeds
  // the choice lists.
  static TPropertyEditorSession chained(TgpssModel* model, TPropertyEditorKind kind, const std::string& value,
                                        const std::string& entityClass);

  TPropertyEditorKind kind() const { return kind_; }
  bool isChained() const { return chained_; }
  TgpssModel* model() const { return model_; }
  const std::string& value() const { return value_; }
  const std::string& entityClass() const { return entityClass_; }
  const std::string& propType() const { return propType_; }
  const std::string& name() const { return name_; }
  const std::string& hint() const { return hint_; }
  bool unique() const { return unique_; }

  // The entities the choice list offers (entity-use and entity-definition
  // dialogs; a unique definition leaves out the names held uniquely).
  std::vector<std::string> entityChoices() const;

  // A module property goes to the facade as one undoable edit; a chained
  // value passes the dialog's check. Not ok: the message to show, the
  // dialog stays open and nothing changed.
  TEditResult accept(const std::string& value);

 private:
  TPropertyEditorSession() = default;

  TgpssModel* model_ = nullptr;
  int moduleID_ = -1;
  bool chained_ = false;
  TPropertyEditorKind kind_ = TPropertyEditorKind::Sna;
  std::string value_, entityClass_, propType_, name_, hint_;
  bool unique_ = false;
};

}  // namespace kavrel
