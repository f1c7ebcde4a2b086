#include "logicEngine/model/uniques_manager.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(UniquesManager, TakenValuesGetTheFirstFreeVariantIgnoringCase) {
  TUniquesManager u;
  EXPECT_EQ(u.seizeValue("Label", "Lbl"), "Lbl");
  EXPECT_EQ(u.seizeValue("Label", "LBL"), "LBL1");
  EXPECT_EQ(u.seizeValue("label", "Lbl"), "Lbl2");
  EXPECT_EQ(u.seizeValue("Facility", "7"), "7");
  EXPECT_EQ(u.seizeValue("Facility", "7"), "8");
  EXPECT_EQ(u.seizeValue("Facility", "lbl"), "lbl") << "each key is its own space";

  u.releaseValue("LABEL", "lbl1");
  EXPECT_FALSE(u.isTaken("Label", "LBL1"));
  EXPECT_EQ(u.seizeValue("Label", "Lbl"), "Lbl1");
  u.releaseValue("Label", "Nada");
  u.releaseValue("NoKey", "Lbl");

  std::vector<std::string> lines;
  u.UniquesList(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Label:", "\tLbl, Lbl1, Lbl2", "Facility:", "\t7, 8, lbl"}));
}

TEST(UniquesManager, UniqueNameOverAListOfNames) {
  const struct {
    std::vector<std::string> taken;
    const char* value;
    const char* expected;
  } cases[] = {{{}, "Multifurcacion", "Multifurcacion"},
               {{"MULTIFURCACION"}, "Multifurcacion", "Multifurcacion1"},
               {{"Caja", "caja1", "Cola"}, "Caja", "Caja2"},
               {{"7", "8"}, "7", "9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(solveUniqueName(c.taken, c.value), c.expected);
  }
}

}  // namespace
}  // namespace kavrel
