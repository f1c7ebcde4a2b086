#pragma once

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "logicEngine/Macro/macro_instruction.h"

namespace kavrel {

// How an operand position must be written.
enum class OperandReq {
  R,      // required: missing or empty text is an error
  P,      // required position: only a missing operand is an error
  O,      // optional: a missing operand gives a null parameter
  D,      // missing: built from the default text
  One,    // the instruction takes exactly this one non-empty operand
  Fixed,  // no operand: a parameter built from the fixed text
  N,      // needed by the GPSS line: required like R, and a module's empty
          // value is refused at generation with the same message
};

struct OperandSpec {
  const char* kind;
  const char* subType;
  OperandReq req;
  const char* text = "";  // the message (R, P, One) or the default/fixed text (D, Fixed)
  bool unique = false;
  bool leftLabel = false;
};

// Shared machinery of the MGPSS instructions: operand checking from a table
// of operand specs, and the helpers genCode() needs (operand values, the
// pending label, lines through the block formats with their trailing empty
// argument).
class TmiBase : public TMacroInstruction {
 public:
  bool isExecInstruction() const override { return exec_; }
  const std::string& getName() const { return name_; }

 protected:
  TmiBase(IInsctructionOwner* owner, const TMacroEnv& env, std::string name, bool exec);

  // Splits the operand text at "," (quotes respected) and builds one parameter
  // per operand description, in order. Checks run in operand order and the first failing one
  // throws kavrel::Error; more operands than descriptions is an error too;
  // then refusal() judges the literal values.
  void buildOperands(const std::string& params, std::initializer_list<OperandSpec> specs);

  // GPSS value of operand n (1-based parameter position), empty when absent.
  // A module's value that the parameter refuses fails with the instruction's
  // name in front (once: inside checkValues() that one puts it there).
  std::string v(int n) const;
  // Whether operand n has a value: at generation its value is not empty; at
  // creation it was written (an output's label comes with the module).
  bool written(int n) const;
  // The shown (logic) value of parameter n.
  std::string shown(int n) const;
  // shown(n) == expected ? v(n) : v(n + 1)
  std::string choice(int n, const char* expected) const;
  // Takes the pending label (and clears it).
  std::string takeLabel() const;
  // Makes `label` the pending label.
  void setPendingLabel(const std::string& label) const;
  // A block line; the trailing empty argument is added here.
  void block(const std::string& key, std::vector<std::string> args);
  void definition(const std::string& key, std::vector<std::string> args);
  // The variant rule of trailing optional operands: with k the last of
  // values 2..n that is not empty (1 when none), writes `key` with every value
  // when k = n, else key + k with the first k values; L goes first.
  void blockVariant(const std::string& key, const std::string& L, const std::vector<std::string>& values);

  static std::vector<std::string> splitOperands(const std::string& params);

  // What the GPSS line needs beyond each operand's own kind: the message
  // naming the operand whose value cannot make a valid line, empty when the
  // values can. Instructions with such rules override it.
  virtual std::string refusal() const { return {}; }
  // Called by buildOperands: refuses literal operands at once (the message
  // without the name, which the class parser puts in front). Operands given
  // through properties are checked at generation only.
  void checkLiteralOperands() const;
  // At generation, before any line is written: refuses a module's empty
  // value of an N operand and what refusal() names, with the instruction's
  // name in front ("Instrucción " + name + ": ").
  void checkValues() const;
  [[noreturn]] void refuse(const std::string& message) const;
  // The message for an output of the class that leads nowhere, where a line needs its label.
  static std::string unlinkedOutput(const std::string& output);

  std::string name_;
  bool exec_;

 private:
  bool hasReferences_ = false;                      // some operand names a property
  mutable bool generating_ = false;                 // checkValues() is running
  std::vector<std::pair<int, std::string>> needed_;  // N operands: position and message
};

// An instruction whose values must also agree with each other (refusal()).
#define KAVREL_CHECKED_INSTRUCTION(Name)                                                \
  class Name : public TmiBase {                                                         \
   public:                                                                              \
    Name(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& params);   \
    void genCode() override;                                                            \
                                                                                        \
   protected:                                                                           \
    std::string refusal() const override;                                               \
  };

}  // namespace kavrel
