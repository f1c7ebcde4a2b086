// Every block key of the shipped configuration, walked through the
// instruction that uses it: the emitted line must keep the GPSS columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/text_utils.h"
#include "shipped_walks.h"

namespace kavrel {
namespace {

using testing::Columns;
using testing::columnsOf;
using testing::kWalks;

using ShippedFormats = testing::ShippedMacro;

TEST_F(ShippedFormats, EveryBlockKeyKeepsTheColumns) {
  std::set<std::string> walked;
  for (const auto& w : kWalks) {
    SCOPED_TRACE(std::string(w.key) + ": " + w.mgpss);
    owner = {};
    run({w.mgpss}, "ET");
    const std::string line = owner.exec.empty() ? owner.nonExec.at(0) : owner.exec.back();
    EXPECT_EQ(columnsOf(line), w.line) << "'" << line << "'";
    // The line came through this key's format.
    const std::string format = mc_->getBlockValue(w.key);
    EXPECT_NE(std::find(owner.formats.begin(), owner.formats.end(), format), owner.formats.end());
    walked.insert(upperCase(w.key));
  }
  for (const auto& item : mc_->getblockList()) EXPECT_TRUE(walked.count(upperCase(item.key))) << item.key;
}

TEST_F(ShippedFormats, EveryTemplateParsesAsClassCode) {
  std::set<std::string> names;
  for (const auto& item : mc_->getinstList()) {
    SCOPED_TRACE(item.key);
    names.insert(item.key);
    EXPECT_FALSE(item.object.getDescrip().empty());
    std::vector<std::string> lines;
    appendLines(lines, item.object.getLine());
    owner = {};
    EXPECT_NO_THROW(run(lines, "ET"));
    EXPECT_FALSE(owner.symbols.empty() && item.key != "BUFFER" && item.key != "MARK");
  }
  for (const auto& name : MacroInstructionNames()) EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace kavrel
