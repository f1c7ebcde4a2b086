#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

// A formula read once, its operands left open: the steps Evaluate takes on it,
// to be run again and again with the operands' values of the moment.
struct TCompiledExpression {
  static constexpr int kPilaMaxima = 64;
  struct TPaso {
    uint8_t operacion;
    int16_t argumento;  // the operand's index, the function or the relational operator
    double valor;       // a number written in the formula
  };
  std::vector<TPaso> pasos;
  int operandos = 0;
  int pila = 0;  // the deepest the steps' stack goes
  bool entero = false;
};

// Compiles `formula`, where each '\x01' stands for an operand (numbered from
// 0 in order). It fails, leaving `programa` empty, where Evaluate would fail
// to read the formula whatever the operands, and where an operand written as
// text ("3" or "(-3)") could read differently by its value: digits or a dot
// next to it, or nesting as deep as its brackets.
bool CompileExpression(std::string_view formula, bool integerMode, TCompiledExpression& programa);

// The value and status Evaluate gives for the formula with each operand
// written as its value (a finite value, not -0, that its own text reads back
// as exactly). The location of an error is not kept.
double EvaluateCompiled(const TCompiledExpression& programa, const double* operandos, int& status);

}  // namespace kavrel
