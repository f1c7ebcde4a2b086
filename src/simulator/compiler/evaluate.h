#pragma once

#include <string_view>

// The expression evaluator shared by the compiler's trial evaluation and the
// engine's run-time values of variables, Boolean variables and EQU names.
namespace kavrel {

// Status codes of Evaluate; on any code but kEvalOk the value is 0.
inline constexpr int kEvalOk = 0;
inline constexpr int kEvalCaracterInvalido = 1;   // a character outside the accepted set
inline constexpr int kEvalInesperado = 2;         // unexpected character or text left over
inline constexpr int kEvalFaltaParentesis = 3;    // missing closing bracket
inline constexpr int kEvalNumeroInvalido = 4;     // malformed number
inline constexpr int kEvalNombreDesconocido = 5;  // a name that is no function
inline constexpr int kEvalFueraDeDominio = 6;     // function argument outside its domain
inline constexpr int kEvalOverflow = 7;
inline constexpr int kEvalComplejo = 8;           // complex or undefined result
inline constexpr int kEvalDivisionCero = 9;

// Evaluates `formula` (operators of the compiled expression field: # is
// multiplication, & | < > = ? % ~ @ \ the logical, relational and integer
// operators). In integer mode + - # / and every function result are truncated
// toward zero. `location` is the 1-based position where an error was found,
// 0 on success. Nothing survives between calls.
double Evaluate(std::string_view formula, int& status, int& location, bool integerMode);

}  // namespace kavrel
