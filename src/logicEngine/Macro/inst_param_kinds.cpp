/*
 * Validates each parameter kind's operand and builds its GPSS text. A literal operand is parsed
 * into child parameters made through ParamFactory with the parent's owner and environment, and
 * getValue assembles the GPSS text from those children. A parameter bound to a symbol instead
 * rebuilds a temporary parameter of its own kind from the symbol's current value, through
 * deferredValue or an ownerless ParamFactory call. List kinds split a braced text into items of
 * their item kind, and each subclass's joinItems decides how the items' GPSS values are joined.
 */
#include "logicEngine/Macro/inst_param_kinds.h"

#include <algorithm>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/sna_table.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

namespace {

// Nested operands share the parent's owner and environment, so their symbols register with the
// same owner; any kavrel::Error thrown by ParamFactory passes through to the parent's validation.
std::unique_ptr<TInstParam> child(const TInstParam& parent, const std::string& kind, const std::string& subType,
                                  const std::string& text) {
  return ParamFactory(parent.getOwner(), parent.env(), text, kind, subType);
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t p = 0;
  while ((p = s.find(from, p)) != std::string::npos) {
    s.replace(p, from.size(), to);
    // Moving past the inserted text keeps it from being searched again, so a replacement that
    // itself contains `from` is not replaced a second time.
    p += to.size();
  }
  return s;
}

// At least two characters are needed, so a lone "{" is not braced, while "{}" is braced with
// nothing inside it.
bool isBraced(const std::string& t) { return t.size() >= 2 && t.front() == '{' && t.back() == '}'; }

// A decimal number as GPSS reads it: an optional "-", digits, and an optional
// "." followed by digits (5, -5, 2.5, .5). The text to write, without a
// leading "+"; empty when it is no such number.
std::string decimalText(std::string_view v) {
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  std::string_view digits = v;
  if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  const auto dot = digits.find('.');
  const auto whole = digits.substr(0, dot);
  const auto fraction = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
  const auto allDigits = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // A sign with no digits, such as "-" or "+", is not a number.
  if (whole.empty() && fraction.empty()) return {};
  // "5." is rejected because a dot needs digits after it, while ".5" passes with an empty whole
  // part. For "+2.5" the leading "+" has already been dropped, so "2.5" is returned.
  if (!allDigits(whole) || !allDigits(fraction) || (dot != std::string_view::npos && fraction.empty())) return {};
  // A whole number must fit the 32 bits of a GPSS integer.
  if (dot == std::string_view::npos && !ValidateGPSSNumber(v)) return {};
  return std::string(v);
}

template <typename List>
std::string joinValues(const List& list, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += sep;
    out += list[i]->getValue();
  }
  return out;
}

// "1,v1/2,v2/...": the items numbered from 1, as the points of a function.
template <typename List>
std::string numberedValues(const List& list) {
  // Items A and B give "1,A/2,B".
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += "/";
    out += std::to_string(i + 1) + "," + list[i]->getValue();
  }
  return out;
}

}  // namespace

// ---- EntityUse -------------------------------------------------------------

void TInstParamEntityUse::validateAndSetValue(const std::string& v) {
  // A "*" anywhere marks a transaction-parameter reference: the trimmed text that StrAfter returns
  // for "*" becomes an EntityDef child of subtype Parameter, and the stored value is rebuilt, so "
  // * Cola" is kept as "*Cola".
  if (v.find('*') != std::string::npos) {
    const std::string name = trim(StrAfter(v, "*"));
    if (name.empty()) throw Error("Uso de entidad con caracteres inválidos.");
    Paramdef = child(*this, "EntityDef", "Parameter", name);
    value = "*" + name;
    return;
  }
  if (!ValidateGPSSEntityDef(v)) raiseErrorValue(v);
  value = v;
  // A plain entity becomes an implicit symbol whose id is the text and whose value is empty.
  addSymbol(v, "", false);
}

std::string TInstParamEntityUse::getInternalValue() const { return value; }

std::string TInstParamEntityUse::getValue() const {
  if (isNull) return {};
  // The logic text comes from the bound symbol's value, else from "*" plus the parameter child's
  // logic value, else from the literal itself.
  const std::string logic =
      Symbol ? Symbol->getValue() : (Paramdef ? "*" + Paramdef->getLogicValue() : getInternalValue());
  // A module's value goes into the GPSS line as it stands: it must be a name,
  // a number or a parameter reference, never "MAQ 1" nor "MAQ,COLA".
  if (Symbol && !logic.empty() && !ValidateGPSSEntityUse(logic)) raiseErrorValue(logic);
  // Every "*" is replaced, including any "*" that comes from a symbol's value.
  return replaceAll(logic, "*", matching("paramRef"));
}

// ---- EntityDef, Input, OutPut ----------------------------------------------

void TInstParamEntityDef::validateAndSetValue(const std::string& v) {
  if (!ValidateGPSSEntityDef(v)) raiseErrorValue(v);
  value = v;
  // A defined entity is a symbol whose id and value are both the text.
  addSymbol(v, v, false);
}

std::string TInstParamEntityDef::getValue() const {
  if (isNull) return {};
  const std::string logic = getLogicValue();
  // Only a bound value is rechecked here, because a literal was already checked by
  // validateAndSetValue.
  if (Symbol && !logic.empty() && !ValidateGPSSEntityDef(logic)) raiseErrorValue(logic);
  return logic;
}

void TInstParamInput::validateAndSetValue(const std::string& v) {
  std::string id, hint, def;
  // The text splits into name, hint and default (for example name:'hint'='default'), and the name
  // must be a GPSS name.
  if (!extractSymbolParts(v, id, hint, def) || !ValidateGPSSName(id)) raiseErrorValue(v);
  declaration_ = v;
  value = id;
  addSymbol(id, "", false);
  if (Symbol) {
    if (!hint.empty()) Symbol->sethint(hint);
    // OutPut shares this method, but only Input records a default value.
    if (!def.empty() && ParamType == "Input") Symbol->setDefaultValue(def);
  }
}

// ---- Listed, Float, PosInteger, Identificador, FloatPercent ---------------

void TInstParamListed::validateAndSetValue(const std::string& v) {
  // The subtype names the enumeration in which the shown choice must appear.
  if (!env().ListedValues.existsShowValue(ParamSubType, v)) raiseErrorValue(v);
  value = v;
}

std::string TInstParamListed::getValue() const {
  if (isNull) return {};
  const std::string shown = getLogicValue();
  // A module's value that is none of the choices has no GPSS text.
  if (!shown.empty() && !env().ListedValues.existsShowValue(ParamSubType, shown)) raiseErrorValue(shown);
  // The shown choice is translated into its GPSS text; a null or empty logic value skips the check
  // above and is still looked up.
  return env().ListedValues.getGPSSValueFromShowValue(ParamSubType, shown);
}

void TInstParamFloat::validateAndSetValue(const std::string& v) {
  if (!ValidateGPSSFloat(v)) raiseErrorValue(v);
  value = v;
}

void TInstParamPosInteger::validateAndSetValue(const std::string& v) {
  if (!ValidateGPSSPosInt(v)) raiseErrorValue(v);
  value = v;
}

// A module's value is checked like a literal before it reaches the GPSS line.
std::string TInstParamFloat::getValue() const {
  // The base getValue yields the logic value, or empty when the parameter is null.
  const std::string logic = TInstParam::getValue();
  if (Symbol && !logic.empty() && !ValidateGPSSFloat(logic)) raiseErrorValue(logic);
  return logic;
}

std::string TInstParamPosInteger::getValue() const {
  const std::string logic = TInstParam::getValue();
  if (Symbol && !logic.empty() && !ValidateGPSSPosInt(logic)) raiseErrorValue(logic);
  return logic;
}

void TInstParamIdentificador::SetValue(const std::string& text) {
  // Clearing first means a previous value does not survive a null. Unlike the base SetValue, text
  // in property-reference form is never bound to a symbol and goes straight to validation.
  value.clear();
  const std::string t = trim(text);
  if (t.empty()) {
    isNull = true;
    return;
  }
  validateAndSetValue(t);
}

void TInstParamIdentificador::validateAndSetValue(const std::string& v) {
  if (!ValidateIdent(v)) raiseErrorValue(v);
  value = v;
}

void TInstParamFloatPercent::validateAndSetValue(const std::string& v) {
  if (!ValidatePercentValue(v)) raiseErrorValue(v);
  value = v;
}

std::string TInstParamFloatPercent::getValue() const {
  if (isNull) return {};
  // A bound percentage converts the symbol's current value through a temporary FloatPercent.
  if (Symbol) return deferredValue();
  return getFloatOfPercent(value);
}

std::string TInstParamFloatPercent::getBaseValue(const std::string& base) const {
  // Reads the logic value, so a bound percentage adds the symbol's current value rather than the
  // literal.
  return getBaseFloatOfPercent(base, getLogicValue());
}

// ---- TSNA ------------------------------------------------------------------

void TInstParamTSNA::validateAndSetValue(const std::string& v) {
  const TSNATable& snas = env().SNATable;
  // The order of the branches decides the form. "p:Edad" takes the entity form; a whole text that
  // the table lists as having no entity takes NoEntity; "rn2" has its first digit at index 2, so
  // "RN" is tried as a numbered SNA with number 2; "2.5" and "12%" start with a digit, so they
  // skip the numbered test and become Number and Percent; anything else, such as "Cola", becomes a
  // transaction parameter.
  const auto colon = v.find(':');
  // An SNA without entity written with a number, as the random stream RN2.
  const auto digits = v.find_first_of("0123456789");
  // A text that starts with a digit is never a numbered SNA.
  const std::string numbered = digits == std::string::npos || digits == 0 ? std::string() : v.substr(0, digits);
  // A colon at index 0 does not count as the entity form.
  if (colon != std::string::npos && colon > 0) {
    const std::string prefix = v.substr(0, colon);
    const std::string entityText = trim(v.substr(colon + 1));
    const std::string entity = snas.GetEntityFrom(prefix);
    if (entity.empty() || entity == "-") raiseErrorValue(v, "El prefijo del SNA es invalido.");
    if (entityText.empty()) raiseErrorValue(v);
    // The table's prefixes are upper case; the lookup of the GPSS prefix is
    // exact, so keep the prefix as the table spells it.
    SNAType = upperCase(prefix);
    Entidad = child(*this, "EntityUse", entity, entityText);
    form_ = Form::Entity;
  } else if (snas.GetEntityFrom(v) == "-") {
    form_ = Form::NoEntity;
  } else if (!numbered.empty() && snas.TakesNumber(numbered) && ValidateGPSSPosInt(v.substr(digits))) {
    SNAType = upperCase(numbered);
    form_ = Form::NumberedNoEntity;
  } else if (!decimalText(v).empty()) {
    form_ = Form::Number;
  } else if (ValidatePercentValue(v)) {
    form_ = Form::Percent;
  } else {
    const std::string name = trim(v.find('*') != std::string::npos ? StrAfter(v, "*") : v);
    if (name.empty()) raiseErrorValue(v);
    Parameter = child(*this, "EntityDef", "Parameter", name);
    form_ = Form::Parameter;
  }
  value = v;
}

bool TInstParamTSNA::readsTheTransaction() const {
  if (isNull) return false;
  if (Symbol) {
    // A bound operand is classified by building a temporary literal from its current logic value
    // and asking that literal.
    const auto literal = ParamFactory(nullptr, env(), getLogicValue(), ParamType, ParamSubType);
    return static_cast<const TInstParamTSNA&>(*literal).readsTheTransaction();
  }
  switch (form_) {
    case Form::Parameter:
      return true;
    case Form::Entity:
      // The "P" prefix reads the transaction's parameters, and a "*" in the entity makes the
      // entity itself a parameter reference.
      return SNAType == "P" || Entidad->getLogicValue().find('*') != std::string::npos;
    case Form::NoEntity:
      return upperCase(value) == "PR";
    default:
      return false;
  }
}

std::string TInstParamTSNA::getInternalValue() const {
  // Rebuilds the operand in canonical form: "q:Cola" becomes "Q:Cola" because SNAType is stored in
  // upper case, and a parameter form "Cola" becomes "*Cola".
  switch (form_) {
    case Form::Entity:
      return SNAType + ":" + Entidad->getInternalValue();
    case Form::Parameter:
      return "*" + Parameter->getInternalValue();
    default:
      return value;
  }
}

std::string TInstParamTSNA::getValue() const {
  if (isNull) return {};
  if (Symbol) return deferredValue();
  const TSNATable& snas = env().SNATable;
  switch (form_) {
    case Form::Entity:
      // The table gives the GPSS prefix from the SNA type and the entity's logic value, and the
      // entity's GPSS text is appended to it.
      return snas.GetPrefixFrom(SNAType, Entidad->getLogicValue()) + Entidad->getValue();
    case Form::Parameter:
      return matching("paramRef") + Parameter->getValue();
    case Form::Number:
      return decimalText(value);
    case Form::NumberedNoEntity: {
      // The number is what follows the stored letters, so "rn2" with SNAType "RN" gives "2".
      const std::string number = value.substr(SNAType.size());
      return snas.GetPrefixFrom(SNAType, number) + number;
    }
    case Form::Percent:
      // A percentage is written in parts per thousand.
      return getIntPosOfPercent(value);
    case Form::NoEntity:
      return snas.GetPrefixFrom(upperCase(value), "");
  }
  return {};
}

// ---- MultiType, OrderedPair, Table ----------------------------------------

void TInstParamMulti::validateAndSetValue(const std::string& v) {
  // The float test comes first, so a text that is a valid float always becomes a Float child even
  // though TSNA would also accept it.
  if (ValidateGPSSFloat(v)) {
    ParamFloat = child(*this, "Float", "", v);
  } else {
    ParamSNA = child(*this, "TSNA", "", v);
  }
  value = v;
}

std::string TInstParamMulti::getInternalValue() const {
  if (ParamFloat) return ParamFloat->getLogicValue();
  if (ParamSNA) return ParamSNA->getLogicValue();
  return value;
}

std::string TInstParamMulti::getValue() const {
  if (isNull) return {};
  if (Symbol) return deferredValue();
  if (ParamFloat) return ParamFloat->getValue();
  return ParamSNA ? ParamSNA->getValue() : std::string();
}

void TInstParamOrderedPair::validateAndSetValue(const std::string& v) {
  const auto bar = v.find('|');
  // Without "|", x is empty and the whole text becomes y. The empty x makes a null Float, so "Fin"
  // alone gives the GPSS text ",Fin", while "0.5|Fin" gives "0.5,Fin".
  const std::string x = bar == std::string::npos ? std::string() : trim(v.substr(0, bar));
  const std::string y = bar == std::string::npos ? v : trim(v.substr(bar + 1));
  componentA = child(*this, "Float", "", x);
  // A bare name among the points is a block label, as GPSS reads it there (a
  // transaction parameter is written with "*").
  componentB = ValidateGPSSName(y) ? child(*this, "EntityUse", "Label", y) : child(*this, "MultiType", "", y);
  value = v;
}

std::string TInstParamOrderedPair::getInternalValue() const {
  // componentA is unset only when no literal was parsed, that is when the parameter is null or
  // bound.
  if (!componentA) return value;
  return componentA->getLogicValue() + "|" + componentB->getLogicValue();
}

std::string TInstParamOrderedPair::getValue() const {
  if (isNull) return {};
  if (Symbol) return deferredValue();
  if (!componentA) return {};
  return componentA->getValue() + "," + componentB->getValue();
}

void TInstParamTable::validateAndSetValue(const std::string& v) {
  static const char* kExtra = "La declaración de la Tabla es cincorrecta.";
  if (!isBraced(v)) raiseErrorValue(v, kExtra);
  List.clear();
  // "{0.3|A;1|B}" gives two OrderedPair items and the GPSS text "0.3,A/1,B"; an empty item such as
  // in "{0.3|A;}" is an error.
  for (const auto& item : explodeEx(';', getLinstValues(v))) {
    const std::string t = trim(item);
    if (t.empty()) raiseErrorValue(v, kExtra);
    List.push_back(child(*this, "OrderedPair", "", t));
  }
  value = v;
}

std::string TInstParamTable::getInternalValue() const {
  std::string out = "{";
  for (size_t i = 0; i < List.size(); ++i) {
    // After every six items a line break is put before the ";", so seven items get ";" between the
    // first six and "\r\n;" before the seventh.
    if (i) out += (i % 6 == 0) ? "\r\n;" : ";";
    out += List[i]->getLogicValue();
  }
  return out + "}";
}

std::string TInstParamTable::getValue() const {
  if (isNull) return {};
  if (Symbol) return deferredValue();
  return joinValues(List, "/");
}

// ---- Expresion -------------------------------------------------------------

void TInstParamExpresion::SetValue(const std::string& text) {
  // Empty or blank text makes a null expression.
  value.clear();
  const std::string t = trim(text);
  if (t.empty()) {
    isNull = true;
    return;
  }
  // A whole value that an operator splits is never one property reference.
  if (splitExpresion(t).kind == TExpresionSplit::Kind::Operator) {
    validateAndSetValue(t);
    return;
  }
  TInstParam::SetValue(t);
}

void TInstParamExpresion::validateAndSetValue(const std::string& v) {
  using Kind = TExpresionSplit::Kind;
  // The split recurses through child expressions. "(A+B)" is a Parenthesis whose child "A+B"
  // splits at "+" into leaves A and B, each parsed as a TSNA.
  const TExpresionSplit split = splitExpresion(v);
  switch (split.kind) {
    case Kind::Operator:
      Conector = split.symbol;
      Anterior = child(*this, "Expresion", "", split.parts[0]);
      Siguiente = child(*this, "Expresion", "", split.parts[1]);
      return;
    case Kind::Function:
      Func = split.symbol;
      Siguiente = child(*this, "Expresion", "", split.parts[0]);
      return;
    case Kind::Parenthesis:
      Siguiente = child(*this, "Expresion", "", split.parts[0]);
      return;
    case Kind::Leaf:
      SNA = child(*this, "TSNA", "", split.parts[0]);
      return;
  }
}

std::string TInstParamExpresion::getValue() const {
  if (isNull) return {};
  if (Symbol) return deferredValue();
  // The checks mirror the parse: a function first, then an operator, then a lone Siguiente as a
  // parenthesis, then a leaf. "(A+B)" is written as "(" + A + matching("+") + B + ")".
  if (!Func.empty()) return matching(Func) + (Siguiente ? Siguiente->getValue() : std::string());
  if (!Conector.empty()) return Anterior->getValue() + matching(Conector) + Siguiente->getValue();
  if (Siguiente) return "(" + Siguiente->getValue() + ")";
  return SNA ? SNA->getValue() : std::string();
}

// ---- Lists -----------------------------------------------------------------

void TInstParamList::validateAndSetValue(const std::string& v) {
  if (!isBraced(v)) raiseErrorValue(v, errorText_);
  list.clear();
  const std::string inner = getLinstValues(v);
  // A matrix splits only outside braces, so "{a;b};{c}" keeps "{a;b}" and "{c}" as whole inner
  // lists.
  const auto items = matrix_ ? splitOutsideBraces(';', inner) : explodeEx(';', inner);
  for (const auto& item : items) {
    const std::string t = trim(item);
    // Only kinds that allow empty items accept an empty item, which is passed to the child as
    // empty text.
    if (t.empty() && !allowsEmptyItems()) raiseErrorValue(v, errorText_);
    list.push_back(child(*this, itemKind_, itemSubType(), t));
  }
  value = v;
}

const TInstParamList& TInstParamList::effective() const {
  if (!Symbol) return *this;
  // The copy is built once, without an owner, and kept until reset(). The cast relies on
  // ParamFactory returning this same kind for ParamType.
  if (!Aux) Aux = ParamFactory(nullptr, env(), getLogicValue(), ParamType, ParamSubType);
  return static_cast<const TInstParamList&>(*Aux);
}

int TInstParamList::getCount() const { return static_cast<int>(effective().list.size()); }

TInstParam* TInstParamList::getItem(int i) const {
  const auto& l = effective().list;
  // An index outside 0..count-1 gives nullptr instead of throwing.
  return i >= 0 && i < static_cast<int>(l.size()) ? l[static_cast<size_t>(i)].get() : nullptr;
}

std::string TInstParamList::getValueAt(int i) const {
  const TInstParam* item = getItem(i);
  return item ? item->getValue() : std::string();
}

// A bound list's values are read from a fresh copy of the current logic value:
// the cached copy serves item access only and is as old as the last reset().
std::string TInstParamList::getValue() const {
  if (isNull) return {};
  if (Symbol) return deferredValue();
  return joinItems();
}

std::string TInstParamList::getNativeValue() const {
  if (isNull) return {};
  // A new temporary copy is built on every call, so the native value always follows the current
  // logic value.
  if (Symbol) return ParamFactory(nullptr, env(), getLogicValue(), ParamType, ParamSubType)->getNativeValue();
  const auto& l = list;
  std::string out = "{";
  for (size_t i = 0; i < l.size(); ++i) {
    if (i) out += ";";
    out += l[i]->getNativeValue();
  }
  return out + "}";
}

std::string TInstParamFloatPercentList::joinItems() const {
  // Items 20%, 30% and 50% give "0.2,1", then at k=2 the running total 0.2+0.3 gives "0.5,2", then
  // "1,3". The last item's own value is never read, because the last point is always 1.
  const size_t n = list.size();
  if (n == 0) return {};
  // A single item is certain: the only point is "1,1".
  if (n == 1) return "1,1";
  std::string c = list[0]->getValue();
  std::string out = c + ",1";
  for (size_t k = 2; k < n; ++k) {
    c = static_cast<const TInstParamFloatPercent&>(*list[k - 1]).getBaseValue(c);
    out += "/" + c + "," + std::to_string(k);
  }
  return out + "/1," + std::to_string(n);
}

std::string TInstParamFloatPercentMatrix::joinItems() const { return joinValues(list, "&"); }

void TInstParamOutputList::SetValue(const std::string& text) {
  // Like Identificador, a blank text makes a null list, and any other text is validated directly
  // instead of being bound as a property reference.
  value.clear();
  const std::string t = trim(text);
  if (t.empty()) {
    isNull = true;
    return;
  }
  validateAndSetValue(t);
}

std::string TInstParamOutputList::joinItems() const { return numberedValues(list); }

std::string TInstParamTSNAList::joinItems() const { return numberedValues(list); }

std::string TInstParamTSNAMatrix::joinItems() const { return joinValues(list, "&"); }

int TInstParamTSNAMatrix::getMaxLength() const {
  int best = 0;
  // Lists of 2, 3 and 1 items give 3, and an empty matrix gives 0. The access goes through
  // getCount and getTSNAlist, so a bound matrix reads its cached copy.
  for (int i = 0; i < getCount(); ++i) best = std::max(best, getTSNAlist(i)->getCount());
  return best;
}

std::string TInstParamEntityDefList::joinItems() const { return joinValues(list, "&"); }

void TInstParamEntityDefList::setAsUnique() {
  // Marks the list and each literal item as unique; the items of a bound list's cached copy are
  // not marked.
  TInstParam::setAsUnique();
  for (const auto& item : list) item->setAsUnique();
}

}  // namespace kavrel
