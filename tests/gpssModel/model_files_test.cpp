// Model files: the example models of examples/models are what the classic
// models save to; every file survives open-save-open-save unchanged and
// generates the same program; broken files are refused with answer 3 (or 2
// for missing classes) and never crash the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "gpssModel/system_model_factory.h"
#include "logicEngine/model/golden_models.h"
#include "logicEngine/model/model_builder.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;
using testing::ModelBuilder;
namespace fs = std::filesystem;

// Tests reading and writing model files through the system model factory, against the example
// models and the broken files under examples/models. Each test opens fresh OpenModel instances,
// whose logic model, class store and figure records together are the parts the factory loads into
// and saves from. Golden models built in code must save to exactly the example text and generate
// exactly the example program, and reopening and resaving must reproduce both. Broken files must
// return the expected answer with a matching message and leave the parts empty, and randomly
// mangled text must only ever yield an answer from 0 to 3.
std::string examplePath(const std::string& file) { return std::string(KAVREL_SOURCE_DIR) + "/examples/models/" + file; }

// Reads in binary, so line endings are compared byte for byte; a file that cannot be opened gives
// an empty string.
std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every line, the last included, ends with a newline, the layout the .gps examples are compared
// in.
std::string join(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The file name of each classic model among the examples.
const std::map<std::string, std::string> kExampleNames = {
    {"servidor_tabla", "single_server"}, {"banco", "bank_tellers"},   {"ensamble", "assembly_line"},
    {"prioridades", "priorities"},       {"bifurcacion", "branching"}, {"cola", "queue"},
    {"compuesto", "composed"},           {"dos_cajas", "two_servers"}};

// One open model: logic model, class store and figure records.
struct OpenModel {
  // The main module is named Modelo, and the class store is built over the shipped system classes.
  OpenModel(const TMacroEnv& env, const TSystemClassFactory& system) : logic(env, "Modelo"), classes(system) {}
  TModelParts parts() { return {logic, classes, graph}; }
  // Generates from the logic model every time it is called.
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
  // A new, empty model per call, so each load or save in a test starts from nothing.
  std::unique_ptr<OpenModel> open() { return std::make_unique<OpenModel>(*env_, *shipped_); }
  TSystemModelFactory factory{*shipped_};
};

class ExampleModels : public ModelFiles, public ::testing::WithParamInterface<testing::GoldenModel> {};

// Each golden model is built in code, saved, and compared with its example; then the example is
// read, saved, read back from that text and saved again.
TEST_P(ExampleModels, SaveGivesTheExampleFileAndEveryRoundTripIsStable) {
  const testing::GoldenModel& g = GetParam();
  auto built = open();
  ModelBuilder b(built->logic, *shipped_);
  g.build(b, built->logic);
  const Lines program = built->program();
  const std::string saved = factory.saveToText(built->parts());

  const std::string name = kExampleNames.at(g.name);
  const std::string example = examplePath(name + ".gmdl");
  // With no example yet, the built text and program are written beside it with a .nuevo suffix and
  // the test fails.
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
  // The second load reads the saved text rather than the file, and saving it again must give that
  // text exactly.
  const std::string once = factory.saveToText(first->parts());
  auto second = open();
  ASSERT_EQ(factory.loadFromText(once, second->parts()), kModelLoaded) << factory.getLastError();
  EXPECT_EQ(factory.saveToText(second->parts()), once);
  EXPECT_EQ(second->program(), program);
}

// One test instance per golden model, named after it.
INSTANTIATE_TEST_SUITE_P(Clasicos, ExampleModels, ::testing::ValuesIn(testing::kModels),
                         [](const auto& info) { return std::string(info.param.name); });

// Replaces the first occurrence only; when the pattern is absent the current test fails and the
// text comes back unchanged, so the caller can still go on.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One row of the broken-file table: the path, the expected answer and what the message must
// contain.
struct BrokenFile {
  const char* file;  // under examples/models
  int answer;
  const char* detail;  // part of the message (answer 3) or the missing class names (answer 2)
  const char* opening = nullptr;  // how the message begins: the structural-error text when none
};

// Names the row by its file in gtest output rather than printing the struct's bytes.
void PrintTo(const BrokenFile& b, std::ostream* os) { *os << b.file; }

// Opening used when the path cannot be opened at all, as opposed to a file whose content is wrong.
const char* const kCannotOpen = "El modelo no puede abrirse: ";

// The last two rows are a path that does not exist and a folder, both refused with the kCannotOpen
// opening; an all-digit module id of 3000000000 is still refused as not an integer.
const BrokenFile kBroken[] = {
    {"broken/unknown_kind.gmdl", kModelFatal, "tipo desconocido"},
    {"broken/duplicate_id.gmdl", kModelFatal, "repetido"},
    {"broken/self_owner.gmdl", kModelFatal, "ciclo"},
    {"broken/owner_cycle.gmdl", kModelFatal, "ciclo"},
    // An atomic module first, inside a composed module whose owners cycle.
    {"broken/owner_cycle_above.gmdl", kModelFatal, "Los dueños del módulo Llegada forman un ciclo"},
    {"broken/atomic_owner.gmdl", kModelFatal, "no es un módulo compuesto"},
    {"broken/unknown_owner.gmdl", kModelFatal, "El atributo owner del módulo \"Salida\": el módulo 7 no existe."},
    {"broken/main_unknown_owner.gmdl", kModelFatal, "El atributo owner del módulo \"Modelo\": el módulo 7 no existe."},
    {"broken/negative_y.gmdl", kModelFatal, "El atributo y del módulo \"Caja\" es negativo: \"-20\"."},
    {"broken/negative_input_x.gmdl", kModelFatal,
     "El atributo x de la entrada \"Entrada 1\" del módulo \"Atencion\" es negativo: \"-3\"."},
    {"broken/second_main.gmdl", kModelFatal, "más de un módulo principal"},
    {"broken/main_not_first.gmdl", kModelFatal, "no es el módulo principal"},
    {"broken/not_a_number.gmdl", kModelFatal, "El atributo x del módulo \"Caja\" no es un número entero: \"veinte\"."},
    {"broken/bad_module_id.gmdl", kModelFatal, "El atributo moduleid del módulo \"Caja\" no es un número entero: \"tres\"."},
    {"broken/oversized_module_id.gmdl", kModelFatal,
     "El atributo moduleid del módulo \"Caja\" no es un número entero: \"3000000000\"."},
    {"broken/bad_link_module.gmdl", kModelFatal, "El atributo tomoduleid de un link del módulo \"Modelo\": el módulo 9 no existe."},
    {"broken/no_modules.gmdl", kModelFatal, "no tiene módulos"},
    {"broken/truncated.gmdl", kModelFatal, "XML inválido"},
    {"broken/missing_class.gmdl", kModelMissingClasses, "Inexistente"},
    {"broken/unbuildable_class.gmdl", kModelMissingClasses, "Rota"},
    {"no_such_model.gmdl", kModelFatal, "no_such_model.gmdl\": no existe.", kCannotOpen},
    {"broken", kModelFatal, "broken\": es una carpeta.", kCannotOpen},
};

class BrokenFiles : public ModelFiles, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFiles, AreRefusedAndLeaveAnEmptyModel) {
  const BrokenFile& b = GetParam();
  auto m = open();
  // The composed example is loaded first, so the emptiness checks at the end show that the failed
  // load cleared what was there.
  ASSERT_EQ(factory.load(examplePath("composed.gmdl"), m->parts()), kModelLoaded);
  EXPECT_EQ(factory.load(examplePath(b.file), m->parts()), b.answer) << factory.getLastError();
  // For missing classes the list holds exactly the one name and the message contains the
  // class-error text; otherwise no classes are listed and the message starts with the opening and
  // contains the detail.
  if (b.answer == kModelMissingClasses) {
    EXPECT_EQ(factory.getMissingClasses(), std::vector<std::string>{b.detail});
    EXPECT_NE(factory.getLastError().find(getMSG("OPEN_MODEL_CLASSESERROR")), std::string::npos);
  } else {
    EXPECT_TRUE(factory.getMissingClasses().empty());
    const std::string opening = b.opening ? b.opening : getMSG("OPEN_MODEL_FATALERROR");
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with the opening.
    EXPECT_EQ(factory.getLastError().rfind(opening, 0), 0u) << factory.getLastError();
    EXPECT_NE(factory.getLastError().find(b.detail), std::string::npos) << factory.getLastError();
  }
  // Whatever the answer, the parts end empty: no modules under the main one, no figure records and
  // no adapted classes.
  EXPECT_EQ(m->logic.getMainModule().getModulesCount(), 0);
  EXPECT_TRUE(m->graph.empty());
  EXPECT_TRUE(factory.getAdaptedClasees().empty());
}

// Test names come from the file stem with every non-alphanumeric character turned into an
// underscore; the folder row's stem is "broken", which no other row uses.
INSTANTIATE_TEST_SUITE_P(Tabla, BrokenFiles, ::testing::ValuesIn(kBroken), [](const auto& info) {
  std::string name = fs::path(info.param.file).stem().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST_F(ModelFiles, IdentifiersBecomePositionsWhateverTheKindsCase) {
  // Ids 0,10,20,30,40 with lower-case kinds: links are renumbered with their modules.
  std::string text = readText(examplePath("composed.gmdl"));
  // Each id from 1 to 4 gets a trailing zero in every module and link attribute; id 0 is left
  // alone.
  for (const char* id : {"4", "3", "2", "1"}) {
    for (const char* attr : {"moduleid=\"", "owner=\"", "frommoduleid=\"", "tomoduleid=\""}) {
      const std::string from = std::string(attr) + id + "\"", to = std::string(attr) + id + "0\"";
      // The search resumes at the replaced spot, and the new value ends in 0 before its quote, so
      // it never matches again; the moduleid pattern also matches inside frommoduleid and
      // tomoduleid.
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) text.replace(at, from.size(), to);
    }
  }
  for (const char* k : {"kind=\"A\"", "kind=\"C\""}) {
    // k[6] is the kind letter after kind=", and the lower-case replacement keeps the
    // eight-character length.
    const std::string lower = std::string("kind=\"") + static_cast<char>(std::tolower(k[6])) + "\"";
    for (size_t at = text.find(k); at != std::string::npos; at = text.find(k, at)) text.replace(at, 8, lower);
  }
  auto m = open();
  ASSERT_EQ(factory.loadFromText(text, m->parts()), kModelLoaded) << factory.getLastError();
  // Reading still gives the example program and finds Caja at id 3, so ids become positions.
  EXPECT_EQ(join(m->program()), readText(examplePath("composed.gps")));
  EXPECT_EQ(m->logic.getModuleName(3), "Caja");
  // Saving writes positions as ids and kinds in their usual case, giving the example file byte for
  // byte.
  EXPECT_EQ(factory.saveToText(m->parts()), readText(examplePath("composed.gmdl")));
}

// Content that the classes no longer accept is adapted instead of refused: the load answers
// kModelAdapted and the affected module carries mark kind 2 and a message.
TEST_F(ModelFiles, WhatNoLongerFitsBecomesAMessageOnItsModule) {
  const std::string base = readText(examplePath("composed.gmdl"));
  struct Case {
    const char* what;
    std::string text;
    int module;
    const char* message;
    bool generates;  // the program is still the example's
  };
  // A link to input 5 of module 4 is reported on module 2, a property its class lacks on module 4,
  // and a refused value on module 3.
  const Case cases[] = {
      {"link to a missing input", replaced(base, "tomoduleid=\"4\" toioid=\"1\"", "tomoduleid=\"4\" toioid=\"5\""), 2,
       "link", false},
      {"property the class no longer declares",
       replaced(base, "<property name=\"Cuenta\"", "<property name=\"Viejo\" value=\"3\" type=\"TSNA\" subType=\"SNA\" />\n        <property name=\"Cuenta\""),
       4, "Viejo", true},
      // The refused value gives way to the class default, COLA.
      {"value the class refuses", replaced(base, "value=\"COLA\"", "value=\"no%20vale\""), 3,
       "El valor no vale asignado a la propiedad Cola es inválido", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = open();
    // Every case must load as adapted, not fatal.
    ASSERT_EQ(factory.loadFromText(c.text, m->parts()), kModelAdapted) << factory.getLastError();
    EXPECT_EQ(m->logic.getModuleMark(c.module), 2);
    EXPECT_NE(m->logic.FindModule(c.module).getMsg().find(c.message), std::string::npos)
        << m->logic.FindModule(c.module).getMsg();
    // Only the cases that keep the example program are compared with composed.gps.
    if (c.generates) {
      EXPECT_EQ(join(m->program()), readText(examplePath("composed.gps")));
    }
  }
}

// Builds a composed module Taller holding one atomic Caja, gives it texts with quotes, CR LF, a
// percent sign, non-ASCII letters and XML special characters, non-default preferences, head and
// foot and figure records, then checks each after a save and reload.
TEST_F(ModelFiles, TextsPreferencesFiguresAndPicturesSurvive) {
  auto built = open();
  ModelBuilder b(built->logic, *shipped_);
  TComposedModule& taller = b.composed("Taller", 1, 1);
  b.atomic("Servidor", "Caja", "Taller");
  b.link("Taller.Entrada 1", "Caja.Entrada");
  b.link("Caja.Salida", "Taller.Salida 1");
  const std::string odd = "Línea \"uno\"\r\n100% ñandú <&>";
  built->logic.setModuleCaption(taller.getModuleID(), odd);
  taller.getInput(0)->setCaption(odd);
  TGenPreferences p = taller.GetGenPreferences();
  p.GenbyInputs = false;
  p.GenAddNonExeModCaption = true;
  taller.SetGenPreferences(p);
  THeadAndFoot h;
  h.GenAddExeFoot = true;
  h.ExeFoot = odd;
  h.nonExeHead = "* cabecera";
  taller.SetHeadAndFoot(h);
  const int caja = b.find("Caja").getModuleID();
  // Taller's figure record: owner 0, composed kind, 120 wide and 60 high, as the checks after
  // reloading read them.
  TPersistentGraphModule& r = built->graph.ensureRecord(taller.getModuleID(), 0, kGraphComposed, 120, 60);
  r.x = 333;
  r.y = 44;
  r.imgHexStr = "FFD8FFE000";
  // Input figure with width 10, height 11, x 12 and y 13, the order the reloaded fields are
  // compared in.
  r.inputs.push_back({taller.getInput(0)->getID(), 10, 11, 12, 13, ""});
  // A link from Taller's input to input 1 of Caja with two break points, one of them with a
  // negative x.
  r.links.push_back({taller.getModuleID(), taller.getInput(0)->getID(), caja, 1, {{5, 6}, {-7, 8}}, ""});
  built->graph.ensureRecord(caja, taller.getModuleID(), kGraphAtomic, 80, 40).x = 250;

  auto m = open();
  ASSERT_EQ(factory.loadFromText(factory.saveToText(built->parts()), m->parts()), kModelLoaded)
      << factory.getLastError();
  // After reloading, Taller has id 1 and Caja id 2.
  const auto& t = dynamic_cast<const TComposedModule&>(m->logic.FindModule(1));
  EXPECT_EQ(t.getLiteralCaption(), odd);
  EXPECT_EQ(t.getInput(0)->getLiteralCaption(), odd);
  EXPECT_FALSE(t.GetGenPreferences().GenbyInputs);
  EXPECT_TRUE(t.GetGenPreferences().GenAddNonExeModCaption);
  EXPECT_TRUE(t.isPreferencesSeted());
  EXPECT_TRUE(t.getHeadAndFoot().GenAddExeFoot);
  EXPECT_EQ(t.getHeadAndFoot().ExeFoot, odd);
  EXPECT_EQ(t.getHeadAndFoot().nonExeHead, "* cabecera");
  const TPersistentGraphModule* g = m->graph.find(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::make_tuple(g->x, g->y, g->width, g->height, g->imgHexStr),
            std::make_tuple(333, 44, 120, 60, std::string("FFD8FFE000")));
  ASSERT_EQ(g->inputs.size(), 1u);
  EXPECT_EQ(std::make_tuple(g->inputs[0].width, g->inputs[0].height, g->inputs[0].x, g->inputs[0].y),
            std::make_tuple(10, 11, 12, 13));
  // Two link records come back, one per link of Taller, though only one was stored before saving;
  // the stored one keeps its break points.
  ASSERT_EQ(g->links.size(), 2u);
  EXPECT_EQ(g->links[0].breakPoints, (TBreakPoints{{5, 6}, {-7, 8}}));
  EXPECT_EQ(m->graph.find(2)->x, 250);
  EXPECT_EQ(m->graph.find(2)->parentID, 1);
}

// A genprefer list of 12 or 14 flags, where the example has 13, is not used: the main module
// counts as having no preferences of its own and keeps the defaults, GenbyInputs on.
TEST_F(ModelFiles, GenPreferWithAnotherCountKeepsTheDefaults) {
  const std::string base = readText(examplePath("composed.gmdl"));
  for (const char* flags : {"0,0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0,0,0,0"}) {
    auto m = open();
    ASSERT_EQ(factory.loadFromText(replaced(base, "genprefer=\"1,1,1,1,1,1,0,0,0,0,0,0,0\"",
                                            std::string("genprefer=\"") + flags + "\""),
                                   m->parts()),
              kModelLoaded);
    EXPECT_FALSE(m->logic.getMainModule().isPreferencesSeted()) << flags;
    EXPECT_TRUE(m->logic.getMainModule().GetGenPreferences().GenbyInputs) << flags;
  }
}

// A save that throws leaves the old content in place; once the file is writable again the same
// save writes the example text.
TEST_F(ModelFiles, AFailedSaveLeavesThePreviousFileAsItWas) {
  const fs::path dir = fs::temp_directory_path() / ("kavrel_model_files_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "m.gmdl").string();
  // The previous content is a known marker to check after the failed save.
  std::ofstream(path) << "previo";
  fs::permissions(path, fs::perms::owner_read);  // the writer refuses read-only files
  auto m = open();
  ASSERT_EQ(factory.load(examplePath("single_server.gmdl"), m->parts()), kModelLoaded);
  EXPECT_THROW(factory.save(path, m->parts()), Error);
  EXPECT_EQ(readText(path), "previo");
  fs::permissions(path, fs::perms::owner_all);
  factory.save(path, m->parts());
  EXPECT_EQ(readText(path), readText(examplePath("single_server.gmdl")));
  fs::remove_all(dir);
}

// An embedded class that cannot be built, used by no module, is named on
// reading and written back verbatim at its place, also after the model
// classes around it change.
TEST_F(ModelFiles, AnEmbeddedClassThatCannotBeBuiltIsKept) {
  // This class element has no width attribute, so the reader cannot build it; the two classes
  // around it are complete.
  const std::string rota =
      "<moduleclass className=\"Rota\" ClassDescrip=\"Sin%20ancho\" height=\"40\">"
      "<graph><part type=\"Rectangle\" value=\"0,0,80,40\" ident=\"\" /></graph>"
      "<macrocode><line text=\"ADV%205\" /></macrocode></moduleclass>";
  const auto own = [](const char* name) {
    return std::string("<moduleclass className=\"") + name +
           "\" ClassDescrip=\"\" width=\"80\" height=\"40\"><graph />"
           "<macrocode><line text=\"ADV%205\" /></macrocode></moduleclass>";
  };
  const std::string text = replaced(readText(examplePath("composed.gmdl")), "<gclasses />",
                                    "<gclasses>" + own("Antes") + rota + own("Despues") + "</gclasses>");
  // Returns each class element of a document as its name and its printed form, so comparisons
  // follow each element and its order regardless of the layout around them.
  const auto embedded = [](const std::string& doc) {
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(doc.c_str()));
    std::vector<std::pair<std::string, std::string>> out;  // name, printed element
    for (const auto& e : d.child("gmodel").child("gclasses").children()) {
      std::ostringstream s;
      e.print(s, "  ");
      out.emplace_back(e.attribute("className").as_string(), s.str());
    }
    return out;
  };
  const auto original = embedded(text);

  auto m = open();
  ASSERT_EQ(factory.loadFromText(text, m->parts()), kModelLoaded) << factory.getLastError();
  // Exactly one message, naming Rota and the missing width, and telling that the element is kept
  // unchanged.
  EXPECT_EQ(factory.getClassMessages(),
            Lines{"La clase Rota no se cargó: el atributo width falta o no es un número entero. Se conserva sin "
                  "cambios en el archivo."});
  // Only the buildable classes enter the store, in file order; no module uses Rota, so the program
  // is unchanged, and saving gives back every element as it was read.
  EXPECT_EQ(m->classes.getModelClassesNames(), (Lines{"Antes", "Despues"}));
  EXPECT_EQ(join(m->program()), readText(examplePath("composed.gps")));
  EXPECT_EQ(embedded(factory.saveToText(m->parts())), original);

  // After Antes is deleted, Rota is written first and Despues second, so the kept element stays in
  // its place relative to the class after it.
  m->classes.deleteModelClass("Antes");
  const auto saved = embedded(factory.saveToText(m->parts()));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], original[1]);
  EXPECT_EQ(saved[1].first, "Despues");

  // A model read afresh does not carry them over.
  ASSERT_EQ(factory.load(examplePath("composed.gmdl"), m->parts()), kModelLoaded);
  EXPECT_TRUE(factory.getClassMessages().empty());
  // Reading a file afresh also clears the class messages of the previous read.
  EXPECT_EQ(factory.saveToText(m->parts()), readText(examplePath("composed.gmdl")));
}

// Runs 300 rounds of one to four random edits on the example text with a fixed seed, so every run
// sees the same inputs. Each answer must lie from 0 to 3, a fatal one must come with a message,
// and a loaded or adapted model must then survive generation, where an Error is accepted, and
// saving.
TEST_F(ModelFiles, MangledFilesNeverCrashTheReader) {
  const std::string base = readText(examplePath("composed.gmdl"));
  std::mt19937 rng(20081);
  // One model is reused across rounds, so each load must also replace whatever the previous round
  // left.
  auto m = open();
  // Count of each answer, indexed by the answer itself.
  int answers[4] = {0, 0, 0, 0};
  for (int round = 0; round < 300; ++round) {
    std::string text = base;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % text.size();
      // Edit kinds: overwrite one byte with any value, erase 1 to 20 characters, copy in 1 to 40
      // characters taken from elsewhere, or put -1 or 9 just after the next quote.
      switch (rng() % 4) {
        case 0: text[at] = static_cast<char>(rng() % 256); break;
        case 1: text.erase(at, 1 + rng() % 20); break;
        case 2: text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 40)); break;
        default: {  // an attribute value of another module, number or word
          const size_t q = text.find('"', at);
          if (q != std::string::npos) text.insert(q + 1, (rng() % 2) ? "-1" : "9");
        }
      }
    }
    const int answer = factory.loadFromText(text, m->parts());
    ASSERT_GE(answer, 0);
    ASSERT_LE(answer, 3);
    ++answers[answer];
    if (answer == kModelFatal) {
      EXPECT_FALSE(factory.getLastError().empty());
    }
    // By the answer numbering, loaded and adapted are the answers below missing classes and fatal.
    if (answer <= kModelAdapted) {
      Lines program;
      try {
        m->logic.GenerateGPSSCode(program);
      } catch (const Error&) {
      }
      factory.saveToText(m->parts());
    }
  }
  // Both outcomes must occur, so the edits neither always break the file nor always leave it
  // readable.
  EXPECT_GT(answers[kModelFatal], 0);
  EXPECT_GT(answers[kModelLoaded] + answers[kModelAdapted], 0);
}

}  // namespace
}  // namespace kavrel
