/*
 * Checks three expression helpers of TEditor. TraducirExpresion trims and upper-cases the text and
 * turns quoted word operators into single characters. AnalizarExpresion turns SNA references into
 * bracketed SNA_ texts and marks bad ones with @error@. ReemplazarSNAExpresion puts 1 in place of
 * each bracketed SNA.
 */
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(EditorExpresiones, WordOperatorsBecomeCharacters) {
  // GE becomes %, AND becomes &, and NE becomes ~.
  EXPECT_EQ(TEditor::TraducirExpresion("X1'GE'5'AND'X2'NE'0"), "X1%5&X2~0");
  // Outer spaces are trimmed and letters upper-cased. E becomes =, OR becomes |, and NOT leaves
  // NO.
  EXPECT_EQ(TEditor::TraducirExpresion(" p1'e'2'or''not'x3 "), "P1=2|NOX3");
  EXPECT_EQ(TEditor::TraducirExpresion("A'L'B'G'C'LE'D"), "A<B>C?D");
}

TEST(EditorExpresiones, SnasBecomeBracketedTexts) {
  TEditor ed;
  // The name COLA becomes -1. Each SNA is surrounded by spaces, and #2 stays a plain operand.
  EXPECT_EQ(ed.AnalizarExpresion("Q$COLA+X2#2"), " [SNA_Q -1] + [SNA_X 2] #2");
  EXPECT_EQ(ed.AnalizarExpresion("q$cola / (2 - p1)"), " [SNA_Q -1] /(2- [SNA_P 1] )");
  EXPECT_EQ(ed.AnalizarExpresion("ABS(X1)+SQR 4"), "ABS( [SNA_X 1] )+SQR4");
  // "*2" after # reads as parameter 2, so it becomes SNA_P 2.
  EXPECT_EQ(ed.AnalizarExpresion("FN$DIST#*2"), " [SNA_FN -1] # [SNA_P 2] ");
  EXPECT_NE(ed.AnalizarExpresion("X1+NADA").find("@error@"), std::string::npos);
  EXPECT_NE(ed.AnalizarExpresion("MX$M(1,2)").find("@error@"), std::string::npos);
  EXPECT_NE(ed.AnalizarExpresion("PI#2").find("@error@"), std::string::npos);
}

TEST(EditorExpresiones, TrialFormReplacesEverySnaByOne) {
  // Spacing around each replaced SNA is kept, so only the bracketed text changes.
  EXPECT_EQ(TEditor::ReemplazarSNAExpresion(" [SNA_Q -1] + [SNA_X 2] #2"), " 1 + 1 #2");
  EXPECT_EQ(TEditor::ReemplazarSNAExpresion("3+4"), "3+4");
}

}  // namespace
}  // namespace kavrel
