#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lexical rules of MGPSS values, percentage conversions, property references
// and the compatibility rule between two uses of one symbol. Pure functions:
// bad input answers false or empty text, nothing throws.
namespace kavrel {

bool ValidateIdent(std::string_view t);          // letters, digits, "_"; at least one
bool ValidateGPSSName(std::string_view t);       // 3 letters or "_" first, then letters, digits, "_"
bool ValidateGPSSNumber(std::string_view t);     // signed whole number within 32 bits
bool ValidateGPSSPosInt(std::string_view t);     // whole number, 0 or more
bool ValidateGPSSFloat(std::string_view t);      // 3, 3.25, .5, -1.5 (not 3. nor 1e3)
bool ValidateGPSSParam(std::string_view t);      // "*" and a GPSS name or a whole number
bool ValidateGPSSEntityDef(std::string_view t);  // GPSS name or whole number >= 0
bool ValidateGPSSEntityUse(std::string_view t);  // EntityDef or a parameter reference
bool ValidatePercentValue(std::string_view t);   // "12.5%", blanks around allowed
bool ValidateProperty(std::string_view t);       // "[" id [":" 'hint'] ["=" 'default'] "]"

// 12.5% gives "125" (parts per thousand, truncated); empty for a bad percentage.
std::string getIntPosOfPercent(std::string_view t);
// 12.5% gives "0.125"; empty for a bad percentage.
std::string getFloatOfPercent(std::string_view t);
// base + percentage / 100, capped at 1; "0" when base is no number, empty when
// t is no valid percentage. Turns a list of percentages into cumulative points.
std::string getBaseFloatOfPercent(std::string_view base, std::string_view t);

// The inside of "[...]" (a property reference), "(...)", "{...}" and '...';
// empty when t does not have that form.
std::string getPropertyOf(std::string_view t);
std::string getExprOf(std::string_view t);
std::string getLinstValues(std::string_view t);
std::string getStrValue(std::string_view t);

// Whether t starts with "[" and ends with "]" and the first "]" outside single
// quotes is its last character.
bool isPropertyReference(std::string_view t);

// Splits the text of a property reference into id, hint and default (see the
// MGPSS syntax: id [":" 'hint'] ["=" 'default']). Hint and default are kept
// only when written in single quotes; the id is taken as written. Answers
// false for three or more ":"-parts.
bool extractSymbolParts(std::string_view t, std::string& symbolId, std::string& hint, std::string& defValue);

// Whether a symbol first used with (ExistType, ExistsSubType) may be used again
// with (ArriveType, ArriveSubType). Values: the first use decides (a PosInteger
// property may be read as an SNA, not the other way round). Entities: two uses
// that name the same entity (a label and the outputs and jumps to it, an
// input and the jumps to it, an entity and its uses) agree in either order.
bool SolveTypeAndSubtypeEqu(std::string_view ExistType, std::string_view ExistsSubType,
                            std::string_view ArriveType, std::string_view ArriveSubType);

// Whether the arriving use is the one that defines an entity the symbol so far
// only used: the symbol then takes the arriving kind, so that the order of the
// two uses does not change what the class declares.
bool SymbolUseDefines(std::string_view ExistType, std::string_view ExistsSubType, std::string_view ArriveType,
                      std::string_view ArriveSubType);

// How an "Expresion" value divides, tried in this order:
// - Operator: at the first of + - # / @ ^ (in that order) that splits the
//   text outside brackets and parentheses; parts are the two operands;
// - Function: the trimmed text starts with a standard function name (the
//   first in table order, as a whole word: COSTO is a name, not COS TO);
//   the one part is the text after the name;
// - Parenthesis: the trimmed text stands in "(" ... ")"; the part is inside;
// - Leaf: anything else, a TSNA value; the part is the trimmed text.
// `symbol` holds the operator or the function name.
struct TExpresionSplit {
  enum class Kind { Operator, Function, Parenthesis, Leaf };
  Kind kind = Kind::Leaf;
  std::string symbol;
  std::vector<std::string> parts;
};
TExpresionSplit splitExpresion(std::string_view v);

}  // namespace kavrel
