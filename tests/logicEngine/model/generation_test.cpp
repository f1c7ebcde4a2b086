/*
 * Tests GPSS code generation from models assembled with ModelBuilder on the shipped classes. Each
 * test builds atomic and composed modules, links them, and sometimes changes module order or
 * generation preferences. It then runs GenerateGPSSCode and compares the lines, usually compiling
 * them with TEditor as well. The tests also check the maps that generation leaves behind:
 * getTraceByLine gives each line's module path, getModuleGenLines gives each module's line list,
 * and generation warnings are recorded together with the mark and hint set on the offending
 * module.
 */
#include <gtest/gtest.h>

#include "logicEngine/model/model_builder.h"
#include "logicEngine/model/model_fixture.h"
#include "simulator/compiler/editor.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;

class GenerationTest : public testing::ShippedClassesFixture {
 protected:
  // Returns only what this generation run produced, because the vector passed in starts empty.
  Lines generate() {
    Lines lines;
    model.GenerateGPSSCode(lines);
    return lines;
  }

  static void expectCompiles(const Lines& program) {
    std::string src;
    // The lines are joined with CRLF and compiled as one source. On failure, the message shows the
    // compiler errors and the full source.
    for (const auto& l : program) src += l + "\r\n";
    TEditor editor;
    const TResultadoCompilacion r = editor.Compilar(src);
    EXPECT_TRUE(r.Exito()) << r.errores << r.mensajeFallo << "\n" << src;
  }

  // Adds modules and links to the fixture's model, taking classes from the shipped set.
  testing::ModelBuilder b{model, *shipped_};
};

// Llegada (no inputs, its output last) -> Caja (a storage) -> Salida.
TEST_F(GenerationTest, LinkedModulesRunStraightOnAndTheLineMapNamesEachLine) {
  b.atomic("Llegadas", "Llegada");
  b.atomic("Almacen", "Caja");
  b.atomic("Sumidero", "Salida");
  b.link("Llegada.Salida", "Caja.Entrada");
  b.link("Caja.Salida", "Salida.Entrada");
  const Lines program = generate();
  // The STORAGE declaration comes first. Each module's lines then follow in link order, so
  // GENERATE falls straight into Caja without any TRANSFER.
  const Lines expected = {
      "ALMACEN         STORAGE          2 ",
      "                GENERATE         10,0 ",
      "Caja            QUEUE            COLA ",
      "                ENTER            ALMACEN ",
      "                DEPART           COLA ",
      "                ADVANCE          10,0 ",
      "                LEAVE            ALMACEN ",
      "Salida          TERMINATE        1 ",
  };
  EXPECT_EQ(program, expected);
  expectCompiles(program);
  EXPECT_TRUE(model.getGenerationWarnings().empty());

  const std::vector<std::string> trace = {"Modelo/Caja", "Modelo/Llegada", "Modelo/Caja", "Modelo/Caja",
                                          "Modelo/Caja", "Modelo/Caja",    "Modelo/Caja", "Modelo/Salida"};
  for (int line = 0; line < static_cast<int>(program.size()); ++line) {
    EXPECT_EQ(model.getTraceByLine(line), trace[static_cast<size_t>(line)]) << line;
  }
  EXPECT_EQ(model.getTraceByLine(8), "");
  EXPECT_EQ(model.getModuleGenLines(b.find("Caja").getModuleID()), (std::vector<int>{2, 3, 4, 5, 6, 0}));
  EXPECT_EQ(model.getModuleGenLines(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 7}));

  // Caja first: Llegada's lines no longer lead into Caja and must jump there.
  model.ChangeModuleOrderOf(0, {"Caja"});
  TGenPreferences p;
  p.GenNoInputsMod = false;
  model.setGenPreferences(0, p);
  const Lines reordered = generate();
  ASSERT_EQ(reordered.size(), 9u);
  EXPECT_EQ(reordered[7], "                GENERATE         10,0 ");
  // With Caja placed first, Llegada's GENERATE ends the program, so a TRANSFER is appended to
  // reach Caja. That extra line is traced to Llegada.
  EXPECT_EQ(reordered[8], "                TRANSFER         ,Caja ");
  EXPECT_EQ(model.getTraceByLine(8), "Modelo/Llegada");
  expectCompiles(reordered);
}

TEST_F(GenerationTest, AnEmptyModelGivesAnEmptyProgram) { EXPECT_TRUE(generate().empty()); }

// A composed module hands its Tiempo down to the server inside it and names
// itself in comments.
TEST_F(GenerationTest, ComposedModulesPassValuesDownAndWriteTheirComments) {
  b.atomic("Llegadas", "Llegada");
  TComposedModule& atencion = b.composed("Atencion", 1, 1);
  b.atomic("Servidor", "Caja", "Atencion");
  b.atomic("Sumidero", "Salida");
  b.link("Llegada.Salida", "Atencion.Entrada 1");
  b.link("Atencion.Entrada 1", "Caja.Entrada");
  b.link("Caja.Salida", "Atencion.Salida 1");
  b.link("Atencion.Salida 1", "Salida.Entrada");
  b.set("Caja", "Media", "[Tiempo:'Tiempo de atención'='12']");
  // The composed module's Tiempo, 15, replaces the default 12 in Caja's Media, giving ADVANCE
  // 15,0.
  atencion.setPropertyValue("Tiempo", "15");
  TGenPreferences p = atencion.GetGenPreferences();
  p.GenAddExeModName = true;
  p.GenAddNonExeModName = true;
  atencion.SetGenPreferences(p);
  THeadAndFoot h;
  h.GenAddExeHead = true;
  // The head text is split at CRLF into one comment line per piece, "* Cajas" and "* de atención".
  h.ExeHead = "Cajas\r\nde atención";
  atencion.SetHeadAndFoot(h);

  const Lines program = generate();
  const Lines expected = {
      "* Atencion",
      "                GENERATE         10,0 ",
      "* Atencion",
      "* Cajas",
      "* de atención",
      "Caja            QUEUE            COLA ",
      "                SEIZE            SERVIDOR ",
      "                DEPART           COLA ",
      "                ADVANCE          15,0 ",
      "                RELEASE          SERVIDOR ",
      "Salida          TERMINATE        1 ",
  };
  EXPECT_EQ(program, expected);
  // The composed module's input takes the label of the first line behind it, Caja.
  EXPECT_EQ(atencion.getInput(0)->getLabel(), "Caja");
  for (int line : {5, 6, 9}) EXPECT_EQ(model.getTraceByLine(line), "Modelo/Atencion/Caja");
  EXPECT_EQ(model.getTraceByLine(0), "") << "comments belong to no atomic module";
  expectCompiles(program);
}

TEST_F(GenerationTest, ANonExecutableLineTracesToItsModulePath) {
  // Storage declarations are traced through their full module path, here the composed module
  // Atencion.
  b.composed("Atencion", 0, 0);
  b.atomic("Almacen", "Caja", "Atencion");
  const Lines program = generate();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program[0], "ALMACEN         STORAGE          2 ");
  EXPECT_EQ(model.getTraceByLine(0), "Modelo/Atencion/Caja");
}

// Preferences decide which children are visited and whether generation leaves
// a composed module through its outputs.
TEST_F(GenerationTest, PreferencesDecideWhatIsReached) {
  struct Case {
    const char* name;
    bool byInputs, noInputs, byLinks, force;
    bool generated;  // the unlinked Suelto inside Grupo
  };
  // Suelto is linked to nothing inside Grupo. It is generated in every case except the one where
  // GenForce is off and the other three preferences are on. Fin is reached through the input link
  // and is generated in every case.
  const Case cases[] = {
      {"defaults", true, true, true, true, true},
      {"links and inputs only", true, true, true, false, false},
      {"without modules lacking inputs forcing stays", true, false, true, false, true},
      {"not by links", true, true, false, false, true},
      {"not by inputs", false, true, true, false, true},
  };
  b.atomic("Llegadas", "Llegada");
  TComposedModule& grupo = b.composed("Grupo", 1, 0);
  b.atomic("Sumidero", "Fin", "Grupo");
  b.atomic("Sumidero", "Suelto", "Grupo");
  b.link("Llegada.Salida", "Grupo.Entrada 1");
  b.link("Grupo.Entrada 1", "Fin.Entrada");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGenPreferences p;
    p.GenbyInputs = c.byInputs;
    p.GenNoInputsMod = c.noInputs;
    p.GenByLinks = c.byLinks;
    p.GenForce = c.force;
    grupo.SetGenPreferences(p);
    const Lines program = generate();
    EXPECT_EQ(model.getModuleGenLines(b.find("Suelto").getModuleID()).size(), c.generated ? 1u : 0u);
    EXPECT_EQ(model.getModuleGenLines(b.find("Fin").getModuleID()).size(), 1u);
  }
}

TEST_F(GenerationTest, WithoutDepthGenerationLeavesThroughOutputsLater) {
  b.atomic("Llegadas", "Llegada");
  TComposedModule& grupo = b.composed("Grupo", 1, 1);
  b.atomic("Prioridad", "Prio", "Grupo");
  b.atomic("Sumidero", "Fin");
  b.atomic("Sumidero", "Antes");
  b.link("Llegada.Salida", "Grupo.Entrada 1");
  b.link("Grupo.Entrada 1", "Prio.Entrada");
  b.link("Prio.Salida", "Grupo.Salida 1");
  b.link("Grupo.Salida 1", "Fin.Entrada");
  // The main order puts Antes before Fin. Generating in depth still places Fin right after Prio,
  // because Prio leads into Fin through Grupo's output.
  model.ChangeModuleOrderOf(0, {"Llegada", "Grupo", "Antes", "Fin"});
  EXPECT_EQ(generate()[2], "Fin             TERMINATE        1 ") << "in depth Fin follows Prio";

  TGenPreferences p;
  p.GenDeep = false;
  grupo.SetGenPreferences(p);
  // With GenDeep off, generation leaves Grupo only later, in the main order. Prio's line is
  // therefore followed by a TRANSFER to Fin, with Antes in between.
  const Lines program = generate();
  ASSERT_EQ(program.size(), 5u);
  EXPECT_EQ(program[2], "                TRANSFER         ,Fin ");
  EXPECT_EQ(program[3], "Antes           TERMINATE        1 ");
  EXPECT_EQ(program[4], "Fin             TERMINATE        1 ");
  expectCompiles(program);
}

// Transactions enter a module's code at its first input only.
TEST_F(GenerationTest, ALinkIntoASecondInputAlwaysTransfers) {
  // The second input's label comes from "moduleName_B", so the entry point becomes "DosEntradas_B"
  // rather than the module name.
  auto two = makeClass("DosEntradas", {"IN Primera:'Primera'='moduleName'", "ADV 1,0",
                                       "IN Segunda:'Segunda'='moduleName_B'", "ADV 2,0", "TERMINATE 1"});
  model.CreateAtomicModule(0, two);
  b.atomic("Llegadas", "Llegada");
  b.link("Llegada.Salida", "DosEntradas.Segunda");
  model.ChangeModuleOrderOf(0, {"Llegada"});
  const Lines program = generate();
  ASSERT_GE(program.size(), 2u);
  // Although Llegada comes first, its transactions cannot fall through into the second input, so
  // generation emits a TRANSFER to the label of that input.
  EXPECT_EQ(program[1], "                TRANSFER         ,DosEntradas_B ");
  expectCompiles(program);
}

TEST_F(GenerationTest, AFailingModuleIsMarkedAndNoProgramIsAnswered) {
  b.composed("Atencion", 0, 0);
  b.atomic("Llegadas", "Llegada", "Atencion");
  Tmodule& caja = b.atomic("Servidor", "Caja", "Atencion");
  b.link("Llegada.Salida", "Caja.Entrada");
  // A value the class code refuses, stored past the property checks.
  caja.getProperty("Media")->DecReference();
  caja.AddProperty("Media", "1 2", "", "Texto", "", true, false);
  Lines lines{"antes"};
  try {
    // The vector already holds "antes", which lets the test check that a failed run leaves it
    // empty.
    model.GenerateGPSSCode(lines);
    FAIL() << "no error";
  } catch (const Error& e) {
    // The error text starts with the failing module's full path, followed by the instruction
    // error.
    EXPECT_EQ(std::string(e.what()).rfind("Modelo/Atencion/Caja: Error en instrucción ", 0), 0u) << e.what();
  }
  EXPECT_TRUE(lines.empty());
  // The failing module receives mark 2, and its message holds the same instruction error.
  EXPECT_EQ(caja.getMark(), 2);
  EXPECT_EQ(caja.getMsg().rfind("Error en instrucción ", 0), 0u);
}

TEST_F(GenerationTest, UnconnectedOutputsAreReportedAndStaleRangesCleared) {
  b.atomic("Llegadas", "Llegada");
  Tmodule& caja = b.atomic("Servidor", "Caja");
  b.link("Llegada.Salida", "Caja.Entrada");
  // Llegada and Caja produce 6 lines. Caja's output Salida leads nowhere, which is recorded as a
  // warning with Caja's ID, mark 2 and a matching hint.
  EXPECT_EQ(generate().size(), 6u);
  EXPECT_EQ(model.getGenerationWarnings(),
            (std::vector<TGenerationWarning>{
                {caja.getModuleID(), "La salida Salida del módulo Modelo/Caja no está conectada."}}));
  EXPECT_EQ(caja.getMark(), 2);
  EXPECT_EQ(caja.getHint(), "La salida Salida del módulo Modelo/Caja no está conectada.");

  TGenPreferences p;  // Caja has an input that nothing inside the main module leads to
  p.GenForce = false;
  model.setGenPreferences(0, p);
  Tmodule& llegada = b.find("Llegada");
  // With the link removed and GenForce off, nothing leads to Caja, so only Llegada's GENERATE line
  // is produced.
  model.deleteLink(llegada.getModuleID(), llegada.getOutput(0)->getID());
  const Lines program = generate();
  EXPECT_EQ(program.size(), 1u);
  EXPECT_EQ(model.getTraceByLine(1), "") << "Caja keeps no range of the former run";
  EXPECT_EQ(model.getModuleGenLines(caja.getModuleID()), std::vector<int>{});
  EXPECT_EQ(model.getModuleGenLines(0), std::vector<int>{0});
}

}  // namespace
}  // namespace kavrel
