/*
 * Spot-checks GetFuncionID for two names, and FormateoNroLinea, which right-aligns a line number
 * in five columns and keeps longer numbers whole.
 */
#include "simulator/compiler/compiler_tables.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(CompilerTables, Lookups) {
  EXPECT_EQ(GetFuncionID("ATN"), 12);
  EXPECT_EQ(GetFuncionID("PI"), 0);
  EXPECT_EQ(FormateoNroLinea(7), "    7");
  EXPECT_EQ(FormateoNroLinea(123456), "123456");
}

}  // namespace
}  // namespace kavrel
