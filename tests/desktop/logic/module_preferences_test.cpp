/*
 * Checks two rules behind the module preferences form: how the generation-force box is shown from
 * the two order flags and the force flag, and how a picture's sides are clamped before use.
 */
#include "desktop/logic/module_preferences.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(ModulePreferences, GenForceIsForcedOnUnlessBothOrderFlagsAreOn) {
  const struct {
    bool noInputsMod, byLinks, force;
    TGenForceState shown;
  } cases[] = {{true, true, false, {false, true}}, {false, true, false, {true, false}},
               {true, false, false, {true, false}}, {true, true, true, {true, true}},
               {false, false, false, {true, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.noInputsMod << c.byLinks << c.force);
    EXPECT_EQ(genForceState(c.noInputsMod, c.byLinks, c.force), c.shown);
  }
}

TEST(ModulePreferences, PictureSidesAreKeptBetween50And100) {
  // Each side is clamped on its own to 50..100: 130 drops to 100, 40 rises to 50, 200 drops to 100
  // and 0 rises to 50.
  EXPECT_EQ(pictureTargetSize(130, 65), (TPictureSize{100, 65}));
  EXPECT_EQ(pictureTargetSize(40, 200), (TPictureSize{50, 100}));
  EXPECT_EQ(pictureTargetSize(0, 0), (TPictureSize{50, 50}));
}

}  // namespace
}  // namespace kavrel
