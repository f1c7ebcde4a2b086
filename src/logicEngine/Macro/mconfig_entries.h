#pragma once

#include <string>

// The entry records of the macro configuration's tables: plain values with a
// constructor taking the fields in file order, getters, setters and clone().
namespace kavrel {

// "gpssblocks": the format string of one block key.
class TblockDef {
 public:
  TblockDef() = default;
  TblockDef(std::string bkname, std::string bkvalue) : bkname_(std::move(bkname)), bkvalue_(std::move(bkvalue)) {}
  const std::string& getBkname() const { return bkname_; }
  const std::string& getBkvalue() const { return bkvalue_; }
  void setBkname(std::string v) { bkname_ = std::move(v); }
  void setBkvalue(std::string v) { bkvalue_ = std::move(v); }
  TblockDef clone() const { return *this; }

 private:
  std::string bkname_;
  std::string bkvalue_;
};

// "machingconsts": the GPSS text of an MGPSS operator, function or marker.
class TconstDef {
 public:
  TconstDef() = default;
  TconstDef(std::string mgpssKey, std::string gpssValue)
      : mgpssKey_(std::move(mgpssKey)), gpssValue_(std::move(gpssValue)) {}
  const std::string& getMgpssKey() const { return mgpssKey_; }
  const std::string& getGpssValue() const { return gpssValue_; }
  void setMgpssKey(std::string v) { mgpssKey_ = std::move(v); }
  void setGpssValue(std::string v) { gpssValue_ = std::move(v); }
  TconstDef clone() const { return *this; }

 private:
  std::string mgpssKey_;
  std::string gpssValue_;
};

// "gpssEntities": an entity constant and its entity class.
class TgpssEntity {
 public:
  TgpssEntity() = default;
  TgpssEntity(std::string eConst, std::string eclass) : eConst_(std::move(eConst)), eclass_(std::move(eclass)) {}
  const std::string& getEConst() const { return eConst_; }
  const std::string& getEclass() const { return eclass_; }
  void setEConst(std::string v) { eConst_ = std::move(v); }
  void setEclass(std::string v) { eclass_ = std::move(v); }
  TgpssEntity clone() const { return *this; }

 private:
  std::string eConst_;
  std::string eclass_;
};

// "gpsssnas": one SNA. `entity` is "-" for an SNA without entity. Note the
// constructor's order: prefix, prefix for numbers, prefix for names,
// description, entity.
class TSNADef {
 public:
  TSNADef() = default;
  TSNADef(std::string mgpssprefix, std::string gpssprefixint, std::string gpssprefixstr, std::string snadescrip,
          std::string entity)
      : mgpssprefix_(std::move(mgpssprefix)),
        entity_(std::move(entity)),
        snadescrip_(std::move(snadescrip)),
        gpssprefixstr_(std::move(gpssprefixstr)),
        gpssprefixint_(std::move(gpssprefixint)) {}
  const std::string& getMgpssprefix() const { return mgpssprefix_; }
  const std::string& getEntity() const { return entity_; }
  const std::string& getSnadescrip() const { return snadescrip_; }
  const std::string& getGpssprefixstr() const { return gpssprefixstr_; }
  const std::string& getGpssprefixint() const { return gpssprefixint_; }
  void setMgpssprefix(std::string v) { mgpssprefix_ = std::move(v); }
  void setEntity(std::string v) { entity_ = std::move(v); }
  void setSnadescrip(std::string v) { snadescrip_ = std::move(v); }
  void setGpssprefixstr(std::string v) { gpssprefixstr_ = std::move(v); }
  void setGpssprefixint(std::string v) { gpssprefixint_ = std::move(v); }
  TSNADef clone() const { return *this; }

 private:
  std::string mgpssprefix_;
  std::string entity_;
  std::string snadescrip_;
  std::string gpssprefixstr_;
  std::string gpssprefixint_;
};

// "macroinsts": a drag-and-drop template of the code editors. `Line` may hold
// several lines. Constructor order: name, description, text.
class MIDrag {
 public:
  MIDrag() = default;
  MIDrag(std::string myName, std::string MIDescrip, std::string Line)
      : myName_(std::move(myName)), Line_(std::move(Line)), MIDescrip_(std::move(MIDescrip)) {}
  const std::string& getName() const { return myName_; }
  const std::string& getLine() const { return Line_; }
  const std::string& getDescrip() const { return MIDescrip_; }
  void setName(std::string v) { myName_ = std::move(v); }
  void setLine(std::string v) { Line_ = std::move(v); }
  void setDescrip(std::string v) { MIDescrip_ = std::move(v); }
  MIDrag clone() const { return *this; }

 private:
  std::string myName_;
  std::string Line_;
  std::string MIDescrip_;
};

}  // namespace kavrel
