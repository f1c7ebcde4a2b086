/*
 * Tests the property editors' rules: which property type opens which dialog and under what title,
 * the check each dialog applies to a value, the texts built from answers, and keypad editing. A
 * fixture then loads a sample model through a desktop workspace with a headless message dialog and
 * scripted file dialogs. Sessions over real module properties can then be checked for undo,
 * model-supplied choices and refusals without any window.
 */
#include "desktop/logic/property_editors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/error.h"
#include "common/headless_message_dialog.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/scripted_file_dialogs.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using K = TPropertyEditorKind;

TEST(PropertyEditors, KindsOpenTheirDialogs) {
  struct Case {
    const char* type;
    std::optional<K> kind;
    const char* title;
  };
  // Type names match regardless of case ('tsna', 'TSNAMATRIX'), and MultiType shares the SNA
  // title. Types edited in the grid give nullopt.
  const Case cases[] = {
      {"EntityUse", K::EntityUse, "Editar Propiedad EntityUse"},
      {"tsna", K::Sna, "Editar Propiedad SNA"},
      {"MultiType", K::Multi, "Editar Propiedad SNA"},
      {"TSNAMATRIX", K::TSNAMatrix, "Editar Propiedad TSNAMatrix"},
      {"TEntityDefList", K::EntityDefList, "Editar Propiedad EntityDefList"},
      {"OrderedPair", K::OrderedPair, "Editar Propiedad OrdenatedPair"},
      {"Expresion", K::Expresion, "Editar Propiedad Expresion"},
      {"Float", std::nullopt, ""},  // typed in the grid
      {"Listed", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(propertyEditorKindOf(c.type), c.kind);
    // Only kinds that open a dialog have a title to check.
    if (c.kind) {
      EXPECT_EQ(propertyEditorTitle(*c.kind), c.title);
    }
  }
  // Dialogs only opened from inside another one.
  EXPECT_EQ(propertyEditorTitle(K::Float), "Editar Propiedad Float");
  EXPECT_EQ(propertyEditorTitle(K::FloatPercent), "Editar Propiedad FloatPercent");
  EXPECT_EQ(propertyEditorTitle(K::Property), "Definición de propiedad");
}

TEST(PropertyEditors, ChainedValuesPassTheirDialogsCheck) {
  struct Case {
    K kind;
    const char* value;
    const char* refusal;  // "" when accepted
  };
  // A refusal is the value followed by ' no es un <kind> Válido.', so an empty SNA gives a message
  // starting with a space. Expresion refuses with the SNA wording, a Float needs a digit after the
  // point, and a FloatPercent needs its trailing %.
  const Case cases[] = {
      {K::EntityUse, "Cola", ""},
      {K::EntityUse, "[Cola]", ""},
      {K::EntityUse, "*[Param]", ""},
      {K::EntityUse, "[Co la]", "[Co la] no es un EntityUse Válido."},
      {K::EntityDef, "12", ""},
      {K::EntityDef, "*P1", "*P1 no es un EntityDef Válido."},
      {K::Sna, "Q:COLA", ""},
      {K::Sna, "*[Param]", ""},
      {K::Sna, "1.5", "1.5 no es un SNA Válido."},
      {K::Sna, "", " no es un SNA Válido."},
      {K::Multi, "1.5", ""},
      {K::Multi, "Q+1", "Q+1 no es un MultiType Válido."},
      {K::Float, "-1.5", ""},
      {K::Float, "3.", "3. no es un Float Válido."},
      {K::FloatPercent, "12.5%", ""},
      {K::FloatPercent, "12.5", "12.5 no es un FloatPercent Válido."},
      {K::Expresion, "RN1", ""},
      {K::Expresion, "Q:COLA", "Q:COLA no es un SNA Válido."},
      {K::Property, "Tiempo", ""},
      {K::Property, "1x y", "1x y no es un nombre de propiedad válido."},
      {K::TSNAMatrix, "{{a};{", ""},  // no check of its own: the model's
  };
  for (const Case& c : cases) EXPECT_EQ(chainedRefusal(c.kind, c.value), c.refusal) << c.value;
}

TEST(PropertyEditors, AnswersAndQuestions) {
  // A definition is the name, a colon and the hint in single quotes; an empty hint leaves only the
  // name. A reference wraps the whole definition in brackets.
  EXPECT_EQ(propertyDefinitionAnswer("Tiempo", "Tiempo de servicio"), "Tiempo:'Tiempo de servicio'");
  EXPECT_EQ(propertyDefinitionAnswer("Tiempo", ""), "Tiempo");
  EXPECT_EQ(propertyReferenceValue("Tiempo:'Tiempo de servicio'"), "[Tiempo:'Tiempo de servicio']");
  EXPECT_EQ(propertyOverGridWarning(),
            "Si elige trasformar el valor en una propiedad, perderá los datos agregados en la grilla.\r\n"
            "¿Desea continuar de todos modos?");
  // Names count from 1 while indices count from 0: column 2 is Y(3) and row 1 is fila 2.
  EXPECT_EQ(matrixColumnName(0), "Y(1)");
  EXPECT_EQ(removeMatrixColumnQuestion(matrixColumnName(2)), "Se borraran todo los datos de la columna Y(3)");
  EXPECT_EQ(removeMatrixRowQuestion(matrixRowName(1)), "Se borraran todos los datos de la fila 2");
  // The colon and entity are added only when the flag is true, and snaEntityPart returns what
  // follows the colon.
  EXPECT_EQ(snaValue("Q", true, "COLA"), "Q:COLA");
  EXPECT_EQ(snaValue("RN1", false, "COLA"), "RN1");
  EXPECT_EQ(snaEntityPart("Q:COLA"), "COLA");
}

TEST(PropertyEditors, KeypadAppendsClosesAndErases) {
  std::string v;
  // ')))' closes only the brackets still open: after '((1+2' two are open, so two are added,
  // giving '((1+2))'.
  for (const char* key : {"(", "(", "1", "+", "2", ")))"}) v = keypadPress(v, key);
  EXPECT_EQ(v, "((1+2))");
  // 'c' erases the last character.
  EXPECT_EQ(keypadPress(v, "c"), "((1+2)");
  EXPECT_EQ(keypadPress("(1))", ")))"), "(1))") << "no more closed than opened";
  EXPECT_EQ(keypadPress("", "c"), "");
  EXPECT_EQ(keypadPress("2ñ", "c"), "2") << "a character of two bytes goes whole";
  // Any other key, such as RN, is appended as it stands.
  EXPECT_EQ(keypadPress("Q1", "RN"), "Q1RN");
}

// Module properties of a sample model: opening changes nothing, accepting is
// one undoable edit, a refused value leaves the model as it was.
class PropertyEditorSession : public ::testing::Test {
 protected:
  // A model that fails to load stops the test here, and the last check ensures every test starts
  // with nothing pending to save.
  void SetUp() override {
    ASSERT_TRUE(desk_.startUp());
    model_ = desk_.openModel((fs::path(KAVREL_SOURCE_DIR) / "examples/models/two_servers.gmdl").string());
    ASSERT_NE(model_, nullptr);
    ASSERT_FALSE(model_->changesPendingForSave());
  }

  // Members are built in declaration order, so ws_, dialog_ and files_ exist before desk_ is
  // constructed from them.
  TWorkspace ws_{TDataFiles({fs::path(KAVREL_DATA_DIR)})};
  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  TDesktopWorkspace desk_{ws_, dialog_, files_};
  // Set by SetUp from desk_.openModel.
  TgpssModel* model_ = nullptr;
};

TEST_F(PropertyEditorSession, AcceptingIsOneUndoableEdit) {
  // The session reads module 1's Media property: kind, current value and hint all come from the
  // model.
  TPropertyEditorSession s = TPropertyEditorSession::forModule(*model_, 1, "Media");
  EXPECT_EQ(s.kind(), K::Sna);
  EXPECT_EQ(s.value(), "10");
  EXPECT_EQ(s.hint(), "Tiempo medio entre llegadas");
  EXPECT_FALSE(model_->changesPendingForSave()) << "opening is no change";

  // A refused value returns InvalidData with a message and leaves both the property and the
  // pending-save state untouched.
  const TEditResult refused = s.accept("ZZZ:COLA");
  EXPECT_EQ(refused.code, EditCode::InvalidData);
  EXPECT_FALSE(refused.message.empty());
  EXPECT_EQ(model_->getLogicModel().getPropertyValueOfModule(1, "Media"), "10");
  EXPECT_FALSE(model_->changesPendingForSave());

  EXPECT_TRUE(s.accept("25").ok());
  EXPECT_EQ(model_->getLogicModel().getPropertyValueOfModule(1, "Media"), "25");
  EXPECT_TRUE(model_->changesPendingForSave());
  // A single undo restores 10, which shows that accept was one step.
  EXPECT_TRUE(model_->undo().ok());
  EXPECT_EQ(model_->getLogicModel().getPropertyValueOfModule(1, "Media"), "10");
}

TEST_F(PropertyEditorSession, ChoicesComeFromTheModel) {
  // Module 3's Cola is an EntityDef of class Queue, and its choices are read from the model.
  TPropertyEditorSession s = TPropertyEditorSession::forModule(*model_, 3, "Cola");
  EXPECT_EQ(s.kind(), K::EntityDef);
  EXPECT_EQ(s.entityClass(), "Queue");
  const std::vector<std::string> choices = s.entityChoices();
  // Its own name is offered although it holds it uniquely.
  EXPECT_TRUE(s.unique());
  // The current value must appear among the choices even though the property holds it uniquely.
  EXPECT_NE(std::find(choices.begin(), choices.end(), s.value()), choices.end()) << s.value();

  // Nombre is edited in the grid, so forModule throws Error instead of opening a session.
  EXPECT_THROW(TPropertyEditorSession::forModule(*model_, 3, "Nombre"), Error) << "typed in the grid";
}

TEST_F(PropertyEditorSession, ChainedValuesNeverReachTheModel) {
  // A chained session has no module behind it: accept applies the kind's check and keeps the value
  // in the session only.
  TPropertyEditorSession s = TPropertyEditorSession::chained(model_, K::EntityUse, "", "Queue");
  EXPECT_EQ(s.accept("[Co la]").message, "[Co la] no es un EntityUse Válido.");
  // Surrounding blanks are trimmed before the check, so ' [Cola] ' is kept as '[Cola]'.
  EXPECT_TRUE(s.accept(" [Cola] ").ok());
  EXPECT_EQ(s.value(), "[Cola]");
  EXPECT_FALSE(model_->changesPendingForSave());
}

}  // namespace
}  // namespace kavrel
