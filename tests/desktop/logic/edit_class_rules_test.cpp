/*
 * Checks the class editor's rules that need no window: default values for new drawing parts and
 * labels, which label idents a class can still use, point lists and typed coordinates, font size
 * steps, code file writing and the class name check.
 */
#include "desktop/logic/edit_class_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/message_catalogue.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

using Lines = std::vector<std::string>;

class EditClassRules : public testing::ModelFixture {
 protected:
  // A class of the given size whose code declares the listed things.
  std::unique_ptr<TClassClass> classWith(const Lines& code, int w = 90, int h = 40) {
    // The module class comes from the given code lines, so the label idents below follow what that
    // code declares.
    auto c = std::make_unique<TClassClass>(*env_);
    c->setModuleClass(TModuleClass::create(*env_, code));
    c->setWidth(w);
    c->setHeight(h);
    return c;
  }
};

TEST_F(EditClassRules, NewPartsStartWithTheWholeFigure) {
  EXPECT_EQ(graphicPartKinds().front(), "Ellipse");
  // A new part covers the whole figure, 0,0 to width,height; RoundRect adds two zero corner
  // values.
  EXPECT_EQ(newGraphicPartValue("Rectangle", 80, 40), "0,0,80,40");
  EXPECT_EQ(newGraphicPartValue("RoundRect", 80, 40), "0,0,80,40,0,0");
  EXPECT_EQ(newLabelValue(91), "5,5,50,25");
  // Position and size become corners: 3+10 = 13 and 4+20 = 24.
  EXPECT_EQ(labelValue(3, 4, 10, 20), "3,4,13,24");
}

TEST_F(EditClassRules, LabelsShowModuleDataOrDeclaredPropertiesOnce) {
  auto c = classWith({"IN Entrada", "ADV [Tiempo:'Tiempo'='10'], 2", "OUT Salida"});
  c->addPart("Rectangle", "0,0,90,40", "");
  c->addPart("Text", "5,5,50,25", "Nombre");
  c->addPart("Text", "5,5,50,25", "Viejo");  // a property the code no longer declares
  // Nombre, Etiqueta and Clase plus the declared property Tiempo; Viejo is not declared, so it is
  // absent. The free list drops Nombre, which a label already uses.
  EXPECT_EQ(labelIdents(*c), (Lines{"Nombre", "Etiqueta", "Clase", "Tiempo"}));
  EXPECT_EQ(freeLabelIdents(*c), (Lines{"Etiqueta", "Clase", "Tiempo"}));
  // Drops the Viejo label, leaving the rectangle and the Nombre label.
  removeStrayLabels(*c);
  ASSERT_EQ(c->partsCount(), 2);
  EXPECT_EQ(c->getPartIdent(1), "Nombre");
  c->clearPart(1);  // removing a label offers its ident again
  EXPECT_EQ(freeLabelIdents(*c).front(), "Nombre");
}

TEST_F(EditClassRules, PointsAndTypedCoordinates) {
  // Values pair up into points; an odd trailing value is dropped.
  EXPECT_EQ(partPoints("1,2,3,4,5"), (TPartPoints{{1, 2}, {3, 4}}));
  EXPECT_EQ(pointsValue({{1, 2}, {30, 0}}), "1,2,30,0");
  // Negative, non-numeric and empty text read as 0; surrounding spaces are ignored.
  const std::pair<const char*, int> typed[] = {{"12", 12}, {"-5", 0}, {"x", 0}, {"", 0}, {" 7 ", 7}};
  for (const auto& [text, n] : typed) EXPECT_EQ(typedCoordinate(text), n) << text;
  EXPECT_TRUE(canAddPoint("Polygonal"));
  EXPECT_FALSE(canAddPoint("Rectangle"));
  EXPECT_TRUE(canRemovePoint("Polygonal", 3));
  // A polygonal part with only two points cannot lose one, and a line never can.
  EXPECT_FALSE(canRemovePoint("Polygonal", 2));
  EXPECT_FALSE(canRemovePoint("Line", 3));
}

TEST_F(EditClassRules, FontSizesStepWithinTheirBounds) {
  // Sizes step by 2 and stop at 52 going up and 8 going down.
  EXPECT_EQ(largerFontSize(50), 52);
  EXPECT_EQ(largerFontSize(52), 52);
  EXPECT_EQ(smallerFontSize(10), 8);
  EXPECT_EQ(smallerFontSize(8), 8);
}

TEST_F(EditClassRules, CodeFilesAreWrittenWithCrLf) {
  const std::string path = (std::filesystem::temp_directory_path() / "kavrel_edit_class_rules.txt").string();
  std::string error;
  ASSERT_TRUE(writeCodeFile(path, {"IN Entrada", "OUT Salida"}, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Every line, the last included, ends in CRLF.
  EXPECT_EQ(text.str(), "IN Entrada\r\nOUT Salida\r\n");
  std::filesystem::remove(path);
  EXPECT_FALSE(writeCodeFile("/no/such/folder/x.txt", {"a"}, error));
  EXPECT_FALSE(error.empty());
}

// The name check the editor runs when the name box is left.
TEST_F(EditClassRules, NameCheckGivesTheFirstBrokenRule) {
  TClassAcceptance in;
  in.originalName = "Caja";
  in.otherModelClasses = {"Otra"};
  in.modelClasses = {"Caja", "Otra"};
  in.classesWithInstances = {"Servidor"};
  // Each name maps to the first rule it breaks, or to an empty message when accepted: "otra"
  // clashes with another model class despite case, Servidor has instances, and "caja" is accepted
  // as the original name in other case.
  const std::pair<const char*, const char*> cases[] = {
      {" ", "DLG_INPUTNAMECLASSEMPTY"}, {"Ab", "DLG_NAME_CLASS_ERROR"}, {"otra", "DLG_INPUTNAMECLASSINVALID"},
      {"Servidor", "INVALID_CLASSNAME_EXISTS_ON_SYSTEM"}, {"caja", ""}, {"Nueva", ""}};
  for (const auto& [name, key] : cases) {
    in.name = name;
    EXPECT_EQ(classNameMessage(in), *key ? getMSG(key) : "") << name;
  }
}

}  // namespace
}  // namespace kavrel
