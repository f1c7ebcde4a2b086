// Every line the shipped block formats emit must compile with our own GPSS
// compiler, so that the generator and the compiler cannot drift apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "logicEngine/Macro/line_format.h"
#include "logicEngine/Macro/shipped_walks.h"
#include "simulator/compiler/editor.h"

namespace kavrel {
namespace {

using testing::columnsOf;

class GeneratedCodeCompiles : public testing::ShippedMacro {
 protected:
  // The generated lines (definitions first, as a program places them), then
  // one TERMINATE for every label the lines use but do not define.
  std::string program(const std::vector<std::string>& extraLabels) const {
    std::string src;
    std::set<std::string> defined;
    for (const auto* lines : {&owner.nonExec, &owner.exec}) {
      for (const auto& l : *lines) {
        src += l + "\r\n";
        defined.insert(upperCase(columnsOf(l).label));
      }
    }
    std::vector<std::string> labels(std::begin(testing::kWalkLabels), std::end(testing::kWalkLabels));
    labels.insert(labels.end(), extraLabels.begin(), extraLabels.end());
    if (!owner.nextLabel.empty()) labels.push_back(owner.nextLabel);  // left for the next module's block
    for (const auto& s : owner.symbols) {
      if (s->getValueType() == "OutPut") labels.push_back(s->getValue());
    }
    for (const auto& label : labels) {
      if (defined.insert(upperCase(label)).second) {
        src += GPSSLineLayout(label, "TERMINATE", "1", "", std::nullopt) + "\r\n";
      }
    }
    if (owner.exec.empty() && owner.nonExec.empty()) src += GPSSLineLayout("", "TERMINATE", "1", "", std::nullopt);
    return src;
  }

  static void expectCompiles(const std::string& src) {
    TEditor editor;
    const TResultadoCompilacion r = editor.Compilar(src);
    EXPECT_TRUE(r.Exito()) << r.errores << r.mensajeFallo << "\n" << src;
  }
};

TEST_F(GeneratedCodeCompiles, EveryWalkedBlockKey) {
  for (const auto& w : testing::kWalks) {
    SCOPED_TRACE(std::string(w.key) + ": " + w.mgpss);
    owner = {};
    run({w.mgpss}, "ET");
    expectCompiles(program({}));
  }
}

TEST_F(GeneratedCodeCompiles, EveryTemplateWithItsDefaults) {
  for (const auto& item : mc_->getinstList()) {
    SCOPED_TRACE(item.key);
    std::vector<std::string> lines;
    appendLines(lines, item.object.getLine());
    owner = {};
    run(lines, "ET");
    expectCompiles(program({"ROTULO", "CONJUGADO"}));
  }
}

}  // namespace
}  // namespace kavrel
