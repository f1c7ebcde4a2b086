#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/sorted_string_list.h"

namespace kavrel {

struct TMacroEnv;
class TModuleProperty;
class TEntitiesMananer;

// What a property may ask of the module that holds it. Modules pass the first
// two to their enclosing composed module and the unique values to the logic
// model's space keyed by the subtype.
class IPropertyOwner {
 public:
  // The owner property `name` is no longer used by this one.
  virtual void RemoveOwnerProperty(const std::string& name) = 0;
  // The owner property a value "[name...]" delegates to, created when absent.
  virtual TModuleProperty* AddOwnerProperty(const std::string& name, const std::string& value, const std::string& hint,
                                            const std::string& type, const std::string& subtype, bool unique) = 0;
  // Reserves value and answers the text reserved (value or a free variant).
  virtual std::string seizePropertyUniqueValue(const std::string& subtype, const std::string& value) = 0;
  virtual void relesePropertyUniqueValue(const std::string& subtype, const std::string& value) = 0;
  virtual std::string getname() const = 0;

 protected:
  ~IPropertyOwner() = default;
};

// A module property: the text the user typed (the explicit value), checked by
// the property's kind when set, with the value handed to generation derived
// from it. A value "[Name:'hint'='default']" delegates to the property Name of
// the enclosing composed module instead (the linked property).
//
// Reservations: a unique, unlinked property that is not a list holds its
// explicit value in the model's unique space of its subtype; `release` gives
// back everything the property holds (reservation, link) and `recover` takes
// it again from the explicit value. Both may be called any number of times.
//
// Compound kinds keep their parsed parts as unnamed, invisible sub-properties
// with the same owner, rebuilt on every change.
class TModuleProperty {
 public:
  TModuleProperty(IPropertyOwner& owner, const TMacroEnv& env, std::string name, std::string hint, std::string kind,
                  std::string subtype, bool visible, bool unique);
  TModuleProperty(const TModuleProperty&) = delete;
  TModuleProperty& operator=(const TModuleProperty&) = delete;
  virtual ~TModuleProperty();

  // Raises kavrel::Error "El valor <v> asignado a la propiedad <name> es
  // inválido" [CR LF + the kind's line] when v does not fit; the property
  // then keeps its former value, reservation and link. A unique value that
  // is taken is stored as its free variant: read it back with
  // getExplisitValue.
  void setValue(const std::string& v);
  // The effective value: the linked property's, else the value for generation.
  std::string getValue() const;
  virtual std::string getExplisitValue() const;
  void resetValue(const std::string& v);

  const std::string& getName() const { return name_; }
  const std::string& gethint() const { return hint_; }
  void setHint(const std::string& h) { hint_ = h; }
  const std::string& getType() const { return ptype_; }
  const std::string& getSubType() const { return pSubType_; }
  IPropertyOwner& getOwner() const { return owner_; }
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_ && !removed_; }
  bool isUnique() const;
  bool isExplisitUnique() const { return unique_; }
  bool isLinked() const { return linkedProp_ != nullptr; }
  TModuleProperty* getLinkedProp() const { return linkedProp_; }
  virtual bool isList() const { return false; }
  bool isRemoved() const { return removed_; }
  void setRemoved(bool flag);

  // Raises the "ya se encuentra configurada como UNICA" error when flag is
  // true, the property is already unique and in use; never clears the flag.
  virtual void setUnique(bool flag);
  void reSetUnique();
  void forseUnique(bool flag) { unique_ = flag; }

  // Composed modules count the children that link to a property: a count of 0
  // or less removes it (invisible, nothing held); a new reference brings it
  // back with its explicit value.
  void IncReference();
  bool DecReference();
  int getRefernceCount() const { return referneceCount_; }

  void release();
  void recover();

  virtual void publishEntities(TEntitiesMananer& entities) const;
  virtual void getEntityDefValues(TSortedStringList<>& list, const std::string& entClass, bool onlyUnique) const;
  virtual void getEntityUseValues(TSortedStringList<>& list, const std::string& entClass) const;

 protected:
  // Checks v by kind, rebuilds the sub-properties and stores v. Raises
  // InvalidValue (module_property.cpp) with the kind's extra line.
  virtual void validateAndSetValue(const std::string& v);
  // The value for generation, from the explicit value and the parts.
  virtual std::string ExtractValue() const;

  // Reserves v when unique (possibly as a variant), then validates and stores.
  void assign(const std::string& v);
  std::unique_ptr<TModuleProperty> makeSub(const std::string& kind, const std::string& subtype, const std::string& text,
                                           bool unique = false);
  const TMacroEnv& env() const { return env_; }
  const std::string& explicitValue() const { return value_; }
  void storeValue(const std::string& v) { value_ = v; }
  void giveBackReservation();

  std::vector<std::unique_ptr<TModuleProperty>> parts_;

 private:
  void linkTo(const std::string& v);

  IPropertyOwner& owner_;
  const TMacroEnv& env_;
  std::string name_;
  std::string hint_;
  std::string value_;
  std::string ptype_;
  std::string pSubType_;
  bool visible_;
  bool unique_;
  bool removed_ = false;
  TModuleProperty* linkedProp_ = nullptr;  // a property of the enclosing composed module
  int referneceCount_ = 0;
  std::string held_;  // the text this property holds in the unique space, empty when none
};

// A property of the class chosen by kind (ignoring case); an unknown kind
// gives a plain property that accepts any text. An empty value is stored
// without checking.
std::unique_ptr<TModuleProperty> createProperty(IPropertyOwner& owner, const TMacroEnv& env, const std::string& name,
                                                const std::string& value, const std::string& hint,
                                                const std::string& kind, const std::string& subtype, bool visible,
                                                bool unique);

}  // namespace kavrel
