/*
 * Tests createBaseClass, which builds a model class that splits one input among m outputs by
 * probability. The class's macro code holds a FUNCTIONDIST line over the properties Prob1 to
 * Probm, an IN line, and a MULTITRANSFER line naming one output per probability. Its figure is a
 * triangle on an 80×20 frame, with the input at the top middle and the outputs spread along the
 * base. The tests check the generated code and parts, the output x positions for several counts,
 * and that every generated class passes validateClassFigure.
 */
#include "logicEngine/classes/multitransfer_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "logicEngine/Macro/mgpss_runner.h"

namespace kavrel {
namespace {

class MultitransferClass : public testing::ShippedMacro {};

TEST_F(MultitransferClass, WorkedExample) {
  const PClassClass c = createBaseClass(*env_, "Multifurcacion", 3);
  EXPECT_EQ(c->getClassName(), "Multifurcacion");
  EXPECT_EQ(c->getModuleClass()->getname(), "Multifurcacion");
  EXPECT_EQ(c->getDescription(), "Multi Transfer");
  EXPECT_EQ(c->getWidth(), 80);
  EXPECT_EQ(c->getHeight(), 20);
  EXPECT_TRUE(c->isModelClass());
  EXPECT_EQ(c->getImage(), "");
  // The lines are tab-separated. The class name prefixes the function name (CH) and the block
  // label (GO). The first output is named Salida1, while later outputs are named SalidaProb2,
  // SalidaProb3 and so on.
  EXPECT_EQ(c->getModuleClass()->getMacroCode(),
            (std::vector<std::string>{
                "FUNCTIONDIST\tMultifurcacionCH,2,{[Prob1];[Prob2];[Prob3]}",
                "IN\tEntrada:'Multifurcacion'='moduleName'",
                "MULTITRANSFER\tMultifurcacionGO,FN:MultifurcacionCH,{Salida1:'[Prob1]';SalidaProb2:'[Prob2]';"
                "SalidaProb3:'[Prob3]'}"}));
  std::vector<std::string> parts;
  for (const TPartType& p : c->parts()) parts.push_back(p.name + " " + p.value + " " + p.ident);
  EXPECT_EQ(parts, (std::vector<std::string>{"Polygonal 40,0,80,20,0,20 ", "Input 40,0 Entrada",
                                             "Output 0,20 Salida1", "Output 40,20 SalidaProb2",
                                             "Output 80,20 SalidaProb3"}));
  // The figure passes the class editor's own checks.
  EXPECT_EQ(validateClassFigure(*c), std::vector<std::string>{});
  // The optional fourth argument becomes the class image unchanged.
  EXPECT_EQ(createBaseClass(*env_, "Caja", 3, "424D00")->getImage(), "424D00");
}

TEST_F(MultitransferClass, OutputsStayOnTheBaseForAnyCount) {
  const struct {
    int m;
    std::vector<int> xs;  // the first ones, then the last
  } cases[] = {{2, {0, 80}}, {3, {0, 40, 80}}, {4, {0, 27, 53, 80}}, {33, {0, 2, 5, 8, 10, 12, 15, 80}},
               {50, {0, 2, 3, 5, 80}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m);
    std::vector<int> xs;
    // Collects the x of the leading outputs listed in the case, then adds the last output
    // separately, because only the first few positions are spelled out.
    for (size_t j = 0; j + 1 < c.xs.size(); ++j) xs.push_back(multitransferOutputX(static_cast<int>(j), c.m));
    xs.push_back(multitransferOutputX(c.m - 1, c.m));
    EXPECT_EQ(xs, c.xs);
    const PClassClass k = createBaseClass(*env_, "Reparto", c.m);
    EXPECT_EQ(k->getModuleClass()->getOutputsCount(), c.m);
    EXPECT_EQ(validateClassFigure(*k), std::vector<std::string>{});
  }
}

TEST_F(MultitransferClass, RefusesABadNameOrTooFewOutputs) {
  for (const char* name : {"Ab", " Caja", "Dos palabras", ""}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(createBaseClass(*env_, name, 3), Error);
  }
  // One output is refused. The smallest count in these tests is 2.
  EXPECT_THROW(createBaseClass(*env_, "Caja", 1), Error);
}

}  // namespace
}  // namespace kavrel
