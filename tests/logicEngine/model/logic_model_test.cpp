/*
 * Tests TlogicModel on trees built through ModelFixture, whose cola and caja classes, makeClass
 * and errorOf are used throughout. The tests check that identifiers are handed out without reuse,
 * and that the lookups by id, name and path stay in step with a walk of the tree through renames,
 * moves, deletions and undo. They also cover the listing orders of composed modules, how
 * generation preferences pass to children, the inspector's property rows and setter answers,
 * entity and class gathering, marking modules from program lines, class compatibility, and the
 * model name. Most expectations are exact strings, so a change to a message's wording breaks them.
 */
#include "logicEngine/model/logic_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

class LogicModelTest : public testing::ModelFixture {};

// Ids 1 to 5 are created; removing 5 does not free it, so the next module gets 6; registerID(9)
// makes the next one 10; registerID(3) never lowers the maximum.
TEST_F(LogicModelTest, IdentifiersOnlyGrowAndLookupsNameTheMissingId) {
  for (int i = 0; i < 5; ++i) model.CreateAtomicModule(0, cola);
  auto gone = model.removeModule(5);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(model.CreateAtomicModule(0, cola)->getModuleID(), 6);
  model.registerID(9);
  EXPECT_EQ(model.CreateComposedModule("Grupo", 0)->getModuleID(), 10);
  model.registerID(3);
  EXPECT_EQ(model.getMaxModuleID(), 10);

  EXPECT_EQ(errorOf([&] { model.FindModule(5); }), "ERROR: El módulo con ID 5 no existe.");
  EXPECT_EQ(errorOf([&] { model.CreateAtomicModule(1, cola); }),
            "ERROR: imposible de crear un módulo Cola: El OWNER es inválido.");
  // With a null class the class name in the message is empty, which leaves "módulo :".
  EXPECT_EQ(errorOf([&] { model.CreateAtomicModule(0, nullptr); }),
            "ERROR: imposible de crear un módulo : La Clase es inválida.");
  EXPECT_EQ(errorOf([&] { model.CreateComposedModule("Sub", 42); }),
            "ERROR: imposible de crear el módulo Sub: El OWNER es inválido.");
  EXPECT_EQ(model.getMaxModuleID(), 10) << "failed creations take no identifier";
  EXPECT_TRUE(model.getChildsIDs(42).empty());
  // Children are listed in creation order, skipping the removed 5; an unknown owner such as 42
  // gives an empty list rather than an error.
  EXPECT_EQ(model.getChildsIDs(0), (std::vector<int>{1, 2, 3, 4, 6, 10}));
}

// Every lookup by identifier, name and path agrees with a walk of the tree.
void expectIndexMatchesTree(const TlogicModel& model) {
  // Holds every module reached by the walk, by id, so ids missing from the tree must look up as
  // nullptr.
  std::map<int, const Tmodule*> walked;
  std::function<void(const Tmodule&)> walk = [&](const Tmodule& m) {
    walked.emplace(m.getModuleID(), &m);
    EXPECT_EQ(model.SearchModuleByName(m.getName()), &m) << m.getName();
    EXPECT_EQ(model.SearchModuleByPath(m.getPath()), &m) << m.getPath();
    if (const auto* c = dynamic_cast<const TComposedModule*>(&m))
      for (int i = 0; i < c->getModulesCount(); ++i) walk(*c->getModule(i));
  };
  walk(model.getMainModule());
  // The range runs to one past the maximum, so it covers removed ids and an id never handed out.
  for (int id = 0; id <= model.getMaxModuleID() + 1; ++id) {
    auto it = walked.find(id);
    EXPECT_EQ(model.SearchModule(id), it == walked.end() ? nullptr : it->second) << id;
    EXPECT_EQ(model.getMainModule().SearchModule(id), it == walked.end() ? nullptr : it->second) << id;
  }
}

TEST_F(LogicModelTest, LookupsFollowRenamesMovesDeletesAndTheirUndo) {
  Tmodule* fila = model.CreateAtomicModule(0, cola);
  Tmodule* servidor = model.CreateAtomicModule(0, caja);
  TComposedModule* grupo = model.CreateComposedModule("Grupo", 0);
  TComposedModule* sub = model.CreateComposedModule("Sub", grupo->getModuleID());
  model.CreateAtomicModule(sub->getModuleID(), cola);
  expectIndexMatchesTree(model);

  // A rename frees the former name for lookups.
  EXPECT_EQ(model.setPropertyOfModule(fila->getModuleID(), "Nombre", "Entrada"), "");
  EXPECT_EQ(model.SearchModuleByName("Cola"), nullptr);
  EXPECT_EQ(model.SearchModuleByName("ENTRADA"), fila);
  expectIndexMatchesTree(model);

  // Moving the server into the inner composed module carries its path along.
  auto moved = model.removeModule(servidor->getModuleID());
  // removeModule hands back ownership; the module is re-added under Sub and RecoverSelf is called
  // on it before the lookups are checked.
  sub->addModule(std::move(moved))->RecoverSelf();
  EXPECT_EQ(model.SearchModuleByPath("Modelo/Grupo/Sub/Caja"), servidor);
  EXPECT_EQ(model.SearchModuleByPath("/Caja"), nullptr);
  EXPECT_EQ(model.getMainModule().SearchModule(servidor->getModuleID()), servidor);
  EXPECT_EQ(grupo->SearchModule(servidor->getModuleID()), servidor);
  // A composed module's SearchModule looks only below itself, so Cola, a child of the main module,
  // is not found from Sub.
  EXPECT_EQ(sub->SearchModule(fila->getModuleID()), nullptr) << "not below Sub";
  expectIndexMatchesTree(model);

  // Deleting a composed module takes everything below it out of the index; a
  // new module takes a freed name, so the one put back by undo gets a variant.
  const int grupoID = grupo->getModuleID();
  auto gone = model.removeModule(grupoID);
  EXPECT_EQ(model.SearchModule(servidor->getModuleID()), nullptr);
  EXPECT_EQ(model.SearchModuleByName("Sub"), nullptr);
  expectIndexMatchesTree(model);
  TComposedModule* otro = model.CreateComposedModule("Grupo", 0);
  EXPECT_EQ(model.SearchModuleByName("Grupo"), otro);
  // Undo puts the group back at position 1 while "Grupo" is still held by otro; only RecoverSelf
  // renames it, to Grupo1, and the inner path follows the new name.
  Tmodule* back = model.getMainModule().insertModule(std::move(gone), 1);
  EXPECT_EQ(model.SearchModuleByName("Grupo"), otro) << "the holder of the name keeps it";
  back->RecoverSelf();
  EXPECT_EQ(back->getName(), "Grupo1");
  EXPECT_EQ(model.SearchModuleByName("Grupo1"), back);
  EXPECT_EQ(model.SearchModuleByPath("Modelo/Grupo1/Sub/Caja"), servidor);
  expectIndexMatchesTree(model);

  model.reSetModel();
  EXPECT_EQ(model.SearchModule(grupoID), nullptr);
  expectIndexMatchesTree(model);
}

TEST_F(LogicModelTest, ComposedModulesAreListedLevelByLevel) {
  TComposedModule* a = model.CreateComposedModule("Alfa", 0);
  model.CreateAtomicModule(0, cola);
  TComposedModule* b = model.CreateComposedModule("Beta", 0);
  TComposedModule* a1 = model.CreateComposedModule("Alfa_uno", a->getModuleID());
  model.CreateComposedModule("Beta_uno", b->getModuleID());
  model.CreateComposedModule("Alfa_dos", a1->getModuleID());

  std::vector<std::string> names;
  for (const auto& m : model.getComposedModulesLogicIds()) names.push_back(m.Name);
  // The logic-id listing goes breadth-first, level by level, while the attributes listing below
  // goes depth-first in pre-order.
  EXPECT_EQ(names, (std::vector<std::string>{"Modelo", "Alfa", "Beta", "Alfa_uno", "Alfa_dos", "Beta_uno"}));
  names.clear();
  for (const auto& m : model.getChildsCompositeModulesAttributes(0)) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Modelo", "Alfa", "Alfa_uno", "Alfa_dos", "Beta", "Beta_uno"}));

  // Names match without regard to case and the unknown "Nada" is ignored; Alfa, which is not
  // named, goes after the named modules.
  model.ChangeModuleOrderOf(0, {"beta", "Nada", "COLA"});
  EXPECT_EQ(model.getModuleNamesListOf(0), (std::vector<std::string>{"Beta", "Cola", "Alfa"}));
}

TEST_F(LogicModelTest, ComposedChildrenInheritGenerationFlagsUntilTheirOwnAreSet) {
  TGenPreferences p;
  p.GenDeep = false;
  p.GenAddExeModName = true;
  model.setGenPreferences(0, p);
  THeadAndFoot h;
  h.GenAddExeHead = true;
  h.ExeHead = "Cabecera";
  model.SetHeadAndFoot(0, h);
  TComposedModule* a = model.CreateComposedModule("Alfa", 0);
  // A composed module created after the preferences were set copies its parent's flags when it is
  // made.
  EXPECT_FALSE(a->GetGenPreferences().GenDeep);
  EXPECT_TRUE(a->GetGenPreferences().GenAddExeModName);
  EXPECT_TRUE(a->getHeadAndFoot().ExeHead.empty()) << "head and foot texts are not inherited";

  TComposedModule* b = model.CreateComposedModule("Beta", a->getModuleID());
  // Beta gets the defaults explicitly, yet after the propagation at 448 it still shows the
  // parent's GenForce=false.
  model.setGenPreferences(b->getModuleID(), getGenPreferencesDefault());
  p.GenForce = false;
  model.setGenPreferences(0, p);
  model.ProrrogeGenPreferen(0);
  EXPECT_FALSE(b->GetGenPreferences().GenForce);
  EXPECT_TRUE(model.GetGenPreferences(model.CreateAtomicModule(0, cola)->getModuleID()).GenForce)
      << "an atomic module answers the defaults";
}

TEST_F(LogicModelTest, TheInspectorSeesFixedRowsThenVisibleProperties) {
  Tmodule* m = model.CreateAtomicModule(0, caja);
  const auto rows = model.getPropertiesFromModule(m->getModuleID());
  // Three fixed rows (Clase, Nombre, the title) come before Caja's two visible properties; the
  // main module has only two rows.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Name, "Clase");
  EXPECT_TRUE(rows[0].ReadOnly);
  EXPECT_EQ(rows[0].value, "Caja");
  EXPECT_EQ(rows[1].Name, "Nombre");
  EXPECT_TRUE(rows[1].unique);
  EXPECT_EQ(rows[2].info, "Titulo del modulo");
  EXPECT_EQ(rows[3].Name, "Servidor");
  EXPECT_EQ(rows[3].PropClass, "Facility");
  EXPECT_TRUE(rows[3].unique);
  EXPECT_EQ(rows[4].MaxLength, 64);
  EXPECT_EQ(model.getPropertiesFromModule(0).size(), 2u);
  EXPECT_EQ(errorOf([&] { model.getPropertyFromModule(1, "Nada"); }),
            "ERROR: imposible encontrar propiedad con nombre Nada.");

  struct Case {
    const char* name;
    const char* value;
    const char* answer;
  };
  // The cases run in order against module 1, so the rename to Banco stays in force, and the last
  // message names Banco; property names match without regard to case.
  const Case cases[] = {
      {"clase", "Otra", "El nombre de la clase de un modulo NO puede ser modificado"},
      {"NOMBRE", "Banco", ""},
      {"Nombre", "1x", "Error: nombre de módulo inválido."},
      {"etiqueta", "Caja de [Servidor]", ""},
      {"Marca", "7", ""},
      {"Tiempo", "FN:Dist", ""},
      {"Tiempo", "ZZ:x", "El valor ZZ:x asignado a la propiedad Tiempo es inválido\r\nEl prefijo del SNA es invalido."},
      {"Nada", "1", "No se encuentra la propiedad: Nada\r\nModulo: Banco\r\nId de módulo: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(model.setPropertyOfModule(1, c.name, c.value), c.answer);
  }
  // The "[Servidor]" in the label is replaced by that property's value, CAJA.
  EXPECT_EQ(model.getPropertyValueOfModule(1, "etiqueta"), "Caja de CAJA");
  EXPECT_EQ(model.getPropertyValueOfModule(1, "Tiempo"), "FN:Dist");
  EXPECT_EQ(model.getPropertyValueOfModule(1, "Clase"), "Caja");
  EXPECT_EQ(model.getModuleMark(1), 7);

  std::vector<std::string> lines;
  model.ListModuleProps(lines, 1);
  // A fixed-width header plus one line per class property, Servidor and Tiempo.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Nombre Prop          Tipo            Clase           Valor           Uni   Vis  ");
  EXPECT_EQ(lines[2], "Tiempo               TSNA            SNA             FN:Dist         No    Si   ");
  // The legend is "name (class)" and then "Prop: value" for each property, joined with CRLF; the
  // main module gives just its name.
  EXPECT_EQ(model.getModuleLeyend(1), "Banco (Caja)\r\nServidor: CAJA\r\nTiempo: FN:Dist");
  EXPECT_EQ(model.getModuleLeyend(0), "Modelo");
}

TEST_F(LogicModelTest, EntitiesAndClassesAreGatheredOverTheWholeTree) {
  TComposedModule* c = model.CreateComposedModule("Grupo", 0);
  model.CreateAtomicModule(c->getModuleID(), caja);
  Tmodule* b = model.CreateAtomicModule(0, caja);
  model.CreateAtomicModule(0, cola);
  // Setting Tiempo to "FR:Caja" records a use of Caja, which getEntityUseList below reports.
  b->setPropertyValue("Tiempo", "FR:Caja");

  // Two caja modules give the unique facility values CAJA and then the variant CAJA1, in creation
  // order.
  const auto defs = model.getEntityDefList("Facility", false);
  ASSERT_EQ(defs.count(), 2);
  EXPECT_EQ(defs.key(0), "CAJA");
  EXPECT_EQ(defs.key(1), "CAJA1");
  EXPECT_EQ(model.getEntityDefList("Facility", true).count(), 0) << "both are unique definitions";
  const auto uses = model.getEntityUseList("Facility");
  EXPECT_GE(uses.indexOf("Caja"), 0);
  // A composed module's entities include those of its children, here the Caja inside Grupo.
  EXPECT_EQ(model.getEntitiesValuesOf(c->getModuleID()).getUniqueEntitiesOf("Facility")->key(0), "CAJA");

  // Each class appears once, however many modules use it.
  EXPECT_EQ(model.getClassesList(), (std::vector<std::string>{"Caja", "Cola"}));
  EXPECT_EQ(model.CountModulesOfClass(caja), 2);
  EXPECT_FALSE(model.isUsedClass(makeClass("Otra", {"IN Entrada"})));
}

TEST_F(LogicModelTest, LinesMarkTheModulesThatWroteThem) {
  Tmodule* a = model.CreateAtomicModule(0, cola);
  Tmodule* b = model.CreateAtomicModule(0, caja);
  a->NonExecIniLine = 0;
  a->NonExecEndLine = 1;
  a->ExecIniLine = 3;
  a->ExecEndLine = 5;
  b->ExecIniLine = 5;
  b->ExecEndLine = 8;
  model.markWhoWrite(0);
  EXPECT_EQ(a->getMark(), 1);
  model.resetMarks();
  model.markCodeError(5, "Error en linea     6", 99);
  EXPECT_EQ(a->getMark(), 0);
  EXPECT_EQ(b->getMark(), 99);
  EXPECT_EQ(b->getHint(), "Error en linea     6");
  const auto marks = model.getMarkOfEachModule();
  // One entry for each of the two atomic modules, with "A" as their kind.
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1].ModuleId, b->getModuleID());
  EXPECT_EQ(marks[1].ModuleKind, "A");
  EXPECT_EQ(model.getMarkOfModule(0).size(), 1u);
}

TEST_F(LogicModelTest, ClassCompatibilityComparesInputAndOutputNamesByPosition) {
  auto p = makeClass("ClaseP", {"IN Entrada", "OUT Salida", "OUT Fin"});
  auto q = makeClass("ClaseQ", {"IN entrada", "OUT Salida"});
  auto r = makeClass("ClaseR", {"IN Llegada", "OUT Salida", "OUT Fin"});
  // The argument order matters: q against p gives Media, while p against q gives Baja; r's
  // differing input name gives Baja.
  EXPECT_EQ(testCompatibility(*p, *p), "Alta");
  EXPECT_EQ(testCompatibility(*q, *p), "Media");
  EXPECT_EQ(testCompatibility(*p, *q), "Baja");
  EXPECT_EQ(testCompatibility(*r, *p), "Baja");
}

TEST_F(LogicModelTest, TheModelNameIsTheMainModuleName) {
  model.setModelName("Banco");
  EXPECT_EQ(model.getModelName(), "Banco");
  EXPECT_EQ(model.getMainModule().getName(), "Banco");
  model.CreateAtomicModule(0, cola);
  // The main module's name must differ from every module's name, compared without regard to case;
  // the rejected name leaves "Banco" in place.
  EXPECT_EQ(errorOf([&] { model.setModelName("cola"); }), "Error: nombre de módulo duplicado.");
  EXPECT_EQ(model.getModelName(), "Banco");
  std::vector<std::string> lines;
  model.UniquesList(lines);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ModuleName:");
  // A header line, then the tab-indented, comma-joined values of that unique property.
  EXPECT_EQ(lines[1], "\tBanco, Cola");

  model.reSetModel();
  EXPECT_EQ(model.getMainModule().getModulesCount(), 0);
  EXPECT_EQ(model.getMainModule().getName(), "Banco");
  // reSetModel keeps the main module's name but drops its children, the name reservations and the
  // id counter, so the next module is "Cola" with id 1.
  EXPECT_EQ(model.CreateAtomicModule(0, cola)->getName(), "Cola") << "every reservation was forgotten";
  EXPECT_EQ(model.getMaxModuleID(), 1);
}

}  // namespace
}  // namespace kavrel
