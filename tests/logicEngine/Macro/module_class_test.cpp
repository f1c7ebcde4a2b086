/*
 * Tests TModuleClass, which turns lines of MGPSS class code into instructions and symbols and
 * later writes a module's GPSS lines from them. The fixture reuses the configuration, SNA table
 * and listed values that ShippedMacro loads once per suite, so each test builds only its own
 * class. Tests load code through `load` or `loadFromCode`, read the inputs, outputs and properties
 * found, then give symbols values and call GenCode through `gen`. Load faults come back as one
 * Error text that starts with the first faulty line number and a tab and ends each fault with
 * CRLF.
 */
#include "logicEngine/Macro/module_class.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/error.h"
#include "mgpss_runner.h"

namespace kavrel {
namespace {

using testing::columnsOf;
using Lines = std::vector<std::string>;

class ModuleClassTest : public testing::ShippedMacro {
 protected:
  // Builds through TModuleClass::create on the shared environment; a load fault throws out of the
  // test instead of being returned.
  PModuleClass load(const Lines& code) { return TModuleClass::create(*env_, code); }

  // Returns the whole Error text, so tests can compare the leading line number as well as every
  // fault message.
  static std::string loadError(TModuleClass& mc, const Lines& code) {
    try {
      mc.loadFromCode(code);
    } catch (const Error& e) {
      return e.what();
    }
    return "(no error)";
  }

  // Gives every named symbol its value, every output its own name unless
  // given, then generates one module.
  static void gen(TModuleClass& mc, const std::string& module, const std::map<std::string, std::string>& values,
                  Lines& exec, Lines& nonExec) {
    // Outputs take their own id and inputs the module name first; the loop over `values` runs
    // after, so any name listed there overrides these defaults.
    for (const auto& s : mc.getSymbols()) {
      if (s->getValueType() == "OutPut") s->setValue(s->getSymbolId());
      if (s->getValueType() == "Input") s->setValue(module);
    }
    for (const auto& [name, value] : values) {
      const PSymbol s = mc.getSymbol(name);
      // ASSERT_NE only returns from this helper: an unknown name fails the test and skips GenCode
      // for this call.
      ASSERT_NE(s, nullptr) << name;
      s->setValue(value);
    }
    // GenCode appends to `exec` and `nonExec` without clearing them;
    // PendingLabelStaysWithItsModule relies on this when it gets two lines from two calls.
    mc.GenCode(module, exec, nonExec);
  }
};

TEST_F(ModuleClassTest, ExampleClassGivesItsInputsOutputsAndProperties) {
  auto mc = load({"IN Entrada", "// atiende con el servidor", "RECIN [Servidor:'Servidor'='MAQ'], ...",
                  "[Cola:'Cola de espera'='COLA']", "ADV [Tiempo:'Tiempo de servicio'='10'], 2",
                  "RECOUT [Servidor]", "OUT Salida"});
  EXPECT_EQ(mc->getLinesMach(), (std::vector<int>{0, 2, 4, 5, 6}));
  ASSERT_EQ(mc->getInputsCount(), 1);
  EXPECT_EQ(mc->getInputName(0), "Entrada");
  EXPECT_TRUE(mc->isFirstInput(0));
  ASSERT_EQ(mc->getOutputsCount(), 1);
  EXPECT_EQ(mc->getOutputName(0), "Salida");
  EXPECT_TRUE(mc->isLastOutPut(0));
  // Properties come in the order their brackets first appear, and `Tiempo` takes the type TSNA
  // from its use in ADV.
  ASSERT_EQ(mc->getPropertiesCount(), 3);
  const Lines names{"Servidor", "Cola", "Tiempo"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mc->getPropertyName(i), names[static_cast<size_t>(i)]);
    EXPECT_TRUE(mc->isVisibleProperty(i));
  }
  EXPECT_EQ(mc->getPropertyValue(0), "MAQ");
  EXPECT_EQ(mc->getPropertyHint(1), "Cola de espera");
  EXPECT_EQ(mc->getPropertyType(2), "TSNA");
  // Out of range answers nothing.
  EXPECT_EQ(mc->getPropertyName(3), "");
  // Index -1 and index 99 are both outside the range, and both give an empty answer rather than
  // throwing.
  EXPECT_EQ(mc->getInputName(-1), "");
  EXPECT_FALSE(mc->isLastOutPut(1));
  EXPECT_EQ(mc->getSymbolValue(99), "");
}

TEST_F(ModuleClassTest, FaultyLinesAreAllReportedWithTheirSourceLines) {
  TModuleClass mc(*env_);
  EXPECT_EQ(loadError(mc, {"FOO X", "// nota", "", "SEIZE MAQ", "in Entrada"}),
            "0\tERROR en Linea 0: Instrucción FOO: Intrucción inválida.\r\n"
            "ERROR en Linea 4: Instrucción in: Intrucción inválida.\r\n");
  // A failed load leaves no inputs, outputs or properties.
  EXPECT_EQ(mc.getPropertiesCount(), 0);
  // A fault on a literal line names the literal's source line; dropped lines count.
  EXPECT_EQ(loadError(mc, {"// c", "", "<EXEC>", "MARK [Nada]", "</EXEC>"}),
            "3\tERROR en Linea 3: no se encuentra el simbolo Nada\r\n");
}

TEST_F(ModuleClassTest, SingleLineFaults) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"<exec>", "La directiva <exec> es inválida."},
      {"<EXEC >", "La directiva <EXEC > es inválida."},
      {"in Entrada", "Instrucción in: Intrucción inválida."},
      {"FOO X", "Instrucción FOO: Intrucción inválida."},
      {"SEIZE,MAQ", "Instrucción SEIZE,MAQ: Intrucción inválida."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TModuleClass mc(*env_);
    // A fresh class for each case keeps one case's faults out of the next case's message.
    EXPECT_EQ(loadError(mc, {c.line}), std::string("0\tERROR en Linea 0: ") + c.message + "\r\n");
  }
}

TEST_F(ModuleClassTest, SymbolUsedOnIncompatibleKindsIsAnError) {
  TModuleClass mc(*env_);
  // `Servidor` is first a SEIZE operand and then an output; those kinds clash, so the OUT line
  // (index 1) reports it.
  EXPECT_EQ(loadError(mc, {"SEIZE Servidor", "OUT Servidor"}),
            "1\tERROR en Linea 1: Instrucción OUT: Error: identificador de propiedad [Servidor] repetido sobre "
            "distintos tipos de valor\r\n");
}

TEST_F(ModuleClassTest, NamesDenoteOneSymbolWhateverTheirCase) {
  // The bracketed definition and the lowercase use become one symbol. getSymbol matches exact
  // case, while getSymbolIndex and hideSymbol ignore it.
  auto mc = load({"SEIZE [Servidor:'Facility'='MAQ']", "RELEASE [servidor]"});
  ASSERT_EQ(mc->getSymbols().size(), 1u);
  EXPECT_NE(mc->getSymbol("Servidor"), nullptr);
  EXPECT_EQ(mc->getSymbol("servidor"), nullptr);
  EXPECT_EQ(mc->getSymbolIndex("servidor"), 0);
  EXPECT_EQ(mc->getSymbolIndex("SERVIDOR"), 0);
  EXPECT_EQ(mc->getSymbolIndex("otro"), -1);
  // An unknown name throws; a name that matches in another case hides property 0.
  EXPECT_THROW(mc->hideSymbol("otro"), Error);
  mc->hideSymbol("SERVIDOR");
  EXPECT_FALSE(mc->isVisibleProperty(0));
}

TEST_F(ModuleClassTest, CommentAfterOperandsAndEmptyCode) {
  // Text after `//` is dropped, so the only operand is MAQ.
  auto mc = load({"SEIZE MAQ // atender"});
  Lines exec, nonExec;
  gen(*mc, "M", {}, exec, nonExec);
  ASSERT_EQ(exec.size(), 1u);
  EXPECT_EQ(columnsOf(exec[0]).block, "SEIZE");
  EXPECT_EQ(columnsOf(exec[0]).operands, "MAQ");

  // Empty code gives no instructions and no symbols, and GenCode then writes nothing.
  auto empty = load({});
  EXPECT_TRUE(empty->getInstructions().empty());
  EXPECT_EQ(empty->getInputsCount() + empty->getOutputsCount() + empty->getPropertiesCount(), 0);
  exec.clear();
  empty->GenCode("M", exec, nonExec);
  EXPECT_TRUE(exec.empty());
}

TEST_F(ModuleClassTest, ReloadStartsOutsideLiteralBlocks) {
  TModuleClass mc(*env_);
  // The unclosed `<EXEC>` turns `SEIZE X` into a literal line. The next load has to start outside
  // the block, or `SEIZE MAQ` would be read as a literal as well.
  mc.loadFromCode({"<EXEC>", "SEIZE X"});  // never closed
  EXPECT_EQ(mc.getPropertiesCount(), 0);    // a literal line declares nothing
  mc.loadFromCode({"SEIZE MAQ"});
  ASSERT_EQ(mc.getPropertiesCount(), 1);  // parsed as an instruction this time
  EXPECT_EQ(mc.getPropertyName(0), "MAQ");
}

TEST_F(ModuleClassTest, PendingLabelStaysWithItsModule) {
  // IN after the first block leaves its label pending at the end.
  auto mc = load({"ADV 5", "IN Entrada:'Entrada'='moduleName'"});
  Lines exec, nonExec;
  gen(*mc, "PRIMERO", {}, exec, nonExec);
  // The input's value is the module name, as `gen` sets it, so the pending label becomes PRIMERO.
  EXPECT_EQ(mc->pendingLabel(), "PRIMERO");
  gen(*mc, "SEGUNDO", {}, exec, nonExec);
  ASSERT_EQ(exec.size(), 2u);
  // exec[1] is SEGUNDO's ADVANCE. An empty label shows that PRIMERO's pending label was not put on
  // a block of the next module.
  EXPECT_EQ(columnsOf(exec[1]).label, "");  // not the first module's label
  EXPECT_EQ(mc->pendingLabel(), "SEGUNDO");
}

TEST_F(ModuleClassTest, CloneSharesNothing) {
  auto mc = load({"SEIZE [Servidor:'Facility'='MAQ']"});
  mc->setName("Servidor");
  // The copy keeps name and code but holds its own symbol objects, so a value set on the copy
  // leaves the original unchanged.
  auto copy = mc->clone();
  EXPECT_EQ(copy->getname(), "Servidor");
  EXPECT_EQ(copy->getMacroCode(), mc->getMacroCode());
  copy->getSymbol("Servidor")->setValue("OTRA");
  EXPECT_NE(mc->getSymbol("Servidor")->getValue(), "OTRA");
  EXPECT_NE(copy->getSymbols()[0], mc->getSymbols()[0]);
  try {
    // A name with a blank throws, and the class keeps its old name.
    mc->setName("A b");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Error: nombre de clase inválido.");
  }
  EXPECT_EQ(mc->getname(), "Servidor");
}

TEST_F(ModuleClassTest, GenerationWritesTheModulesLines) {
  const struct {
    Lines code;
    std::map<std::string, std::string> values;
    Lines exec;     // as label|block|operands
    Lines nonExec;  // likewise
  } cases[] = {
      {{"DECLARE [Servidor:'s'='SERVIDOR'],EntityDef,Facility,Unique",
        "DECLARE [Cola:'c'='COLA'],EntityDef,Queue,Unique", "IN Entrada:'Entrada'='moduleName'",
        "RECIN [Servidor],[Cola]", "ADV [Media:'m'='10'],[Desvio:'d'='0']", "RECOUT [Servidor]",
        "OUT Salida:'Salida'"},
       {{"Servidor", "SILLON"}, {"Cola", "FILA"}, {"Media", "16"}, {"Desvio", "4"}},
       {"Caja|QUEUE|FILA", "|SEIZE|SILLON", "|DEPART|FILA", "|ADVANCE|16,4", "|RELEASE|SILLON"},
       {}},
      {{"STORAGE [Almacen:'a'='ALMACEN'],[Capacidad:'c'='2']", "IN Entrada:'Entrada'='moduleName'",
        "ENTER [Almacen]", "LEAVE [Almacen]"},
       {{"Capacidad", "3"}},
       {"Caja|ENTER|ALMACEN", "|LEAVE|ALMACEN"},
       {"ALMACEN|STORAGE|3"}},
      {{"DECLARE [Parametro:'p'='LLEGADA'],EntityDef,Parameter", "IN Entrada:'Entrada'='moduleName'", "<EXEC>",
        "MARK [Parametro]", "</EXEC>"},
       {},
       {"Caja\tMARK LLEGADA"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.front());
    auto mc = load(c.code);
    Lines exec, nonExec;
    gen(*mc, "Caja", c.values, exec, nonExec);
    // Lines in the fixed columns become label|block|operands; literal lines from `<EXEC>` blocks,
    // such as "Caja\tMARK LLEGADA", are compared trimmed.
    auto fields = [](const Lines& lines) {
      Lines out;
      for (const auto& l : lines) {
        const auto col = columnsOf(l);
        out.push_back(col.ok ? col.label + "|" + col.block + "|" + col.operands : trim(l));
      }
      return out;
    };
    EXPECT_EQ(fields(exec), c.exec);
    EXPECT_EQ(fields(nonExec), c.nonExec);
  }
}

TEST_F(ModuleClassTest, GenerationErrorNamesTheInstruction) {
  // With "1 2" as its value, Media makes ADV fail; instructions are counted from 1, so IN, SEIZE,
  // ADV puts ADV at 3.
  auto mc = load({"IN Entrada:'Entrada'='moduleName'", "SEIZE [Servidor:'s'='MAQ']", "ADV [Media:'m'='10']"});
  Lines exec, nonExec;
  try {
    gen(*mc, "Caja", {{"Media", "1 2"}}, exec, nonExec);
    FAIL();
  } catch (const Error& e) {
    // rfind from position 0 only checks that the message starts with this text.
    EXPECT_EQ(std::string(e.what()).rfind("Error en instrucción 3 :", 0), 0u) << e.what();
  }
  // The error does not take back lines written before it: SEIZE's line stays in `exec`.
  EXPECT_EQ(exec.size(), 1u);  // the SEIZE written before stays
}

}  // namespace
}  // namespace kavrel
