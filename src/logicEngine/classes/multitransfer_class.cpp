/*
 * Builds the multitransfer model class. multitransferCode produces its three code lines, the class
 * is drawn as a triangle, and the input sits at the apex. The outputs are spread along the base by
 * multitransferOutputX. The part names come from the parsed code.
 */
#include "logicEngine/classes/multitransfer_class.h"

#include "common/error.h"

namespace kavrel {

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 20;

std::string probability(int i) { return "[Prob" + std::to_string(i) + "]"; }

}  // namespace

// For name "M" and 2 outputs, items is "[Prob1];[Prob2]" and exits is
// "Salida1:'[Prob1]';SalidaProb2:'[Prob2]'".
std::vector<std::string> multitransferCode(const std::string& name, int outputs) {
  std::string items, exits;
  for (int i = 1; i <= outputs; ++i) {
    items += (i > 1 ? ";" : "") + probability(i);
    // The first output is Salida1, the others SalidaProb<i>.
    exits += (i > 1 ? ";SalidaProb" : "Salida") + std::to_string(i) + ":'" + probability(i) + "'";
  }
  return {"FUNCTIONDIST\t" + name + "CH,2,{" + items + "}",
          "IN\tEntrada:'" + name + "'='moduleName'",
          "MULTITRANSFER\t" + name + "GO,FN:" + name + "CH,{" + exits + "}"};
}

int multitransferOutputX(int j, int m) {
  // Needs m ≥ 2 so that the divisor m - 1 is not zero.
  const int numerator = j * kWidth, denominator = m - 1;
  int q = numerator / denominator;
  const int twice = 2 * (numerator % denominator);
  // Rounding by the doubled remainder: j=1, m=4 gives 80/3 = 26 r 2, and 4 > 3 rounds up to 27.
  // For ties with m=33, j=1 gives 2.5, which becomes 2, and j=3 gives 7.5, which becomes 8.
  if (twice > denominator || (twice == denominator && q % 2 == 1)) ++q;
  return q;
}

PClassClass createBaseClass(const TMacroEnv& env, const std::string& name, int outputs, const std::string& iconHex) {
  // The output count is checked before anything is built.
  if (outputs < 2) throw Error("Error: una transferencia múltiple necesita al menos dos salidas.");
  auto c = std::make_shared<TClassClass>(env);
  c->setDescription("Multi Transfer");
  c->setClassName(name);
  c->setHeight(kHeight);
  c->setWidth(kWidth);
  c->addPart("Polygonal", "40,0,80,20,0,20", "");
  PModuleClass code = TModuleClass::create(env, multitransferCode(name, outputs));
  code->setName(name);
  c->setModuleClass(code);
  // The input and output names are read from the parsed code, so they match what the code
  // declares.
  c->addPart("Input", "40,0", code->getInputName(0));
  const int m = code->getOutputsCount();
  for (int j = 0; j < m; ++j)
    c->addPart("Output", std::to_string(multitransferOutputX(j, m)) + "," + std::to_string(kHeight),
               code->getOutputName(j));
  c->setAsModelClass();
  c->setImage(iconHex);
  return c;
}

}  // namespace kavrel
