/*
 * Builds parameters of each kind through ParamFactory with a FakeOwner and checks four things: the
 * GPSS text that literal operands produce, that blank operands give null parameters, the message
 * each malformed operand raises, and how symbols registered in the owner tie parameters to module
 * values. A parameter built from a bracketed reference reads its symbol at getValue time. Changing
 * the symbol therefore changes later output, and a bad value fails only at that point. Every make
 * call in a test shares the fixture's owner, so names registered earlier affect later builds.
 */
#include "logicEngine/Macro/inst_param.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "fake_owner.h"
#include "logicEngine/Macro/inst_param_kinds.h"
#include "macro_fixture.h"

namespace kavrel {
namespace {

class InstParam : public testing::MacroFixture {
 protected:
  // ParamFactory takes the operand text before the kind and subtype, the reverse of this helper's
  // argument order.
  std::unique_ptr<TInstParam> make(const std::string& kind, const std::string& sub, const std::string& text) {
    return ParamFactory(&owner, env, text, kind, sub);
  }
  // Returns the Error text of a failed build, or the marker "(no error)" when construction
  // succeeds. The parameter is discarded either way, but any symbol it registered stays in owner.
  std::string errorOf(const std::string& kind, const std::string& sub, const std::string& text) {
    try {
      make(kind, sub, text);
    } catch (const Error& e) {
      return e.what();
    }
    return "(no error)";
  }
  // Lives as long as the fixture, so symbols from one make call remain visible to later calls in
  // the same test.
  testing::FakeOwner owner;
};

// Worked example from the cases: FloatPercentList {20%;30%;50%} gives 0.2,1/0.5,2/1,3. Each point
// is the running total of the percentages, paired with its 1-based position. In {60%;60%;10%;5%}
// the total stays at 1 once reached. Bare names and *names become P$ parameter references, and
// Expresion operators become bracketed words such as [MAS].
TEST_F(InstParam, LiteralOperandsGiveTheirGPSSValue) {
  struct Case {
    const char* kind;
    const char* sub;
    const char* text;
    const char* gpss;
  } cases[] = {
      {"EntityUse", "Queue", "COLA", "COLA"},
      {"entityuse", "Queue", " *TIPO ", "P$TIPO"},
      {"EntityDef", "Storage", "12", "12"},
      {"TSNA", "", "Q:COLA", "Q$COLA"},
      {"TSNA", "", "q:COLA", "Q$COLA"},
      {"TSNA", "", "Q:5", "Q5"},
      {"TSNA", "", "Q:*NUM", "QP$NUM"},
      {"TSNA", "", "10", "10"},
      {"TSNA", "", "-3", "-3"},
      {"TSNA", "", "2.5", "2.5"},
      {"TSNA", "", "+.5", ".5"},
      {"TSNA", "", "50%", "500"},
      {"TSNA", "", "TIEMPO", "P$TIEMPO"},
      {"TSNA", "", "*TIEMPO", "P$TIEMPO"},
      {"TSNA", "", "*3", "P$3"},
      {"TSNA", "", "ac1", "AC1"},
      {"Listed", "SiNo", "no", "0"},
      {"Listed", "op_AddSub", "=", ""},
      {"Table", "", "{0|0;1|5}", "0,0/1,5"},
      {"Table", "", "{ 0 | 0 ; 1|Q:COLA }", "0,0/1,Q$COLA"},
      {"OrderedPair", "", "0.5|10", "0.5,10"},
      {"OrderedPair", "", "10", ",10"},
      {"OrderedPair", "", "1|SALA", "1,SALA"},  // a name among the points is a block label
      {"OrderedPair", "", "1|*PESO", "1,P$PESO"},
      {"Float", "", "-1.5", "-1.5"},
      {"PosInteger", "", "7", "7"},
      {"Identificador", "", "a_1", "a_1"},
      {"Etiqueta", "", "cualquier cosa", "cualquier cosa"},
      {"FloatPercent", "", "12.5%", "0.125"},
      {"FloatPercentList", "", "{20%;30%;50%}", "0.2,1/0.5,2/1,3"},
      {"FloatPercentList", "", "{60%;60%;10%;5%}", "0.6,1/1,2/1,3/1,4"},
      {"FloatPercentList", "", "{100%}", "1,1"},
      {"FloatPercentMatrix", "", "{{20%;80%};{50%;50%}}", "0.2,1/1,2&0.5,1/1,2"},
      {"Expresion", "", "AAA+BBB#CCC", "P$AAA[MAS]P$BBB[POR]P$CCC"},
      {"Expresion", "", "(AAA-BBB)/2", "(P$AAA[MENOS]P$BBB)[DIV]2"},
      {"Expresion", "", "SQRT(XXX)", "RAIZ(P$XXX)"},
      {"Expresion", "", "cos(Q:COLA)", "COSENO(Q$COLA)"},
      {"Expresion", "", "COSTO#2", "P$COSTO[POR]2"},  // COS is a function only as a whole word
      {"Expresion", "", "-5", "[MENOS]5"},
      {"Expresion", "", "Q:COLA", "Q$COLA"},
      {"MultiType", "", "2.5", "2.5"},
      {"MultiType", "", "Q:COLA", "Q$COLA"},
      {"TSNAList", "", "{Q:COLA;5}", "1,Q$COLA/2,5"},
      {"TSNAMATRIX", "", "{{1;2};{3}}", "1,1/2,2&1,3"},
      {"TEntityDefList", "Function", "{FUA;FUB}", "FUA&FUB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.text);
    const auto p = make(c.kind, c.sub, c.text);
    // Every case has non-blank text, so none may come back as a null parameter.
    EXPECT_FALSE(p->isNullParam());
    EXPECT_EQ(p->getValue(), c.gpss);
  }
}

TEST_F(InstParam, EmptyOperandIsNullForEveryKind) {
  for (const char* kind : {"EntityUse", "EntityDef", "TSNA", "Input", "OutPut", "Listed", "Table", "OrderedPair",
                           "Float", "PosInteger", "Identificador", "Etiqueta", "FloatPercent", "FloatPercentList",
                           "FloatPercentMatrix", "Expresion", "MultiType", "OutputList", "TSNAList", "TSNAMATRIX",
                           "TEntityDefList"}) {
    SCOPED_TRACE(kind);
    // Two spaces rather than an empty string, so trimming has to happen before the emptiness
    // check.
    const auto p = make(kind, "SiNo", "  ");
    EXPECT_TRUE(p->isNullParam());
    EXPECT_EQ(p->getValue(), "");
  }
  // Null parameters register no symbol in the owner.
  EXPECT_TRUE(owner.symbols.empty());
}

// Compound kinds add a second line after \r\n naming the declaration that failed. TSNA text that
// is not a valid SNA is retried as a parameter name, so its message names EntityDef(Parameter).
// The TSNAMATRIX case reports the inner TSNAList row value 1, not the whole text.
TEST_F(InstParam, BadOperandsRaiseTheKindsMessage) {
  struct Case {
    const char* kind;
    const char* sub;
    const char* text;
    const char* message;
  } cases[] = {
      {"Nada", "", "x", "El tipo de dato es invalido."},
      {"EntityUse", "Queue", "*", "Uso de entidad con caracteres inválidos."},
      {"EntityUse", "Queue", "A B", "El valor A B asignado a un parámetro EntityUse(Queue) es inválido"},
      {"EntityDef", "", "AB", "El valor AB asignado a un parámetro EntityDef es inválido"},
      {"TSNA", "", "ZZ:COLA",
       "El valor ZZ:COLA asignado a un parámetro TSNA(SNA) es inválido\r\nEl prefijo del SNA es invalido."},
      {"TSNA", "", "AC1:X",
       "El valor AC1:X asignado a un parámetro TSNA(SNA) es inválido\r\nEl prefijo del SNA es invalido."},
      {"TSNA", "", "*", "El valor * asignado a un parámetro TSNA(SNA) es inválido"},
      {"TSNA", "", "A B", "El valor A B asignado a un parámetro EntityDef(Parameter) es inválido"},
      {"TSNA", "", "1.-5", "El valor 1.-5 asignado a un parámetro EntityDef(Parameter) es inválido"},
      {"Listed", "SiNo", "Talvez", "El valor Talvez asignado a un parámetro Listed(SiNo) es inválido"},
      {"Table", "", "0|0;1|5",
       "El valor 0|0;1|5 asignado a un parámetro Table es inválido\r\nLa declaración de la Tabla es cincorrecta."},
      {"OrderedPair", "", "x|1", "El valor x asignado a un parámetro Float es inválido"},
      {"Float", "", "1e3", "El valor 1e3 asignado a un parámetro Float es inválido"},
      {"PosInteger", "", "-1", "El valor -1 asignado a un parámetro PosInteger es inválido"},
      {"Identificador", "", "[A]", "El valor [A] asignado a un parámetro Identificador es inválido"},
      {"FloatPercent", "", "50", "El valor 50 asignado a un parámetro FloatPercent es inválido"},
      {"FloatPercentList", "", "{20%;;80%}",
       "El valor {20%;;80%} asignado a un parámetro FloatPercentList es inválido\r\n"
       "La declaración de FloatPercentList es incorrecta."},
      {"FloatPercentMatrix", "", "20%",
       "El valor 20% asignado a un parámetro FloatPercentMatrix es inválido\r\n"
       "La declaración de FloatPercentMatrix es incorrecta."},
      {"OutputList", "", "A;B",
       "El valor A;B asignado a un parámetro OutputList es inválido\r\nLa declaración de OutputsList es incorrecta."},
      {"TSNAList", "", "1",
       "El valor 1 asignado a un parámetro TSNAList es inválido\r\nLa declaración de TSNAList es incorrecta."},
      {"TSNAMATRIX", "", "{1;2}",
       "El valor 1 asignado a un parámetro TSNAList es inválido\r\nLa declaración de TSNAList es incorrecta."},
      {"TEntityDefList", "Function", "FUA",
       "El valor FUA asignado a un parámetro TEntityDefList(Function) es inválido\r\n"
       "La declaración de TInstParamEntityDefList es incorrecta."},
      {"Input", "", "E1", "El valor E1 asignado a un parámetro Input es inválido"},
      {"TSNA", "", "[a:b:c]", "Error en la definición del parámetro: [a:b:c]"},
      {"TSNA", "", "[a b]", "Error en la definición del parámetro: [a b]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.text);
    // The full message is compared, accents and line breaks included.
    EXPECT_EQ(errorOf(c.kind, c.sub, c.text), c.message);
  }
}

TEST_F(InstParam, LiteralNamesRegisterImplicitSymbolsThatModulesCanRename) {
  const auto def = make("EntityDef", "Queue", "COLA");
  const auto use = make("EntityUse", "Queue", "COLA");  // compatible: the same symbol
  // The Queue definition and the Queue use of one name share a single symbol, so the owner holds
  // only one.
  ASSERT_EQ(owner.symbols.size(), 1u);
  const PSymbol cola = owner.symbol("cola");
  // A literal name registers an implicit symbol; only bracketed references are explicit.
  EXPECT_FALSE(cola->isExplicit());
  EXPECT_EQ(cola->getValueType(), "EntityDef");
  // Both parameters read the symbol at getValue time, so renaming it changes the GPSS text of
  // each.
  cola->setValue("COLA_2");
  EXPECT_EQ(use->getValue(), "COLA_2");
  EXPECT_EQ(def->getValue(), "COLA_2");

  // A Facility use of COLA conflicts with the Queue symbol already registered, so the build fails
  // with the repeated-identifier message.
  EXPECT_EQ(errorOf("EntityUse", "Facility", "COLA"),
            "Error: identificador de propiedad [COLA] repetido sobre distintos tipos de valor");

  // A bare name given to TSNA becomes a Parameter symbol. Setting its value to 3 then yields P$3,
  // as the literal *3 does above.
  const auto sna = make("TSNA", "", "TIEMPO");
  ASSERT_TRUE(owner.symbol("TIEMPO"));
  EXPECT_EQ(owner.symbol("TIEMPO")->getValueSubType(), "Parameter");
  owner.symbol("TIEMPO")->setValue("3");
  EXPECT_EQ(sna->getValue(), "P$3");
}

TEST_F(InstParam, InputsAndOutputs) {
  const auto in = make("Input", "", "ENT:'Entrada principal'='E1'");
  const PSymbol ent = owner.symbol("ENT");
  ASSERT_TRUE(ent);
  EXPECT_EQ(ent->getValueType(), "Input");
  EXPECT_EQ(ent->getHint(), "Entrada principal");
  EXPECT_EQ(ent->getDefaultValue(), "E1");
  // The GPSS value is only the name ENT, while getInternalValue keeps the whole declaration with
  // hint and default.
  EXPECT_EQ(in->getValue(), "ENT");
  EXPECT_EQ(in->getInternalValue(), "ENT:'Entrada principal'='E1'");

  const auto outs = make("OutputList", "", "{SALA:'Uno';SALB;SALC}");
  EXPECT_EQ(owner.symbol("SALA")->getHint(), "Uno");
  // Each listed output becomes its own symbol, and the value numbers them 1, 2, 3. The part after
  // each comma stays empty until the symbol has a value.
  EXPECT_EQ(outs->getValue(), "1,/2,/3,");  // outputs not linked yet
  owner.symbol("SALA")->setValue("X1");
  owner.symbol("SALB")->setValue("X2");
  owner.symbol("SALC")->setValue("X3");
  EXPECT_EQ(outs->getValue(), "1,X1/2,X2/3,X3");
  // getNativeValue rebuilds the braced list from the symbols' current values, not from their
  // names.
  EXPECT_EQ(outs->getNativeValue(), "{X1;X2;X3}");
}

TEST_F(InstParam, PropertyReferencesDeferValidationToGeneration) {
  // A bracketed reference with hint and default registers an explicit symbol typed by the
  // parameter kind. Before any setValue the parameter reads 10, the default.
  const auto p = make("TSNA", "", "[T:'Tiempo medio'='10']");
  const PSymbol t = owner.symbol("T");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isExplicit());
  EXPECT_EQ(t->getHint(), "Tiempo medio");
  EXPECT_EQ(t->getDefaultValue(), "10");
  EXPECT_EQ(t->getValueType(), "TSNA");
  EXPECT_EQ(p->getValue(), "10");
  t->setValue("Q:COLA");
  EXPECT_EQ(p->getValue(), "Q$COLA");
  // ZZ is not an SNA prefix. Construction already succeeded, so the failure only appears when
  // getValue checks the new value.
  t->setValue("ZZ:COLA");
  EXPECT_THROW(p->getValue(), Error);

  // An expression with a reference registers the symbol and uses its value.
  const auto e = make("Expresion", "", "[T]+5");
  t->setValue("Q:COLA");
  EXPECT_EQ(e->getValue(), "Q$COLA[MAS]5");

  // A reference with a default but no hint still supplies that default.
  const auto f = make("Float", "", "[R='1.5']");
  EXPECT_EQ(f->getValue(), "1.5");

  // A module value that is itself a reference has no class to bind to.
  for (const char* kind : {"TSNA", "MultiType", "OrderedPair", "Expresion", "TSNAList"}) {
    SCOPED_TRACE(kind);
    const auto bound = make(kind, "", std::string("[V") + kind + "]");
    owner.symbol(std::string("V") + kind)->setValue("[OTRA]");
    EXPECT_THROW(bound->getValue(), Error);
  }
}

// A module's value reaches the GPSS line only when a literal of the kind would.
TEST_F(InstParam, ModuleValuesAreCheckedLikeLiterals) {
  // The last field holds either the expected GPSS text or the expected message. An empty module
  // value gives an empty result rather than an error.
  struct Case {
    const char* kind;
    const char* sub;
    const char* value;
    const char* gpss;  // or the message
  } cases[] = {
      {"EntityUse", "Facility", "MAQ1", "MAQ1"},
      {"EntityUse", "Facility", "*TIPO", "P$TIPO"},
      {"EntityUse", "Facility", "", ""},
      {"EntityUse", "Facility", "MAQ 1", "El valor MAQ 1 asignado a un parámetro EntityUse(Facility) es inválido"},
      {"EntityUse", "Queue", "MAQ,COLA", "El valor MAQ,COLA asignado a un parámetro EntityUse(Queue) es inválido"},
      {"EntityDef", "Storage", "ALM_2", "ALM_2"},
      {"EntityDef", "Storage", "AL", "El valor AL asignado a un parámetro EntityDef(Storage) es inválido"},
      {"Listed", "SiNo", "si", "1"},
      {"Listed", "SiNo", "Talvez", "El valor Talvez asignado a un parámetro Listed(SiNo) es inválido"},
      {"PosInteger", "", "12", "12"},
      {"PosInteger", "", "tres", "El valor tres asignado a un parámetro PosInteger es inválido"},
      {"Float", "", "1e3", "El valor 1e3 asignado a un parámetro Float es inválido"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.value);
    // Clearing the owner drops the previous case's Prop symbol, which may have another kind and
    // would otherwise conflict as a repeated identifier.
    owner = {};
    const auto p = make(c.kind, c.sub, "[Prop]");
    owner.symbol("Prop")->setValue(c.value);
    std::string got;
    // Values and messages share one column, so the Error is caught and its text compared.
    try {
      got = p->getValue();
    } catch (const Error& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.gpss);
  }
}

// The matrix parses the symbol's value once and caches the result; a new value is only seen after
// reset.
TEST_F(InstParam, BoundListsReadTheCurrentValueAfterReset) {
  auto p = make("TSNAMATRIX", "", "[M]");
  // The cast assumes ParamFactory builds TSNAMATRIX as a TInstParamTSNAMatrix.
  auto* m = static_cast<TInstParamTSNAMatrix*>(p.get());
  owner.symbol("M")->setValue("{{1;2;3};{4}}");
  EXPECT_EQ(m->getCount(), 2);
  // Max length is the longest row, 3 for {1;2;3}; the count is the number of rows, 2.
  EXPECT_EQ(m->getMaxLength(), 3);
  EXPECT_EQ(m->getTSNAlist(1)->getValueAt(0), "4");
  EXPECT_EQ(m->getValueAt(5), "");
  owner.symbol("M")->setValue("{{7}}");
  EXPECT_EQ(m->getCount(), 2);  // still the cached copy
  m->reset();
  EXPECT_EQ(m->getCount(), 1);
  // After reset there is one row holding 7, written as position 1, value 7.
  EXPECT_EQ(m->getValue(), "1,7");
}

TEST_F(InstParam, UniqueDefinitionListsMarkEveryName) {
  const auto p = make("TEntityDefList", "Function", "{FUA;FUB}");
  // setAsUnique on the list marks the symbol of every name in it, not only the list itself.
  p->setAsUnique();
  EXPECT_TRUE(owner.symbol("FUA")->isUnique());
  EXPECT_TRUE(owner.symbol("FUB")->isUnique());
}

}  // namespace
}  // namespace kavrel
