/*
 * Implements the base operand parameter. Each parameter holds its kind name, its subtype, and
 * either a literal value or a symbol bound through its owner. SetValue treats empty text as null,
 * binds a "[...]" property reference to an owner symbol with hint and default, and hands anything
 * else to the subclass's validateAndSetValue. getValue returns nothing when null, the symbol's
 * value when bound, and the literal otherwise. ParamFactory maps kind names to subclasses and runs
 * create() on the new object.
 */
#include "logicEngine/Macro/inst_param.h"

#include <functional>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/inst_param_kinds.h"
#include "logicEngine/Macro/instruction_owner.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

TInstParam::TInstParam(IInstParamOwner* owner, const TMacroEnv& env, std::string paramType)
    : ParamType(std::move(paramType)), owner(owner), env_(env) {}

TInstParam::~TInstParam() = default;

void TInstParam::create(const std::string& subType, const std::string& v) {
  isNull = false;
  // A forced subtype overrides the caller's. It is set before SetValue because validation and
  // addSymbol both read ParamSubType.
  const std::string forced = forcedSubType();
  ParamSubType = forced.empty() ? subType : forced;
  SetValue(trim(v));
}

void TInstParam::SetValue(const std::string& text) {
  // value is cleared on every call, so an earlier literal never survives a new text.
  value.clear();
  const std::string t = trim(text);
  if (t.empty()) {
    isNull = true;
    return;
  }
  if (isPropertyReference(t)) {
    // Without an owner there is no class to bind to: a value supplied at
    // generation must be a literal.
    if (!owner) raiseErrorValue(t);
    std::string id, hint, def;
    // The property text must split into id, hint and default, and the id must be a valid
    // identifier.
    if (!extractSymbolParts(getPropertyOf(t), id, hint, def) || !ValidateIdent(id)) {
      throw Error("Error en la definición del parámetro: " + t);
    }
    addSymbol(id, def, true);
    if (Symbol) {
      if (!hint.empty()) Symbol->sethint(hint);
      if (!def.empty()) Symbol->setDefaultValue(def);
    }
    return;
  }
  validateAndSetValue(t);
}

std::string TInstParam::getInternalValue() const { return value; }

std::string TInstParam::getValue() const { return isNull ? std::string() : getLogicValue(); }

void TInstParam::SetAsFirst() {
  if (Symbol) Symbol->setAsFirst();
}

void TInstParam::SetAtLast() {
  if (Symbol) Symbol->setAtLast();
}

void TInstParam::setAsUnique() {
  if (Symbol) Symbol->setAsUnique();
}

void TInstParam::setAsLeftLabel() {
  if (Symbol) Symbol->setAsLeftLabel();
}

// Without an owner no symbol is created and Symbol keeps whatever it held.
void TInstParam::addSymbol(const std::string& id, const std::string& v, bool isExplicit) {
  if (!owner) return;
  // value is passed as it stands; when called from SetValue it has just been cleared.
  Symbol = owner->AddSymbol(id, v, "", value, isExplicit, ParamSubType, ParamType);
  // A definition after the uses of its entity: the symbol becomes what it
  // would have been with the definition first.
  if (Symbol && SymbolUseDefines(Symbol->getValueType(), Symbol->getValueSubType(), ParamType, ParamSubType)) {
    Symbol->ChValueType(ParamType);
    Symbol->ChValueSubType(ParamSubType);
  }
}

// A bound symbol's value takes precedence over the literal.
std::string TInstParam::getLogicValue() const { return Symbol ? Symbol->getValue() : getInternalValue(); }

void TInstParam::raiseErrorValue(const std::string& v, const std::string& extra) const {
  // For example: "El valor X asignado a un parámetro PosInteger(Storage) es inválido", with the
  // extra text on a new line when given.
  std::string msg = "El valor " + v + " asignado a un parámetro " + ParamType;
  if (!ParamSubType.empty()) msg += "(" + ParamSubType + ")";
  msg += " es inválido";
  if (!extra.empty()) msg += "\r\n" + extra;
  throw Error(msg);
}

std::string TInstParam::deferredValue() const {
  // The bound value is re-read through a fresh ownerless parameter of the same kind and subtype. A
  // value supplied at generation is therefore validated and formatted like a literal, and a
  // reference inside it raises an error.
  return ParamFactory(nullptr, env_, getLogicValue(), ParamType, ParamSubType)->getValue();
}

std::string TInstParam::matching(const std::string& key) const { return env_.mc.getMachingValue(key); }

namespace {

using Maker = std::function<std::unique_ptr<TInstParam>(IInstParamOwner*, const TMacroEnv&)>;

template <typename T>
std::pair<const char*, Maker> kind(const char* name) {
  return {name, [](IInstParamOwner* o, const TMacroEnv& e) { return std::make_unique<T>(o, e); }};
}

}  // namespace

std::unique_ptr<TInstParam> ParamFactory(IInstParamOwner* owner, const TMacroEnv& env, const std::string& value,
                                         const std::string& kindName, const std::string& subType) {
  // The 21 kinds, by the names the class code uses.
  static const std::pair<const char*, Maker> kKinds[] = {
      kind<TInstParamEntityUse>("EntityUse"),
      kind<TInstParamEntityDef>("EntityDef"),
      kind<TInstParamTSNA>("TSNA"),
      kind<TInstParamInput>("Input"),
      kind<TInstParamOutPut>("OutPut"),
      kind<TInstParamListed>("Listed"),
      kind<TInstParamTable>("Table"),
      kind<TInstParamOrderedPair>("OrderedPair"),
      kind<TInstParamFloat>("Float"),
      kind<TInstParamPosInteger>("PosInteger"),
      kind<TInstParamIdentificador>("Identificador"),
      kind<TInstParamEtiqueta>("Etiqueta"),
      kind<TInstParamFloatPercent>("FloatPercent"),
      kind<TInstParamFloatPercentList>("FloatPercentList"),
      kind<TInstParamFloatPercentMatrix>("FloatPercentMatrix"),
      kind<TInstParamExpresion>("Expresion"),
      kind<TInstParamMulti>("MultiType"),
      kind<TInstParamOutputList>("OutputList"),
      kind<TInstParamTSNAList>("TSNAList"),
      kind<TInstParamTSNAMatrix>("TSNAMATRIX"),
      kind<TInstParamEntityDefList>("TEntityDefList"),
  };
  const std::string name = trim(kindName);
  for (const auto& [n, make] : kKinds) {
    if (strLike(n, name)) {
      auto p = make(owner, env);
      p->create(trim(subType), trim(value));
      return p;
    }
  }
  throw Error("El tipo de dato es invalido.");
}

}  // namespace kavrel
