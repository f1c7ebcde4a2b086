#include "desktop/logic/value_grids.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

struct TListCase {
  const char* value;
  TGridRow cells;
  const char* back;  // what the cells give back
};

TEST(ValueGrids, ListsGoIntoCellsAndBack) {
  const TListCase cases[] = {
      {"{a;b;c}", {"a", "b", "c"}, "{a;b;c}"},
      {"{ 10% ; 20% }", {"10%", "20%"}, "{10%;20%}"},
      {"{'x;y';Q1}", {"'x;y'", "Q1"}, "{'x;y';Q1}"},  // a quoted ";" is no separator
      {"{a;;b}", {"a", "", "b"}, "{a;b}"},             // a blank item is left out
      {"", {}, ""},
      {"{ }", {""}, ""},                               // nothing in it: no value
      {"abc", {"abc"}, "{abc}"},                       // not a list: kept whole
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ListCells(c.value), c.cells) << c.value;
    EXPECT_EQ(ListText(ListCells(c.value)), c.back) << c.value;
  }
}

TEST(ValueGrids, MatrixRowsArePaddedToTheWidest) {
  const auto rows = MatrixCells("{{10%;20%;30%};{ 5% }}");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TGridRow{"10%", "20%", "30%"}));
  EXPECT_EQ(rows[1], (TGridRow{"5%", "", ""}));
  EXPECT_EQ(MatrixText(rows), "{{10%;20%;30%};{5%}}");
  // A row left blank is no row; nothing at all is no value.
  EXPECT_EQ(MatrixText({{"Q1", "S2"}, {"", ""}, {"F3"}}), "{{Q1;S2};{F3}}");
  EXPECT_EQ(MatrixText({{"", ""}}), "");
  EXPECT_EQ(MatrixCells("Q$Cola"), (std::vector<TGridRow>{{"Q$Cola"}}));
}

TEST(ValueGrids, PairsAndTables) {
  EXPECT_EQ(PairCells("0.5 | FN$Tiempo"), (TPairCells{"0.5", "FN$Tiempo"}));
  EXPECT_EQ(PairCells("V$Demora"), (TPairCells{"", "V$Demora"}));
  EXPECT_EQ(PairText({"0.5", "3"}), "0.5|3");
  EXPECT_EQ(PairText({"", "3"}), "3");
  // A long table holds a line break after every sixth pair.
  const auto pairs = TableCells("{0|1;.1|2;.2|3;.3|4;.4|5;.5|6\r\n;1|7}");
  ASSERT_EQ(pairs.size(), 7u);
  EXPECT_EQ(pairs[5], (TPairCells{".5", "6"}));
  EXPECT_EQ(pairs[6], (TPairCells{"1", "7"}));
  EXPECT_EQ(TableText({{"0", "1"}, {"", ""}, {"1", "7"}}), "{0|1;1|7}");
}

}  // namespace
}  // namespace kavrel
