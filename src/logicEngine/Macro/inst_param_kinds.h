#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/inst_param.h"

// The parameter kinds, created by name through ParamFactory. Grouped here
// because each is a few lines over the TInstParam protocol.
namespace kavrel {

// "EntityUse": a GPSS name or whole number >= 0 naming an entity (an implicit
// symbol of that id), or "*name", a reference to the transaction parameter
// `name`. GPSS value: the logic value with each "*" replaced by "paramRef".
class TInstParamEntityUse : public TInstParam {
 public:
  TInstParamEntityUse(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "EntityUse") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override;
  std::string getValue() const override;
  TInstParam* getParamdef() const { return Paramdef.get(); }

 private:
  bool declared = false;
  std::unique_ptr<TInstParam> Paramdef;
};

// "EntityDef": a GPSS name or whole number >= 0 that an instruction defines;
// an implicit symbol whose id, value and default are the text.
class TInstParamEntityDef : public TInstParam {
 public:
  TInstParamEntityDef(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "EntityDef") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getValue() const override;
};

// "Input" and "OutPut": name [":" 'hint'] ["=" 'default'], an input or output
// of the class (implicit symbol of that kind).
class TInstParamInput : public TInstParam {
 public:
  TInstParamInput(IInstParamOwner* o, const TMacroEnv& e, std::string kind = "Input")
      : TInstParam(o, e, std::move(kind)) {}
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override { return declaration_; }

 private:
  std::string declaration_;
};

class TInstParamOutPut : public TInstParamInput {
 public:
  TInstParamOutPut(IInstParamOwner* o, const TMacroEnv& e) : TInstParamInput(o, e, "OutPut") {}
};

// "Listed": a shown choice of the enumeration named by the subtype; GPSS value
// the choice's GPSS text.
class TInstParamListed : public TInstParam {
 public:
  TInstParamListed(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "Listed") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getValue() const override;
};

// "Float", "PosInteger", "Identificador" (never a property reference) and
// "Etiqueta" (any text): checked texts whose GPSS value is the logic value.
class TInstParamFloat : public TInstParam {
 public:
  TInstParamFloat(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "Float") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getValue() const override;
};

class TInstParamPosInteger : public TInstParam {
 public:
  TInstParamPosInteger(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "PosInteger") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getValue() const override;
};

class TInstParamIdentificador : public TInstParam {
 public:
  TInstParamIdentificador(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "Identificador") {}
  void SetValue(const std::string& text) override;
  void validateAndSetValue(const std::string& text) override;
};

class TInstParamEtiqueta : public TInstParam {
 public:
  TInstParamEtiqueta(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "Etiqueta") {}
  void validateAndSetValue(const std::string& text) override { value = text; }
};

// "FloatPercent": "12.5%"; GPSS value the fraction "0.125".
class TInstParamFloatPercent : public TInstParam {
 public:
  TInstParamFloatPercent(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "FloatPercent") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getValue() const override;
  // base + this percentage / 100, capped at 1.
  std::string getBaseValue(const std::string& base) const;
};

// "TSNA": an SNA operand. "prefix:entity" (an SNA of the table applied to an
// entity), an SNA without entity (RN2 for one written with a number), a
// decimal number, a percentage (parts per thousand), or else a transaction
// parameter name, with or without "*".
class TInstParamTSNA : public TInstParam {
 public:
  TInstParamTSNA(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "TSNA") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override;
  std::string getValue() const override;
  // Whether the value reads the active transaction (its parameters or its
  // priority), which a generator does not have.
  bool readsTheTransaction() const;

 protected:
  std::string forcedSubType() const override { return "SNA"; }

 private:
  enum class Form { Entity, Parameter, Number, Percent, NoEntity, NumberedNoEntity };
  Form form_ = Form::Number;
  std::string SNAType;
  std::unique_ptr<TInstParam> Entidad;
  std::unique_ptr<TInstParam> Parameter;
};

// "MultiType": a float, or anything a TSNA accepts.
class TInstParamMulti : public TInstParam {
 public:
  TInstParamMulti(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "MultiType") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override;
  std::string getValue() const override;

 protected:
  std::string forcedSubType() const override { return "MultiType"; }

 private:
  std::unique_ptr<TInstParam> ParamSNA;
  std::unique_ptr<TInstParam> ParamFloat;
};

// "OrderedPair": x "|" y, x a Float and y a block label (a bare name) or a
// MultiType; GPSS "x,y".
class TInstParamOrderedPair : public TInstParam {
 public:
  TInstParamOrderedPair(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "OrderedPair") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override;
  std::string getValue() const override;

 private:
  std::unique_ptr<TInstParam> componentA;
  std::unique_ptr<TInstParam> componentB;
};

// "Table": "{" pair ";" pair ... "}"; GPSS the pairs joined with "/".
class TInstParamTable : public TInstParam {
 public:
  TInstParamTable(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "Table") {}
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override;
  std::string getValue() const override;

 private:
  std::vector<std::unique_ptr<TInstParam>> List;
};

// "Expresion": operands joined by + - # / @ ^ (split at the first of them, in
// that order, outside brackets), a function of StandardFunctionNames applied
// to an expression, a parenthesised expression, or a TSNA leaf. Operators and
// function names are written through the matching constants.
class TInstParamExpresion : public TInstParam {
 public:
  TInstParamExpresion(IInstParamOwner* o, const TMacroEnv& e) : TInstParam(o, e, "Expresion") {}
  void SetValue(const std::string& text) override;
  void validateAndSetValue(const std::string& text) override;
  std::string getInternalValue() const override { return {}; }
  std::string getValue() const override;

 protected:
  std::string forcedSubType() const override { return "Expresion"; }

 private:
  std::unique_ptr<TInstParam> Siguiente;
  std::unique_ptr<TInstParam> Anterior;
  std::string Conector;
  std::string Func;
  std::unique_ptr<TInstParam> SNA;
};

// Base of the list kinds: "{" item ";" item ... "}". A bound list reads its
// items (getCount, getValueAt, getItem) from a cached temporary copy built
// from the logic value; reset() drops it so that the next access sees the
// current value. Its GPSS and native values always read the current value.
class TInstParamList : public TInstParam {
 public:
  int getCount() const;
  std::string getValueAt(int i) const;  // empty outside the range
  TInstParam* getItem(int i) const;     // none outside the range
  void reset() { Aux.reset(); }
  void validateAndSetValue(const std::string& text) override;
  std::string getValue() const override;
  std::string getNativeValue() const override;

 protected:
  TInstParamList(IInstParamOwner* o, const TMacroEnv& e, std::string kind, std::string itemKind,
                 std::string errorText, bool matrix)
      : TInstParam(o, e, std::move(kind)),
        itemKind_(std::move(itemKind)),
        errorText_(std::move(errorText)),
        matrix_(matrix) {}
  // The list whose items count: this one, or the temporary copy when bound.
  const TInstParamList& effective() const;
  // The GPSS value of the items (literal lists).
  virtual std::string joinItems() const = 0;
  virtual std::string itemSubType() const { return ParamSubType; }
  // Whether an empty item stands for an absent value instead of an error.
  virtual bool allowsEmptyItems() const { return false; }

  std::vector<std::unique_ptr<TInstParam>> list;

 private:
  std::string itemKind_;
  std::string errorText_;
  bool matrix_;
  mutable std::unique_ptr<TInstParam> Aux;
};

// "FloatPercentList": percentages turned into the points of a cumulative
// discrete distribution "c1,1/c2,2/.../1,n".
class TInstParamFloatPercentList : public TInstParamList {
 public:
  TInstParamFloatPercentList(IInstParamOwner* o, const TMacroEnv& e)
      : TInstParamList(o, e, "FloatPercentList", "FloatPercent", "La declaración de FloatPercentList es incorrecta.",
                       false) {}

 protected:
  std::string joinItems() const override;
  std::string itemSubType() const override { return {}; }
};

// "FloatPercentMatrix": lists of percentages; GPSS the lists joined with "&".
class TInstParamFloatPercentMatrix : public TInstParamList {
 public:
  TInstParamFloatPercentMatrix(IInstParamOwner* o, const TMacroEnv& e)
      : TInstParamList(o, e, "FloatPercentMatrix", "FloatPercentList",
                       "La declaración de FloatPercentMatrix es incorrecta.", true) {}

 protected:
  std::string joinItems() const override;
  std::string itemSubType() const override { return {}; }
};

// "OutputList": outputs of the class (never a property reference);
// GPSS "1,out1/2,out2/...".
class TInstParamOutputList : public TInstParamList {
 public:
  TInstParamOutputList(IInstParamOwner* o, const TMacroEnv& e)
      : TInstParamList(o, e, "OutputList", "OutPut", "La declaración de OutputsList es incorrecta.", false) {}
  void SetValue(const std::string& text) override;

 protected:
  std::string joinItems() const override;
  std::string itemSubType() const override { return {}; }
};

// "TSNAList": SNA operands; GPSS "1,v1/2,v2/...".
class TInstParamTSNAList : public TInstParamList {
 public:
  TInstParamTSNAList(IInstParamOwner* o, const TMacroEnv& e)
      : TInstParamList(o, e, "TSNAList", "TSNA", "La declaración de TSNAList es incorrecta.", false) {}
  TInstParamTSNA* getTSNA(int i) const { return static_cast<TInstParamTSNA*>(getItem(i)); }

 protected:
  std::string joinItems() const override;
  std::string itemSubType() const override { return {}; }
  // A cell of an SNA matrix may be absent (a generator without a mean).
  bool allowsEmptyItems() const override { return true; }
};

// "TSNAMATRIX": lists of SNA operands; GPSS the lists joined with "&".
class TInstParamTSNAMatrix : public TInstParamList {
 public:
  TInstParamTSNAMatrix(IInstParamOwner* o, const TMacroEnv& e)
      : TInstParamList(o, e, "TSNAMATRIX", "TSNAList", "La declaración de TSNAMatrix es incorrecta.", true) {}
  int getMaxLength() const;  // the largest item count of its lists
  TInstParamTSNAList* getTSNAlist(int i) const { return static_cast<TInstParamTSNAList*>(getItem(i)); }

 protected:
  std::string joinItems() const override;
  std::string itemSubType() const override { return {}; }
};

// "TEntityDefList": names that the instruction defines, of the subtype's
// entity kind; GPSS the names joined with "&".
class TInstParamEntityDefList : public TInstParamList {
 public:
  TInstParamEntityDefList(IInstParamOwner* o, const TMacroEnv& e)
      : TInstParamList(o, e, "TEntityDefList", "EntityDef", "La declaración de TInstParamEntityDefList es incorrecta.",
                       false) {}
  TInstParamEntityDef* getEntityDef(int i) const { return static_cast<TInstParamEntityDef*>(getItem(i)); }
  void setAsUnique() override;

 protected:
  std::string joinItems() const override;
};

}  // namespace kavrel
