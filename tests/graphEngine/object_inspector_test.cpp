// The inspector's rows as data: which editor each property kind gets, the
// choices of a list row, and the rows of a real module in order.
#include "graphEngine/object_inspector.h"

#include <gtest/gtest.h>

#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

TEST(InspectorRow, EachKindGetsItsEditor) {
  struct Case {
    const char* kind;
    TInspectorEditor editor;
    const char* title;
  };
  const Case cases[] = {
      {"EntityUse", TInspectorEditor::EntityUse, "Editar Propiedad EntityUse"},
      {"EntityDef", TInspectorEditor::EntityDef, "Editar Propiedad EntityDef"},
      {"TSNA", TInspectorEditor::Sna, "Editar Propiedad SNA"},
      {"MultiType", TInspectorEditor::Sna, "Editar Propiedad SNA"},
      {"Table", TInspectorEditor::Table, "Editar Propiedad Table"},
      {"OrderedPair", TInspectorEditor::OrderedPair, "Editar Propiedad OrdenatedPair"},
      {"FloatPercentList", TInspectorEditor::FloatPercentList, "Editar Propiedad FloatPercentList"},
      {"TEntityDefList", TInspectorEditor::EntityDefList, "Editar Propiedad EntityDefList"},
      {"TSNAList", TInspectorEditor::TSNAList, "Editar Propiedad TSNAList"},
      {"TSNAMATRIX", TInspectorEditor::TSNAMatrix, "Editar Propiedad TSNAMatrix"},
      {"FloatPercentMatrix", TInspectorEditor::FloatPercentMatrix, "Editar Propiedad FloatPercentMatrix"},
      {"Expresion", TInspectorEditor::Expresion, "Editar Propiedad Expresion"},
      {"tsnamatrix", TInspectorEditor::TSNAMatrix, "Editar Propiedad TSNAMatrix"},  // kinds ignore case
      {"Listed", TInspectorEditor::List, ""},
      {"LISTED", TInspectorEditor::List, ""},
      // Every other kind is typed text, also those with a dialog of their own
      // elsewhere (Float) and kinds no class declares.
      {"Float", TInspectorEditor::Text, ""},
      {"FloatPercent", TInspectorEditor::Text, ""},
      {"PosInteger", TInspectorEditor::Text, ""},
      {"Identificador", TInspectorEditor::Text, ""},
      {"Etiqueta", TInspectorEditor::Text, ""},
      {"Number", TInspectorEditor::Text, ""},
      {"", TInspectorEditor::Text, ""},
  };
  const TListedValues none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(inspectorEditorOf(c.kind), c.editor);
    EXPECT_EQ(inspectorDialogTitle(c.editor), c.title);
    // Read-only and the length limit belong to text and list rows only.
    const TInspectorRow row = inspectorRowOf({"P", c.kind, "", "v", true, 20, "pista", false}, none);
    EXPECT_EQ(row.editor, c.editor);
    EXPECT_EQ(row.isDialog(), *c.title != '\0');
    EXPECT_EQ(row.readOnly, !row.isDialog());
    EXPECT_EQ(row.maxLength, c.editor == TInspectorEditor::Text ? 20 : 0);
    EXPECT_EQ(row.key, "P");
    EXPECT_EQ(row.value, "v");
    EXPECT_EQ(row.hint, "pista");
  }
}

TEST(InspectorRow, ListOffersTheShownValuesSortedIgnoringCaseEachOnce) {
  TSortedStringList<> enums;
  enums.add("Modo\tZ:zeta|A:alfa|B:Beta|D:ALFA|E:beta|F:Gamma");
  TListedValues listed;
  listed.Create(enums);
  const TInspectorRow row = inspectorRowOf({"Modo", "Listed", "modo", "alfa", false, 64, "", false}, listed);
  EXPECT_EQ(row.editor, TInspectorEditor::List);
  // The first of two texts equal but for case stays.
  EXPECT_EQ(row.choices, (std::vector<std::string>{"alfa", "Beta", "Gamma", "zeta"}));
  // A subtype that names no enumeration offers nothing.
  EXPECT_TRUE(inspectorRowOf({"Modo", "Listed", "Otro", "", false, 64, "", false}, listed).choices.empty());
}

class ModuleRows : public testing::ModelFixture {};

TEST_F(ModuleRows, FixedRowsFirstThenVisiblePropertiesWithTheirEditors) {
  const PModuleClass asignar =
      makeClass("Asignar", {"IN Entrada", "ASSI [Parametro:'Parametro'='TIPO'],[Op:'Operacion'='+'],[Valor:'Valor'='1']",
                            "ADV [Tiempo:'Tiempo de servicio'='10'],0", "OUT Salida"});
  const TAtomicModule* m = model.CreateAtomicModule(0, asignar);
  ASSERT_NE(m, nullptr);
  using E = TInspectorEditor;
  const std::vector<TInspectorRow> expected = {
      {"Clase", "Asignar", E::Text, {}, true, 20, "Indentificador del modulo"},
      {"Nombre", "Asignar", E::Text, {}, false, 20, "Nombre del modulo"},
      {"Etiqueta", "Asignar", E::Text, {}, false, 64, "Titulo del modulo"},
      // The ASSIGN operator: the shown values of the enumeration op_AddSub.
      {"Op", "+", E::List, {"+", "-", "="}, false, 0, "Operacion"},
      {"Parametro", "TIPO", E::EntityUse, {}, false, 0, "Parametro"},
      {"Tiempo", "10", E::Sna, {}, false, 0, "Tiempo de servicio"},
      {"Valor", "1", E::Sna, {}, false, 0, "Valor"},
  };
  EXPECT_EQ(getObjectInspectorRows(model, m->getModuleID()), expected);

  // A composed module has no class row.
  const TComposedModule* c = model.CreateComposedModule("Grupo", 0);
  ASSERT_NE(c, nullptr);
  const std::vector<TInspectorRow> rows = getObjectInspectorRows(model, c->getModuleID());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().key, "Nombre");
  EXPECT_EQ(rows.front().value, "Grupo");
}

}  // namespace
}  // namespace kavrel
