/*
 * Drives TMacroTesterRun, which compiles macro source lines into a module class, exposes its
 * properties, inputs and outputs as editable rows, and generates GPSS code from them.
 * compilarClase must succeed before generar can produce code. A failed build logs the reason and
 * the zero-based faulty line, and leaves the previous class in place. symbolTable lists the
 * class's symbols as rows of text columns.
 */
#include "logicEngine/Macro/macro_tester_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mgpss_runner.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;

// An input, a comment, a RECIN whose trailing "..." joins it to the next line, an ADV, a RECOUT
// and an output. Each bracketed name declares a property with a description and a default value.
const Lines kExample{"IN Entrada", "// atiende con el servidor", "RECIN [Servidor:'Servidor'='MAQ'], ...",
                     "[Cola:'Cola de espera'='COLA']", "ADV [Tiempo:'Tiempo de servicio'='10'], 2",
                     "RECOUT [Servidor]", "OUT Salida"};

class MacroTesterRunTest : public testing::ShippedMacro {
 protected:
  TMacroTesterRun run() { return TMacroTesterRun(*env_); }
};

TEST_F(MacroTesterRunTest, FailedBuildLogsTheReasonAndTheFaultyLine) {
  auto r = run();
  EXPECT_FALSE(r.compilarClase({"NADA x", "OUT Salida"}));
  EXPECT_EQ(r.buildLog(), "Compilando Clase...\r\nERROR en Linea 0: Instrucción NADA: Intrucción inválida.\r\n");
  EXPECT_EQ(r.faultyLine(), 0);
  EXPECT_EQ(r.moduleClass(), nullptr);

  // A later fault points at its own source line, counted over comments and joins.
  EXPECT_FALSE(r.compilarClase({"IN Entrada", "// nota", "", "NADA"}));
  // "NADA" is the fourth source line, index 3, after the comment and the blank line.
  EXPECT_EQ(r.faultyLine(), 3);
}

TEST_F(MacroTesterRunTest, FailedBuildKeepsThePreviousClassCode) {
  auto r = run();
  ASSERT_TRUE(r.compilarClase(kExample));
  const PModuleClass good = r.moduleClass();
  // The earlier class is still returned after the failed build, and it can still generate code.
  EXPECT_FALSE(r.compilarClase({"<RARO>"}));
  EXPECT_EQ(r.moduleClass(), good);
  EXPECT_EQ(r.generar(), TMacroTesterRun::GenOutcome::Generated);
}

TEST_F(MacroTesterRunTest, BuildFillsTheTablesAndBothLogs) {
  auto r = run();
  ASSERT_TRUE(r.compilarClase(kExample));
  std::vector<std::string> keys;
  for (const auto& row : r.properties()) keys.push_back(row.key);
  // Each key shows the property name, then "  :", the parameter kind, and the entity in
  // parentheses. The "Nombre" row comes before the declared properties.
  EXPECT_EQ(keys, (Lines{"Nombre", "Servidor  :EntityUse(Facility)", "Cola  :EntityUse(Queue)",
                         "Tiempo  :TSNA(SNA)"}));
  EXPECT_EQ(r.properties()[1].value, "MAQ");
  ASSERT_EQ(r.inputs().size(), 1u);
  EXPECT_EQ(r.inputs()[0].key, "Entrada");
  ASSERT_EQ(r.outputs().size(), 1u);
  EXPECT_EQ(r.outputs()[0].key, "Salida");
  EXPECT_EQ(r.buildLog(),
            "La compilación fue exitosa.\r\nSe han cargado correctamente las propiedades, entradas y salidas\r\n"
            "Antes de generar código debe completar los valores de las mismas.");
  // Until generar runs, the generation log repeats the build log.
  EXPECT_EQ(r.generationLog(), r.buildLog());
}

TEST_F(MacroTesterRunTest, GenerateBeforeAnyBuildSaysSo) {
  auto r = run();
  // With no compiled class, generar returns NoClass and the symbol table has no rows.
  EXPECT_EQ(r.generar(), TMacroTesterRun::GenOutcome::NoClass);
  EXPECT_EQ(r.generationLog(), "La clase no esta creada, no es posible generar código");
  EXPECT_TRUE(r.symbolTable().empty());
}

// A checked output stands for a target already generated: the code then
// writes an explicit transfer to it, also from the class's last instruction.
TEST_F(MacroTesterRunTest, CheckedOutputWritesItsTransfer) {
  // Each pass builds a fresh run, so the two cases share no state.
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    auto r = run();
    ASSERT_TRUE(r.compilarClase(kExample));
    r.properties()[0].value = "Mod1";
    r.inputs()[0].value = "Mod1";
    r.outputs()[0].value = "DESTINO";
    r.outputs()[0].checked = checked;
    ASSERT_EQ(r.generar(), TMacroTesterRun::GenOutcome::Generated);
    std::string exec;
    for (const auto& l : r.execLines()) exec += l + "\n";
    EXPECT_NE(exec.find("SEIZE"), std::string::npos) << exec;
    // "DESTINO" appears in the code only when the output is checked.
    EXPECT_EQ(exec.find("DESTINO") != std::string::npos, checked) << exec;
    EXPECT_EQ(r.generationLog(),
              "Configurando propiedades...\r\nConfigurando Entradas...\r\nConfigurando Salidas...\r\n"
              "Generando código GPSS...\r\nGeneración de código GPSS exitosa.");
  }
}

TEST_F(MacroTesterRunTest, SymbolTableShowsEverySymbolWithItsFlags) {
  auto r = run();
  ASSERT_TRUE(r.compilarClase(kExample));
  const auto rows = r.symbolTable();
  // There is one row per symbol of the compiled class. Column 0 holds the symbol name, and column
  // 4 holds Servidor's value, "MAQ".
  ASSERT_EQ(rows.size(), r.moduleClass()->getSymbols().size());
  EXPECT_EQ(rows[0][0], "Entrada");
  EXPECT_EQ(rows[0][8], "Si");  // the first input
  EXPECT_EQ(rows[1][0], "Servidor");
  EXPECT_EQ(rows[1][4], "MAQ");
  EXPECT_EQ(rows[1][5], "Si");
  EXPECT_EQ(rows[1][10], "Servidor");
}

}  // namespace
}  // namespace kavrel
