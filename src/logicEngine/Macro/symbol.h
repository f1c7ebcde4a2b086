#pragma once

#include <memory>
#include <string>

namespace kavrel {

// A name that a class exposes or declares: an input, an output, a property
// or an entity it defines. Shared by the class that keeps it and the
// parameters bound to it; its value is set per module instance.
class TSymbol {
 public:
  TSymbol(std::string id, std::string hint, std::string defaultValue, bool isExplicit, std::string subType,
          std::string type, std::string value);

  // Explicit symbols answer their value. Implicit ones answer their value when
  // they are outputs or the value is set, and otherwise their own id, so an
  // implicit name that no module filled in stands for itself.
  std::string getValue() const;
  void setValue(std::string v) { value_ = std::move(v); }
  const std::string& getDefaultValue() const { return DefaultValue_; }
  void setDefaultValue(std::string v) { DefaultValue_ = std::move(v); }
  const std::string& getHint() const { return Hint_; }
  void sethint(std::string v) { Hint_ = std::move(v); }
  const std::string& getSymbolId() const { return SymbolId_; }
  const std::string& getValueType() const { return ValueType_; }
  void ChValueType(std::string v) { ValueType_ = std::move(v); }
  const std::string& getValueSubType() const { return ValueSubType_; }
  void ChValueSubType(std::string v) { ValueSubType_ = std::move(v); }

  bool isExplicit() const { return Explicit_; }
  void SetAsExplicit() { Explicit_ = true; }
  void Hide() { Explicit_ = false; }
  bool isUnique() const { return Unique_; }
  void setAsUnique() { Unique_ = true; }
  bool isDeclaredEntity() const { return isEntityDeclared_; }
  void SetAsDeclaredEntity() { isEntityDeclared_ = true; }
  bool isFirst() const { return First_; }
  void setAsFirst() { First_ = true; }
  bool isLast() const { return Last_; }
  void setAtLast() { Last_ = true; }
  bool NextWasGenerated() const { return NextModuleWasGenerated_; }
  void NextGenerated() { NextModuleWasGenerated_ = true; }
  void NextNotGenerated() { NextModuleWasGenerated_ = false; }
  bool isLeftLabel() const { return isLeftLabel_; }

  // A name labels at most one entry point: a second declaration throws
  // kavrel::Error "Se esta intentando declarar a <id> doblemente como un rotulo izquierdo.".
  void setAsLeftLabel();

 private:
  std::string value_;
  std::string DefaultValue_;
  std::string SymbolId_;
  std::string ValueType_;
  std::string ValueSubType_;
  bool Explicit_;
  bool isEntityDeclared_ = false;
  std::string Hint_;
  bool Unique_ = false;
  bool NextModuleWasGenerated_ = false;
  bool First_ = false;
  bool Last_ = false;
  bool isLeftLabel_ = false;
};

using PSymbol = std::shared_ptr<TSymbol>;

}  // namespace kavrel
