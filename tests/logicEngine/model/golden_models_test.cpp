// Whole models as data: each classic model, built from the shipped classes,
// beside data/<name>.gps (the program it generates), data/<name>.traza (the
// module path of each program line) and data/<name>.reporte (its standard
// report, run with seed 1). A missing file fails the test and is written as
// data/<name>.<ext>.nuevo for review.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "logicEngine/model/golden_models.h"
#include "logicEngine/model/model_builder.h"
#include "logicEngine/model/model_fixture.h"
#include "simulator/compiler/editor.h"
#include "simulator/frontend/simulator.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;
using testing::ModelBuilder;

// Resolves against KAVREL_SOURCE_DIR, so the data files are found whatever the working directory.
std::string dataPath(const std::string& file) {
  return std::string(KAVREL_SOURCE_DIR) + "/tests/logicEngine/model/data/" + file;
}

// Every line, the last one included, ends in "\n", so the golden files end with a newline; an
// empty list gives an empty string.
std::string join(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

void expectFile(const std::string& file, const std::string& actual) {
  std::ifstream f(dataPath(file), std::ios::binary);
  if (!f) {
    std::ofstream(dataPath(file + ".nuevo"), std::ios::binary) << actual;
    ADD_FAILURE() << "missing " << file << ", candidate written beside it";
    return;
  }
  std::stringstream s;
  s << f.rdbuf();
  EXPECT_EQ(actual, s.str()) << file;
}

using testing::GoldenModel;
using testing::kModels;

// The fixture supplies `model` and `shipped_`; the parameter is one kModels entry.
class GoldenModels : public testing::ShippedClassesFixture, public ::testing::WithParamInterface<GoldenModel> {};

TEST_P(GoldenModels, GenerateCompileTraceAndRun) {
  const GoldenModel& g = GetParam();
  ModelBuilder b(model, *shipped_);
  g.build(b, model);
  Lines program;
  model.GenerateGPSSCode(program);
  // The streamed message is evaluated only when the check fails, that is when the list is not
  // empty, so front() has an element.
  EXPECT_TRUE(model.getGenerationWarnings().empty()) << model.getGenerationWarnings().front().text;
  expectFile(std::string(g.name) + ".gps", join(program));

  Lines trace;
  // One trace entry per program line, indexed from 0; lines no module wrote give an empty path,
  // stored as "-" so the .traza file keeps one line per program line.
  for (int i = 0; i < static_cast<int>(program.size()); ++i) {
    const std::string path = model.getTraceByLine(i);
    trace.push_back(path.empty() ? "-" : path);
  }
  expectFile(std::string(g.name) + ".traza", join(trace));

  std::string src;
  // The compiler takes the program as a single string with CRLF line ends, unlike the "\n"-joined
  // golden file.
  for (const auto& l : program) src += l + "\r\n";
  TEditor editor;
  const TResultadoCompilacion compiled = editor.Compilar(src);
  EXPECT_TRUE(compiled.Exito()) << compiled.errores << compiled.mensajeFallo;
  EXPECT_TRUE(compiled.errores.empty()) << compiled.errores;

  TSimulator sim;
  // Seed 1 fixes the random streams, so the report can match data/<name>.reporte byte for byte.
  sim.setSemilla(1);
  // ASSERT ends the test here, because playing a program that failed to load would give nothing to
  // compare.
  ASSERT_TRUE(sim.inicialize(program)) << join(sim.getErrorMsgs());
  EXPECT_FALSE(sim.hasWarnings()) << join(sim.getWarings());
  // play sets the run length, and step is called until it returns false; only then is the run
  // expected to be finalized.
  sim.play(g.terminations);
  while (sim.step()) {
  }
  EXPECT_TRUE(sim.isFinalized()) << sim.getStatus() << join(sim.getErrorMsgs());
  Lines report;
  sim.getStrReport(report);
  expectFile(std::string(g.name) + ".reporte", join(report));
}

// Each instance is named after its entry, for example
// Clasicos/GoldenModels.GenerateCompileTraceAndRun/banco.
INSTANTIATE_TEST_SUITE_P(Clasicos, GoldenModels, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrel

namespace kavrel {
namespace {

// Messages of the compiler and the engine lead back to the module that wrote
// the line: compiler lines are 1-based, the engine's current line and the
// line map 0-based.
class MarkingFromMessages : public testing::ShippedClassesFixture {
 protected:
  // A default member initializer, run after the fixture base is built, so `model` and `shipped_`
  // already exist.
  ModelBuilder b{model, *shipped_};
};

TEST_F(MarkingFromMessages, ACompileErrorMarksTheModuleThatWroteTheLine) {
  // A class whose literal code the compiler refuses.
  auto rara = makeClass("Rara", {"IN Entrada:'Entrada'='moduleName'", "<EXEC>", "         NOEXISTE 3", "</EXEC>",
                                 "OUT Salida"});
  b.composed("Taller", 0, 0);
  b.atomic("Llegadas", "Llegada", "Taller");
  // Rara is not a shipped class, so it is created through the model directly, under Taller; its
  // default name "Rara" is the one the links use.
  Tmodule& mal = *model.CreateAtomicModule(b.find("Taller").getModuleID(), rara);
  b.atomic("Sumidero", "Salida", "Taller");
  b.link("Llegada.Salida", "Rara.Entrada");
  b.link("Rara.Salida", "Salida.Entrada");
  Lines program;
  model.GenerateGPSSCode(program);
  TSimulator sim;
  // The compile error makes inicialize fail with exactly one message, which holds the 1-based
  // line.
  EXPECT_FALSE(sim.inicialize(program));
  ASSERT_EQ(sim.getErrorMsgs().size(), 1u);
  const std::string& messages = sim.getErrorMsgs()[0];
  const std::string key = "Error en linea ";
  const size_t at = messages.find(key);
  ASSERT_NE(at, std::string::npos) << messages;
  const int line = std::stoi(messages.substr(at + key.size())) - 1;  // stoi skips the alignment blanks
  // The path runs from the main module "Modelo" down through each owner to the module.
  EXPECT_EQ(model.getTraceByLine(line), "Modelo/Taller/Rara") << join(program);
  model.markCodeError(line, messages, 99);
  // The marks cover the whole chain of owners, from the main module (0) through Taller to Rara.
  EXPECT_EQ(model.getMarkModules(), (std::vector<int>{0, b.find("Taller").getModuleID(), mal.getModuleID()}));
}

TEST_F(MarkingFromMessages, ARunTimeErrorMarksTheModuleOfTheCurrentLine) {
  auto suelta = makeClass("Suelta", {"IN Entrada:'Entrada'='moduleName'", "RELEASE [Otra:'Facility'='OTRA']",
                                     "OUT Salida"});
  b.atomic("Llegadas", "Llegada");
  Tmodule& mal = *model.CreateAtomicModule(0, suelta);
  b.atomic("Sumidero", "Salida");
  b.link("Llegada.Salida", "Suelta.Entrada");
  b.link("Suelta.Salida", "Salida.Entrada");
  Lines program;
  model.GenerateGPSSCode(program);
  TSimulator sim;
  sim.setSemilla(1);
  ASSERT_TRUE(sim.inicialize(program)) << join(sim.getErrorMsgs());
  // Five terminations are asked for, but the stepping stops at the run-time error, which hasErrors
  // then confirms.
  sim.play(5);
  while (sim.step()) {
  }
  ASSERT_TRUE(sim.hasErrors());
  // getlineaActual is already 0-based, so it is passed unchanged, unlike the compile message in
  // the test above.
  model.markCodeError(sim.getlineaActual(), sim.getTipoErrorExec(), 99);
  EXPECT_EQ(model.getTraceByLine(sim.getlineaActual()), "Modelo/Suelta");
  EXPECT_EQ(mal.getMark(), 99);
  EXPECT_EQ(mal.getHint(), sim.getTipoErrorExec());
}

}  // namespace
}  // namespace kavrel
