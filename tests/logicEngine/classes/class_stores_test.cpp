/*
 * Tests how class definitions move between memory and XML. TClassesLoader builds classes from
 * moduleclass elements and reports the ones it cannot build, and TClassesSaver writes them back.
 * TSystemClassFactory keeps a file-backed store that it rewrites on every add or delete while
 * preserving elements it could not load. TClassesStorage layers a model's own classes over the
 * system ones and assigns numeric IDs to both. The last test covers exporting classes to a file,
 * reading them back, and planning imports into the system store or into a model, where each entry
 * is accepted or refused with a message key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "logicEngine/Macro/mgpss_runner.h"
#include "logicEngine/classes/class_files.h"
#include "logicEngine/classes/classes_loader.h"
#include "logicEngine/classes/classes_saver.h"
#include "logicEngine/classes/classes_storage.h"
#include "logicEngine/classes/system_class_factory.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A store of two sound classes around three that cannot be built.
constexpr const char* kStore = R"(<?xml version="1.0"?>
<gmodel>
  <gclasses>
    <moduleclass className="Ab" ClassDescrip="" width="80" height="40"><graph/><macrocode/></moduleclass>
    <moduleclass className="Cola" ClassDescrip="Cola%20de%20espera" width="80" height="40">
      <graph/>
      <macrocode><line text="IN%20Entrada%3A%27Entrada%27%3D%27moduleName%27"/><line text="ARRIVE%20COLA"/></macrocode>
    </moduleclass>
    <moduleclass className="SinAncho" height="40"><graph/><macrocode/></moduleclass>
    <moduleclass className="Marcada" width="80" height="40"><graph/>
      <macrocode><line text="MARK%20%5BMarca%3A%27m%27%3D%27X%27%5D"/></macrocode></moduleclass>
    <moduleclass className="Rota" width="80" height="40"><graph/><macrocode><line text="FOO%20X"/></macrocode></moduleclass>
    <moduleclass className="Porcentaje" ClassDescrip="50%" width="80" height="40">
      <graph><part type="Rectangle" value="0,0,80,40" ident=""/></graph>
      <binary><hexstr name="ICON" value="424d3a"/></binary>
      <macrocode/>
    </moduleclass>
  </gclasses>
  <extra keep="yes"/>
</gmodel>
)";

// Each test works in its own temporary folder, named after the test, so stores written by one test
// never reach another.
class ClassStoresTest : public testing::ShippedMacro {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kavrel_classes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Any folder left by an earlier run is removed first, so every test starts from an empty
    // directory.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The file is written in binary mode so that a later byte comparison against kStore is exact.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts every entry in the test folder. One test uses it to confirm that rewriting the store
  // leaves no extra file behind.
  int filesInDir() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
    return n;
  }

  // kind selects the system flag, the model flag, or neither (kUnplaced). The figure is always
  // 80×40 with one rectangle that exactly fills it.
  PClassClass makeClass(const std::string& name, uint8_t kind, const Lines& code = {}) {
    auto c = std::make_shared<TClassClass>(*env_);
    c->setModuleClass(TModuleClass::create(*env_, code));
    // The name is set after the module class is attached, so setClassName renames that module
    // class too.
    c->setClassName(name);
    c->setWidth(80);
    c->setHeight(40);
    c->addPart("Rectangle", "0,0,80,40", "");
    if (kind == TClassClass::kSystem) c->setAsSystemClass();
    if (kind == TClassClass::kModel) c->setAsModelClass();
    return c;
  }

  fs::path dir_;
};

TEST_F(ClassStoresTest, LoadingSkipsWhatCannotBeBuiltAndSaysWhy) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(kStore));
  Lines skipped;
  // Elements that fail to build are left out of the result, and one line per failure is appended
  // to skipped, in document order.
  const auto list = TClassesLoader(*env_).getClassesFromXML(doc.child("gmodel").child("gclasses"), &skipped);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->getClassName(), "Cola");
  // "%20" in the stored description decodes to a space. A lone "%" that is not a valid escape is
  // kept as stored.
  EXPECT_EQ(list[0]->getDescription(), "Cola de espera");
  EXPECT_EQ(list[0]->partsCount(), 0);
  EXPECT_EQ(list[0]->getModuleClass()->getname(), "Cola");
  EXPECT_EQ(list[0]->getModuleClass()->getInputName(0), "Entrada");
  EXPECT_EQ(list[1]->getDescription(), "50%");  // not decodable: kept as stored
  // The ICON hex string inside the binary element becomes the class image.
  EXPECT_EQ(list[1]->getImage(), "424d3a");
  EXPECT_EQ(skipped, (Lines{"La clase Ab no se cargó: Nombre de Clase inválido",
                            "La clase SinAncho no se cargó: el atributo width falta o no es un número entero",
                            "La clase Marcada no se cargó: " + reservedPropertyMessage("Marca"),
                            "La clase Rota no se cargó: ERROR en Linea 0: Instrucción FOO: Intrucción inválida."}));
}

TEST_F(ClassStoresTest, SavedClassReadsBackUnchanged) {
  auto c = makeClass("Servidor", TClassClass::kSystem,
                     {"// atiende", "", "IN Entrada:'Entrada'='moduleName'", "SEIZE [Servidor:'Facility ó'='MAQ']"});
  // The description contains CRLF and "%". On saving, both are percent-encoded, as the next check
  // shows.
  c->setDescription("Cola de espera\r\n50% ocupada");
  c->addPart("Text", "5,5,45,25", "Nombre");
  c->setImage("424D3A00");
  pugi::xml_document doc;
  pugi::xml_node gclasses = doc.append_child("gmodel").append_child("gclasses");
  TClassesSaver().setClassesToXML({c}, gclasses);
  const pugi::xml_node mc = gclasses.child("moduleclass");
  EXPECT_STREQ(mc.attribute("ClassDescrip").as_string(), "Cola%20de%20espera%0D%0A50%25%20ocupada");
  // The saver writes the children in the order graph, binary, macrocode.
  EXPECT_STREQ(mc.first_child().name(), "graph");
  EXPECT_STREQ(mc.first_child().next_sibling().name(), "binary");
  EXPECT_STREQ(mc.last_child().name(), "macrocode");

  const PClassClass back = TClassesLoader(*env_).getClassFromXML(mc);
  EXPECT_EQ(back->getDescription(), c->getDescription());
  // The comment line and the empty line of the macro code survive the round trip, as does the
  // non-ASCII property hint.
  EXPECT_EQ(back->getModuleClass()->getMacroCode(), c->getModuleClass()->getMacroCode());
  EXPECT_EQ(back->getModuleClass()->getPropertyHint(0), "Facility ó");
  EXPECT_EQ(back->getImage(), "424D3A00");
  ASSERT_EQ(back->partsCount(), 2);
  EXPECT_EQ(back->getPartValue("nombre"), "5,5,45,25");

  // Writing again into the same element replaces, never duplicates.
  TClassesSaver().setClassToXML(*c, mc);
  EXPECT_EQ(std::distance(mc.children("graph").begin(), mc.children("graph").end()), 1);
}

TEST_F(ClassStoresTest, SystemStoreRewritesOnlyItsClasses) {
  const std::string path = write("gClasses.xml", kStore);
  TSystemClassFactory store(*env_);
  store.loadSystemClassesFromFile(path);
  // Only the two buildable classes are registered, in file order. The four refused elements each
  // leave one load message.
  EXPECT_EQ(store.getRegisteredSystemClassesNames(), (Lines{"Cola", "Porcentaje"}));
  EXPECT_EQ(store.loadMessages().size(), 4u);
  // Name lookups trim spaces and ignore case. An unknown name yields nullptr.
  EXPECT_TRUE(store.getClass("  cola ")->isSystemClass());
  EXPECT_EQ(store.getClass("Otra"), nullptr);

  try {
    // The duplicate check ignores case, so "cola" collides with the stored "Cola" at position 0.
    // The store file must stay byte-for-byte unchanged after the refusal.
    store.addClass(makeClass("cola", TClassClass::kUnplaced));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Ya existe una clase con el nombre cola En la posición 0");
  }
  EXPECT_EQ(read(path), kStore);  // untouched

  // A successful add rewrites the file at once and marks the class as a system class. A second
  // factory reading the same path sees the new class last, and the unrelated extra element is
  // still present.
  store.addClass(makeClass("Demora", TClassClass::kUnplaced, {"ADV 5"}));
  EXPECT_TRUE(store.getClass("Demora")->isSystemClass());
  EXPECT_EQ(filesInDir(), 1);  // no temporary file left behind
  TSystemClassFactory again(*env_);
  again.loadSystemClassesFromFile(path);
  EXPECT_EQ(again.getRegisteredSystemClassesNames(), (Lines{"Cola", "Porcentaje", "Demora"}));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path.c_str()));
  EXPECT_STREQ(doc.child("gmodel").child("extra").attribute("keep").as_string(), "yes");

  // Deletion matches names the same way lookups do. Once the class is gone, a second delete
  // answers false.
  EXPECT_TRUE(again.deleteClass(" COLA"));
  EXPECT_FALSE(again.deleteClass("Cola"));
  TSystemClassFactory third(*env_);
  third.loadSystemClassesFromFile(path);
  EXPECT_EQ(third.getRegisteredSystemClassesNames(), (Lines{"Porcentaje", "Demora"}));
}

// Adding and deleting rewrite the store; the elements that could not be
// built come back verbatim, each after the loaded classes it followed.
TEST_F(ClassStoresTest, RewritingTheStoreKeepsWhatCouldNotBeLoaded) {
  const std::string path = write("gClasses.xml", kStore);
  TSystemClassFactory store(*env_);
  store.loadSystemClassesFromFile(path);
  ASSERT_EQ(store.loadMessages().size(), 4u);
  // Each load message gains a closing sentence saying the element is kept unchanged in the file.
  EXPECT_EQ(store.loadMessages()[0],
            "La clase Ab no se cargó: Nombre de Clase inválido. Se conserva sin cambios en el archivo.");
  EXPECT_EQ(store.loadMessages()[3],
            "La clase Rota no se cargó: ERROR en Linea 0: Instrucción FOO: Intrucción inválida. Se conserva sin "
            "cambios en el archivo.");

  // The lambda pairs each element's className with its printed XML, so elements can be compared
  // text for text.
  const auto elements = [](const pugi::xml_document& doc) {
    std::vector<std::pair<std::string, std::string>> out;  // name, printed element
    for (const auto& e : doc.child("gmodel").child("gclasses").children()) {
      std::ostringstream text;
      e.print(text, "  ");
      out.emplace_back(e.attribute("className").as_string(), text.str());
    }
    return out;
  };
  pugi::xml_document original;
  ASSERT_TRUE(original.load_string(kStore));
  const auto before = elements(original);

  store.addClass(makeClass("Demora", TClassClass::kUnplaced));
  ASSERT_TRUE(store.deleteClass("Cola"));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(path.c_str()));
  const auto after = elements(saved);
  Lines names;
  for (const auto& [name, text] : after) names.push_back(name);
  // With Cola deleted and Demora appended, the unbuildable elements stay in their original slots
  // around the remaining loaded classes.
  EXPECT_EQ(names, (Lines{"Ab", "SinAncho", "Marcada", "Rota", "Porcentaje", "Demora"}));
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[0], before[0]);
  // after[1..3] must equal before[2..4], because before[1] was the deleted Cola.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(after[i], before[i + 1]) << after[i].first;

  // Read again, the store still knows them; a deleted class is one it loaded.
  TSystemClassFactory again(*env_);
  again.loadSystemClassesFromFile(path);
  EXPECT_EQ(again.loadMessages().size(), 4u);
  // Rota was never loaded, so deleteClass refuses it even though its element is still in the file.
  EXPECT_FALSE(again.deleteClass("Rota"));
}

TEST_F(ClassStoresTest, FailedSystemStoreWritesChangeNothing) {
  TSystemClassFactory store(*env_);
  // A missing file throws and leaves the registry empty. A truncated XML document also throws.
  EXPECT_THROW(store.loadSystemClassesFromFile((dir_ / "no_existe.xml").string()), Error);
  EXPECT_TRUE(store.getRegisteredSystemClassesNames().empty());
  const std::string bad = write("mal.xml", "<gmodel><gclasses>");
  EXPECT_THROW(store.loadSystemClassesFromFile(bad), Error);
  // The store's folder vanished: the class is not kept.
  const std::string path = write("gClasses.xml", kStore);
  store.loadSystemClassesFromFile(path);
  // Deleting the folder makes the next rewrite fail. addClass then throws and the in-memory
  // registry keeps only the two loaded classes.
  fs::remove_all(dir_);
  EXPECT_THROW(store.addClass(makeClass("Demora", TClassClass::kUnplaced)), Error);
  EXPECT_EQ(store.getRegisteredSystemClassesNames(), (Lines{"Cola", "Porcentaje"}));
}

// The system classes of a store, without a file.
class FixedSystemClasses : public TISystemClassesManager {
 public:
  std::vector<PClassClass> classes;
  const std::vector<PClassClass>& getRegisteredSystemClasses() const override { return classes; }
};

TEST_F(ClassStoresTest, ModelStoreIdentifiersAndHiding) {
  FixedSystemClasses sys;
  for (int i = 1; i <= 9; ++i) sys.classes.push_back(makeClass("Sis" + std::to_string(i), TClassClass::kSystem));
  TClassesStorage model(sys);
  // This class is added after the storage was built. It becomes visible only when
  // reloadSystemClases runs.
  sys.classes.push_back(makeClass("Cola", TClassClass::kSystem));
  model.reloadSystemClases();
  model.reloadSystemClases();  // nothing new
  EXPECT_EQ(model.getSystemClasses().size(), 10u);
  // The tenth system class receives ID 110, while the first receives 11. No class has ID 31 or ID
  // 29.
  EXPECT_EQ(model.getSystemClassID("cola"), 110u);
  EXPECT_EQ(model.getClassByID(110), sys.classes[9]);
  EXPECT_EQ(model.getClassByID(31), nullptr);
  EXPECT_EQ(model.getClassByID(29), nullptr);

  TClassesStorage other(sys);
  const auto own = makeClass("Cola", TClassClass::kModel);
  // Model classes receive 21, 22 and 23 in order of addition. A class without the model flag is
  // refused and receives 0.
  EXPECT_EQ(model.addModelClass(own), 21u);
  EXPECT_EQ(model.addModelClass(makeClass("Dos", TClassClass::kModel)), 22u);
  EXPECT_EQ(model.addModelClass(makeClass("Tres", TClassClass::kModel)), 23u);
  EXPECT_EQ(model.addModelClass(makeClass("Suelta", TClassClass::kUnplaced)), 0u);
  // A model class hides the system class of the same name. The second storage, which has no model
  // class named Cola, resolves to the system one.
  EXPECT_EQ(model.getPrioritizedClassByName("COLA"), own);
  EXPECT_EQ(model.getPrioritizedClassIDByName("cola"), 21u);
  EXPECT_EQ(other.getPrioritizedClassByName("Cola"), sys.classes[9]);
  EXPECT_TRUE(model.classIsDefinedInsideModel("cola"));
  EXPECT_FALSE(other.classIsDefinedInsideModel("cola"));
  EXPECT_EQ(model.getClassID(own.get()), 21u);
  EXPECT_EQ(model.getClassID(sys.classes[0].get()), 11u);

  model.deleteModelClass("dos");
  // After "Dos" (ID 22) is deleted, the next model class receives 24, so freed IDs are not reused.
  // The name list keeps the order of addition.
  EXPECT_EQ(model.addModelClass(makeClass("Cuatro", TClassClass::kModel)), 24u);
  EXPECT_EQ(model.getModelClassesNames(), (Lines{"Cola", "Tres", "Cuatro"}));

  try {
    // Renaming a missing class throws the catalogue message. An invalid new name throws and leaves
    // the old name in place. The lookup of the old name ignores case.
    model.replaceModelClassName("Dos", "Cinco");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.what(), getMSG("DLG_MODELCLASSNAMENOTFOUND"));
  }
  EXPECT_THROW(model.replaceModelClassName("Tres", "T 3"), Error);
  EXPECT_EQ(model.getModelClassByName("Tres")->getClassName(), "Tres");
  model.replaceModelClassName("tres", "Cinco");
  EXPECT_EQ(model.getModelClassByName("Cinco")->getClassName(), "Cinco");
  EXPECT_EQ(model.getModelClassByName("Tres"), nullptr);

  // Removing the system Cola from this storage still leaves the model's own Cola reachable by
  // name.
  model.deleteSystemClass("Cola");
  EXPECT_EQ(model.getSystemClassByName("Cola"), nullptr);
  EXPECT_EQ(model.getPrioritizedClassByName("Cola"), own);
}

TEST_F(ClassStoresTest, ClassFilesExportAndImport) {
  const std::string file = (dir_ / "Cola.gclass").string();
  // The exported file wraps the classes in a container module named after the first class, with
  // kind "C" and module class "main". An empty export gives the caption "Vacio".
  exportClasses({makeClass("Cola", TClassClass::kSystem, {"ARRIVE COLA"})}, file);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file.c_str()));
  const pugi::xml_node module = doc.child("gmodel").child("modules").child("module");
  EXPECT_STREQ(module.attribute("name").as_string(), "Cola");
  EXPECT_STREQ(module.attribute("caption").as_string(), "Contenedor de Cola");
  EXPECT_STREQ(module.attribute("kind").as_string(), "C");
  EXPECT_STREQ(module.attribute("moduleclass").as_string(), "main");
  pugi::xml_document empty;
  buildClassFileDocument({}, empty);
  EXPECT_STREQ(empty.child("gmodel").child("modules").child("module").attribute("caption").as_string(), "Vacio");

  const TClassesLoader loader(*env_);
  const auto fromFile = readClassDocument(loader, file);
  ASSERT_EQ(fromFile.size(), 1u);
  // A model file is a class source too.
  const std::string model = write("m.gmdl", R"(<gmodel versioncode="1"><modules/><gclasses>
    <moduleclass className="Propia" width="80" height="40"><graph/><macrocode/></moduleclass></gclasses></gmodel>)");
  // readClassDocument also takes classes from the gclasses element of a model file.
  EXPECT_EQ(readClassDocument(loader, model).front()->getClassName(), "Propia");
  // An empty class list, broken XML and a missing file all produce the same catalogue error.
  for (const std::string& bad : {write("vacio.gclass", "<gmodel><gclasses/></gmodel>"), write("roto.gclass", "<g"),
                                 (dir_ / "falta.gclass").string()}) {
    SCOPED_TRACE(bad);
    try {
      readClassDocument(loader, bad);
      FAIL();
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), getMSG("MAIN_NOT_FOUND_CLASSES_IN_FILE"));
    }
  }

  const std::string storePath = write("gClasses.xml", kStore);
  TSystemClassFactory sys(*env_);
  sys.loadSystemClassesFromFile(storePath);
  // Each pair is a source class name and a new name, where an empty new name keeps the source
  // name. Kept as "Cola", the class collides with the store. "cola"→"Fila" is accepted because
  // source lookup ignores case. The second "Fila" is then refused because the earlier entry
  // already claimed that name, and "F 1" fails name validation.
  const auto intoSystem =
      planImportIntoSystem(fromFile, {{"Cola", ""}, {"cola", "Fila"}, {"Cola", "Fila"}, {"Cola", "F 1"}}, sys);
  ASSERT_EQ(intoSystem.size(), 4u);
  EXPECT_EQ(intoSystem[0].refusalKey, "EMBB_CLASS_EXISTS_IN_SYSTEM");
  EXPECT_EQ(intoSystem[0].message, getMSG("EMBB_CLASS_EXISTS_IN_SYSTEM"));
  ASSERT_TRUE(intoSystem[1].accepted());
  EXPECT_EQ(intoSystem[1].objCC->getClassName(), "Fila");
  // An accepted import renames the module class along with the class.
  EXPECT_EQ(intoSystem[1].objCC->getModuleClass()->getname(), "Fila");
  EXPECT_EQ(intoSystem[2].refusalKey, "EMBB_CLASSNAME_USED");
  EXPECT_EQ(intoSystem[3].message, "Nombre de Clase inválido");

  TClassesStorage storage(sys);
  storage.addModelClass(makeClass("Propia", TClassClass::kModel));
  // "propia" collides with the model class despite the case difference. "Usada" matches the used
  // name "USADA". Keeping "Cola" is accepted even though the system store has a Cola.
  const auto intoModel = planImportIntoModel(fromFile, {{"Cola", "propia"}, {"Cola", "Usada"}, {"Cola", ""}},
                                             storage, {"USADA"});
  EXPECT_EQ(intoModel[0].refusalKey, "EMBB_CLASS_EXISTS_IN_MODEL");
  EXPECT_EQ(intoModel[1].refusalKey, "EMBB_CLASS_SAME_NAME_USED");
  EXPECT_TRUE(intoModel[2].accepted());  // a model class may hide a system class
}

}  // namespace
}  // namespace kavrel
