/*
 * Tests TSNATable and TListedValues built from the small configuration of MacroFixture: five SNAs
 * and three listed-value tables. SNA lookups by index, by entity and by prefix are checked, as is
 * the grouping of SNAs by entity. The listed values map the choices shown to users to GPSS texts,
 * and one test builds its own table to see what Create keeps when a line is malformed.
 */
#include "logicEngine/Macro/sna_table.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "logicEngine/Macro/listed_values.h"
#include "macro_fixture.h"

namespace kavrel {
namespace {

using SnaTable = testing::MacroFixture;

// Indices follow the configuration order, 0 to 4, and both -1 and 5 throw the same range error.
TEST_F(SnaTable, FollowsTheConfigurationOrder) {
  ASSERT_EQ(snas.GetSNACount(), 5);
  EXPECT_EQ(snas.GetSNA(0).Prefix, "AC1");
  EXPECT_EQ(snas.GetSNA(4).Prefix, "X");
  const TSNA& q = snas.GetSNA(2);
  EXPECT_EQ(q.Prefix, "Q");
  EXPECT_EQ(q.PrefixStr, "Q$");
  EXPECT_EQ(q.PrefixInt, "Q");
  EXPECT_EQ(q.Entity, "Queue");
  EXPECT_EQ(q.Description, "Contenido de la cola");
  for (int i : {-1, 5}) {
    try {
      snas.GetSNA(i);
      FAIL() << i;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Error: Se quiere acceder a un SNA fuera de rango.");
    }
  }
}

TEST_F(SnaTable, EntityAndPrefixLookups) {
  // Entity lookup ignores case. AC1 belongs to the entity "-", and an unknown SNA gives an empty
  // text.
  EXPECT_EQ(snas.GetEntityFrom("q"), "Queue");
  EXPECT_EQ(snas.GetEntityFrom("ac1"), "-");
  EXPECT_EQ(snas.GetEntityFrom("ZZ"), "");
  struct Case {
    const char* sna;
    const char* value;
    const char* prefix;
  } cases[] = {
      {"Q", "COLA", "Q$"}, {"Q", "5", "Q"},    {"Q", "*NUM", "Q"}, {"Q", "*N", ""},  {"Q", "*COLA", "Q"},
      {"Q", "", ""},       {"Q", "A B", ""},   {"q", "COLA", ""},  // exact letter case here
      {"AC1", "", "AC1"},  {"ZZ", "COLA", ""},
  };
  // A name value gives PrefixStr ("Q$"), while a number or a parameter such as *NUM gives
  // PrefixInt ("Q"). Empty, blank-containing or unknown input gives "", and the SNA name must
  // match in case.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sna) + " " + c.value);
    EXPECT_EQ(snas.GetPrefixFrom(c.sna, c.value), c.prefix);
  }
}

TEST_F(SnaTable, EntitiesListGroupsSnasByEntity) {
  const auto list = snas.GetEntitiesList();
  // There are four entity groups, with "-" first; Queue holds two SNAs, Q and then QA.
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.key(0), "-");
  EXPECT_EQ(list.key(1), "Facility");
  EXPECT_EQ(list.key(2), "Queue");
  EXPECT_EQ(list.key(3), "SaveValue");
  const auto& queue = list.object(2);
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].first, "Contenido de la cola");
  EXPECT_EQ(queue[1].second.Prefix, "QA");
}

using ListedValuesTest = testing::MacroFixture;

TEST_F(ListedValuesTest, ChoicesAndLookups) {
  // Table names are found without regard to case ("sino" gives 2), and a show value matches in any
  // case ("no" gives "0").
  ASSERT_EQ(listed.count(), 3);
  EXPECT_EQ(listed.getIndexOf("sino"), 2);
  EXPECT_EQ(listed.getIndexOf("nada"), -1);
  EXPECT_EQ(listed.GetListOf("SiNo"), (std::vector<std::string>{"Si", "No"}));
  EXPECT_EQ(listed.GetGPSSListOf(2), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(listed.getGPSSValueFromShowValue("SiNo", "no"), "0");
  EXPECT_EQ(listed.getGPSSValueFromShowValue("SiNo", "Talvez"), "");
  EXPECT_EQ(listed.getGPSSValueFromShowValue("Nada", "Si"), "");
  EXPECT_TRUE(listed.existsShowValue(2, "SI"));
  EXPECT_TRUE(listed.existsGPSSValue("SiNo", "0"));
  EXPECT_FALSE(listed.existsShowValue(7, "Si"));
  EXPECT_TRUE(listed.GetShowListOf("Nada").empty());
  // The default choice of op_AddSub has an empty GPSS text.
  EXPECT_EQ(listed.getGPSSValueFromShowValue("op_AddSub", "="), "");
  // Quoted parts are not split, and the GPSS text comes back trimmed.
  EXPECT_EQ(listed.GetListOf("Quoted"), (std::vector<std::string>{"Con barra", "Espacios"}));
  EXPECT_EQ(listed.getGPSSValueFromShowValue("Quoted", "Espacios"), "x");
}

// Create stops at B's line with an error, keeping only A's table. A later Create replaces the
// tables, and a choice with no colon gets an empty GPSS text.
TEST(ListedValues, MalformedLineStopsWithTheTablesBuiltSoFar) {
  TSortedStringList<> lines;
  lines.add("A\t1:x");
  lines.add("B\t2:y\t3:z");
  lines.add("C\t3:z");
  TListedValues lv;
  try {
    lv.Create(lines);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Error al Cargar Enumerados.");
  }
  EXPECT_EQ(lv.count(), 1);
  EXPECT_EQ(lv.getName(0), "A");

  TSortedStringList<> choiceWithoutColon;
  choiceWithoutColon.add("D\tsolo");
  lv.Create(choiceWithoutColon);
  EXPECT_EQ(lv.GetGPSSListOf(0), (std::vector<std::string>{""}));
  EXPECT_EQ(lv.GetListOf(0), (std::vector<std::string>{"solo"}));
}

}  // namespace
}  // namespace kavrel
