// The problems a model lists: what its file, its edits and its generation left.
#include "gpssModel/model_problems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "gpssModel/gpss_model.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// Builds the path of a shipped example model under the source tree's examples/models directory, so
// KAVREL_SOURCE_DIR must be defined when the test is built.
std::string Example(const std::string& name) { return std::string(KAVREL_SOURCE_DIR) + "/examples/models/" + name; }

// Observer that only counts notifications, so tests can check how many times the facade reported
// the problem list or the module marks as changed.
struct ProblemsHeard : TGPSSModelObserver {
  int count = 0;
  int marks = 0;
  void problemsChanged() override { ++count; }
  void marksChanged() override { ++marks; }
};

// "kind|path|text" per row, as a panel lists them.
std::vector<std::string> Rows(const TgpssModel& m) {
  // Each row becomes the kind's caption, the module path and the text joined by "|", which gives a
  // failing assertion one readable string per problem.
  std::vector<std::string> out;
  for (const TProblem& p : m.problems().rows())
    out.push_back(std::string(problemKindCaption(p.kind)) + "|" + p.path + "|" + p.text);
  return out;
}

// Every test gets a fresh facade and factory built on the fixture's environment and shipped
// classes; SetUp registers the counter before any load, so every notification in the test body is
// counted.
class ModelProblems : public testing::ShippedClassesFixture {
 protected:
  TgpssModel facade{*env_, *shipped_};
  TSystemModelFactory factory{*shipped_};
  ProblemsHeard heard;
  void SetUp() override { facade.addObserver(&heard); }
};

TEST(ProblemList, RowsStayGroupedByKindAndAnUnchangedReplacementSaysNothing) {
  // Exercises the list alone, with no model: its order, its listener and how rows follow module
  // renames and deletions.
  TModelProblems list;
  int told = 0;
  // The listener is counted to prove which calls notify and which calls leave the list as it was
  // and stay silent.
  list.setListener([&] { ++told; });
  // This row claims kind Load, but it is stored under RunTime, the kind passed to replaceKind, as
  // checked further down.
  list.replaceKind(TProblemKind::RunTime, {{TProblemKind::Load, "r", 4, "M/d", {}}});
  list.replaceKind(TProblemKind::UnlinkedOutput, {{{}, "u1", 1, "M/a", {}}, {{}, "u2", 2, "M/b", {}}});
  list.refused(3, "M/c", "Media", "primero");
  list.refused(3, "M/c", "Desvio", "segundo");  // one refusal per module: the last one
  std::vector<std::string> texts;
  for (const TProblem& p : list.rows()) texts.push_back(p.text);
  // Rows come out grouped by kind and not in the order added: the refusal first, then the two
  // unlinked outputs, then the run-time row last.
  EXPECT_EQ(texts, (std::vector<std::string>{"segundo", "u1", "u2", "r"}));
  EXPECT_EQ(list.rows().back().kind, TProblemKind::RunTime);  // the kind given wins over the row's
  // Four notices: two replaceKind calls and two refusals, the second refusal replacing the first
  // on module 3.
  EXPECT_EQ(told, 4);
  // Replacing a kind with the rows it already holds, and accepting "Media" when "Desvio" was the
  // one refused, must not notify.
  list.replaceKind(TProblemKind::UnlinkedOutput, list.ofKind(TProblemKind::UnlinkedOutput));
  list.accepted(3, "Media");  // another property than the one refused
  EXPECT_EQ(told, 4);
  // The refusal was stored for "Desvio"; the test expects "desvio" to clear it, so property names
  // match regardless of case.
  list.accepted(3, "desvio");
  EXPECT_TRUE(list.ofKind(TProblemKind::RefusedValue).empty());
  // Rows follow their modules: a renamed one takes its new path, a gone one goes.
  list.followModules([](int id, std::string& path) {
    if (id == 1) path = "M/nuevo";
    return id != 2;
  });
  texts.clear();
  for (const TProblem& p : list.rows()) texts.push_back(p.path);
  // Module 1 moves to "M/nuevo", module 2 is dropped, module 4's run-time row keeps "M/d", and
  // module 3's refusal was already cleared.
  EXPECT_EQ(texts, (std::vector<std::string>{"M/nuevo", "M/d"}));
}

TEST_F(ModelProblems, AnUnconnectedOutputIsOneRowOnItsModuleUntilItIsLinked) {
  ASSERT_EQ(facade.load(Example("errors/unconnected_output.gmdl"), factory), kModelLoaded);
  // A fresh load lists nothing: unlinked outputs are only found by refreshProblems.
  EXPECT_TRUE(facade.problems().empty());  // nothing generated yet
  facade.refreshProblems();
  ASSERT_EQ(facade.problems().rows().size(), 1u);
  const TProblem& row = facade.problems().rows()[0];
  EXPECT_EQ(row.kind, TProblemKind::UnlinkedOutput);
  EXPECT_EQ(row.moduleID, 2);
  EXPECT_EQ(row.path, "Modelo/Fila");
  EXPECT_EQ(row.text, "La salida Salida del módulo Modelo/Fila no está conectada.");
  // A single refresh that found one problem sends exactly one problemsChanged.
  EXPECT_EQ(heard.count, 1);
  // The module is marked, and whatever shows marks is told.
  EXPECT_NE(facade.getLogicModel().FindModule(2).getMark(), 0);
  EXPECT_EQ(heard.marks, 1);
  // Renaming the module moves the row to the new path at once.
  ASSERT_TRUE(facade.setModuleProperty(2, "Nombre", "Espera").ok());
  EXPECT_EQ(facade.problems().rows()[0].path, "Modelo/Espera");
  // Once the output is linked, the next refresh must clear both the row and the module's mark.
  ASSERT_EQ(facade.linkModules(2, 2, 3, 1).code, EditCode::Done);
  const int marksBefore = heard.marks;
  facade.refreshProblems();
  // Rows(facade)[0] is only evaluated for the message when the check fails, that is, when a row is
  // still left.
  EXPECT_TRUE(facade.problems().empty()) << Rows(facade)[0];
  EXPECT_EQ(facade.getLogicModel().FindModule(2).getMark(), 0);
  // Clearing the mark counts as a marks change, so the counter must grow past its value before the
  // refresh.
  EXPECT_GT(heard.marks, marksBefore);
}

TEST_F(ModelProblems, ARefusedValueStaysUntilThePropertyIsSetRight) {
  ASSERT_EQ(facade.load(Example("single_server.gmdl"), factory), kModelLoaded);
  const int caja = facade.moduleIdByPath("Modelo/Caja");
  // "X$$" is refused as InvalidData, and the row's text is exactly the message the refused edit
  // returned.
  const TEditResult refused = facade.setModuleProperty(caja, "Media", "X$$");
  ASSERT_EQ(refused.code, EditCode::InvalidData);
  EXPECT_EQ(Rows(facade), std::vector<std::string>{"Valor rechazado|Modelo/Caja|" + refused.message});
  EXPECT_EQ(facade.problems().rows()[0].moduleID, caja);
  // An edit of another property leaves the refusal; the value set right takes it away.
  ASSERT_TRUE(facade.setModuleProperty(caja, "Desvio", "2").ok());
  EXPECT_EQ(facade.problems().rows().size(), 1u);
  ASSERT_TRUE(facade.setModuleProperty(caja, "Media", "9").ok());
  EXPECT_TRUE(facade.problems().empty());
  // So does the value it already had, and the module's deletion.
  ASSERT_FALSE(facade.setModuleProperty(caja, "Media", "1,2,3").ok());
  ASSERT_TRUE(facade.setModuleProperty(caja, "Media", "9").ok());
  EXPECT_TRUE(facade.problems().empty());
  // The last refusal is cleared by deleting the module alone, with no further property edit.
  ASSERT_FALSE(facade.setModuleProperty(caja, "Media", "1,2,3").ok());
  facade.selectModulesByLogicID({caja});
  ASSERT_EQ(facade.deleteSelectedObjects().code, EditCode::Done);
  EXPECT_TRUE(facade.problems().empty()) << Rows(facade)[0];
}

TEST_F(ModelProblems, AGenerationThatFailsNamesTheModuleOfTheBadValue) {
  ASSERT_EQ(facade.load(Example("single_server.gmdl"), factory), kModelLoaded);
  const int llegada = facade.moduleIdByPath("Modelo/Llegada");
  // "abc" is taken by the property edit; the failure only shows when the program is generated.
  ASSERT_TRUE(facade.setModuleProperty(llegada, "Desvio", "abc").ok());
  facade.refreshProblems();
  ASSERT_EQ(facade.problems().rows().size(), 1u);
  const TProblem& row = facade.problems().rows()[0];
  EXPECT_EQ(row.kind, TProblemKind::Generation);
  EXPECT_EQ(row.moduleID, llegada);
  EXPECT_EQ(row.path, "Modelo/Llegada");
  // rfind with position 0 tests for a prefix, so this checks that the text does not begin with the
  // path the row already shows.
  EXPECT_EQ(row.text.rfind("Modelo/Llegada", 0), std::string::npos) << "the path is not repeated: " << row.text;
  EXPECT_NE(row.text.find("GENERATE"), std::string::npos) << row.text;
  ASSERT_TRUE(facade.setModuleProperty(llegada, "Desvio", "5").ok());
  facade.refreshProblems();
  EXPECT_TRUE(facade.problems().empty());
}

// The failing module is found by its whole path, also when a sibling's name
// begins its own name, and inside a composed module.
TEST_F(ModelProblems, AGenerationThatFailsNamesTheModuleByItsWholePath) {
  ASSERT_EQ(facade.load(Example("single_server.gmdl"), factory), kModelLoaded);
  const TEditResult group = facade.createCompositeModuleIn(facade.getLogicModel().getMainModuleId(), {400, 300});
  ASSERT_TRUE(group.ok()) << group.message;
  const TEditResult first = facade.createModuleIn(group.id, "Llegadas", {20, 20});
  const TEditResult second = facade.createModuleIn(group.id, "Llegadas", {20, 120});
  ASSERT_TRUE(first.ok() && second.ok());
  const std::string path = facade.getLogicModel().FindModule(second.id).getPath();
  // The second path must begin with the whole first path, so matching the failing module by prefix
  // would blame the wrong one.
  ASSERT_EQ(path.rfind(facade.getLogicModel().FindModule(first.id).getPath(), 0), 0u) << "a name that begins it";
  ASSERT_TRUE(facade.setModuleProperty(second.id, "Desvio", "abc").ok());
  facade.refreshProblems();
  // Exactly one row, and on the second module: the first, whose path is a prefix, is not blamed as
  // well.
  ASSERT_EQ(facade.problems().rows().size(), 1u) << Rows(facade)[0];
  const TProblem& row = facade.problems().rows()[0];
  EXPECT_EQ(row.kind, TProblemKind::Generation);
  EXPECT_EQ(row.moduleID, second.id);
  EXPECT_EQ(row.path, path);
  EXPECT_NE(row.text.find("GENERATE"), std::string::npos) << row.text;
}

TEST_F(ModelProblems, WhatAReadCouldNotKeepIsListedUntilTheNextRead) {
  std::ifstream in(Example("composed.gmdl"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  // Replaces the 12 characters value="COLA" with a value that holds a percent-encoded space, which
  // the load has to adapt.
  doc.replace(doc.find("value=\"COLA\""), 12, "value=\"no%20vale\"");
  // The process id in the name keeps concurrent test runs from sharing one temporary file.
  const fs::path file = fs::temp_directory_path() / ("kavrel_problems_" + std::to_string(::getpid()) + ".gmdl");
  std::ofstream(file, std::ios::binary) << doc;
  ASSERT_EQ(facade.load(file.string(), factory), kModelAdapted);
  // The file is removed right after the load; what the load could not keep is already in the
  // problem list.
  fs::remove(file);
  ASSERT_FALSE(facade.problems().empty());
  const TProblem& row = facade.problems().rows()[0];
  EXPECT_EQ(row.kind, TProblemKind::Load);
  EXPECT_EQ(row.path, "Modelo/Atencion/Caja");
  EXPECT_EQ(row.moduleID, 3);
  // The row shows the refused value decoded, with a real space in place of "%20".
  EXPECT_NE(row.text.find("no vale"), std::string::npos) << row.text;
  facade.refreshProblems();  // a generation keeps them: the file said so
  // Load rows survive a generation unchanged, compared as whole rows.
  EXPECT_EQ(facade.problems().rows().front(), row);
  ASSERT_EQ(facade.load(Example("composed.gmdl"), factory), kModelLoaded);
  // A clean read of the same model clears the problems the earlier read left.
  EXPECT_TRUE(facade.problems().empty());
}

TEST_F(ModelProblems, ShowingAModuleOpensItsOwnersDiagramAndSelectsIt) {
  ASSERT_EQ(facade.load(Example("composed.gmdl"), factory), kModelLoaded);
  const int caja = facade.moduleIdByPath("Modelo/Atencion/Caja");
  // Showing a nested module makes its owner's diagram the active view and selects only that
  // module.
  facade.showModule(caja);
  EXPECT_EQ(facade.getLogicIDOfActiveView(), facade.moduleIdByPath("Modelo/Atencion"));
  EXPECT_EQ(facade.getSelectedModulesLogicIDs(), std::vector<int>{caja});
  // With id 0 the active view's logic id becomes 0 and the selection is emptied.
  facade.showModule(0);
  EXPECT_EQ(facade.getLogicIDOfActiveView(), 0);
  EXPECT_TRUE(facade.getSelectedModulesLogicIDs().empty());
}

}  // namespace
}  // namespace kavrel
