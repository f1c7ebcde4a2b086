// The shipped data/gmacroconfig.gmcfg: what the macro instructions and the
// code generator ask of it must be there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/sna_table.h"

namespace kavrel {
namespace {

class ShippedConfig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    config_ = std::make_unique<Tmconfig>();
    config_->init();
    config_->Load(std::string(KAVREL_DATA_DIR) + "/gmacroconfig.gmcfg");
  }
  static void TearDownTestSuite() { config_.reset(); }
  static std::unique_ptr<Tmconfig> config_;
  const Tmconfig& mc_ = *config_;
};
std::unique_ptr<Tmconfig> ShippedConfig::config_;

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
  // The rest keep their names, which the compiler reads as well (each name
  // compiled in a VARIABLE: generated_code_compiles_test).
  for (const char* f : {"LNG", "FACT", "SINH", "COSH", "TANH", "SECH", "CSCH", "COTH", "SEC", "CSC", "COT"}) {
    EXPECT_EQ(mc_.getMachingValue(f), f);
  }
  EXPECT_EQ(mc_.getMachingList().count(), 33);
}

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

TEST_F(ShippedConfig, SnaTableCoversTheCompilersSnas) {
  TSNATable snas;
  snas.Create(mc_.getsnasList());
  // Every SNA code of the compiler except MX, whose coordinates an operand of
  // the form prefix:entity cannot carry.
  const char* entitySnas[] = {"BV", "CA", "CC", "CH", "CM", "CT", "F", "FC", "FI", "FN", "FR", "FT", "FV",
                              "GN", "GT", "LS", "MB", "MP", "N", "P", "Q", "QA", "QC", "QM", "QT", "QX",
                              "QZ", "R", "S", "SA", "SC", "SE", "SF", "SM", "SR", "ST", "SV", "TB", "TC",
                              "TD", "V", "W", "X"};
  for (const char* code : entitySnas) {
    SCOPED_TRACE(code);
    EXPECT_NE(snas.GetEntityFrom(code), "-");
    EXPECT_EQ(snas.GetPrefixFrom(code, "NOMBRE"), std::string(code) + "$");
    EXPECT_EQ(snas.GetPrefixFrom(code, "7"), code);
  }
  for (const char* code : {"AC1", "C1", "M1", "TG1", "XN1", "Z1", "PR"}) {
    EXPECT_EQ(snas.GetEntityFrom(code), "-") << code;
    EXPECT_EQ(snas.GetPrefixFrom(code, ""), code) << code;
  }
  // The prefixes the definition instructions rely on.
  EXPECT_EQ(snas.GetPrefixFrom("RN", "2"), "RN");
  EXPECT_EQ(snas.GetPrefixFrom("FN", "DIST"), "FN$");
  EXPECT_EQ(snas.GetPrefixFrom("X", "TOTAL"), "X$");
  EXPECT_EQ(snas.GetPrefixFrom("LS", "SWA"), "LS$");
  EXPECT_EQ(snas.GetPrefixFrom("LR", "SWA"), "LS$");  // a reset switch is still an LS target
  EXPECT_EQ(snas.GetEntityFrom("LR"), "LogicSwich");
}

TEST_F(ShippedConfig, EnumerationsOfferWhatInstructionsAndCompilerExpect) {
  TListedValues lv;
  lv.Create(mc_.getlistedvaluesList());
  struct Case {
    const char* name;
    std::vector<std::string> gpssAllowed;  // the words the compiler accepts there
  } cases[] = {
      {"op_AddSub", {"", "+", "-"}},
      {"op_Relac", {"E", "G", "GE", "L", "LE", "NE"}},
      {"op_RelacMaxMin", {"", "E", "G", "GE", "L", "LE", "NE", "MAX", "MIN"}},
      {"op_MaxMin", {"MAX", "MIN"}},
      {"op_Logic_Faci", {"FNV", "FV", "I", "NI", "NU", "U"}},
      {"op_Logic_Swich", {"LR", "LS"}},
      {"op_Logic_Tran", {"M", "NM"}},
      {"op_Logic_Stor", {"SE", "SF", "SNE", "SNF", "SNV", "SV"}},
      {"op_Swich", {"S", "R", "I"}},
      {"PriorityMode", {"", "PR"}},
      {"RemoveMode", {"", "RE", "CO"}},
      {"PreemptRemoveMode", {"", "RE"}},  // PREEMPT E takes RE only
      {"OperationMode", {"", "ALL"}},
      {"PriorityOption", {"", "PR"}},
      {"UnlinkOption", {"", "BACK"}},  // UNLINK D is BACK or a parameter, never PR
      {"LinkMode", {"", "FIFO", "LIFO"}},
      {"FuncTypes", {"C", "D", "E", "L", "M"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto gpss = lv.GetGPSSListOf(c.name);
    ASSERT_FALSE(gpss.empty());
    for (const auto& g : gpss) {
      EXPECT_NE(std::find(c.gpssAllowed.begin(), c.gpssAllowed.end(), g), c.gpssAllowed.end()) << g;
    }
  }
  EXPECT_EQ(lv.getGPSSValueFromShowValue("op_AddSub", "="), "");
  EXPECT_EQ(lv.getGPSSValueFromShowValue("OperationMode", "Todos"), "ALL");
  EXPECT_EQ(lv.getGPSSValueFromShowValue("PriorityOption", "Prioridad"), "PR");
  EXPECT_EQ(lv.getGPSSValueFromShowValue("FuncTypes", "Discreta"), "D");
  EXPECT_EQ(lv.getGPSSValueFromShowValue("FuncTypes", "Eval"), "E");
  EXPECT_TRUE(lv.existsShowValue("op_Swich", "Reset"));
  // A choice with an empty GPSS text stands for "take the next operand".
  EXPECT_EQ(lv.getGPSSValueFromShowValue("LinkMode", "Parámetro"), "");
  EXPECT_GE(lv.count(), 18);
}

}  // namespace
}  // namespace kavrel
