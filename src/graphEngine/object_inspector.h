#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logicEngine/model/logic_model.h"

namespace kavrel {

class TListedValues;

// How the inspector edits a row: typed text, a choice from a drop-down list,
// or one of the editor dialogs (one per family of property kinds).
enum class TInspectorEditor {
  Text,
  List,
  EntityUse,
  EntityDef,
  Sna,  // TSNA and MultiType
  Table,
  OrderedPair,
  FloatPercentList,
  EntityDefList,
  TSNAList,
  TSNAMatrix,
  FloatPercentMatrix,
  Expresion,
};

// One row of the object inspector as a window shows it, built without one.
struct TInspectorRow {
  std::string key;
  std::string value;
  TInspectorEditor editor = TInspectorEditor::Text;
  std::vector<std::string> choices;  // List: the shown values, sorted ignoring case, each once
  bool readOnly = false;             // Text and List rows; a dialog row is never read-only
  int maxLength = 0;                 // Text rows; 0 elsewhere (no limit)
  std::string hint;

  bool isDialog() const { return editor != TInspectorEditor::Text && editor != TInspectorEditor::List; }
  bool operator==(const TInspectorRow&) const = default;
};

// The editor of a property kind (compared ignoring case): a dialog for the
// structured kinds, a list for "Listed", text for every other kind.
TInspectorEditor inspectorEditorOf(std::string_view propType);

// The title of a dialog editor's window ("Editar Propiedad SNA"); empty for
// Text and List.
std::string inspectorDialogTitle(TInspectorEditor editor);

// The row of one property record; a "Listed" row offers the shown values of
// the enumeration its subtype names (none when there is no such enumeration).
TInspectorRow inspectorRowOf(const TPropertyRec& rec, const TListedValues& listed);

// The rows of module `id`, in the order of getPropertiesFromModule: "Clase"
// (atomic modules), "Nombre", "Etiqueta", then each visible property. A
// missing id raises the model's error.
std::vector<TInspectorRow> getObjectInspectorRows(const TlogicModel& model, int id);

}  // namespace kavrel
