#pragma once

#include <memory>
#include <string>

#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/symbol.h"

namespace kavrel {

class IInstParamOwner;

// A typed operand of a macro instruction (base of the 21 kinds).
//
// Life: built by ParamFactory, which calls create() once. The operand is
// either a literal, validated and parsed at once, or a property reference
// "[...]", which binds the parameter to a class symbol and is validated and
// translated only when code is generated (the deferred value).
//
// Four texts describe the value: the internal value (the operand rebuilt in
// MGPSS syntax), the logic value (the bound symbol's value, else the internal
// value), the GPSS value (what is emitted; empty when null) and the native
// value (list kinds: items' GPSS values in MGPSS list syntax).
class TInstParam {
 public:
  TInstParam(IInstParamOwner* owner, const TMacroEnv& env, std::string paramType);
  virtual ~TInstParam();
  TInstParam(const TInstParam&) = delete;
  TInstParam& operator=(const TInstParam&) = delete;

  // Checks a literal operand of this kind and takes it; throws kavrel::Error.
  virtual void validateAndSetValue(const std::string& text) = 0;
  // Empty text: a null parameter. A property reference: binds to an explicit
  // symbol. Anything else: validateAndSetValue.
  virtual void SetValue(const std::string& text);
  virtual std::string getInternalValue() const;
  void create(const std::string& subType, const std::string& value);
  virtual std::string getValue() const;
  const std::string& getParamType() const { return ParamType; }
  const std::string& getParamSubType() const { return ParamSubType; }
  virtual void SetAsFirst();
  virtual void SetAtLast();
  virtual void setAsUnique();
  virtual std::string getNativeValue() const { return getValue(); }

  // Registers (or finds) a class symbol through the owner and keeps it.
  void addSymbol(const std::string& id, const std::string& value, bool isExplicit);
  std::string getLogicValue() const;
  [[noreturn]] void raiseErrorValue(const std::string& v, const std::string& extra = "") const;
  void setAsLeftLabel();

  bool isNullParam() const { return isNull; }
  const PSymbol& getSymbol() const { return Symbol; }
  IInstParamOwner* getOwner() const { return owner; }
  const TMacroEnv& env() const { return env_; }

 protected:
  // The GPSS value of a bound parameter: a temporary parameter of the same
  // kind, without owner, built from the symbol's current value.
  std::string deferredValue() const;
  // For kinds with parsed parts: the GPSS value of the literal operand.
  virtual std::string literalValue() const { return getLogicValue(); }
  std::string matching(const std::string& key) const;
  // Kinds whose subtype is fixed whatever the factory is given.
  virtual std::string forcedSubType() const { return {}; }

  std::string value;
  std::string ParamType;
  std::string ParamSubType;
  PSymbol Symbol;
  IInstParamOwner* owner;
  bool isNull = false;

 private:
  const TMacroEnv& env_;
};

// Creates the kind named `kindName` (ignoring case; the three texts are
// trimmed) from `value`. An unknown kind throws kavrel::Error
// "El tipo de dato es invalido.".
std::unique_ptr<TInstParam> ParamFactory(IInstParamOwner* owner, const TMacroEnv& env, const std::string& value,
                                         const std::string& kindName, const std::string& subType);

}  // namespace kavrel
