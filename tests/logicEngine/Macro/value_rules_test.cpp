/*
 * Tests the free functions of value_rules that check and convert MGPSS operand texts. These are
 * the lexical checks for names, numbers, floats, parameters, percentages and property brackets;
 * the percentage conversions; the extraction of bracketed, braced and quoted parts; and the rules
 * for one symbol used as two kinds. Each table gives an input and the exact result expected, so a
 * boundary such as the 32-bit limit or the three-letter name minimum is pinned down by its cases.
 */
#include "logicEngine/Macro/value_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrel {
namespace {

// A name needs three letters or underscores before any digit ("AB" and "A1B" fail), and only
// ASCII. A number must fit 32 bits, so -2147483648 passes and 2147483648 fails.
TEST(ValueRules, LexicalRules) {
  struct Case {
    bool (*rule)(std::string_view);
    const char* name;
    const char* text;
    bool ok;
  } cases[] = {
      {ValidateGPSSName, "Name", "ABC", true},
      {ValidateGPSSName, "Name", "_a_", true},
      {ValidateGPSSName, "Name", "ABC1", true},
      {ValidateGPSSName, "Name", "AB", false},
      {ValidateGPSSName, "Name", "A1B", false},
      {ValidateGPSSName, "Name", "ABC D", false},
      {ValidateGPSSName, "Name", "Cañ", false},
      {ValidateIdent, "Ident", "1a_", true},
      {ValidateIdent, "Ident", "", false},
      {ValidateIdent, "Ident", "a-b", false},
      {ValidateGPSSNumber, "Number", "-2147483648", true},
      {ValidateGPSSNumber, "Number", "2147483648", false},
      {ValidateGPSSNumber, "Number", "+7", true},
      {ValidateGPSSNumber, "Number", "-", false},
      {ValidateGPSSNumber, "Number", " 7", false},
      {ValidateGPSSPosInt, "PosInt", "0", true},
      {ValidateGPSSPosInt, "PosInt", "-1", false},
      {ValidateGPSSFloat, "Float", "-1.5", true},
      {ValidateGPSSFloat, "Float", ".5", true},
      {ValidateGPSSFloat, "Float", "3", true},
      {ValidateGPSSFloat, "Float", "1.-5", true},  // the part after the point is a signed number
      {ValidateGPSSFloat, "Float", "1.", false},
      {ValidateGPSSFloat, "Float", "1e3", false},
      {ValidateGPSSFloat, "Float", "1.5.2", false},
      {ValidateGPSSFloat, "Float", "", false},
      {ValidateGPSSParam, "Param", "*1", true},
      {ValidateGPSSParam, "Param", "*Tipo", true},
      {ValidateGPSSParam, "Param", "*", false},
      {ValidateGPSSParam, "Param", "*T1", false},
      {ValidateGPSSEntityDef, "EntityDef", "COLA", true},
      {ValidateGPSSEntityDef, "EntityDef", "12", true},
      {ValidateGPSSEntityDef, "EntityDef", "*12", false},
      {ValidateGPSSEntityUse, "EntityUse", "*12", true},
      {ValidatePercentValue, "Percent", " 50% ", true},
      {ValidatePercentValue, "Percent", "12.5%", true},
      {ValidatePercentValue, "Percent", "%", false},
      {ValidatePercentValue, "Percent", "50", false},
      {ValidatePercentValue, "Percent", "a%", false},
      {ValidateProperty, "Property", " [Tiempo:'Tiempo medio'='10'] ", true},
      {ValidateProperty, "Property", "[a:b:c]", false},
      {ValidateProperty, "Property", "[Ti empo]", false},
      {ValidateProperty, "Property", "[A]B]", false},
      {ValidateProperty, "Property", "[A='x]y']", true},
  };
  // Each rule is called through its function pointer on the raw text, so no case trims blanks
  // unless the rule itself does, as Percent and Property do.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " '" + c.text + "'");
    EXPECT_EQ(c.rule(c.text), c.ok);
  }
}

// getIntPosOfPercent keeps tenths of a percent: 12.5% gives 125 and 33.33% gives 333.
// getFloatOfPercent divides by 100, so 12.5% gives 0.125. Text without % gives "" from all three.
TEST(ValueRules, Percentages) {
  EXPECT_EQ(getIntPosOfPercent("12.5%"), "125");
  EXPECT_EQ(getIntPosOfPercent("33.33%"), "333");
  EXPECT_EQ(getIntPosOfPercent("14.1%"), "141");  // not 140: 14.1 is inexact in binary
  EXPECT_EQ(getIntPosOfPercent("50"), "");
  EXPECT_EQ(getFloatOfPercent(" 12.5% "), "0.125");
  EXPECT_EQ(getFloatOfPercent("1.-5%"), "");  // accepted by the rule, yet no number
  EXPECT_EQ(getBaseFloatOfPercent("0.9", "20%"), "1");
  EXPECT_EQ(getBaseFloatOfPercent("0.2", "30%"), "0.5");
  // A base that is not a number gives "0", while a percentage without % gives "".
  EXPECT_EQ(getBaseFloatOfPercent("x", "30%"), "0");
  EXPECT_EQ(getBaseFloatOfPercent("0.2", "30"), "");
}

// The outer brackets are found past a `]` inside quotes; a text that does not open with its
// bracket, brace or quote gives "".
TEST(ValueRules, EnclosedTexts) {
  EXPECT_EQ(getPropertyOf("[A:'x]']"), "A:'x]'");
  EXPECT_EQ(getPropertyOf("[A]"), "A");
  EXPECT_EQ(getPropertyOf("A]"), "");
  EXPECT_EQ(getExprOf("(a+b)"), "a+b");
  EXPECT_EQ(getLinstValues("{1;2}"), "1;2");
  EXPECT_EQ(getLinstValues("{"), "");
  EXPECT_EQ(getStrValue("'x'"), "x");
  EXPECT_EQ(getStrValue("x"), "");
}

// The id runs up to `:` or `=`, the quoted text after `:` is the hint, and the quoted text after
// `=` is the default. A second unquoted `:` makes the text invalid.
TEST(ValueRules, ExtractSymbolParts) {
  struct Case {
    const char* text;
    bool ok;
    const char* id;
    const char* hint;
    const char* def;
  } cases[] = {
      {"Tiempo:'Tiempo medio'='10'", true, "Tiempo", "Tiempo medio", "10"},
      {"Tiempo='10'", true, "Tiempo", "", "10"},
      {"Tiempo=10", true, "Tiempo", "", ""},  // a default outside quotes is dropped
      {"T:'a:b'", true, "T", "a:b", ""},
      {"T: 'h' = 'd' ", true, "T", "h", "d"},
      {" T", true, " T", "", ""},  // the id is taken as written
      {"a:b:c", false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string id, hint, def;
    EXPECT_EQ(extractSymbolParts(c.text, id, hint, def), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(hint, c.hint);
    EXPECT_EQ(def, c.def);
  }
}

// SolveTypeAndSubtypeEqu compares types and subtypes without regard to case. Entity uses must name
// the same entity kind, and an input may not become an output or a definition.
TEST(ValueRules, CompatibleUsesOfOneSymbol) {
  // defines: the arriving use is the definition the symbol then takes.
  struct Case {
    const char *existType, *existSub, *arriveType, *arriveSub;
    bool ok, defines;
  } cases[] = {
      {"TSNA", "SNA", "tsna", "sna", true, false},
      {"EntityDef", "Label", "OutPut", "", true, false},
      {"OutPut", "", "EntityDef", "Label", true, true},  // an output naming a later LABEL
      {"EntityDef", "Queue", "EntityUse", "QUEUE", true, false},
      {"EntityUse", "Table", "EntityDef", "Table", true, true},  // TABULATE before its TABLE
      {"EntityDef", "Queue", "EntityUse", "Facility", false, false},
      {"EntityUse", "Queue", "EntityDef", "Facility", false, false},
      {"Input", "", "EntityUse", "Label", true, false},
      {"EntityUse", "Label", "Input", "", true, true},
      {"OutPut", "", "EntityUse", "Label", true, false},
      {"EntityUse", "Label", "OutPut", "", true, true},
      {"Input", "", "OutPut", "", false, false},
      {"Input", "", "EntityDef", "Label", false, false},
      {"PosInteger", "", "Float", "", true, false},
      {"PosInteger", "", "Expresion", "Expresion", true, false},
      {"Float", "", "PosInteger", "", false, false},  // values: the first use decides
      {"TSNA", "SNA", "Expresion", "Expresion", true, false},
      {"Expresion", "Expresion", "TSNA", "SNA", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.existType) + "/" + c.existSub + " then " + c.arriveType + "/" + c.arriveSub);
    // SymbolUseDefines is checked for every case, including rejected ones, where it is always
    // expected to be false.
    EXPECT_EQ(SolveTypeAndSubtypeEqu(c.existType, c.existSub, c.arriveType, c.arriveSub), c.ok);
    EXPECT_EQ(SymbolUseDefines(c.existType, c.existSub, c.arriveType, c.arriveSub), c.defines);
  }
}

}  // namespace
}  // namespace kavrel
