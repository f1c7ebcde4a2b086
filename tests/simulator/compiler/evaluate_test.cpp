/*
 * Drives Evaluate, which parses a formula string and returns its value as a double while writing
 * an error code to status and a position to location, with a flag that selects integer mode. A
 * table of formulas pins values and codes for operators, functions, malformed text and range
 * errors. A second test ties the evaluator to the compiler's function table through GetFuncionID,
 * and a third feeds it nesting thousands of levels deep.
 */
#include "simulator/compiler/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simulator/compiler/compiler_tables.h"

namespace kavrel {
namespace {

// One row of the table: entero is passed as Evaluate's integer-mode flag, valor is the expected
// result within 1e-9, and status is the expected code, with 0 meaning success; every failing row
// expects the value 0.
struct Caso {
  const char* formula;
  bool entero;
  double valor;
  int status;
};

TEST(Evaluate, ValuesAndStatusCodes) {
  // Several rows fix the order of operations by their numbers: "2+3#4" gives 14, so # binds before
  // +; "2^3^2" gives 64, so powers group from the left as (2^3)^2; and in integer mode "7/2+7/2"
  // gives 6, so each quotient is cut to 3 before the sum rather than 7 being cut once.
  const Caso casos[] = {
      // precedence and associativity
      {"2+3#4", false, 14, 0},
      {"2#3^2", false, 18, 0},
      {"2^3^2", false, 64, 0},
      {"1+2<3", false, 2, 0},
      {"(1<2)&(3>2)", false, 1, 0},
      {"1<2&3>2", false, 0, 2},
      {"(-1)&1", false, 0, 0},
      {"-1&1", false, -1, 0},  // the leading sign applies to the whole term
      {"0|0", false, 0, 0},
      {"3|0", false, 1, 0},
      {"2?2", false, 1, 0},
      {"2%3", false, 0, 0},
      {"2~3", false, 1, 0},
      {"2=2", false, 1, 0},
      {"-5+2", false, -3, 0},
      {"--5", false, 5, 0},
      {"2#-3", false, -6, 0},
      // integer operators
      {"7\\2", false, 3, 0},
      {"7@2", false, 1, 0},
      {"-7\\2", false, -3, 0},
      {"-7@2", false, -1, 0},
      {"7.9\\2.5", false, 3, 0},
      {"5@0.5", false, 0, 9},
      {"5\\0", false, 0, 9},
      // powers
      {"0^2", false, 0, 8},
      {"(-2)^3", false, -8, 0},
      {"(-2)^2", false, 4, 0},
      {"(-2)^0.5", false, 0, 8},
      {"2^3", true, 8, 0},
      {"10^40", false, 0, 7},
      // implicit multiplication, factorial, blanks
      {"2(3)", false, 6, 0},
      {"(2)(3)", false, 6, 0},
      {"2PI", false, 2 * 3.141592653589793, 0},
      {"4!", false, 24, 0},
      {"(3)!", false, 6, 0},
      {"FACT 33", false, 0, 7},
      {"FACT 3.5", false, 0, 6},
      {"(-1)!", false, 0, 6},
      {"3 4", false, 34, 0},
      {" 2 + 3 ", false, 5, 0},
      // division and modes
      {"1/0", false, 0, 9},
      {"10/4", false, 2.5, 0},
      {"10/4", true, 2, 0},
      {"10/4#2", true, 4, 0},
      {"7/2+7/2", true, 6, 0},
      // functions
      {"SQR 16", false, 4, 0},
      {"SQR(-1)", false, 0, 8},
      {"SQR 1E20", false, 0, 7},
      {"EXP 86", false, 0, 7},
      {"EXP(-86)", false, 0, 0},
      {"EXP -86", false, 0, 2},
      {"LOG 0", false, 0, 7},
      {"LOG(-1)", false, 0, 8},
      {"ASIN 2", false, 0, 8},
      {"ACOS 1", false, 0, 0},
      {"ACOS(-1)", false, 3.141592653589793, 0},
      {"ABS(-3)", false, 3, 0},
      {"INT 2.7", false, 2, 0},
      {"INT(-2.7)", false, -2, 0},
      {"NO 0", false, 1, 0},
      {"NO 5", false, 0, 0},
      {"SIN 0+1", false, 1, 0},
      {"SQR 10", true, 3, 0},
      {"sqr 16", false, 4, 0},
      {"SINH 86", false, 0, 7},
      {"COTH 0", false, 0, 9},
      {"LNG 1000", false, 3, 0},
      {"LNG 0", false, 0, 7},
      {"LNG(-1)", false, 0, 8},
      {"FACT 5", false, 120, 0},
      {"COSH 0", false, 1, 0},
      {"TANH 0", false, 0, 0},
      {"SECH 0", false, 1, 0},
      {"CSCH 0", false, 0, 9},
      {"SEC 0", false, 1, 0},
      {"CSC 0", false, 0, 9},
      {"COT 0", false, 0, 9},
      {"COT 1", true, 0, 0},  // 0.642 truncated
      // malformed text
      {"ABC", false, 0, 5},
      {"3$", false, 0, 1},
      {"(1+2", false, 0, 3},
      {"1+", false, 0, 2},
      {"1)", false, 0, 2},
      {"", false, 0, 2},
      {".", false, 0, 4},
      {"1E", false, 0, 4},
      {"1E3", false, 1000, 0},
      {"2EXP 0", false, 2, 0},
      {"1.5.5", false, 0.75, 0},
      // an overflow earlier in the expression is not hidden by a later sum in range
      {"SQR 1E20+1", false, 0, 7},
      {"1E30#1E30", false, 0, 7},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.formula) + (c.entero ? " (entero)" : " (real)"));
    // Both start at -1 so that a call that never writes them fails; location must be 0 on success
    // and positive on any error.
    int status = -1, location = -1;
    double v = Evaluate(c.formula, status, location, c.entero);
    EXPECT_EQ(status, c.status);
    EXPECT_NEAR(v, c.valor, 1e-9);
    if (status == 0) EXPECT_EQ(location, 0);
    else EXPECT_GT(location, 0);
  }
}

// The compiler lets an expression call these names; Evaluate must compute
// every one of them.
TEST(Evaluate, EveryFunctionTheCompilerAcceptsIsComputed) {
  // Counts only the names GetFuncionID knows, skipping those it returns 0 for; each known name is
  // called with the argument 1, and only its status is checked, not its value.
  int accepted = 0;
  for (const char* f : {"PI", "ABS", "SQRT", "SQR", "LOG", "LNG", "EXP", "FACT", "SINH", "COSH", "TANH", "SECH", "CSCH",
                        "COTH", "SIN", "COS", "TAN", "SEC", "CSC", "COT", "ASIN", "ACOS", "INT", "NO", "ATN"}) {
    if (GetFuncionID(f) == 0) continue;
    ++accepted;
    SCOPED_TRACE(f);
    int status = -1, location = -1;
    Evaluate(std::string(f) + "(1)", status, location, false);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(accepted, 23);  // all but PI and SQRT, which the configuration writes as a number and SQR
}

// Five thousand nested parentheses, then five thousand chained SIN calls: each must come back with
// a nonzero status, the first also with value 0, instead of crashing.
TEST(Evaluate, DeepNestingIsAnErrorNotACrash) {
  std::string f(5000, '(');
  f += "1";
  f += std::string(5000, ')');
  int status = 0, location = 0;
  EXPECT_EQ(Evaluate(f, status, location, false), 0);
  EXPECT_NE(status, 0);

  std::string sins;
  for (int i = 0; i < 5000; ++i) sins += "SIN ";
  sins += "1";
  Evaluate(sins, status, location, false);
  EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace kavrel
