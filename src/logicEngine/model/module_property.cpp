/*
 * Creates module properties by kind name, checks the text typed for each one, and keeps their
 * unique-value reservations and links to enclosing-module properties consistent. createProperty
 * and makeSub look the kind up in kinds() and build the matching class. setValue first releases
 * what the property holds, then either links it or reserves the text (assign) and runs the kind's
 * validateAndSetValue. Compound kinds split the text into sub-properties through makeSub, which
 * recurses. A failing check throws InvalidValue; setValue catches it, reapplies the old explicit
 * value through recover, and raises Error instead. getValue and the entity queries read either
 * through the link or through the parts.
 */
#include "logicEngine/model/module_property.h"

#include <functional>
#include <string_view>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/sna_table.h"
#include "logicEngine/Macro/value_rules.h"
#include "logicEngine/model/entities_manager.h"

namespace kavrel {

namespace {

// A failed check inside the property kinds; setValue turns it into the
// user's message, with the value and name of the property being set.
struct InvalidValue {
  std::string extra;  // the kind's extra line, empty when it has none
};

// Always throws. With the default empty extra, setValue's message ends after its first sentence
// and gets no CR LF line.
[[noreturn]] void invalid(std::string extra = {}) { throw InvalidValue{std::move(extra)}; }

// Calls `get` on each part and joins the results with sep between neighbours only. No parts gives
// an empty string and one part gives that part's text alone.
std::string joinValues(const std::vector<std::unique_ptr<TModuleProperty>>& parts, const char* sep,
                       std::string (TModuleProperty::*get)() const) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += (parts[i].get()->*get)();
  }
  return out;
}

// ---- Checked texts: the value itself goes to generation ---------------------

using Rule = bool (*)(std::string_view);

// A kind whose whole check is a single predicate. It has no parts, so the base ExtractValue hands
// the stored text to generation unchanged.
class TModulePropertyChecked : public TModuleProperty {
 public:
  TModulePropertyChecked(IPropertyOwner& o, const TMacroEnv& e, std::string n, std::string h, std::string k,
                         std::string s, bool v, bool u, Rule rule, const char* extra)
      : TModuleProperty(o, e, std::move(n), std::move(h), std::move(k), std::move(s), v, u),
        rule_(rule),
        extra_(extra) {}

 protected:
  void validateAndSetValue(const std::string& v) override {
    if (!rule_(v)) invalid(extra_);
    storeValue(v);
  }

 private:
  // This predicate sees the text after assign has swapped in any unique variant, not always the
  // text the user typed.
  Rule rule_;
  const char* extra_;
};

// "Listed": a shown choice of the enumeration named by the subtype.
class TModulePropertyListed : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;

 protected:
  void validateAndSetValue(const std::string& v) override {
    // Only the lookup trims the text; storeValue keeps v with its spaces. So " X " is accepted
    // when X is a shown value, and it is stored with its spaces.
    if (!env().ListedValues.existsShowValue(std::string_view(getSubType()), trim(v)))
      invalid("No es un valor válido para " + getSubType());
    storeValue(v);
  }
};

// "EntityDef": empty, a GPSS name or a whole number >= 0.
class TModulePropertyEntityDef : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;
  // A linked property reports whatever its link defines. Otherwise a non-empty value is added as a
  // definition of the subtype's class, with this property's unique flag.
  void publishEntities(TEntitiesMananer& entities) const override {
    if (isLinked()) return TModuleProperty::publishEntities(entities);
    const std::string v = getValue();
    if (!v.empty()) entities.addEntity(v, getSubType(), "EntityDef", isUnique());
  }
  // The class must equal the subtype exactly. With onlyUnique set, only unique definitions are
  // listed.
  void getEntityDefValues(TSortedStringList<>& list, const std::string& entClass, bool onlyUnique) const override {
    if (isLinked()) return TModuleProperty::getEntityDefValues(list, entClass, onlyUnique);
    const std::string v = getValue();
    if (!v.empty() && getSubType() == entClass && (!onlyUnique || isUnique())) list.add(v);
  }
  void getEntityUseValues(TSortedStringList<>& list, const std::string& entClass) const override {
    if (isLinked()) return TModuleProperty::getEntityUseValues(list, entClass);
    const std::string v = getValue();
    if (!v.empty() && getSubType() == entClass) list.add(v);
  }

 protected:
  void validateAndSetValue(const std::string& v) override {
    if (!v.empty() && !ValidateGPSSEntityDef(v)) invalid();
    storeValue(v);
  }
};

// "EntityUse": an entity definition, or "*" and the name of a transaction
// parameter (part 0, an EntityDef of subtype "Parameter").
class TModulePropertyEntityUse : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;
  // Adds its own value as a use, then lets the base walk the parts. A "*name" value therefore also
  // publishes the Parameter definition held in part 0.
  void publishEntities(TEntitiesMananer& entities) const override {
    if (isLinked()) return TModuleProperty::publishEntities(entities);
    const std::string v = getValue();
    if (!v.empty()) entities.addEntity(v, getSubType(), "EntityUse", isUnique());
    TModuleProperty::publishEntities(entities);
  }
  // A plain use is listed as a definition only when onlyUnique is false. A "*name" value defers to
  // its part instead, so the parameter name is listed as a Parameter definition.
  void getEntityDefValues(TSortedStringList<>& list, const std::string& entClass, bool onlyUnique) const override {
    if (isLinked() || !parts_.empty()) return TModuleProperty::getEntityDefValues(list, entClass, onlyUnique);
    const std::string v = getValue();
    if (!v.empty() && getSubType() == entClass && !onlyUnique) list.add(v);
  }
  void getEntityUseValues(TSortedStringList<>& list, const std::string& entClass) const override {
    if (isLinked()) return TModuleProperty::getEntityUseValues(list, entClass);
    const std::string v = getValue();
    if (!v.empty() && getSubType() == entClass) list.add(v);
    TModuleProperty::getEntityUseValues(list, entClass);
  }

 protected:
  // Example: "*P1" checks "P1" and makes part 0 an EntityDef of subtype Parameter. "*" alone
  // leaves an empty name and fails. Clearing parts_ first means a value without "*" leaves no old
  // part behind.
  void validateAndSetValue(const std::string& v) override {
    parts_.clear();
    if (!v.empty() && v.front() == '*') {
      const std::string name = v.substr(1);
      if (name.empty() || !ValidateGPSSEntityDef(name)) invalid();
      parts_.push_back(makeSub("EntityDef", "Parameter", name));
    } else if (!v.empty() && !ValidateGPSSEntityDef(v)) {
      invalid();
    }
    storeValue(v);
  }
  // Generation text is rebuilt from part 0 when there is one; otherwise the stored text is
  // returned as it is.
  std::string ExtractValue() const override {
    if (parts_.empty()) return explicitValue();
    std::string v = "*";
    v += parts_[0]->getValue();
    return v;
  }
};

// "TSNA": prefix ":" entity (part 0, an EntityUse of the prefix's entity
// class); an SNA without entity, a whole number, a percentage or nothing,
// kept as written; or else a parameter reference (part 0, an EntityDef of
// subtype "Parameter").
class TModulePropertySNA : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;

 protected:
  // The three forms are tried in order. Example: if the table maps a prefix "A" to class E, then
  // "A: X" makes part 0 an EntityUse of E holding "X" and sets SNAType to "A". A colon at position
  // 0 skips the prefix branch entirely.
  void validateAndSetValue(const std::string& v) override {
    parts_.clear();
    // Cleared here so that a later value without a prefix is not extracted with an old prefix.
    SNAType.clear();
    const TSNATable& snas = env().SNATable;
    const auto colon = v.find(':');
    if (colon != std::string::npos && colon > 0) {
      const std::string prefix = v.substr(0, colon);
      const std::string entity = snas.GetEntityFrom(prefix);
      // A prefix unknown to the table (empty answer) and one marked "-" (an SNA that takes no
      // entity) are both refused.
      if (entity.empty() || entity == "-") invalid("El prefijo del SNA es invalido.");
      const std::string rest = trim(v.substr(colon + 1));
      // An SNA of an entity needs the entity: "FR:" alone is no operand.
      if (rest.empty()) invalid();
      parts_.push_back(makeSub("EntityUse", entity, rest));
      SNAType = prefix;
    } else if (v.empty() || snas.GetEntityFrom(v) == "-" || ValidateGPSSNumber(v) || ValidatePercentValue(v)) {
      // kept as written
    } else {
      // This is a parameter reference: the name is the text after the "*", or the whole text when
      // there is none. ExtractValue then writes "*" plus the name, so "P1" is generated as "*P1".
      const std::string name = trim(v.find('*') != std::string::npos ? StrAfter(v, "*") : v);
      if (name.empty() || !ValidateGPSSEntityDef(name)) invalid();
      parts_.push_back(makeSub("EntityDef", "Parameter", name));
    }
    storeValue(v);
  }
  // A non-empty SNAType marks an entity SNA, and any other part means a parameter. Example: "A: X"
  // is generated as "A:X", without the space.
  std::string ExtractValue() const override {
    if (parts_.empty()) return explicitValue();
    if (!SNAType.empty()) return SNAType + ":" + parts_[0]->getValue();
    return "*" + parts_[0]->getValue();
  }

 private:
  std::string SNAType;  // the prefix of an entity SNA, empty otherwise
};

// "MultiType": a "Float", else a "TSNA" (part 0 either way).
class TModulePropertyMulti : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;

 protected:
  void validateAndSetValue(const std::string& v) override {
    parts_.clear();
    // Text that fails ValidateGPSSFloat becomes a TSNA part, so its errors are those of the TSNA
    // rules.
    parts_.push_back(makeSub(ValidateGPSSFloat(v) ? "Float" : "TSNA", "", v));
    storeValue(v);
  }
  std::string ExtractValue() const override { return parts_.empty() ? explicitValue() : parts_[0]->getValue(); }
};

// "OrderedPair": A "|" B, A a "Float" (part 0) and B a "MultiType" (part 1).
class TModulePropertyOrdenedPair : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;

 protected:
  // Splits at the first "|", so any further bars stay in B for the MultiType part to judge.
  // Example: "1.5 | B" gives the Float "1.5" and the MultiType "B". Text with no bar fails before
  // any part is made.
  void validateAndSetValue(const std::string& v) override {
    parts_.clear();
    const auto bar = v.find('|');
    if (bar == std::string::npos) invalid();
    parts_.push_back(makeSub("Float", "", trim(v.substr(0, bar))));
    parts_.push_back(makeSub("MultiType", "", trim(v.substr(bar + 1))));
    storeValue(v);
  }
  // Both parts are needed. The spaces around the bar are lost: "1.5 | B" is generated as "1.5|"
  // followed by B's own generation value.
  std::string ExtractValue() const override {
    if (parts_.size() != 2) return explicitValue();
    return parts_[0]->getValue() + "|" + parts_[1]->getValue();
  }
};

// The list kinds: "{" item ";" item ... "}", each item a property of the item
// kind. Two-level lists split outside nested braces, the others outside
// single quotes. Any failure of the list or of an item gives the list's line.
class TModulePropertyList : public TModuleProperty {
 public:
  // The list keeps only the pointers itemKind and extra, which come from the literals in kinds().
  TModulePropertyList(IPropertyOwner& o, const TMacroEnv& e, std::string n, std::string h, std::string k,
                      std::string s, bool v, bool u, const char* itemKind, const char* extra, bool matrix)
      : TModuleProperty(o, e, std::move(n), std::move(h), std::move(k), std::move(s), v, u),
        itemKind_(itemKind),
        extra_(extra),
        matrix_(matrix) {}

 protected:
  virtual std::string itemSubType() const { return {}; }
  virtual bool itemsUnique() const { return false; }

  // At least one character must sit between the braces, so "{}" fails. Example for a matrix:
  // "{{1;2};{3;4}}" is split outside the nested braces into "{1;2}" and "{3;4}", and each of these
  // is parsed as a list item.
  void validateAndSetValue(const std::string& v) override {
    parts_.clear();
    if (v.size() < 3 || v.front() != '{' || v.back() != '}') invalid(extra_);
    const std::string_view inner = std::string_view(v).substr(1, v.size() - 2);
    // Only an item's InvalidValue is given the list's own line; an Error passes through unchanged.
    // Items already pushed stay in parts_, so setValue's recover still reaches their reservations.
    try {
      for (const auto& item : matrix_ ? splitOutsideBraces(';', inner) : explodeEx(';', inner)) {
        parts_.push_back(makeSub(itemKind_, itemSubType(), trim(item), itemsUnique()));
      }
    } catch (const InvalidValue&) {
      invalid(extra_);
    }
    storeValue(v);
  }
  // When every item's generation value is empty, the list generates nothing at all rather than
  // "{;;}".
  std::string ExtractValue() const override {
    bool any = false;
    for (const auto& p : parts_) any = any || !p->getValue().empty();
    if (!any) return {};
    return "{" + joinValues(parts_, ";", &TModuleProperty::getValue) + "}";
  }

 private:
  // This name is looked up in kinds() again for each item, so any kind in the table, including
  // another list kind, can serve as an item.
  const char* itemKind_;
  const char* extra_;
  bool matrix_;
};

// "TEntityDefList": definitions of the subtype's entity class. Its items carry
// the list's uniqueness and reserve each its own name.
class TModulePropertyEntityDefList : public TModulePropertyList {
 public:
  // The items are EntityDefs of the list's subtype. isList makes assign and setUnique skip
  // reserving the list text itself.
  TModulePropertyEntityDefList(IPropertyOwner& o, const TMacroEnv& e, std::string n, std::string h, std::string k,
                               std::string s, bool v, bool u)
      : TModulePropertyList(o, e, std::move(n), std::move(h), std::move(k), std::move(s), v, u, "EntityDef",
                            "La declaración de EntityDefList es incorrecta.", false) {}
  bool isList() const override { return true; }
  // Built from each item's explicit value, so items stored as free unique variants appear here as
  // those variants.
  std::string getExplisitValue() const override {
    if (isLinked()) return explicitValue();
    const std::string items = joinValues(parts_, ";", &TModuleProperty::getExplisitValue);
    // Without any name the value as typed stays, so that it can be set again.
    if (items.find_first_not_of(';') == std::string::npos) return explicitValue();
    return "{" + items + "}";
  }
  // The base call raises its error first when the list is already unique and in use. After that,
  // each existing item reserves its own name.
  void setUnique(bool flag) override {
    TModuleProperty::setUnique(flag);
    for (auto& p : parts_) p->setUnique(flag);
  }

 protected:
  std::string itemSubType() const override { return getSubType(); }
  bool itemsUnique() const override { return isExplisitUnique(); }
};

// "Expresion": divided as splitExpresion says, each part a sub-property.
class TModulePropertyExpresion : public TModuleProperty {
 public:
  using TModuleProperty::TModuleProperty;

 protected:
  // splitExpresion decides the shape of the text. At most one of Conector, Func and Parenthesis is
  // set, and none is set for a leaf. Leaf parts become TSNA and the other parts become nested
  // Expresions, so the parse recurses down to SNAs.
  void validateAndSetValue(const std::string& v) override {
    using Kind = TExpresionSplit::Kind;
    parts_.clear();
    const TExpresionSplit split = splitExpresion(v);
    Conector = split.kind == Kind::Operator ? split.symbol : std::string();
    Func = split.kind == Kind::Function ? split.symbol : std::string();
    Parenthesis = split.kind == Kind::Parenthesis;
    // An operator's parts are Anterior and Siguiente.
    for (const std::string& part : split.parts) {
      parts_.push_back(makeSub(split.kind == Kind::Leaf ? "TSNA" : "Expresion", "", part));
    }
    storeValue(v);
  }
  std::string ExtractValue() const override {
    if (parts_.empty()) return explicitValue();
    const Tmconfig& mc = env().mc;
    // Symbols are written out through mc.getMachingValue, so the generated text can differ from
    // the typed one. An operator split needs two parts at this point.
    if (!Conector.empty()) return parts_[0]->getValue() + mc.getMachingValue(Conector) + parts_[1]->getValue();
    if (!Func.empty()) return mc.getMachingValue(Func) + parts_[0]->getValue();
    if (Parenthesis) return "(" + parts_[0]->getValue() + ")";
    return parts_[0]->getValue();
  }

 private:
  std::string Conector;
  std::string Func;
  bool Parenthesis = false;
};

using Maker = std::function<std::unique_ptr<TModuleProperty>(IPropertyOwner&, const TMacroEnv&, std::string,
                                                             std::string, std::string, std::string, bool, bool)>;

// Adapts any class that takes the eight common constructor arguments to the Maker signature.
template <typename T>
Maker make() {
  return [](IPropertyOwner& o, const TMacroEnv& e, std::string n, std::string h, std::string k, std::string s, bool v,
            bool u) { return std::make_unique<T>(o, e, std::move(n), std::move(h), std::move(k), std::move(s), v, u); };
}

// All the checked kinds share TModulePropertyChecked, differing only in the rule and message
// captured here.
Maker checked(Rule rule, const char* extra) {
  return [rule, extra](IPropertyOwner& o, const TMacroEnv& e, std::string n, std::string h, std::string k,
                       std::string s, bool v, bool u) {
    return std::make_unique<TModulePropertyChecked>(o, e, std::move(n), std::move(h), std::move(k), std::move(s), v,
                                                    u, rule, extra);
  };
}

Maker list(const char* itemKind, const char* extra, bool matrix) {
  return [=](IPropertyOwner& o, const TMacroEnv& e, std::string n, std::string h, std::string k, std::string s,
             bool v, bool u) {
    return std::make_unique<TModulePropertyList>(o, e, std::move(n), std::move(h), std::move(k), std::move(s), v, u,
                                                 itemKind, extra, matrix);
  };
}

struct KindEntry {
  const char* name;
  Maker maker;
};

// The property kinds by name (matched ignoring case); any other name is a
// plain property.
const std::vector<KindEntry>& kinds() {
  // Built on the first call. newProperty scans it in order and the first name strLike accepts
  // wins. List kinds name their item kind, so FloatPercentMatrix nests FloatPercentList, which
  // nests FloatPercent.
  static const std::vector<KindEntry> table = {
      {"Identificador", checked(ValidateIdent, "El valor no es un identificador válido.")},
      {"PosInteger", checked(ValidateGPSSPosInt, "El valor no es un entero positivo válido.")},
      {"Number", checked(ValidateGPSSNumber, "El valor no es un numero válido.")},
      {"Float", checked(ValidateGPSSFloat, "El valor no es un numero real válido.")},
      {"FloatPercent", checked(ValidatePercentValue, "El valor no es un Porcentaje válido.")},
      {"EntityDef", make<TModulePropertyEntityDef>()},
      {"EntityUse", make<TModulePropertyEntityUse>()},
      {"TSNA", make<TModulePropertySNA>()},
      {"MultiType", make<TModulePropertyMulti>()},
      {"OrderedPair", make<TModulePropertyOrdenedPair>()},
      {"Table", list("OrderedPair", "La declaración de la Tabla es cincorrecta.", false)},
      {"FloatPercentList", list("FloatPercent", "La declaración de FloatPercentList es incorrecta.", false)},
      {"FloatPercentMatrix", list("FloatPercentList", "La declaración de FloatPercentMatrix es incorrecta.", true)},
      {"TEntityDefList", make<TModulePropertyEntityDefList>()},
      {"TSNAList", list("TSNA", "La declaración de TSNAList es incorrecta.", false)},
      {"TSNAMATRIX", list("TSNAList", "La declaración de TSNAMatrix es incorrecta.", true)},
      {"Listed", make<TModulePropertyListed>()},
      {"Expresion", make<TModulePropertyExpresion>()},
  };
  return table;
}

// A kind that matches no entry falls through to the base class, which stores any text. The kind is
// stored as it was given, not as it is spelled in the table.
std::unique_ptr<TModuleProperty> newProperty(IPropertyOwner& owner, const TMacroEnv& env, const std::string& name,
                                             const std::string& hint, const std::string& kind,
                                             const std::string& subtype, bool visible, bool unique) {
  for (const auto& k : kinds()) {
    if (strLike(k.name, kind)) return k.maker(owner, env, name, hint, kind, subtype, visible, unique);
  }
  return std::make_unique<TModuleProperty>(owner, env, name, hint, kind, subtype, visible, unique);
}

}  // namespace

// Starts with an empty value, no link, nothing reserved and a reference count of 0.
TModuleProperty::TModuleProperty(IPropertyOwner& owner, const TMacroEnv& env, std::string name, std::string hint,
                                 std::string kind, std::string subtype, bool visible, bool unique)
    : owner_(owner),
      env_(env),
      name_(std::move(name)),
      hint_(std::move(hint)),
      ptype_(std::move(kind)),
      pSubType_(std::move(subtype)),
      visible_(visible),
      unique_(unique) {}

TModuleProperty::~TModuleProperty() = default;

void TModuleProperty::validateAndSetValue(const std::string& v) { value_ = v; }

std::string TModuleProperty::ExtractValue() const { return value_; }

// A link takes precedence over anything the kind would extract from its own text.
std::string TModuleProperty::getValue() const { return linkedProp_ ? linkedProp_->getValue() : ExtractValue(); }

// For a link this is the "[...]" reference itself; for a unique value it may be the variant that
// was reserved.
std::string TModuleProperty::getExplisitValue() const { return value_; }

// A link to a unique owner property makes this property report unique too.
bool TModuleProperty::isUnique() const { return unique_ || (linkedProp_ && linkedProp_->isUnique()); }

// Parts go through assign, not setValue, so a part is never linked. A failing part raises
// InvalidValue straight to the compound's validateAndSetValue, which is what lets a list
// substitute its own line.
std::unique_ptr<TModuleProperty> TModuleProperty::makeSub(const std::string& kind, const std::string& subtype,
                                                          const std::string& text, bool unique) {
  auto sub = newProperty(owner_, env_, "", "", kind, subtype, false, unique);
  sub->assign(text);  // a failing sub-property gives back what it reserved itself
  return sub;
}

// Lists are skipped because their items reserve for themselves. If the owner answers a variant of
// the text, both held_ and the stored value are that variant. Any exception from validation
// returns the reservation before it propagates.
void TModuleProperty::assign(const std::string& v) {
  std::string w = v;
  if (unique_ && !w.empty() && !isList()) {
    w = owner_.seizePropertyUniqueValue(pSubType_, w);
    held_ = w;
  }
  try {
    validateAndSetValue(w);
  } catch (...) {
    giveBackReservation();
    throw;
  }
}

void TModuleProperty::giveBackReservation() {
  // held_ is cleared afterwards, so a second call releases nothing.
  if (held_.empty()) return;
  owner_.relesePropertyUniqueValue(pSubType_, held_);
  held_.clear();
}

void TModuleProperty::linkTo(const std::string& v) {
  std::string id, hint, def;
  // The reference is split into name, hint and default, and a name that is not an identifier fails
  // like any bad value. The owner property takes this property's kind, subtype and uniqueness,
  // with the default as its value.
  if (!extractSymbolParts(getPropertyOf(v), id, hint, def) || !ValidateIdent(id)) invalid();
  if (hint.empty()) hint = hint_;
  linkedProp_ = owner_.AddOwnerProperty(id, def, hint, ptype_, pSubType_, unique_);
  // Keeping the reference text as the explicit value is what lets recover link again.
  value_ = v;
}

// Setting the same text does nothing, which is why an empty value on a new property is stored
// without any check. Everything held is released first, and on failure recover reapplies the old
// explicit value.
void TModuleProperty::setValue(const std::string& v) {
  if (v == value_) return;
  release();
  try {
    if (isPropertyReference(v)) {
      linkTo(v);
    } else {
      assign(v);
    }
  } catch (const InvalidValue& e) {
    recover();
    // Example: if "abc" fails the PosInteger rule on property N, the message reads "El valor abc
    // asignado a la propiedad N es inválido", then CR LF and that kind's line.
    std::string message = "El valor " + v + " asignado a la propiedad " + name_ + " es inválido";
    if (!e.extra.empty()) message += "\r\n" + e.extra;
    throw Error(message);
  } catch (const Error&) {
    recover();
    throw;
  }
}

// Clearing value_ defeats setValue's same-text shortcut, so the text is validated, reserved and
// linked again.
void TModuleProperty::resetValue(const std::string& v) {
  const std::string text = v;  // v may be this property's own value
  release();
  value_.clear();
  parts_.clear();
  setValue(text);
}

// The parts go first, then this property's reservation, then the link. A unique property also
// clears its link's uniqueness before the owner drops it by name. The value text and parts stay,
// and recover relies on that.
void TModuleProperty::release() {
  for (auto& p : parts_) p->release();
  giveBackReservation();
  if (linkedProp_) {
    TModuleProperty* linked = linkedProp_;
    linkedProp_ = nullptr;
    if (unique_) linked->reSetUnique();
    owner_.RemoveOwnerProperty(linked->getName());
  }
}

void TModuleProperty::recover() { resetValue(value_); }

// Clearing the flag restores nothing; IncReference does that through recover.
void TModuleProperty::setRemoved(bool flag) {
  removed_ = flag;
  if (flag) release();
}

// Turning uniqueness on reserves the current text of an unlinked, non-list property at once. If
// the owner answers a different variant, the parts are released and the kind runs on the variant
// without going through assign. If the variant fails, the original text runs again and stays
// unreserved, but the flag is still set.
void TModuleProperty::setUnique(bool flag) {
  if (flag && unique_ && referneceCount_ > 0)
    throw Error("Error la propiedad " + name_ + " del módulo " + owner_.getname() +
                " ya se encuentra configurada como UNICA. \r\n"
                "Una propiedad solo puede ser configurada como unique una sola vez.");
  if (flag && !unique_ && !linkedProp_ && !isList() && !value_.empty()) {
    const std::string w = owner_.seizePropertyUniqueValue(pSubType_, value_);
    held_ = w;
    if (w != value_) {
      try {
        for (auto& p : parts_) p->release();
        validateAndSetValue(w);
      } catch (const InvalidValue&) {
        // The variant does not fit the kind: keep the value, unreserved.
        giveBackReservation();
        validateAndSetValue(value_);
      }
    }
  }
  // This only ever sets the flag; reSetUnique or forseUnique clear it.
  unique_ = unique_ || flag;
}

// A linked property clears uniqueness on its link and keeps its own flag. Otherwise the flag, the
// reservation and each part's uniqueness are dropped, recursively.
void TModuleProperty::reSetUnique() {
  if (linkedProp_) {
    linkedProp_->reSetUnique();
    return;
  }
  if (!unique_) return;
  unique_ = false;
  giveBackReservation();
  for (auto& p : parts_) p->reSetUnique();
}

void TModuleProperty::IncReference() {
  ++referneceCount_;
  removed_ = false;
  recover();
}

// Example: a count of 1 drops to 0, so the property is removed and true is returned. A count below
// 0 also stays removed.
bool TModuleProperty::DecReference() {
  --referneceCount_;
  if (referneceCount_ <= 0) setRemoved(true);
  return removed_;
}

// A link answers for this property; otherwise each part reports in turn, and a property with no
// parts reports nothing.
void TModuleProperty::publishEntities(TEntitiesMananer& entities) const {
  if (linkedProp_) return linkedProp_->publishEntities(entities);
  for (const auto& p : parts_) p->publishEntities(entities);
}

void TModuleProperty::getEntityDefValues(TSortedStringList<>& list, const std::string& entClass,
                                         bool onlyUnique) const {
  if (linkedProp_) return linkedProp_->getEntityDefValues(list, entClass, onlyUnique);
  for (const auto& p : parts_) p->getEntityDefValues(list, entClass, onlyUnique);
}

void TModuleProperty::getEntityUseValues(TSortedStringList<>& list, const std::string& entClass) const {
  if (linkedProp_) return linkedProp_->getEntityUseValues(list, entClass);
  for (const auto& p : parts_) p->getEntityUseValues(list, entClass);
}

// If the first setValue raises Error, the new property is freed along with its unique_ptr.
std::unique_ptr<TModuleProperty> createProperty(IPropertyOwner& owner, const TMacroEnv& env, const std::string& name,
                                                const std::string& value, const std::string& hint,
                                                const std::string& kind, const std::string& subtype, bool visible,
                                                bool unique) {
  auto p = newProperty(owner, env, name, hint, kind, subtype, visible, unique);
  p->setValue(value);
  return p;
}

}  // namespace kavrel
