/*
 * Checks how TMacroInstruction writes code. The probe subclass sends its label and operand either
 * to a configured block format looked up by key or to the fixed column layout, and FakeOwner
 * collects the executable and non-executable lines. A second test checks that first/last marking
 * follows isExecInstruction, and that getParam rejects indexes outside the parameter list.
 */
#include "logicEngine/Macro/macro_instruction.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "fake_owner.h"
#include "logicEngine/Macro/inst_param.h"
#include "macro_fixture.h"

namespace kavrel {
namespace {

// A minimal instruction: one EntityUse operand, written through a block key
// or through the fixed layout.
class TmiProbe : public TMacroInstruction {
 public:
  TmiProbe(IInsctructionOwner* owner, const TMacroEnv& env, const std::string& operand, std::string key, bool exec)
      : TMacroInstruction(owner, env), key_(std::move(key)), exec_(exec) {
    // Building the parameter registers "MAQ" as a symbol on the owner, and the first test checks
    // this right after construction.
    AddParam(ParamFactory(this, env, operand, "EntityUse", "Facility"));
  }
  bool isExecInstruction() const override { return exec_; }
  void genCode() override {
    const std::string label = Owner->getNextLabel();
    if (key_.empty()) {
      AddExecCodeLine(label, "SEIZE", std::nullopt, getParam(0)->getValue(), "");
      // The "%" signs in the opcode and comment are written as they are, because the fixed layout
      // does not read format slots.
      AddNonExecCodeLine("", "X%", std::string("100%"), "", "");
    } else {
      // The key lookup ignores case, so "seize" finds the SEIZE block; the label fills the first
      // slot and the operand the second.
      AddExecCodeLine(key_, {label, getParam(0)->getValue()});
    }
  }

 private:
  std::string key_;
  bool exec_;
};

using MacroInstruction = testing::MacroFixture;

TEST_F(MacroInstruction, WritesThroughTheBlockFormatsOrTheFixedLayout) {
  testing::FakeOwner owner;
  TmiProbe configured(&owner, env, "MAQ", "seize", true);
  ASSERT_TRUE(owner.symbol("MAQ"));  // the parameter registered through the instruction
  owner.SetNextLabel("ET1");
  configured.genCode();
  TmiProbe unknownKey(&owner, env, "MAQ", "NO_SUCH_BLOCK", true);
  unknownKey.genCode();  // an undefined key has an empty format: no line
  TmiProbe tooFew(&owner, env, "MAQ", "THREE", true);
  tooFew.genCode();
  TmiProbe fixed(&owner, env, "MAQ", "", true);
  owner.SetNextLabel("ET2");
  fixed.genCode();

  // The expected lines: one from the configured block, none from the unknown key, four error lines
  // from THREE (three slots, two arguments), and one from the fixed layout.
  ASSERT_EQ(owner.exec.size(), 1u + 4u + 1u);
  EXPECT_EQ(owner.exec[0], "ET1             SEIZE MAQ");
  EXPECT_EQ(owner.exec[1].rfind("ERROR! ", 0), 0u);
  EXPECT_EQ(owner.exec[2], "Formato = %s %s %s");
  // Argument 0 is the label, which is empty here.
  EXPECT_EQ(owner.exec[3], "0: ");
  EXPECT_EQ(owner.exec[4], "1: MAQ");
  EXPECT_EQ(owner.exec[5], "ET2             SEIZE            MAQ ");
  ASSERT_EQ(owner.nonExec.size(), 1u);
  EXPECT_EQ(owner.nonExec[0], std::string(15, ' ') + " X%        " + std::string(7, ' ') +
                                  std::string(20, ' ') + " ;100%");
}

TEST_F(MacroInstruction, FirstAndLastFollowExecutability) {
  testing::FakeOwner owner;
  TmiProbe exec(&owner, env, "MAQ", "SEIZE", true);
  TmiProbe def(&owner, env, "MAQ", "SEIZE", false);
  EXPECT_TRUE(exec.setAsFirst());
  EXPECT_TRUE(exec.isFirst());
  // def is not executable, so setAtLast refuses it and it stays unmarked.
  EXPECT_FALSE(def.setAtLast());
  EXPECT_FALSE(def.isLast());
  // The probe holds a single parameter, at index 0.
  EXPECT_EQ(exec.getParam(1), nullptr);
  EXPECT_EQ(exec.getParam(-1), nullptr);
}

}  // namespace
}  // namespace kavrel
