// Modules between diagrams and models: Copy and Paste through a clipboard
// stream, Embed, and module files (".gmod") read into a model all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include "common/message_catalogue.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// Builds the path of a shipped example under KAVREL_SOURCE_DIR/examples/models.
std::string examplePath(const std::string& file) { return std::string(KAVREL_SOURCE_DIR) + "/examples/models/" + file; }

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Fixture for moving modules between models through clipboard text, embedding and module files;
// models are built on demand so one test can hold several.
class ModuleStreams : public testing::ShippedClassesFixture {
 protected:
  // An empty name gives a blank model; otherwise the load must end no worse than kModelAdapted,
  // and the factory's last error is printed when it does not.
  std::unique_ptr<TgpssModel> open(const std::string& example) {
    auto m = std::make_unique<TgpssModel>(*env_, *shipped_);
    if (example.empty()) {
      m->loadBlankModel();
    } else {
      EXPECT_LE(m->load(examplePath(example), factory), kModelAdapted) << factory.getLastError();
    }
    return m;
  }
  // The saved text of the whole model; tests compare it before and after a refused edit to prove
  // that nothing changed.
  std::string saved(TgpssModel& m) { return factory.saveToText(m.parts()); }
  static std::string property(TgpssModel& m, int id, const std::string& name) {
    return m.getLogicModel().FindModule(id).getPropertyValueByName(name);
  }
  // Returns (-1, -1) when the module has no graph record, so a missing figure fails the comparison
  // instead of crashing.
  static std::pair<int, int> position(TgpssModel& m, int id) {
    const TPersistentGraphModule* r = m.getGraphRecords().find(id);
    return r ? std::make_pair(r->x, r->y) : std::make_pair(-1, -1);
  }
  // The module and input an output of module id leads to; (0, 0) when none.
  static std::pair<int, int> target(TgpssModel& m, int id, int output = 0) {
    // getTarget is null while the output is unlinked, which is what the (0, 0) answer reports.
    const TInputOutput* to = m.getLogicModel().FindModule(id).getOutput(output)->getTarget();
    return to ? std::make_pair(to->getOwnerId(), to->getID()) : std::make_pair(0, 0);
  }

  // One factory serves every model in a test, so its last error and its lists of missing and
  // adapted classes describe the latest call only.
  TSystemModelFactory factory{*shipped_};
};

TEST_F(ModuleStreams, PastingTwiceGivesNewIdsNamesAndUniqueValues) {
  // Modelo: Llegada(1) -> Atencion(2) { Caja(3) } -> Salida(4)
  auto m = open("composed.gmdl");
  std::string clipboard;
  // Copies Atencion (id 2) from the main diagram (0); its inner Caja comes along with it.
  ASSERT_EQ(m->copyModules({2}, 0, clipboard, factory).code, EditCode::Done);
  const TPlacement mouse{200, 200, true};
  struct Paste {
    int group, caja;
    const char* groupName;
    const char* cajaName;
    const char* unique;
    std::pair<int, int> at;
  };
  // The second copy lands on the first one's centre and steps off it.
  const Paste expected[] = {{5, 6, "Atencion1", "Caja1", "COLA1", {200, 200}},
                            {7, 8, "Atencion2", "Caja2", "COLA2", {210, 210}}};
  for (const Paste& p : expected) {
    SCOPED_TRACE(p.groupName);
    std::vector<int> imported;
    ASSERT_EQ(m->pasteModules(clipboard, 0, mouse, factory, imported).code, EditCode::Done);
    EXPECT_EQ(imported, std::vector<int>{p.group});
    EXPECT_EQ(m->getLogicModel().getModuleName(p.group), p.groupName);
    EXPECT_EQ(m->getLogicModel().getModuleName(p.caja), p.cajaName);
    EXPECT_EQ(property(*m, p.caja, "Cola"), p.unique);
    EXPECT_EQ(position(*m, p.group), p.at);
    // Only the pasted group is placed; the copied Caja keeps the original Caja's coordinates
    // inside its own diagram.
    EXPECT_EQ(position(*m, p.caja), position(*m, 3));  // inner figures keep their places
    // The link inside the copy is copied; the one to Salida, outside it, is not.
    EXPECT_EQ(m->getLogicModel().FindModule(p.group).getInput(0)->getTarget()->getOwnerId(), p.caja);
    // Caja's output leads to the group's io 2 and the group's input leads to Caja, as in the
    // source.
    EXPECT_EQ(target(*m, p.caja), std::make_pair(p.group, 2));
    EXPECT_EQ(target(*m, p.group), std::make_pair(0, 0));
  }
  EXPECT_EQ(m->getLogicModel().getModuleName(2), "Atencion");
  EXPECT_EQ(property(*m, 3, "Cola"), "COLA");
  // Two pastes of two modules each raise the highest id from 4 to 8, and the model is left
  // unsaved.
  EXPECT_EQ(m->getMaxLogicModuleID(), 8);
  EXPECT_TRUE(m->changesPendingForSave());
}

// two_servers.gmdl: Llegada(1) -> Atencion(2) { Caja(3) } -> Caja2(5) -> Salida(4).
// Caja holds COLA and SERVIDOR, Caja2 their variants COLA1 and SERVIDOR1;
// Caja2 stands higher in the tree but comes after Caja in every document.
TEST_F(ModuleStreams, SavedUniqueValuesComeBackAsTheyWereWhicheverWayTheGroupReturns) {
  using Uniques = std::pair<std::string, std::string>;
  // Reads the two unique properties, Cola and Servidor, of the module at a path.
  auto uniques = [](TgpssModel& m, const std::string& path) {
    const int id = m.moduleIdByPath(path);
    return Uniques{property(m, id, "Cola"), property(m, id, "Servidor")};
  };
  const Uniques caja{"COLA", "SERVIDOR"}, caja2{"COLA1", "SERVIDOR1"};
  // Both modules must keep their saved unique values, and the logic model must hold no messages.
  auto expectKept = [&](TgpssModel& m, const std::string& group) {
    EXPECT_EQ(uniques(m, group + "Atencion/Caja"), caja);
    EXPECT_EQ(uniques(m, group + "Caja2"), caja2);
    EXPECT_FALSE(m.getLogicModel().hasMsgs());
  };
  const std::vector<int> group{2, 5};
  // The group cut or copied, then pasted into the same diagram.
  auto throughClipboard = [&](bool cut) {
    auto m = open("two_servers.gmdl");
    std::string clipboard;
    std::vector<int> imported;
    EXPECT_TRUE(cut ? m->cutModules(group, 0, clipboard, factory).ok() : m->copyModules(group, 0, clipboard, factory).ok());
    EXPECT_EQ(m->pasteModules(clipboard, 0, TPlacement{}, factory, imported).code, EditCode::Done);
    expectKept(*m, "");
    return m;
  };
  {
    SCOPED_TRACE("cut and paste");
    throughClipboard(true);
  }
  // The process id keeps the temporary directory apart from other runs; it holds the module file
  // written by the embed case.
  const fs::path dir = fs::temp_directory_path() / ("kavrel_uniques_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "grupo.gmod").string();
  {
    SCOPED_TRACE("embed");
    auto m = open("two_servers.gmdl");
    // Embedding only regroups modules, so the generated program must stay line for line the same.
    const std::vector<std::string> program = m->getCodeLines();
    const int embedded = m->embedModules(group, 0, TPlacement{}, factory).id;
    expectKept(*m, "NuevoModulo/");
    EXPECT_EQ(m->getCodeLines(), program);
    // The embedded group is written to the file the module-import case reads next, so this block
    // has to run first.
    m->exportModule(file, embedded, factory);
  }
  {
    SCOPED_TRACE("module import");
    auto m = open("");
    // A blank model reading the file must still see the values exactly as they were saved.
    ASSERT_EQ(m->importModule(file, 0, TPlacement{}, factory).code, EditCode::Done);
    expectKept(*m, "NuevoModulo/");
  }
  fs::remove_all(dir);
  {
    SCOPED_TRACE("copy and paste");
    auto m = throughClipboard(false);
    // The copies take the first free variant of each saved value.
    EXPECT_EQ(uniques(*m, "Atencion1/Caja1"), Uniques("COLA2", "SERVIDOR2"));
    EXPECT_EQ(uniques(*m, "Caja21"), Uniques("COLA11", "SERVIDOR11"));
  }
}

TEST_F(ModuleStreams, PastedModulesAreCentredOnTheMouseOrStepOffTheirSources) {
  // Modelo: Llegada(1) at (20,20) -> Caja(2) at (160,20) -> Tiempos(3) -> Salida(4)
  auto m = open("single_server.gmdl");
  std::string clipboard;
  ASSERT_EQ(m->copyModules({1, 2}, 0, clipboard, factory).code, EditCode::Done);
  std::vector<int> imported;
  // A placement not over the diagram keeps the figures where they were, moved by (10, 10): (20,20)
  // becomes (30,30) and (160,20) becomes (170,30).
  ASSERT_EQ(m->pasteModules(clipboard, 0, TPlacement{0, 0, false}, factory, imported).code, EditCode::Done);
  ASSERT_EQ(imported, (std::vector<int>{5, 6}));
  EXPECT_EQ(position(*m, 5), std::make_pair(30, 30));
  EXPECT_EQ(position(*m, 6), std::make_pair(170, 30));
  // The link between the two copies is copied; Caja's link to Tiempos, left out of the copy, is
  // not.
  EXPECT_EQ(target(*m, 5), std::make_pair(6, 1));
  EXPECT_EQ(target(*m, 6), std::make_pair(0, 0));

  // Over the diagram the pair's centre (90, 20) goes to the mouse.
  ASSERT_EQ(m->pasteModules(clipboard, 0, TPlacement{500, 300, true}, factory, imported).code, EditCode::Done);
  ASSERT_EQ(imported, (std::vector<int>{7, 8}));
  EXPECT_EQ(position(*m, 7), std::make_pair(430, 300));
  EXPECT_EQ(position(*m, 8), std::make_pair(570, 300));
  // Near the corner the point is raised so that no figure goes below 0.
  ASSERT_EQ(m->pasteModules(clipboard, 0, TPlacement{5, 5, true}, factory, imported).code, EditCode::Done);
  EXPECT_EQ(position(*m, imported[0]), std::make_pair(0, 5));
  EXPECT_EQ(position(*m, imported[1]), std::make_pair(140, 5));
}

TEST_F(ModuleStreams, APlacementBeyondTheDiagramIsRefusedAndChangesNothing) {
  // Modelo: Llegada(1) at (20,20) -> Caja(2) at (160,20) -> Tiempos(3) -> Salida(4)
  auto m = open("single_server.gmdl");
  // The highest coordinate a figure may take, matching the limit in the refusal message below.
  constexpr int kEdge = INT32_MAX;
  std::string pair, corner;
  ASSERT_EQ(m->copyModules({1, 2}, 0, pair, factory).code, EditCode::Done);
  // Llegada moved to the far corner, copied from there.
  m->selectModulesByLogicID({1});
  // The move is made between BeginMoveResize and endMoveResize, and the edit has to end Done.
  m->BeginMoveResize();
  const TGraphFigure& f = m->getActiveView().figureByLogicID(1);
  m->getActiveView().setModuleGeometry(f.graphic_id, kEdge - 5, kEdge - 5, f.width, f.height);
  ASSERT_EQ(m->endMoveResize().code, EditCode::Done);
  ASSERT_EQ(m->copyModules({1}, 0, corner, factory).code, EditCode::Done);
  const std::string file = (fs::path(::testing::TempDir()) / "kavrel_borde.gmod").string();
  // This file keeps Llegada at the corner position, so importing it in place also has to step past
  // the edge.
  m->exportModule(file, 1, factory);
  const std::string before = saved(*m);
  std::vector<int> imported;
  // Three ways to overflow: the centred pair's right module passes the edge, and the corner copy
  // and the corner file each step (10, 10) from kEdge - 5.
  const std::pair<const char*, std::function<TEditResult()>> cases[] = {
      // centred on the mouse, the pair's right one would stand past the edge
      {"paste centred", [&] { return m->pasteModules(pair, 0, TPlacement{kEdge - 10, 100, true}, factory, imported); }},
      // kept where it was, it steps (10, 10) off its source
      {"paste in place", [&] { return m->pasteModules(corner, 0, TPlacement{}, factory, imported); }},
      {"import in place", [&] { return m->importModule(file, 0, TPlacement{}, factory); }},
  };
  for (const auto& [name, edit] : cases) {
    SCOPED_TRACE(name);
    const TEditResult r = edit();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, "La posición quedaría fuera del diagrama: x e y van de 0 a 2147483647.");
    // Each refused edit leaves the saved text exactly as it was before.
    EXPECT_EQ(saved(*m), before);
  }
  fs::remove(file);
}

TEST_F(ModuleStreams, CopyingNothingLeavesTheClipboardAsItWas) {
  auto m = open("composed.gmdl");
  std::string clipboard = "anterior";
  // An empty selection is NothingDone and the clipboard keeps its earlier text.
  EXPECT_EQ(m->copyModules({}, 0, clipboard, factory).code, EditCode::NothingDone);
  EXPECT_EQ(clipboard, "anterior");
  // Module 3 lives in Atencion's diagram, not in diagram 0, so the whole copy is refused and the
  // clipboard stays untouched.
  const TEditResult refused = m->copyModules({1, 3}, 0, clipboard, factory);  // Caja is inside Atencion
  EXPECT_EQ(refused.code, EditCode::NotValid);
  EXPECT_EQ(refused.message, "El módulo Caja no está en el diagrama de Modelo.");
  EXPECT_EQ(clipboard, "anterior");
  // The factory itself throws when asked to export an empty selection.
  EXPECT_THROW(factory.exportToStream(m->parts(), {}, 0), Error);
}

TEST_F(ModuleStreams, EmbeddingAMiddleSectionKeepsTheCrossingLinks) {
  auto m = open("single_server.gmdl");
  const std::vector<std::string> program = m->getCodeLines();

  std::vector<TCrossingLink> crossing;
  // Groups Caja and Tiempos into one new module in the stream and reports in crossing each link
  // that passes the group's edge.
  const std::string stream = factory.exportToStreamAndGroup(m->parts(), {2, 3}, 0, &crossing);
  EXPECT_NE(stream.find("name=\"NuevoModulo\""), std::string::npos);
  EXPECT_NE(stream.find("name=\"Salida1\""), std::string::npos);
  EXPECT_NE(stream.find("name=\"Entrada1\""), std::string::npos);
  // The first crossing is the group's output 1 toward Salida (4); the second is its input 2 fed
  // from Llegada (1).
  ASSERT_EQ(crossing.size(), 2u);  // Tiempos -> Salida leaves, Llegada -> Caja enters
  EXPECT_EQ(std::make_tuple(crossing[0].groupIO, crossing[0].groupOutput, crossing[0].outsideModule),
            std::make_tuple(1, true, 4));
  EXPECT_EQ(std::make_tuple(crossing[1].groupIO, crossing[1].groupOutput, crossing[1].outsideModule),
            std::make_tuple(2, false, 1));

  // Placed on (160, 20), Caja's old place, which the group's record shows below.
  const int group = m->embedModules({2, 3}, 0, TPlacement{160, 20, true}, factory).id;
  const TlogicModel& logic = m->getLogicModel();
  EXPECT_EQ(logic.getModuleName(group), "NuevoModulo");
  EXPECT_EQ(logic.getModuleNamesListOf(group), (std::vector<std::string>{"Caja", "Tiempos"}));
  EXPECT_EQ(logic.getModuleNamesListOf(0), (std::vector<std::string>{"Llegada", "Salida", "NuevoModulo"}));
  // Outside links now end on the group: Llegada feeds its io 2, and its output leads to Salida's
  // input 1.
  EXPECT_EQ(target(*m, 1), std::make_pair(group, 2));
  EXPECT_EQ(target(*m, group), std::make_pair(4, 1));
  const TPersistentGraphModule* r = m->getGraphRecords().find(group);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->outputs.size(), 1u);
  EXPECT_EQ(std::make_tuple(r->outputs[0].x, r->outputs[0].y, r->x, r->y), std::make_tuple(50, 400, 160, 20));
  // The flow is the same: so is the program.
  EXPECT_EQ(m->getCodeLines(), program);
  EXPECT_TRUE(logic.getGenerationWarnings().empty());
  // And it survives a save.
  auto again = std::make_unique<TgpssModel>(*env_, *shipped_);
  ASSERT_EQ(factory.loadFromText(saved(*m), again->parts()), kModelLoaded) << factory.getLastError();
  EXPECT_EQ(again->getCodeLines(), program);
}

TEST_F(ModuleStreams, RecordsOfModulesTheDiagramsKnowAreRefusedWhole) {
  auto m = open("single_server.gmdl");
  const std::vector<TPersistentGraphModule> previous = m->getGraphRecords().getModulePersistentStructure(0);
  // A copy of a known record given a new id 9 is fresh; previous[2] keeps an id the diagram
  // already holds.
  TPersistentGraphModule fresh = previous[1];
  fresh.id = 9;
  try {
    // One known id refuses the whole call, so the fresh record is not added either.
    m->importModules(0, {fresh, previous[2]}, previous);
    ADD_FAILURE() << "a known id was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), getMSG("ADD_OBJECT_STRUCTURE_ERROR_MODULE_EXISTS"));
  }
  EXPECT_EQ(m->getGraphRecords().find(9), nullptr);
  // Given alone, the fresh record is added, growing the diagram's records by exactly one.
  m->importModules(0, {fresh}, previous);
  EXPECT_NE(m->getGraphRecords().find(9), nullptr);
  EXPECT_EQ(m->getGraphRecords().getModulePersistentStructure(0).size(), previous.size() + 1);
}

// One row of the import table: the file, the expected code and a piece of the message to find.
struct ImportCase {
  const char* file;
  EditCode answer;
  const char* detail;  // part of the error, or the missing class
  const char* opening = nullptr;  // how the error begins: the structural-error text when none
};

// Lets gtest print a case by its file name instead of its raw bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.file; }

const ImportCase kImports[] = {
    {"atencion.gmod", EditCode::Done, ""},
    {"broken/module_missing_class.gmod", EditCode::NotValid, "Inexistente"},
    {"broken/module_no_container.gmod", EditCode::Failed, "No es posible encontrar el owner de los módulos importados."},
    {"broken/module_corrupt_link.gmod", EditCode::Failed, "No puede ser!!! Un link es corrupto. "},
    {"broken/module_container_not_first.gmod", EditCode::Failed, "no es el contenedor"},
    {"broken/module_unknown_owner.gmod", EditCode::Failed, "El atributo owner del módulo \"Caja\": el módulo 9 no existe."},
    {"broken/module_bad_link_id.gmod", EditCode::Failed,
     "El atributo tomoduleid de un link del módulo \"Atencion\" no es un número entero: \"3x\"."},
    {"no_such_file.gmod", EditCode::Failed, "no_such_file.gmod\": no existe.", "El módulo no puede abrirse: "},
};

class ModuleFiles : public ModuleStreams, public ::testing::WithParamInterface<ImportCase> {};

// Either the import succeeds or the model stays as it was: same saved text, highest id still 4 and
// no pending changes.
TEST_P(ModuleFiles, AreReadWholeOrLeaveTheModelExactlyAsItWas) {
  const ImportCase& c = GetParam();
  auto m = open("single_server.gmdl");
  const std::string before = saved(*m);
  const TEditResult answer = m->importModule(examplePath(c.file), 0, TPlacement{}, factory);
  ASSERT_EQ(answer.code, c.answer) << answer.message;
  if (answer.ok()) {
    EXPECT_EQ(m->getLogicModel().getModuleNamesListOf(0).back(), "Atencion");
    EXPECT_TRUE(m->changesPendingForSave());
    return;
  }
  EXPECT_EQ(saved(*m), before);
  EXPECT_EQ(m->getMaxLogicModuleID(), 4);
  EXPECT_FALSE(m->changesPendingForSave());
  if (answer.code == EditCode::NotValid) {
    EXPECT_EQ(factory.getMissingClasses(), std::vector<std::string>{c.detail});
    // A missing class gives the catalogue text followed by "\r\n- " and the class name.
    EXPECT_EQ(answer.message, getMSG("OPEN_MODULE_CLASSESERROR") + "\r\n- " + c.detail);
  } else {
    // Other failures begin with the case's own opening or, when it has none, the structural-error
    // text, and contain the detail somewhere.
    const std::string opening = c.opening ? c.opening : getMSG("OPEN_MODULE_FATALERROR");
    EXPECT_EQ(answer.message.rfind(opening, 0), 0u) << answer.message;
    EXPECT_NE(answer.message.find(c.detail), std::string::npos) << answer.message;
  }
}

// Test names come from each file's stem, with any character that is not a letter or digit turned
// into '_'.
INSTANTIATE_TEST_SUITE_P(Tabla, ModuleFiles, ::testing::ValuesIn(kImports), [](const auto& info) {
  std::string name = fs::path(info.param.file).stem().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// Feeds damaged copies of atencion.gmod to paste: no round may crash, and a failing round must
// leave the model unchanged.
TEST_F(ModuleStreams, MangledStreamsNeverCrashNorHalfJoinTheModel) {
  const std::string base = readText(examplePath("atencion.gmod"));
  auto m = open("single_server.gmdl");
  // A fixed seed makes every round the same on each run, so a failure can be reproduced.
  std::mt19937 rng(2008);
  std::map<EditCode, int> answers;
  for (int round = 0; round < 150; ++round) {
    std::string text = base;
    // Each round makes one to three edits: swap a character for one from a short set, erase up to
    // 20 characters, or insert up to 40 copied from elsewhere in the text.
    for (int e = 1 + static_cast<int>(rng() % 3); e > 0; --e) {
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text[at] = "0123456789\"<>/ aC"[rng() % 17]; break;
        case 1: text.erase(at, 1 + rng() % 20); break;
        default: text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 40));
      }
    }
    // Taken each round, because successful pastes stay in the model and change the baseline.
    const std::string before = saved(*m);
    std::vector<int> imported;
    const TEditResult answer = m->pasteModules(text, 0, TPlacement{}, factory, imported);
    // A damaged stream must never be answered NothingDone; it either joins the model or fails with
    // a message.
    ASSERT_NE(answer.code, EditCode::NothingDone);
    ++answers[answer.code];
    if (!answer.ok()) {
      ASSERT_FALSE(answer.message.empty());
      ASSERT_EQ(saved(*m), before) << text;
      EXPECT_TRUE(imported.empty());
    }
  }
  // Both outcomes must occur, so the seed really tests both the refusal path and the success path.
  EXPECT_GT(answers[EditCode::Failed], 0);
  EXPECT_GT(answers[EditCode::Done], 0);
}

TEST_F(ModuleStreams, AClassOfTheSameNameInTheModelWinsOverTheFilesOwn) {
  // The file embeds its own Servidor, whose code takes Capacidad for Desvio.
  const std::string file = examplePath("atencion_clase_propia.gmod");
  auto using_ = open("single_server.gmdl");
  const TEditResult adapted = using_->importModule(file, 0, TPlacement{}, factory);
  ASSERT_EQ(adapted.code, EditCode::Done) << adapted.message;
  // The model's own Servidor is used instead of the file's, and the notice names it.
  EXPECT_EQ(adapted.notices, std::vector<std::string>{getMSG("OPEN_MODULE_LOAD_ADAPTED") + "\n- Servidor"});
  EXPECT_EQ(factory.getAdaptedClasees(), std::vector<std::string>{"Servidor"});
  EXPECT_TRUE(using_->getClasses().getModelClassesNames().empty());
  const Tmodule& caja = using_->getLogicModel().FindModule(6);
  EXPECT_EQ(caja.getName(), "Caja1");
  // Under the model's class, the file's Capacidad value of 3 is not valid, so the imported Caja1
  // is marked with that message.
  EXPECT_EQ(caja.getMark(), 2);
  EXPECT_NE(caja.getMsg().find("La propiedad \"Capacidad\" con valor = 3, no es válida en el contexto."),
            std::string::npos)
      << caja.getMsg();

  // A model that does not know the class takes the file's, as a model class.
  auto blank = open("");
  const TEditResult taken = blank->importModule(file, 0, TPlacement{}, factory);
  ASSERT_EQ(taken.code, EditCode::Done) << taken.message;
  EXPECT_TRUE(taken.notices.empty());
  EXPECT_TRUE(factory.getAdaptedClasees().empty());
  EXPECT_EQ(blank->getClasses().getModelClassesNames(), std::vector<std::string>{"Servidor"});
  EXPECT_TRUE(blank->systemClassIsHidden("Servidor"));
  EXPECT_EQ(property(*blank, 2, "Capacidad"), "3");
}

TEST_F(ModuleStreams, AnExportedModuleLeavesItsOutsideLinksBehindAndGoesIntoAnotherModel) {
  auto m = open("composed.gmdl");  // Atencion's output leads to its sibling Salida
  const fs::path dir = fs::temp_directory_path() / ("kavrel_modules_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "atencion.gmod").string();
  m->exportModule(file, 2, factory);
  // The example file is this very export.
  EXPECT_EQ(readText(file), readText(examplePath("atencion.gmod")));
  // Atencion's link to Salida (id 4) is outside the module and is not written.
  EXPECT_EQ(readText(file).find("tomoduleid=\"4\""), std::string::npos);

  auto other = open("single_server.gmdl");
  ASSERT_EQ(other->importModule(file, 0, TPlacement{}, factory).code, EditCode::Done);
  const int atencion = other->moduleIdByPath("Modelo/Atencion");
  // Read into single_server, whose highest id is 4, Atencion becomes 5 and its Caja, renamed
  // Caja1, becomes 6.
  EXPECT_EQ(atencion, 5);
  EXPECT_EQ(other->moduleIdByPath("Atencion/Caja1"), 6);
  EXPECT_EQ(other->getLogicModel().FindModule(atencion).getInput(0)->getTarget()->getOwnerId(), 6);
  EXPECT_EQ(target(*other, 6), std::make_pair(atencion, 2));
  // Caja stands at (160, 20) already: the module steps off it.
  EXPECT_EQ(position(*other, atencion), std::make_pair(170, 30));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrel
