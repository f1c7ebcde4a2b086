/*
 * Tests TClassClass, which holds a class name, a list of numbered figure parts and a module class
 * built from macro code. Each test gets its environment from the ShippedMacro fixture. The tests
 * cover name validation, part bookkeeping and cloning, whether a part can be drawn, and how
 * input/output parts are derived from the code. They also cover the two acceptance checks,
 * acceptClassDefinition and validateClassFigure. Both checks report problems by returning a list
 * of catalogue messages, and the tests compare those lists in full, including their order.
 */
#include "logicEngine/classes/class_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "logicEngine/Macro/mgpss_runner.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;

// Adds no state of its own. Every class a test makes is bound to the macro environment env_ that
// the fixture provides.
class ClassClassTest : public testing::ShippedMacro {
 protected:
  // Each call builds a fresh class, so tests that make several classes never share parts or names.
  TClassClass make() { return TClassClass(*env_); }
};

TEST_F(ClassClassTest, ClassNames) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {{"Abc", true}, {"ABC_1", true}, {"___", true}, {"Ab", false},
               {"A1b", false}, {"Cola 1", false}, {"Atención", false}, {" Abc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TClassClass::validateClassName(c.name), c.valid);
  }
  TClassClass cc = make();
  // setClassName renames the module class as well, which the next line checks.
  cc.setClassName("Servidor");
  EXPECT_EQ(cc.getModuleClass()->getname(), "Servidor");
  // A refused name throws Error with the catalogue text and must leave the previous name
  // ("Servidor") in place.
  try {
    cc.setClassName("Cola 1");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Nombre de Clase inválido");
  }
  EXPECT_EQ(cc.getClassName(), "Servidor");
}

TEST_F(ClassClassTest, PartIdsAreNeverReusedAndClonesRenumber) {
  TClassClass cc = make();
  // The first three parts receive IDs 1, 2 and 3 in order of addition.
  cc.addPart("Rectangle", "0,0,80,40", "");
  cc.addPart("text", "5,5,45,25", "Nombre");
  cc.addPart("Ellipse", "0,0,80,40", "");
  // This removes the part at index 1, the "text" part with ID 2. Index 7 is past the end, so the
  // next call changes nothing.
  cc.clearPart(1);
  cc.clearPart(7);  // out of range: nothing
  // The new part receives ID 4, not the freed ID 2, so a part ID is never handed out twice within
  // one class.
  cc.addPart("Input", "40,0", "Entrada");
  EXPECT_EQ(cc.partsCount(), 3);
  EXPECT_EQ(cc.getPartID(2), 4);
  EXPECT_EQ(cc.getPartIndex(4), 2);
  // ID 2 no longer exists, so the lookup answers -1.
  EXPECT_EQ(cc.getPartIndex(2), -1);
  // Part values are looked up by ident without regard to case. An unknown ident yields an empty
  // string rather than an error.
  EXPECT_EQ(cc.getPartValue("ENTRADA"), "40,0");
  EXPECT_EQ(cc.getPartValue("Nada"), "");
  EXPECT_TRUE(cc.isInputPart(2));
  EXPECT_TRUE(cc.isGraphPart(1));
  // Index 5 lies beyond the three parts and is reported as not a graph part.
  EXPECT_FALSE(cc.isGraphPart(5));

  cc.setClassName("Caja");
  cc.setAsModelClass();
  cc.setImage("424D00");
  // The clone renumbers its parts from 1, so the Input part, which has ID 4 here, becomes ID 3 in
  // the copy. The copy keeps the model flag and the image. It gets a module class of its own, so
  // editing the copy's parts leaves the original untouched.
  auto copy = cc.clone();
  EXPECT_EQ(copy->getPartID(0), 1);
  EXPECT_EQ(copy->getPartID(2), 3);
  EXPECT_EQ(copy->getPartValue(2), "40,0");
  EXPECT_TRUE(copy->isModelClass());
  EXPECT_EQ(copy->getImage(), "424D00");
  EXPECT_NE(copy->getModuleClass(), cc.getModuleClass());
  EXPECT_EQ(copy->getModuleClass()->getname(), "Caja");
  copy->updatePartValue(0, "1,1,2,2");
  EXPECT_EQ(cc.getPartValue(0), "0,0,80,40");

  // Nothing is removed at this point: the lower-case "text" part was already cleared at index 1.
  cc.clearTextParts();
  EXPECT_EQ(cc.partsCount(), 3);  // no part is named Text any more
  // The part name is written "TEXT" on purpose. The next clearTextParts removes it, which shows
  // the match ignores case.
  cc.addPart("TEXT", "5,5,45,25", "Clase");
  cc.clearTextParts();
  // This removes the Input part, leaving Rectangle and Ellipse, so 4 parts go to 3 and then to 2.
  cc.clearGraphInputsOutputsParts();
  EXPECT_EQ(cc.partsCount(), 2);
}

TEST_F(ClassClassTest, DrawableParts) {
  const struct {
    const char* name;
    const char* value;
    bool drawn;
  } cases[] = {
      {"Rectangle", "10,10,10,20", false}, {"Rectangle", "0,0,80,20", true}, {"rectangle", "0,0,80,20", false},
      {"Ellipse", "0,0,81,20", false},     {"Line", "0,20,80,0", true},      {"Line", "0,21,80,0", false},
      {"RoundRect", "0,0,80,20,5,5", true}, {"RoundRect", "0,0,10,20,11,5", false},
      {"Polygonal", "40,0,80,20,0,20", true}, {"Polygonal", "40,0,80", false}, {"Text", "5,5,45", false},
      {"Input", "40,0,9", true},           {"Output", "40", false},          {"Rectangle", "0,0,x,20", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    // Each part is judged against a figure 80 wide and 20 high. Part names match only with exact
    // case, so "rectangle" is refused. A coordinate past the figure (x 81, y 21) is refused. A
    // Polygonal with an odd number of values is refused. Input accepts extra trailing values,
    // while Output needs more than one value. A non-numeric value is refused even though
    // partNumbers would turn it into 0.
    EXPECT_EQ(isDrawablePart({1, c.name, c.value, ""}, 80, 20), c.drawn);
  }
  // partNumbers splits on commas and turns every entry that is not an integer into 0, so "x" and
  // "1.5" both become 0.
  EXPECT_EQ(partNumbers("3,x,-2,1.5"), (std::vector<int32_t>{3, 0, -2, 0}));
}

TEST_F(ClassClassTest, InputOutputPartsFollowTheCode) {
  TClassClass cc = make();
  // The width and height set here drive the port positions computed by refreshInputOutputParts.
  cc.setWidth(90);
  cc.setHeight(40);
  cc.setModuleClass(TModuleClass::create(*env_, {"IN Aaa:'A'='moduleName'", "IN Bbb:'B'='moduleName'", "ADV 1",
                                                 "OUT Sal:'S'"}));
  cc.refreshInputOutputParts();
  ASSERT_EQ(cc.partsCount(), 3);
  // On a width of 90, the two inputs land evenly across the top edge at 30 and 60. The single
  // output sits in the middle of the bottom edge at 45,40.
  EXPECT_EQ(cc.getPartValue("Aaa"), "30,0");
  EXPECT_EQ(cc.getPartValue("Bbb"), "60,0");
  EXPECT_EQ(cc.getPartValue("Sal"), "45,40");
  // The first port is moved by hand, so the refresh that follows shows whether manual positions
  // survive.
  cc.updatePartValue(0, "10,0");
  cc.setModuleClass(TModuleClass::create(*env_, {"IN Aaa:'A'='moduleName'", "IN Ccc:'C'='moduleName'", "ADV 1",
                                                 "OUT Sal:'S'"}));
  cc.refreshInputOutputParts();
  ASSERT_EQ(cc.partsCount(), 3);
  // After the code changes, Aaa keeps its moved value "10,0". The new input Ccc takes the slot and
  // position "60,0" that Bbb had.
  EXPECT_EQ(cc.getPartIdent(0), "Aaa");
  EXPECT_EQ(cc.getPartValue(0), "10,0");
  EXPECT_EQ(cc.getPartIdent(1), "Ccc");
  EXPECT_EQ(cc.getPartValue(1), "60,0");
  EXPECT_EQ(cc.getPartName(2), "Output");
}

TEST_F(ClassClassTest, AcceptingCollectsEveryFigureMessage) {
  TClassClass cc = make();
  cc.setWidth(80);
  cc.setHeight(40);
  // The rectangle is 90×50 on an 80×40 figure, so it overflows in both x and y. The text label
  // reaches x 85, so it is too wide.
  cc.addPart("Rectangle", "0,0,90,50", "");
  cc.addPart("Text", "5,5,85,25", "Nombre");
  TClassAcceptance in;
  in.code = {"IN Entrada:'Entrada'='moduleName'", "ADV 5", "OUT Salida:'Salida'"};
  in.name = "  Demora ";
  in.description = "Demora fija";
  const auto msgs = acceptClassDefinition(cc, in);
  // All three figure messages come back together, in part order, each wrapping the part name
  // between two catalogue fragments.
  EXPECT_EQ(msgs, (Lines{getMSG("DLG_SHAPE_X_OVERFLOW_1") + "Rectangle" + getMSG("DLG_SHAPE_X_OVERFLOW_2"),
                         getMSG("DLG_SHAPE_Y_OVERFLOW_1") + "Rectangle" + getMSG("DLG_SHAPE_Y_OVERFLOW_2"),
                         getMSG("DLG_TEXTLABEL_W_1") + "Nombre" + getMSG("DLG_TEXTLABEL_W_2")}));
  // The name is trimmed of surrounding spaces before it is stored.
  EXPECT_EQ(cc.getClassName(), "Demora");
  EXPECT_EQ(cc.getDescription(), "Demora fija");
  EXPECT_EQ(cc.getPartValue("Entrada"), "40,0");  // ports derived before the checks
  EXPECT_EQ(cc.getPartValue("Salida"), "40,40");

  // A code that does not parse gives only the parser's message.
  in.code = {"FOO"};
  // When the code fails to parse, only the parser's message is returned, and the figure checks add
  // nothing to it.
  EXPECT_EQ(acceptClassDefinition(cc, in), (Lines{"0\tERROR en Linea 0: Instrucción FOO: Intrucción inválida.\r\n"}));
}

TEST_F(ClassClassTest, AcceptingChecksTheName) {
  const struct {
    const char* name;
    // Each case starts from a class named "Propia". That name is both the original name and one of
    // the names in classesWithInstances.
    const char* key;  // nullptr: accepted
  } cases[] = {
      {"  ", "DLG_INPUTNAMECLASSEMPTY"},      {"Ab", "DLG_NAME_CLASS_ERROR"},
      {"otra", "DLG_INPUTNAMECLASSINVALID"},  {"SISTEMA", "INVALID_CLASSNAME_EXISTS_ON_SYSTEM"},
      {"propia", nullptr},                    {"Nueva", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassClass cc = make();
    cc.setClassName("Propia");
    cc.setWidth(80);
    cc.setHeight(40);
    cc.addPart("Rectangle", "0,0,80,40", "");
    TClassAcceptance in;
    in.name = c.name;
    in.originalName = "Propia";
    in.otherModelClasses = {"Otra"};
    in.modelClasses = {"Otra", "Propia"};
    in.classesWithInstances = {"Sistema", "Propia"};
    const auto msgs = acceptClassDefinition(cc, in);
    EXPECT_EQ(msgs, c.key ? Lines{getMSG(c.key)} : Lines{});
  }
}

TEST_F(ClassClassTest, FigureMustMatchTheCodesPorts) {
  TClassClass cc = make();
  // No width or height is set, so the figure is 0×0. The code declares an input Entrada and no
  // outputs.
  cc.setModuleClass(TModuleClass::create(*env_, {"IN Entrada:'Entrada'='moduleName'", "ADV 5"}));
  cc.addPart("Output", "40,50", "Salida");
  cc.addPart("Text", "0,0,0,0", "Clase");
  cc.addPart("Text", "0,0,0,0", "Color");
  const auto msgs = validateClassFigure(cc);
  // The messages arrive in a fixed order: zero size, invalid shapes, the Output part off the
  // figure in x and then in y, and a text label naming nothing known ("Clase" is acceptable). Then
  // come the part with no matching port and the port with no part.
  EXPECT_EQ(msgs, (Lines{getMSG("DLG_CLASSSHAPESWHZERO"), getMSG("DLG_CLASSSHAPESINVALID"),
                         getMSG("DLG_CLASS_IO_X_1") + "Salida" + getMSG("DLG_CLASS_IO_X_2"),
                         getMSG("DLG_CLASS_IO_Y_1") + "Salida" + getMSG("DLG_CLASS_IO_Y_2"),
                         "La etiqueta de texto <Color> no muestra Nombre, Etiqueta, Clase ni una propiedad de la clase",
                         "La parte de entrada/salida <Salida> no corresponde a ninguna entrada o salida de la clase",
                         "La entrada/salida <Entrada> no tiene su parte en la figura"}));
}

}  // namespace
}  // namespace kavrel
