#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "logicEngine/Macro/mconfig_entries.h"
#include "logicEngine/Macro/sorted_string_list.h"

namespace pugi {
class xml_document;
}

namespace kavrel {

// The macro configuration: the data that ties MGPSS to the GPSS dialect we
// emit, read once from gmacroconfig.gmcfg and only read afterwards.
//
// Protocol: init() creates the six empty tables and must precede Load().
class Tmconfig {
 public:
  Tmconfig();
  ~Tmconfig();
  Tmconfig(const Tmconfig&) = delete;
  Tmconfig& operator=(const Tmconfig&) = delete;

  void init();

  // Parses the file, reads "mgpssversion", then fills the tables in the order
  // blocks, macro instructions, enumerations, SNAs, entities, matching
  // constants. A missing file, a document that is not well-formed XML or one
  // whose root is not "gmgpsscongif" throws kavrel::Error with the parser's
  // message, and the tables keep what they held.
  void Load(const std::string& filename);

  const TSortedStringList<TblockDef>& getblockList() const { return blockList_; }
  const TSortedStringList<MIDrag>& getinstList() const { return instList_; }
  // Key of each entry: name, TAB, the undecoded-then-decoded choices text.
  const TSortedStringList<>& getlistedvaluesList() const { return listedvaluesList_; }
  const TSortedStringList<TSNADef>& getsnasList() const { return snasList_; }
  const TSortedStringList<TgpssEntity>& getEntitiesList() const { return entitiesList_; }
  const TSortedStringList<TconstDef>& getMachingList() const { return machingList_; }
  const std::string& getVersion() const { return mgpssVersion_; }

  // The format of a block key (ignoring case, no trimming); empty when none.
  std::string getBlockValue(std::string_view block) const;
  // The GPSS text of a matching-constant key; empty when none.
  std::string getMachingValue(std::string_view key) const;

 private:
  // In the order the tables are declared in the configuration's description.
  TSortedStringList<TblockDef> blockList_;
  TSortedStringList<MIDrag> instList_;
  TSortedStringList<> listedvaluesList_;
  TSortedStringList<TSNADef> snasList_;
  TSortedStringList<TgpssEntity> entitiesList_;
  TSortedStringList<TconstDef> machingList_;
  std::unique_ptr<pugi::xml_document> XMLDocument_;
  std::string mgpssVersion_;
};

}  // namespace kavrel
