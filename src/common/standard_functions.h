#pragma once

#include <array>
#include <string_view>

// The standard functions of expressions: one table read by the macro
// language's expression values, the model's expression properties, the
// compiler's source expressions and the evaluator.
namespace kavrel {

struct TStandardFunction {
  std::string_view name;
  // The number source expressions know the name by (1 to 23), 0 for a name
  // the macro configuration writes otherwise (PI as a number, SQRT as SQR).
  int compilerId;
};

// ORDER MATTERS: names are matched as prefixes in this order, so SQRT comes
// before SQR and SINH before SIN; the evaluator calls a function by its
// position (PI, which takes no argument, is 0). The compiler's numbers never
// change: ABS to ATN are 1 to 12, the later ones follow.
inline constexpr std::array<TStandardFunction, 25> StandardFunctionNames = {{
    {"PI", 0},    {"ABS", 1},   {"SQRT", 0},  {"SQR", 2},   {"LOG", 3},   {"LNG", 13},  {"EXP", 4},
    {"FACT", 14}, {"SINH", 15}, {"COSH", 16}, {"TANH", 17}, {"SECH", 18}, {"CSCH", 19}, {"COTH", 20},
    {"SIN", 5},   {"COS", 6},   {"TAN", 7},   {"SEC", 21},  {"CSC", 22},  {"COT", 23},  {"ASIN", 8},
    {"ACOS", 9},  {"INT", 10},  {"NO", 11},   {"ATN", 12},
}};

}  // namespace kavrel
