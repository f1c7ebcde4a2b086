// Model files: the example models of examples/models are what the classic
// models save to; every file survives open-save-open-save unchanged and
// generates the same program; broken files are refused with answer 3 (or 2
// for missing classes) and never crash the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "common/url_coding.h"
#include "gpssModel/system_model_factory.h"
#include "logicEngine/model/golden_models.h"
#include "logicEngine/model/model_builder.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;
using testing::ModelBuilder;
namespace fs = std::filesystem;

std::string examplePath(const std::string& file) { return std::string(KAVREL_SOURCE_DIR) + "/examples/models/" + file; }

std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string join(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The file name of each classic model among the examples.
const std::map<std::string, std::string> kExampleNames = {
    {"servidor_tabla", "single_server"}, {"banco", "bank_tellers"},   {"ensamble", "assembly_line"},
    {"prioridades", "priorities"},       {"bifurcacion", "branching"}, {"cola", "queue"},
    {"compuesto", "composed"}};

// One open model: logic model, class store and figure records.
struct OpenModel {
  OpenModel(const TMacroEnv& env, const TSystemClassFactory& system) : logic(env, "Modelo"), classes(system) {}
  TModelParts parts() { return {logic, classes, graph}; }
  Lines program() {
    Lines lines;
    logic.GenerateGPSSCode(lines);
    return lines;
  }
  TlogicModel logic;
  TClassesStorage classes;
  TGraphRecordStore graph;
};

class ModelFiles : public testing::ShippedClassesFixture {
 protected:
  std::unique_ptr<OpenModel> open() { return std::make_unique<OpenModel>(*env_, *shipped_); }
  TSystemModelFactory factory{*shipped_};
};

class ExampleModels : public ModelFiles, public ::testing::WithParamInterface<testing::GoldenModel> {};

TEST_P(ExampleModels, SaveGivesTheExampleFileAndEveryRoundTripIsStable) {
  const testing::GoldenModel& g = GetParam();
  auto built = open();
  ModelBuilder b(built->logic, *shipped_);
  g.build(b, built->logic);
  const Lines program = built->program();
  const std::string saved = factory.saveToText(built->parts());

  const std::string name = kExampleNames.at(g.name);
  const std::string example = examplePath(name + ".gmdl");
  if (!fs::exists(example)) {
    std::ofstream(example + ".nuevo", std::ios::binary) << saved;
    std::ofstream(examplePath(name + ".gps.nuevo"), std::ios::binary) << join(program);
    FAIL() << "missing " << example << ", candidate written beside it";
  }
  EXPECT_EQ(saved, readText(example));
  EXPECT_EQ(join(program), readText(examplePath(name + ".gps")));

  // open, save, open, save
  auto first = open();
  ASSERT_EQ(factory.load(example, first->parts()), kModelLoaded) << factory.getLastError();
  EXPECT_EQ(first->program(), program);
  const std::string once = factory.saveToText(first->parts());
  auto second = open();
  ASSERT_EQ(factory.loadFromText(once, second->parts()), kModelLoaded) << factory.getLastError();
  EXPECT_EQ(factory.saveToText(second->parts()), once);
  EXPECT_EQ(second->program(), program);
}

INSTANTIATE_TEST_SUITE_P(Clasicos, ExampleModels, ::testing::ValuesIn(testing::kModels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrel
