/*
 * Exercises TUniquesManager, which hands out texts that are unique within a key, and
 * solveUniqueName, which does the same against a plain list of names. Keys and values compare
 * without regard to case. A taken text gets the lowest free numeric suffix appended to it, while a
 * purely numeric text moves on to the next free number instead. The first test also covers release
 * and the listing, the second replays a long seize/release script, and the third runs a table of
 * lists.
 */
#include "logicEngine/model/uniques_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

TEST(UniquesManager, TakenValuesGetTheFirstFreeVariantIgnoringCase) {
  TUniquesManager u;
  EXPECT_EQ(u.seizeValue("Label", "Lbl"), "Lbl");
  // "LBL" clashes with "Lbl" when case is ignored, so 1 is appended to the text exactly as passed,
  // keeping its capitals.
  EXPECT_EQ(u.seizeValue("Label", "LBL"), "LBL1");
  // The key "label" is the same space as "Label". Lbl and LBL1 are taken, so the first free suffix
  // is 2.
  EXPECT_EQ(u.seizeValue("label", "Lbl"), "Lbl2");
  EXPECT_EQ(u.seizeValue("Facility", "7"), "7");
  // A numeric text gets no suffix: a taken "7" yields "8", not "71".
  EXPECT_EQ(u.seizeValue("Facility", "7"), "8");
  EXPECT_EQ(u.seizeValue("Facility", "lbl"), "lbl") << "each key is its own space";

  // Release matches both key and value ignoring case, so "LABEL"/"lbl1" frees "LBL1".
  u.releaseValue("LABEL", "lbl1");
  EXPECT_FALSE(u.isTaken("Label", "LBL1"));
  // The freed suffix 1 is again the lowest free one, so it is reused before 3.
  EXPECT_EQ(u.seizeValue("Label", "Lbl"), "Lbl1");
  // Releasing an untaken value or an unknown key changes nothing, as the listing below confirms.
  u.releaseValue("Label", "Nada");
  u.releaseValue("NoKey", "Lbl");

  std::vector<std::string> lines;
  u.UniquesList(lines);
  // Each key gives a "Name:" line, here in the order the keys were first used, then one tab-led
  // line of its values joined by ", ". Lbl1 comes before Lbl2 even though it was seized after it,
  // so values are not listed in seize order.
  EXPECT_EQ(lines, (std::vector<std::string>{"Label:", "\tLbl, Lbl1, Lbl2", "Facility:", "\t7, 8, lbl"}));
}

// Each step seizes (+) or releases (-) a text in one space; a seize answers
// the lowest free variant of that whole text.
TEST(UniquesManager, VariantsAreTheLowestFreeOnesOfTheWholeText) {
  struct Step {
    char op;
    const char* value;
    const char* answer;  // what a seize gives
  };
  const std::vector<Step> steps{
      {'+', "COLA", "COLA"},   {'+', "COLA", "COLA1"},   {'+', "COLA", "COLA2"},  {'+', "COLA", "COLA3"},
      {'+', "COLA1", "COLA11"}, {'+', "cola1", "cola12"}, {'-', "COLA2", ""},      {'-', "COLA1", ""},
      {'+', "COLA", "COLA1"},   {'+', "COLA", "COLA2"},   {'+', "COLA", "COLA4"},  {'-', "COLA11", ""},
      {'+', "COLA1", "COLA11"}, {'-', "COLA12", ""},      {'+', "Cola", "Cola5"},  {'+', "COLA1", "COLA12"},
      {'+', "COLA5", "COLA51"}, {'+', "COLA", "COLA6"},   {'+', "COLA6", "COLA61"}, {'+', "COLA10", "COLA10"},
      {'+', "COLA", "COLA7"},   {'-', "COLA10", ""},      {'-', "COLA3", ""},      {'+', "COLA", "COLA3"},
      {'+', "COLA", "COLA8"},   {'+', "COLA9", "COLA9"},  {'+', "COLA", "COLA10"}, {'+', "COLA", "COLA13"},
      {'+', "COLA", "COLA14"},
  };
  // A taken COLA1 becomes COLA11, a suffix on the whole text rather than COLA2. Near the end,
  // COLA1 to COLA9 are taken (COLA5 through "Cola") and COLA10 has been released, so seizing COLA
  // gives COLA10. The next seize skips the taken COLA11 and COLA12 and lands on COLA13.
  TUniquesManager u;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.op == '+') {
      // The step index in the message points at the failing row of the script.
      EXPECT_EQ(u.seizeValue("Queue", s.value), s.answer) << "step " << i;
    } else {
      // A release row must name a taken value, so a wrong script row shows up here instead of
      // passing as a silent no-op.
      EXPECT_TRUE(u.isTaken("Queue", s.value)) << "step " << i;
      u.releaseValue("Queue", s.value);
    }
  }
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
    // The rows follow the manager's rules: an empty list keeps the value, MULTIFURCACION blocks
    // Multifurcacion ignoring case, Caja and caja1 taken give Caja2, and 7 and 8 taken give 9.
    EXPECT_EQ(solveUniqueName(c.taken, c.value), c.expected);
  }
}

}  // namespace
}  // namespace kavrel
