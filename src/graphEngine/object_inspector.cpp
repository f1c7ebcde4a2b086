/*
 * Turns a module's property records into rows for the object inspector, choosing each row's editor
 * from its property kind. Kinds found in the dialog table open their dialog, kinds that strLike
 * matches with "Listed" get a drop-down list, and every other kind is plain text.
 * getObjectInspectorRows builds one row per property through inspectorRowOf. For list rows,
 * inspectorRowOf fetches the allowed values from the model's listed values and sorts them.
 */
#include "graphEngine/object_inspector.h"

#include <array>

#include "common/text_utils.h"
#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/sorted_string_list.h"

namespace kavrel {

namespace {

struct TDialogKind {
  std::string_view propType;  // the property kind, compared ignoring case
  TInspectorEditor editor;
  std::string_view title;  // after "Editar Propiedad "
};

// The kinds edited through a dialog, with the dialog each opens.
constexpr std::array<TDialogKind, 12> kDialogKinds = {{
    {"EntityUse", TInspectorEditor::EntityUse, "EntityUse"},
    {"EntityDef", TInspectorEditor::EntityDef, "EntityDef"},
    {"TSNA", TInspectorEditor::Sna, "SNA"},
    {"MultiType", TInspectorEditor::Sna, "SNA"},
    {"Table", TInspectorEditor::Table, "Table"},
    {"OrderedPair", TInspectorEditor::OrderedPair, "OrdenatedPair"},
    {"FloatPercentList", TInspectorEditor::FloatPercentList, "FloatPercentList"},
    {"TEntityDefList", TInspectorEditor::EntityDefList, "EntityDefList"},
    {"TSNAList", TInspectorEditor::TSNAList, "TSNAList"},
    {"TSNAMATRIX", TInspectorEditor::TSNAMatrix, "TSNAMatrix"},
    {"FloatPercentMatrix", TInspectorEditor::FloatPercentMatrix, "FloatPercentMatrix"},
    {"Expresion", TInspectorEditor::Expresion, "Expresion"},
}};

}  // namespace

TInspectorEditor inspectorEditorOf(std::string_view propType) {
  for (const TDialogKind& k : kDialogKinds)
    if (strLike(k.propType, propType)) return k.editor;
  return strLike(propType, "Listed") ? TInspectorEditor::List : TInspectorEditor::Text;
}

std::string inspectorDialogTitle(TInspectorEditor editor) {
  // The title comes from the first entry with that editor, so Sna gives "Editar Propiedad SNA";
  // List and Text have no entry and give "".
  for (const TDialogKind& k : kDialogKinds)
    if (k.editor == editor) return "Editar Propiedad " + std::string(k.title);
  return std::string();
}

TInspectorRow inspectorRowOf(const TPropertyRec& rec, const TListedValues& listed) {
  TInspectorRow row;
  row.key = rec.Name;
  row.value = rec.value;
  row.hint = rec.info;
  row.editor = inspectorEditorOf(rec.PropType);
  // Only text and list rows take readOnly from the record, dialog rows keep the row's default, and
  // only text rows take maxLength.
  if (row.editor == TInspectorEditor::Text) {
    row.readOnly = rec.ReadOnly;
    row.maxLength = rec.MaxLength;
  } else if (row.editor == TInspectorEditor::List) {
    row.readOnly = rec.ReadOnly;
    std::vector<TSortedStringList<>::Item> items;
    // Each shown value goes in as a key with an empty value, so the choices come out in
    // TSortedStringList's order.
    for (std::string& s : listed.GetShowListOf(rec.PropClass)) items.push_back({std::move(s), {}});
    TSortedStringList<> sorted;
    sorted.assign(std::move(items));
    for (const auto& item : sorted) row.choices.push_back(item.key);
  }
  return row;
}

std::vector<TInspectorRow> getObjectInspectorRows(const TlogicModel& model, int id) {
  std::vector<TInspectorRow> rows;
  // Rows follow the order in which getPropertiesFromModule gives the properties.
  for (const TPropertyRec& rec : model.getPropertiesFromModule(id))
    rows.push_back(inspectorRowOf(rec, model.env().ListedValues));
  return rows;
}

}  // namespace kavrel
