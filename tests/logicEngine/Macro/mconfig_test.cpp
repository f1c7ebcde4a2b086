/*
 * Checks Tmconfig.Load, which reads an XML configuration into sorted tables of blocks, matching
 * constants, enumerations, SNAs, entities and macro instructions. Keys compare without regard to
 * case, and the first of any duplicate keys is kept. Values are decoded, with "+" as a blank and
 * "%XX" escapes. A lookup of an absent key returns an empty string. Each Load replaces every
 * table, while a file that cannot be read or parsed raises an Error and leaves the earlier tables
 * unchanged.
 */
#include "logicEngine/Macro/mconfig.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/error.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

class MconfigTest : public ::testing::Test {
 protected:
  // The directory is named after the test, so each test writes into its own folder.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kavrel_mconfig_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    mc_.init();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the text byte for byte, with no newline translation, and returns the path for Load.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir_;
  Tmconfig mc_;
};

// The rows hold duplicates that differ only in case, a block with no value, a key that is a bare
// "+", a value that ends in a lone "%", and an enumeration line repeated exactly.
const char* kSmall = R"(<?xml version="1.0" encoding="UTF-8"?>
<gmgpsscongif mgpssversion="1.0 beta%20">
  <gpssblocks>
    <gpssblk bkname="advance" bkvalue="%25-15s+ADVANCE" />
    <gpssblk bkname="SEIZE" bkvalue="%25s SEIZE %25s%" />
    <gpssblk bkname="ADVANCE" bkvalue="second one" />
    <gpssblk bkname="_ZERO" />
  </gpssblocks>
  <machingconsts>
    <mchconst mgpsskey="%2B" gpssvalue="first" />
    <mchconst mgpsskey="%2B" gpssvalue="second" />
    <mchconst mgpsskey="+" gpssvalue="blank key" />
    <mchconst mgpsskey="ComentLine" gpssvalue="*+" />
  </machingconsts>
  <listedvalues>
    <listed listedname="op_Relac" listedval="E:Igual|G:Mayor" />
    <listed listedname="OP_RELAC" listedval="L:Menor" />
    <listed listedname="op_Relac" listedval="E:Igual|G:Mayor" />
    <listed listedname="LinkMode" listedval="FIFO:Al+final" />
  </listedvalues>
  <gpsssnas>
    <SNA mgpssprefix="Q" entity="Queue" snadescrip="Contenido+de+la+cola" gpssprefixstr="Q%24" gpssprefixint="Q" />
    <SNA mgpssprefix="AC1" entity="-" snadescrip="Reloj" gpssprefixstr="AC1" gpssprefixint="AC1" />
  </gpsssnas>
  <gpssEntities>
    <gpssEntity entityconst="FACILITY" entityclass="Facility" />
  </gpssEntities>
  <macroinsts>
    <minst miname="RECIN" midef="RECIN+%5BServidor%5D%0D%0ARECOUT+%5BServidor%5D" midescrip="Toma+un+recurso" />
  </macroinsts>
</gmgpsscongif>
)";

TEST_F(MconfigTest, LoadsSortedCaseInsensitiveTablesKeepingTheFirstDuplicate) {
  mc_.Load(write("small.gmcfg", kSmall));
  EXPECT_EQ(mc_.getVersion(), "1.0 beta%20");  // the version is not decoded

  const auto& blocks = mc_.getblockList();
  // "ADVANCE" matches "advance" when case is ignored, so it is dropped and three blocks remain.
  // The lookup below returns the first value, not "second one".
  ASSERT_EQ(blocks.count(), 3);
  EXPECT_EQ(blocks.key(0), "_ZERO");  // "_" sorts before letters
  EXPECT_EQ(blocks.key(1), "advance");
  EXPECT_EQ(blocks.key(2), "SEIZE");
  EXPECT_EQ(mc_.getBlockValue("ADVANCE"), "%-15s ADVANCE");
  EXPECT_EQ(mc_.getBlockValue("Seize"), "%25s SEIZE %25s%");  // "%" at the end: kept as stored
  // A block with no bkvalue attribute reads as empty.
  EXPECT_EQ(mc_.getBlockValue("_zero"), "");
  EXPECT_EQ(mc_.getBlockValue(" ADVANCE"), "");  // no trimming
  EXPECT_EQ(mc_.getBlockValue("QUEUE"), "");

  // Both "%2B" keys decode to "+", and the first value is kept.
  EXPECT_EQ(mc_.getMachingValue("+"), "first");
  EXPECT_EQ(mc_.getMachingValue(" "), "blank key");  // a bare "+" decodes to a blank
  EXPECT_EQ(mc_.getMachingValue("comentline"), "* ");
  EXPECT_EQ(mc_.getMachingValue("paramRef"), "");

  // Enumerations are keyed by the whole line: same name, other values stay.
  const auto& listed = mc_.getlistedvaluesList();
  // Four lines give three entries. The last op_Relac line repeats the first exactly and is
  // dropped, while OP_RELAC has different values and stays. Sorting ignores case, so "op_Relac\tE"
  // comes before "OP_RELAC\tL" because E comes before L.
  ASSERT_EQ(listed.count(), 3);
  EXPECT_EQ(listed.key(0), "LinkMode\tFIFO:Al final");
  EXPECT_EQ(listed.key(1), "op_Relac\tE:Igual|G:Mayor");
  EXPECT_EQ(listed.key(2), "OP_RELAC\tL:Menor");

  const auto& snas = mc_.getsnasList();
  ASSERT_EQ(snas.count(), 2);
  EXPECT_EQ(snas.key(0), "AC1");
  // SNAs sort by prefix, so "AC1" is at 0 and "Q" at 1. Every field is decoded, so "Q%24" gives
  // "Q$".
  const TSNADef& q = snas.object(1);
  EXPECT_EQ(q.getMgpssprefix(), "Q");
  EXPECT_EQ(q.getEntity(), "Queue");
  EXPECT_EQ(q.getSnadescrip(), "Contenido de la cola");
  EXPECT_EQ(q.getGpssprefixstr(), "Q$");
  EXPECT_EQ(q.getGpssprefixint(), "Q");

  ASSERT_EQ(mc_.getEntitiesList().count(), 1);
  EXPECT_EQ(mc_.getEntitiesList().object(0).getEclass(), "Facility");

  ASSERT_EQ(mc_.getinstList().count(), 1);
  const MIDrag& recin = mc_.getinstList().object(0);
  EXPECT_EQ(recin.getName(), "RECIN");
  EXPECT_EQ(recin.getDescrip(), "Toma un recurso");
  // The CRLF escape in midef becomes a real line break.
  EXPECT_EQ(recin.getLine(), "RECIN [Servidor]\r\nRECOUT [Servidor]");
}

TEST_F(MconfigTest, MissingSectionsReadAsEmptyTables) {
  mc_.Load(write("bare.gmcfg", R"(<gmgpsscongif><gpssblocks><gpssblk bkname="X" bkvalue="y"/></gpssblocks></gmgpsscongif>)"));
  // With no version attribute the version is empty, and absent sections give empty tables and
  // empty lookups.
  EXPECT_EQ(mc_.getVersion(), "");
  EXPECT_EQ(mc_.getblockList().count(), 1);
  EXPECT_TRUE(mc_.getMachingList().empty());
  EXPECT_EQ(mc_.getMachingValue("+"), "");
  EXPECT_TRUE(mc_.getsnasList().empty());
}

TEST_F(MconfigTest, ReloadReplacesEveryTable) {
  mc_.Load(write("small.gmcfg", kSmall));
  mc_.Load(write("other.gmcfg", R"(<gmgpsscongif mgpssversion="2"><machingconsts><mchconst mgpsskey="-" gpssvalue="m"/></machingconsts></gmgpsscongif>)"));
  EXPECT_EQ(mc_.getVersion(), "2");
  // The second file has no blocks, so the first file's block list is gone rather than merged.
  EXPECT_TRUE(mc_.getblockList().empty());
  EXPECT_EQ(mc_.getMachingValue("+"), "");
  EXPECT_EQ(mc_.getMachingValue("-"), "m");
}

TEST_F(MconfigTest, ReadsTheEncodingTheDocumentDeclares) {
  mc_.Load(write("latin1.gmcfg", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                 "<gmgpsscongif><gpssblocks><gpssblk bkname=\"N\" bkvalue=\"Informaci\xF3n %F3\"/>"
                                 "</gpssblocks></gmgpsscongif>"));
  // The raw byte is read through the declared ISO-8859-1 encoding, and the "%F3" escape yields the
  // same character in the result.
  EXPECT_EQ(mc_.getBlockValue("N"), "Información ó");
}

TEST_F(MconfigTest, BadFilesRaiseAndKeepTheTables) {
  mc_.Load(write("small.gmcfg", kSmall));
  struct Case {
    std::string file;
    std::string messageStart;
  } cases[] = {
      {(dir_ / "missing.gmcfg").string(), "No se pudo leer el archivo \""},
      {write("broken.gmcfg", "<gmgpsscongif><gpssblocks></gmgpsscongif>"), "El archivo \""},
      {write("empty.gmcfg", ""), "El archivo \""},
      {write("other.gmcfg", "<config><gpssblocks/></config>"), "El archivo \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      mc_.Load(c.file);
      FAIL() << "no error";
    } catch (const Error& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind(c.messageStart, 0), 0u) << msg;
      // Every message also contains the file path.
      EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    }
    // After each failure, the tables and version from kSmall are still in place.
    EXPECT_EQ(mc_.getblockList().count(), 3);
    EXPECT_EQ(mc_.getMachingValue("+"), "first");
    EXPECT_EQ(mc_.getVersion(), "1.0 beta%20");
  }
}

// A large section in descending key order, with late duplicates differing in
// case: sorted ascending, the first of each key kept. Loading it one sorted
// insert at a time would move the whole table for every entry.
TEST_F(MconfigTest, LargeDescendingSectionLoadsSortedKeepingTheFirstDuplicate) {
  constexpr int kEntries = 50000;
  std::string xml = "<gmgpsscongif><gpssblocks>";
  // "{:05}" pads to five digits, so text order matches numeric order: 997 becomes "B00997".
  for (int i = kEntries - 1; i >= 0; --i) xml += fmt::format(R"(<gpssblk bkname="B{:05}" bkvalue="v{}"/>)", i, i);
  // Lowercase copies of every 997th key, placed after all the originals, check keep-first across
  // case in a large table.
  for (int i = 0; i < kEntries; i += 997) xml += fmt::format(R"(<gpssblk bkname="b{:05}" bkvalue="late"/>)", i);
  xml += "</gpssblocks></gmgpsscongif>";
  mc_.Load(write("large.gmcfg", xml));

  const auto& blocks = mc_.getblockList();
  ASSERT_EQ(blocks.count(), kEntries);
  for (int i = 0; i < kEntries; ++i) {
    // FAIL ends the test at the first wrong key, instead of reporting thousands of failures.
    if (blocks.key(i) != fmt::format("B{:05}", i)) FAIL() << "entry " << i << " is " << blocks.key(i);
  }
  // "b00997" finds the value stored under "B00997", which shows the late lowercase entry was
  // dropped.
  EXPECT_EQ(mc_.getBlockValue("b00997"), "v997");
  EXPECT_EQ(mc_.getBlockValue("B49999"), "v49999");
}

}  // namespace
}  // namespace kavrel
