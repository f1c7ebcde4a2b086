#include "simulator/compiler/compiler_tables.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(CompilerTables, Lookups) {
  EXPECT_EQ(GetSentenciaID("bvariable"), 1);
  EXPECT_EQ(GetSentenciaID("VARIABLE"), 16);
  EXPECT_EQ(GetSentenciaID("SEIZE"), -1);
  EXPECT_EQ(GetBloqueID("advance"), 1);
  EXPECT_EQ(GetBloqueID("SEIZE"), 41);
  EXPECT_EQ(GetBloqueID("WRITE"), 51);
  EXPECT_EQ(GetBloqueID("START"), -1);
  EXPECT_EQ(NombreBloque(41), "SEIZE");
  EXPECT_EQ(GetTokenSNA("sm"), 41);
  EXPECT_EQ(GetTokenSNA("SR"), 40);
  EXPECT_EQ(GetTokenSNA("M"), 22);
  EXPECT_EQ(GetTokenSNA("Z"), 52);
  EXPECT_EQ(GetTokenSNA("CAJA"), -1);
  EXPECT_EQ(GetTokenSNA(""), -1);
  EXPECT_EQ(GetTokenOperadorLogico("NU", 3), 7);
  EXPECT_EQ(GetTokenOperadorLogico("M", 3), 15);
  EXPECT_EQ(GetTokenOperadorLogico("M", 2), -1);
  EXPECT_EQ(GetTokenOperadorLogico("s", 4), 18);
  EXPECT_EQ(GetTokenOperadorLogico("NU", 4), -1);
  EXPECT_EQ(GetTokenOperadorLogico("NU", 1), -1);
  EXPECT_EQ(GetTokenOperadorCondicional("ge", 2), 3);
  EXPECT_EQ(GetTokenOperadorCondicional("MAX", 2), -1);
  EXPECT_EQ(GetTokenOperadorCondicional("MAX", 1), 6);
  EXPECT_EQ(GetTokenOperadorCondicional("T", 1), -1);
  EXPECT_EQ(GetTokenOperadorCondicional("T", 4), 9);
  EXPECT_EQ(GetTokenOperadorCondicional("E", 3), -1);
  // An empty word finds the first empty column of its row.
  EXPECT_EQ(GetTokenOperadorLogico("", 2), 15);
  EXPECT_EQ(GetTokenOperadorLogico("", 3), 17);
  EXPECT_EQ(GetTokenOperadorLogico("", 1), 1);
  EXPECT_EQ(GetTokenOperadorCondicional("", 1), 9);
  EXPECT_EQ(GetTokenOperadorCondicional("", 2), 6);
  EXPECT_EQ(GetTokenOperadorCondicional("", 4), -1);
  EXPECT_EQ(GetFuncionID("ATN"), 12);
  EXPECT_EQ(GetFuncionID("PI"), 0);
  EXPECT_EQ(FormateoNroLinea(7), "    7");
  EXPECT_EQ(FormateoNroLinea(123456), "123456");
}

}  // namespace
}  // namespace kavrel
