#include "common/text_utils.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(TextUtils, StrLikeIgnoresCaseOnly) {
  EXPECT_TRUE(strLike("Advance", "ADVANCE"));
  EXPECT_FALSE(strLike("ADVANCE", "ADVANCE1"));
  EXPECT_FALSE(strLike("ADVANCE ", "ADVANCE"));
  EXPECT_TRUE(strLike("", ""));
}

TEST(TextUtils, TrimAndUpper) {
  EXPECT_EQ(trim("  dlg_warning \t"), "dlg_warning");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(upperCase("dlg_Warning"), "DLG_WARNING");
}

}  // namespace
}  // namespace kavrel
