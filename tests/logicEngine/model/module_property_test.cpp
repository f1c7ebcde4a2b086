/*
 * Tests module properties made by createProperty on a fake owner, with one uniques manager shared
 * by every property in a test. Each case sets a value and reads back both the extracted value used
 * for generation (getValue) and the value as typed (getExplisitValue), or compares the exact error
 * text when the value is refused. Unique properties reserve their values in that shared manager,
 * so later properties in the same test see earlier reservations and get numbered variants.
 * References written as [Name='default'] delegate to a property on the composed owner, which the
 * tests reach through FakePropertyOwner::find.
 */
#include "logicEngine/model/module_property.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "logicEngine/Macro/macro_fixture.h"
#include "logicEngine/model/entities_manager.h"
#include "logicEngine/model/fake_property_owner.h"

namespace kavrel {
namespace {

using testing::FakePropertyOwner;

// Each test gets one uniques manager and one owner named Caja; properties built by make share both
// unless another owner is passed.
class ModulePropertyTest : public testing::MacroFixture {
 protected:
  // Builds a property named P with an empty default and the hint "ayuda" on the given owner, or on
  // the fixture's owner when o is null; unique decides whether its values are reserved in uniques.
  std::unique_ptr<TModuleProperty> make(const std::string& kind, const std::string& subtype = "", bool unique = false,
                                        FakePropertyOwner* o = nullptr) {
    return createProperty(o ? *o : owner, env, "P", "", "ayuda", kind, subtype, true, unique);
  }
  // Returns the text of the Error that setValue throws, or "(no error)", so a value that is
  // wrongly accepted shows up as a plain string mismatch.
  std::string setError(TModuleProperty& p, const std::string& v) {
    try {
      p.setValue(v);
    } catch (const Error& e) {
      return e.what();
    }
    return "(no error)";
  }
  // Rebuilds the refusal message: the fixed sentence naming P, then CRLF and the kind's reason
  // only when that reason is non-empty. For example, v "-1" with a reason gives two lines, and an
  // empty reason gives one.
  static std::string invalidText(const std::string& v, const std::string& extra) {
    return "El valor " + v + " asignado a la propiedad P es inválido" + (extra.empty() ? "" : "\r\n" + extra);
  }

  // Declared before owner so it is constructed first, because owner is built with a reference to
  // it.
  TUniquesManager uniques;
  FakePropertyOwner owner{env, uniques, "Caja"};
};

// The fixture's matching constants write "+" as "[MAS]", "#" as "[POR]" and
// SQRT as "RAIZ"; its SNA table has Q and F with entities and AC1 without.
TEST_F(ModulePropertyTest, EachKindChecksItsValueAndExtractsTheValueForGeneration) {
  // One row per kind and value; a null extract means the value must be refused with extra as the
  // reason.
  struct Case {
    const char* kind;
    const char* subtype;
    const char* value;
    const char* extract;  // nullptr: refused with `extra`
    const char* extra;
  };
  // Kind names match without regard to case ("posinteger", "TSNAMATRIX"). Accepted rows show
  // normalisation: spaces around separators dropped ("1 | F:Caja" gives "1|F:Caja"), a bare name
  // given a "*" prefix for TSNA and Expresion, and "{ }" extracting to an empty string. Listed
  // values keep their spaces.
  const Case cases[] = {
      {"Identificador", "", "Caja_1", "Caja_1", ""},
      {"Identificador", "", "Caja 1", nullptr, "El valor no es un identificador válido."},
      {"PosInteger", "", "5", "5", ""},
      {"posinteger", "", "-1", nullptr, "El valor no es un entero positivo válido."},
      {"Number", "", "-7", "-7", ""},
      {"Number", "", "7.5", nullptr, "El valor no es un numero válido."},
      {"Float", "", "2.5", "2.5", ""},
      {"Float", "", "2,5", nullptr, "El valor no es un numero real válido."},
      {"FloatPercent", "", "12.5%", "12.5%", ""},
      {"FloatPercent", "", "12.5", nullptr, "El valor no es un Porcentaje válido."},
      {"EntityDef", "Facility", "12", "12", ""},
      {"EntityDef", "Facility", "Ca ja", nullptr, ""},
      {"EntityUse", "Facility", "Caja", "Caja", ""},
      {"EntityUse", "Facility", "*Prioridad", "*Prioridad", ""},
      {"EntityUse", "Facility", "*", nullptr, ""},
      {"TSNA", "", "F:Caja", "F:Caja", ""},
      {"TSNA", "", "AC1:Caja", nullptr, "El prefijo del SNA es invalido."},
      {"TSNA", "", "ZZ:Caja", nullptr, "El prefijo del SNA es invalido."},
      {"TSNA", "", "F:", nullptr, ""},
      {"TSNA", "", "Caja", "*Caja", ""},
      {"TSNA", "", "*Caja", "*Caja", ""},
      {"TSNA", "", "ac1", "ac1", ""},
      {"TSNA", "", "-12", "-12", ""},
      {"TSNA", "", "50%", "50%", ""},
      {"MultiType", "", "2.5", "2.5", ""},
      {"MultiType", "", "Q:Cola", "Q:Cola", ""},
      {"OrderedPair", "", "1 | F:Caja", "1|F:Caja", ""},
      {"OrderedPair", "", "x|2", nullptr, "El valor no es un numero real válido."},
      {"OrderedPair", "", "12", nullptr, ""},
      {"Table", "", "{1|2;3|Q:Dist}", "{1|2;3|Q:Dist}", ""},
      {"Table", "", "{}", nullptr, "La declaración de la Tabla es cincorrecta."},
      {"Table", "", " {1|2}", nullptr, "La declaración de la Tabla es cincorrecta."},
      {"Table", "", "{1|2;x|3}", nullptr, "La declaración de la Tabla es cincorrecta."},
      {"FloatPercentList", "", "{10%; 90%}", "{10%;90%}", ""},
      {"FloatPercentList", "", "{10}", nullptr, "La declaración de FloatPercentList es incorrecta."},
      {"FloatPercentMatrix", "", "{{10%;90%};{50%;50%}}", "{{10%;90%};{50%;50%}}", ""},
      {"FloatPercentMatrix", "", "{10%}", nullptr, "La declaración de FloatPercentMatrix es incorrecta."},
      {"TEntityDefList", "Facility", "{Caja;Caja2}", "{Caja;Caja2}", ""},
      {"TEntityDefList", "Facility", "{ }", "", ""},
      {"TEntityDefList", "Facility", "{Caja;1x}", nullptr, "La declaración de EntityDefList es incorrecta."},
      {"TSNAList", "", "{Q:Cola;5}", "{Q:Cola;5}", ""},
      {"TSNAList", "", "{AC1:Cola}", nullptr, "La declaración de TSNAList es incorrecta."},
      {"TSNAMATRIX", "", "{{1;2};{F:Caja}}", "{{1;2};{F:Caja}}", ""},
      {"TSNAMATRIX", "", "{1;2}", nullptr, "La declaración de TSNAMatrix es incorrecta."},
      {"Listed", "SiNo", " No ", " No ", ""},
      {"Listed", "SiNo", "Quizas", nullptr, "No es un valor válido para SiNo"},
      {"Expresion", "", "2+3", "2[MAS]3", ""},
      {"Expresion", "", "(2+3)#4", "(2[MAS]3)[POR]4", ""},
      {"Expresion", "", "SQRT(Q:Cola)", "RAIZ(Q:Cola)", ""},
      {"Expresion", "", "Costo", "*Costo", ""},
      {"Expresion", "", "2+ZZ:x", nullptr, "El prefijo del SNA es invalido."},
      {"Etiqueta", "", "cualquier texto {", "cualquier texto {", ""},
  };
  for (const Case& c : cases) {
    // Labels each failure with its kind and value, since one test walks every row.
    SCOPED_TRACE(std::string(c.kind) + " " + c.value);
    // A fresh property per row, so no earlier value carries into the next case.
    auto p = make(c.kind, c.subtype);
    if (c.extract) {
      p->setValue(c.value);
      EXPECT_EQ(p->getValue(), c.extract);
      // The explicit value keeps the text as typed, spaces included, even where getValue
      // normalises it.
      EXPECT_EQ(p->getExplisitValue(), c.value);
    } else {
      EXPECT_EQ(setError(*p, c.value), invalidText(c.value, c.extra));
      // A first value that is refused leaves the explicit value empty, because nothing was ever
      // stored.
      EXPECT_EQ(p->getExplisitValue(), "");
    }
  }
}

TEST_F(ModulePropertyTest, SettingTheSameValueDoesNothingAndAFailedSetKeepsValueAndReservation) {
  auto p = make("PosInteger");
  p->setValue("5");
  // Setting the value already held must neither throw nor change anything.
  p->setValue("5");
  EXPECT_EQ(setError(*p, "-1"), invalidText("-1", "El valor no es un entero positivo válido."));
  EXPECT_EQ(p->getValue(), "5");

  // A unique Facility property: 7 is reserved, and a refused "x" must neither free 7 nor reserve
  // "x".
  auto f = make("PosInteger", "Facility", true);
  f->setValue("7");
  EXPECT_EQ(setError(*f, "x"), invalidText("x", "El valor no es un entero positivo válido."));
  EXPECT_EQ(f->getValue(), "7");
  EXPECT_TRUE(uniques.isTaken("Facility", "7"));
  EXPECT_FALSE(uniques.isTaken("Facility", "x"));
}

TEST_F(ModulePropertyTest, UniqueValuesAreReservedPerSubtypeAndGivenBack) {
  FakePropertyOwner other{env, uniques, "Caja1"};
  auto a = createProperty(owner, env, "Servidor", "Caja", "", "EntityDef", "Facility", true, true);
  auto b = createProperty(other, env, "Servidor", "Caja", "", "EntityDef", "Facility", true, true);
  EXPECT_EQ(a->getValue(), "Caja");
  EXPECT_EQ(b->getExplisitValue(), "Caja1") << "a taken value is stored as its free variant";

  // Changing a to Banco gives Caja back and reserves Banco.
  a->setValue("Banco");
  EXPECT_FALSE(uniques.isTaken("Facility", "Caja"));
  // release hands back the reservation but keeps the value, so recover can reserve Banco again
  // afterwards.
  a->release();
  a->release();  // releasing twice gives back nothing the property no longer holds
  EXPECT_EQ(b->getValue(), "Caja1");
  EXPECT_TRUE(uniques.isTaken("Facility", "Caja1"));
  a->recover();
  EXPECT_TRUE(uniques.isTaken("Facility", "Banco"));

  // Lists reserve each item; the explicit value shows the variants.
  auto list = createProperty(owner, env, "Cajas", "{Banco;Caja;Caja}", "", "TEntityDefList", "Facility", true, true);
  EXPECT_EQ(list->getExplisitValue(), "{Banco1;Caja;Caja2}");
  list->release();
  // Releasing the list frees the items it reserved, including the variant Caja2.
  EXPECT_FALSE(uniques.isTaken("Facility", "Caja2"));
}

TEST_F(ModulePropertyTest, UniquenessIsSetOnceAndNeverClearedBySetUnique) {
  FakePropertyOwner other{env, uniques, "Otro"};
  // other holds Caja, so p's plain value Caja turns into Caja1 once setUnique(true) reserves it.
  auto taken = createProperty(other, env, "Servidor", "Caja", "", "EntityDef", "Facility", true, true);
  auto p = make("EntityDef", "Facility");
  p->setValue("Caja");
  p->setUnique(true);
  EXPECT_EQ(p->getExplisitValue(), "Caja1");
  EXPECT_TRUE(p->isUnique());
  // setUnique(false) does not clear uniqueness; the property is still explicitly unique.
  p->setUnique(false);
  EXPECT_TRUE(p->isExplisitUnique());

  // After IncReference, a second setUnique(true) throws a message naming the owner Caja.
  p->IncReference();
  try {
    p->setUnique(true);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Error la propiedad P del módulo Caja ya se encuentra configurada como UNICA. \r\n"
                 "Una propiedad solo puede ser configurada como unique una sola vez.");
  }
  // reSetUnique clears uniqueness and also gives the reserved Caja1 back.
  p->reSetUnique();
  EXPECT_FALSE(p->isUnique());
  EXPECT_FALSE(uniques.isTaken("Facility", "Caja1"));
}

TEST_F(ModulePropertyTest, AnOwnerReferenceDelegatesToTheComposedModuleProperty) {
  FakePropertyOwner composed{env, uniques, "Atencion"};
  // child's owner is composed, so a [Name] reference in one of child's properties creates or
  // reaches a property on composed.
  FakePropertyOwner child{env, uniques, "Caja", &composed};
  auto p = make("PosInteger", "", false, &child);
  // Creates Tiempo on composed with the default 10 and the child's kind; the child keeps the
  // reference text as its explicit value.
  p->setValue("[Tiempo='10']");
  TModuleProperty* tiempo = composed.find("Tiempo");
  ASSERT_NE(tiempo, nullptr);
  EXPECT_EQ(tiempo->getValue(), "10");
  EXPECT_EQ(tiempo->gethint(), "ayuda") << "an empty hint takes the child's";
  EXPECT_EQ(tiempo->getType(), "PosInteger");
  EXPECT_EQ(p->getExplisitValue(), "[Tiempo='10']");

  // The child reads its value through the link, so a change on the composed property shows in p.
  tiempo->setValue("20");
  EXPECT_EQ(p->getValue(), "20");

  p->setValue("5");  // no child uses Tiempo any more
  EXPECT_TRUE(tiempo->isRemoved());
  EXPECT_FALSE(tiempo->isVisible());
  // The reference brings back the removed Tiempo instead of creating a new one; the new default 99
  // is not applied, and only p refers to it again.
  p->setValue("[Tiempo:'Espera'='99']");
  EXPECT_TRUE(tiempo->isVisible());
  EXPECT_EQ(p->getValue(), "20") << "a property brought back keeps its last value";
  EXPECT_EQ(tiempo->getRefernceCount(), 1);

  // An invalid default is refused by the composed module's property; the
  // child keeps its link.
  auto q = make("PosInteger", "", false, &child);
  q->setValue("3");
  // Otro is created on composed with 'x' and refused there, so the message names Otro and q keeps
  // 3.
  EXPECT_EQ(setError(*q, "[Otro='x']"),
            "El valor x asignado a la propiedad Otro es inválido\r\nEl valor no es un entero positivo válido.");
  EXPECT_EQ(q->getValue(), "3");

  // Without an enclosing module there is nothing to delegate to.
  auto r = make("PosInteger");
  r->setValue("3");
  // r's owner has no enclosing module, so the reference cannot be resolved; r keeps 3 and gets no
  // link.
  EXPECT_EQ(setError(*r, "[Tiempo]"), "Imposible crear porpiedad.");
  EXPECT_EQ(r->getValue(), "3");
  EXPECT_FALSE(r->isLinked());
}

TEST_F(ModulePropertyTest, AUniqueReferenceMakesTheOwnerPropertyUniqueUntilReleased) {
  FakePropertyOwner composed{env, uniques, "Atencion"};
  FakePropertyOwner child{env, uniques, "Caja", &composed};
  auto p = make("EntityDef", "Facility", true, &child);
  // The child is unique, so the composed Servidor becomes explicitly unique and reserves Caja
  // under Facility.
  p->setValue("[Servidor='Caja']");
  TModuleProperty* servidor = composed.find("Servidor");
  ASSERT_NE(servidor, nullptr);
  EXPECT_TRUE(servidor->isExplisitUnique());
  EXPECT_TRUE(p->isUnique());
  EXPECT_TRUE(uniques.isTaken("Facility", "Caja"));

  // Dropping the reference makes Servidor non-unique and frees Caja, while the child, still
  // unique, reserves its own plain value Banco.
  p->setValue("Banco");
  EXPECT_FALSE(servidor->isUnique());
  EXPECT_FALSE(uniques.isTaken("Facility", "Caja"));
  EXPECT_TRUE(uniques.isTaken("Facility", "Banco"));
}

TEST_F(ModulePropertyTest, PropertiesReportTheEntitiesTheyDefineAndUse) {
  auto use = make("EntityUse", "Facility");
  // "*Prioridad" in an EntityUse is reported both as a Parameter definition Prioridad and as a
  // Facility use "*Prioridad".
  use->setValue("*Prioridad");
  auto sna = make("TSNA");
  // An SNA with the prefix F reports a Facility use of Caja.
  sna->setValue("F:Caja");
  // A unique Queue definition whose default is Espera; it goes to the unique list, not to the
  // plain definitions.
  auto def = createProperty(owner, env, "Cola", "Espera", "", "EntityDef", "Queue", true, true);
  auto plainUse = make("EntityUse", "Queue");
  plainUse->setValue("Fila");

  TEntitiesMananer ents;
  for (auto* p : {use.get(), sna.get(), def.get(), plainUse.get()}) p->publishEntities(ents);
  EXPECT_EQ(ents.getEntityClasses(), (std::vector<std::string>{"Facility", "Parameter", "Queue"}));
  // Lookups by class ignore case: "parameter" finds the Parameter entry.
  ASSERT_NE(ents.getDefEntitiesOf("parameter"), nullptr);
  EXPECT_EQ(ents.getDefEntitiesOf("parameter")->key(0), "Prioridad");
  const auto* facilityUses = ents.getUseEntitiesOf("Facility");
  ASSERT_EQ(facilityUses->count(), 2);
  EXPECT_EQ(facilityUses->key(0), "*Prioridad");
  EXPECT_EQ(facilityUses->key(1), "Caja");
  EXPECT_EQ(ents.getUniqueEntitiesOf("Queue")->key(0), "Espera");
  // The Queue definitions list exists but is empty, because Espera sits only in the unique list
  // and Fila is a use.
  EXPECT_EQ(ents.getDefEntitiesOf("Queue")->count(), 0);
  // A class that no property mentions has no list at all, so the result is null rather than an
  // empty list.
  EXPECT_EQ(ents.getUseEntitiesOf("Storage"), nullptr);

  TSortedStringList<> defs, uniqueDefs, uses;
  for (auto* p : {use.get(), sna.get(), def.get(), plainUse.get()}) {
    // With true, only unique definitions are collected; with false, plain uses of the class are
    // added as well.
    p->getEntityDefValues(defs, "Queue", false);
    p->getEntityDefValues(uniqueDefs, "Queue", true);
    p->getEntityUseValues(uses, "Parameter");
  }
  ASSERT_EQ(defs.count(), 2);
  EXPECT_EQ(defs.key(0), "Espera");
  EXPECT_EQ(defs.key(1), "Fila") << "a plain use counts as a definition when not only uniques";
  // Only Espera counts as a unique definition.
  ASSERT_EQ(uniqueDefs.count(), 1);
  ASSERT_EQ(uses.count(), 1);
  // Parameter uses are given without the "*": Prioridad.
  EXPECT_EQ(uses.key(0), "Prioridad");
}

}  // namespace
}  // namespace kavrel
