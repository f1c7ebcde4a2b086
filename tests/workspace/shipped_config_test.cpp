// The shipped data/gmacroconfig.gmcfg: what the macro instructions and the
// code generator ask of it must be there.
#include <gtest/gtest.h>

#include <string>

#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/sna_table.h"

namespace kavrel {
namespace {

class ShippedConfig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mc_.init();
    mc_.Load(std::string(KAVREL_DATA_DIR) + "/gmacroconfig.gmcfg");
  }
  static Tmconfig mc_;
};
Tmconfig ShippedConfig::mc_;

TEST_F(ShippedConfig, DefinesEveryBlockKeyTheInstructionsAskFor) {
  const char* keys[] = {
      "ADVANCE", "ADVANCE1", "ALTER", "ALTER4", "ALTER5", "ALTER6", "ASSEMBLE", "ASSIGN", "ASSIGN2", "ASSIGN3",
      "BUFFER", "DEPART", "DEPART1", "ENTER", "ENTER1", "EXAMINE", "EXAMINE2", "FAVAIL", "FUNAVAIL",
      "FUNAVAIL1", "FUNAVAIL2", "FUNAVAIL3", "FUNAVAIL4", "FUNAVAIL5", "FUNAVAIL6", "FUNAVAIL7", "FUNCTION",
      "GATE", "GATE1", "GATHER", "GENERATE", "GENERATE1", "GENERATE2", "GENERATE3", "GENERATE4", "INITIAL",
      "INITIAL1", "JOIN", "JOIN1", "LEAVE", "LEAVE1", "LINK", "LINK2", "LOGIC", "LOOP", "MARK", "MATCH",
      "MATRIX", "MATRIXGET1", "MSAVEVALUE", "PREEMPT", "PREEMPT1", "PREEMPT2", "PREEMPT3", "PREEMPT4",
      "PRIORITY", "QTABLE", "QUEUE", "QUEUE1", "RELEASE", "REMOVE", "REMOVE1", "REMOVE2", "REMOVE3", "REMOVE4",
      "REMOVE5", "RETURN", "SAVAIL", "SAVEVALUE", "SAVEVALUE2", "SCAN", "SCAN5", "SEIZE", "SELECT", "SELECT3",
      "SELECT5", "SPLIT", "SPLIT1", "SPLIT2", "STORAGE", "SUNAVAIL", "TABLE", "TABULATE", "TABULATE1",
      "TERMINATE", "TEST", "TEST2", "TRANSFER", "TRANSFER1", "UNLINK", "UNLINK2", "UNLINK3", "UNLINK4",
      "UNLINK5", "VARIABLE"};
  for (const char* key : keys) EXPECT_FALSE(mc_.getBlockValue(key).empty()) << key;
  EXPECT_EQ(mc_.getblockList().count(), static_cast<int>(std::size(keys)));
  // The first columns of every executable block: label (15), blank, name (10).
  EXPECT_EQ(mc_.getBlockValue("SEIZE"), "%-15s SEIZE            %s ");
  EXPECT_EQ(mc_.getBlockValue("TEST"), "%-15s TEST       %-5s %s,%s,%s ");
}

TEST_F(ShippedConfig, MatchingConstantsFitTheCompilersExpressions) {
  EXPECT_EQ(mc_.getMachingValue("paramRef"), "*");
  EXPECT_EQ(mc_.getMachingValue("ComentLine"), "* ");
  for (const char* op : {"+", "-", "#", "/", "@", "^"}) EXPECT_EQ(mc_.getMachingValue(op), op);
  // The compiler's own function names pass unchanged; SQRT is its SQR and PI a number.
  for (const char* f : {"ABS", "SQR", "LOG", "EXP", "SIN", "COS", "TAN", "ASIN", "ACOS", "INT", "NO", "ATN"}) {
    EXPECT_EQ(mc_.getMachingValue(f), f);
  }
  EXPECT_EQ(mc_.getMachingValue("SQRT"), "SQR");
  EXPECT_EQ(mc_.getMachingValue("PI"), "3.14159265358979");
  for (const char* f : {"LNG", "FACT", "SINH", "COSH", "TANH", "SECH", "CSCH", "COTH", "SEC", "CSC", "COT"}) {
    EXPECT_FALSE(mc_.getMachingValue(f).empty()) << f;
  }
  EXPECT_EQ(mc_.getMachingList().count(), 33);
}

}  // namespace
}  // namespace kavrel
