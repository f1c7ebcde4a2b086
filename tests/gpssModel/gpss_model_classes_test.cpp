// The model's classes through the facade: embedding a system class, adding,
// renaming, deleting and replacing model classes, with the questions and
// refusals answered headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/classes/multitransfer_class.h"
#include "logicEngine/model/model_fixture.h"
#include "simulator/frontend/simulator.h"

namespace kavrel {
namespace {

// composed.gmdl: Llegada (Llegadas), Atencion { Caja (Servidor) }, Salida (Sumidero).
class ModelClasses : public testing::ShippedClassesFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(model.load(std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl", factory), kModelLoaded);
  }
  // Embeds the system class, answering yes.
  void embed(const std::string& name) {
    dialog.answerNext(DialogButton::Yes);
    ASSERT_EQ(model.embedSystemClass(name, dialog).code, EditCode::Done);
  }
  const PModuleClass& classOf(int id) {
    return dynamic_cast<const TAtomicModule&>(model.getLogicModel().FindModule(id)).getModuleClass();
  }
  // The last dialog's title and message.
  std::pair<std::string, std::string> lastShown() const {
    if (dialog.shown().empty()) return {};
    const MessageDialogLayout& l = dialog.shown().back().layout;
    return {l.title, l.message};
  }
  static std::pair<std::string, std::string> shown(const std::string& titleKey, const std::string& text) {
    return {" " + getMSG(titleKey), text};
  }
  // A refusal as the caller shows it: the title's key and the message.
  static std::pair<std::string, std::string> refusal(const TEditResult& r) {
    EXPECT_FALSE(r.ok());
    return {errorTitleKey(r.code), r.message};
  }

  std::string doc() { return factory.saveToText(model.parts()); }
  // The diagram shown as a scene draws it: figures by identity, links by
  // their ends (a link drawn again has a new identity).
  std::pair<std::vector<TGraphFigure>, std::vector<std::string>> drawn() {
    const TGraphModel& v = model.getActiveView();
    std::vector<TGraphFigure> figures = v.figures();
    std::sort(figures.begin(), figures.end(), [](const auto& a, const auto& b) { return a.graphic_id < b.graphic_id; });
    std::vector<std::string> links;
    for (const TGraphLink& l : v.links())
      links.push_back(std::to_string(l.sourceModule) + "." + std::to_string(l.sourcePort) + ">" +
                      std::to_string(l.targetModule) + "." + std::to_string(l.targetPort) + " " +
                      formatBreakPoints(l.points) + " " + l.caption);
    std::sort(links.begin(), links.end());
    return {figures, links};
  }
  // A second Servidor in the main diagram leading to Salida through a bent
  // link (two undoable steps on the main diagram); answers its id.
  int secondServidor() {
    const TEditResult added = model.createModuleIn(0, "Servidor", {20, 200});
    EXPECT_TRUE(added.ok()) << added.message;
    EXPECT_TRUE(model.linkModules(added.id, 2, 4, 1).ok());
    TGraphModel& v = model.getActiveView();
    v.unselectAll();
    v.selectLinks({v.linkFromPort(v.figureByLogicID(added.id).outputs.front().graphic_id)->id});
    v.mouseMove({200, 300});
    EXPECT_TRUE(model.newLinkPoint(true).ok());
    return added.id;
  }

  TSystemModelFactory factory{*shipped_};
  TgpssModel model{*env_, *shipped_};
  THeadlessMessageDialog dialog;
};

TEST_F(ModelClasses, EmbeddingASystemClassMovesItsModulesToAModelCopy) {
  const std::vector<std::string> program = model.getCodeLines();
  EXPECT_TRUE(model.systemClassIsUsed("Servidor"));
  EXPECT_FALSE(model.systemClassIsUsed("Tabla"));
  EXPECT_THROW(
      try { model.systemClassIsUsed("Nada"); } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), getMSG("DLG_UNKNOWNCLASS"));
        throw;
      },
      Error);

  EXPECT_TRUE(model.hiddenSystemClasses().empty());
  dialog.answerNext(DialogButton::No);
  EXPECT_EQ(model.embedSystemClass("Servidor", dialog).code, EditCode::NothingDone);
  EXPECT_EQ(lastShown(), shown("DLG_WARNING", getMSG("DLG_EMBMODSHURE")));
  EXPECT_FALSE(model.changesPendingForSave());
  EXPECT_EQ(classOf(3), shipped_->getClass("Servidor")->getModuleClass());

  embed("Servidor");
  const PClassClass own = model.getClasses().getModelClassByName("Servidor");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(classOf(3), own->getModuleClass());
  EXPECT_FALSE(model.systemClassIsUsed("Servidor"));
  EXPECT_TRUE(model.systemClassIsHidden("Servidor"));
  EXPECT_EQ(model.hiddenSystemClasses(), std::vector<std::string>{"Servidor"});
  EXPECT_FALSE(model.CanDragOver("Servidor", true));
  EXPECT_TRUE(model.CanDragOver("Servidor", false));
  EXPECT_TRUE(model.changesPendingForSave());
  const size_t asked = dialog.shown().size();
  EXPECT_EQ(refusal(model.embedSystemClass("Servidor", dialog)),  // once only, without asking
            std::make_pair(std::string("DLG_ERROR_ON_VALIDATE"), getMSG("EMBB_CLASS_EXISTS_IN_MODEL")));
  EXPECT_EQ(dialog.shown().size(), asked);
  EXPECT_EQ(model.getCodeLines(), program);

  PClassClass again = shipped_->getClass("Servidor")->clone();
  EXPECT_EQ(refusal(model.addModelClass(again)),
            std::make_pair(std::string("DLG_ERROR_ON_VALIDATE"), getMSG("EMBB_CLASS_EXISTS_IN_MODEL")));
  EXPECT_EQ(model.getClasses().getModelClassesNames().size(), 1u);
}

TEST_F(ModelClasses, RenamingAModelClassRefusesNamesThatWouldChangeModules) {
  embed("Servidor");
  embed("Sumidero");
  struct Case {
    const char* name;
    std::string titleKey, text;  // the refusal; empty when accepted
  };
  const Case cases[] = {
      {"  ", "DLG_ERROR_ON_VALIDATE", getMSG("DLG_INPUTNAMECLASSEMPTY")},
      {"sumidero", "DLG_ERROR_ON_VALIDATE", getMSG("DLG_INPUTNAMECLASSINVALID")},
      // Llegada uses the system class Llegadas: after a save and a read it
      // would take the renamed class instead.
      {"Llegadas", "DLG_ERROR_ON_VALIDATE", getMSG("INVALID_CLASSNAME_EXISTS_ON_SYSTEM")},
      {"1Caja", "DLG_ERROR_ON_VALIDATE", "Nombre de Clase inválido"},
      {"Tabla", "", ""},  // only an unused system class has it: accepted, and it hides that class
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TEditResult r = model.renameModelClass("Servidor", c.name);
    if (c.text.empty()) {
      EXPECT_EQ(r.code, EditCode::Done);
      EXPECT_EQ(model.getClasses().getModelClassByName("Tabla")->getModuleClass(), classOf(3));
      EXPECT_EQ(model.getLogicModel().FindModule(3).getClassModuleName(), "Tabla");
      EXPECT_TRUE(model.systemClassIsHidden("Tabla"));
    } else {
      EXPECT_EQ(refusal(r), std::make_pair(c.titleKey, c.text));
      EXPECT_NE(model.getClasses().getModelClassByName("Servidor"), nullptr);
    }
  }
}

// The class editor works on a clone; accepting puts it in the old class's
// place and identifier and moves the modules to it.
TEST_F(ModelClasses, AnEditedClassTakesThePlaceOfTheClassItWasClonedFrom) {
  embed("Servidor");
  const PClassClass old = model.getClasses().getModelClassByName("Servidor");
  const uint32_t id = model.getClasses().getModelClassID("Servidor");
  const TClassAcceptance in = model.classAcceptance("Servidor");
  EXPECT_EQ(in.modelClasses, std::vector<std::string>{"Servidor"});
  EXPECT_TRUE(in.otherModelClasses.empty());

  PClassClass edited = old->clone();
  edited->setWidth(old->getWidth() + 30);
  edited->setDescription("otra");
  ASSERT_EQ(model.acceptEditedClass("Servidor", edited).code, EditCode::Done);
  EXPECT_EQ(model.getClasses().getModelClassByName("Servidor"), edited);
  EXPECT_EQ(model.getClasses().getClassByID(id), edited);
  EXPECT_EQ(classOf(3), edited->getModuleClass());
  EXPECT_EQ(model.getClasses().getModelClassesNames(), std::vector<std::string>{"Servidor"});
  ASSERT_NE(model.getGraphRecords().find(3), nullptr);
  EXPECT_EQ(model.getGraphRecords().find(3)->width, old->getWidth() + 30);

  const PClassClass fresh = model.newModelClass();
  EXPECT_TRUE(fresh->isModelClass());
  EXPECT_EQ(std::make_pair(fresh->getWidth(), fresh->getHeight()), std::make_pair(100, 50));
  fresh->setClassName("Nueva");
  ASSERT_EQ(model.acceptEditedClass("", fresh).code, EditCode::Done);
  EXPECT_EQ(model.classAcceptance("Nueva").otherModelClasses, std::vector<std::string>{"Servidor"});
  EXPECT_EQ(model.acceptEditedClass("Nada", old->clone()).code, EditCode::Failed);
}

TEST_F(ModelClasses, OnlyAModelClassNoModuleUsesCanBeDeleted) {
  embed("Servidor");
  const size_t asked = dialog.shown().size();
  EXPECT_EQ(refusal(model.deleteModelClass("Servidor", dialog)),
            std::make_pair(std::string("DLG_ERROR_ON_VALIDATE"), getMSG("DLG_ERRDELMODCLASS")));
  EXPECT_EQ(dialog.shown().size(), asked);  // refused without asking

  ASSERT_EQ(model.addModelClass(shipped_->getClass("Tabla")->clone()).code, EditCode::Done);
  dialog.answerNext(DialogButton::No);
  EXPECT_EQ(model.deleteModelClass("Tabla", dialog).code, EditCode::NothingDone);
  EXPECT_EQ(lastShown(), shown("DLG_WARNING", getMSG("DLG_DELMODCLASS")));
  dialog.answerNext(DialogButton::Yes);
  EXPECT_EQ(model.deleteModelClass("tabla", dialog).code, EditCode::Done);
  EXPECT_EQ(model.getClasses().getModelClassesNames(), std::vector<std::string>{"Servidor"});
}

TEST_F(ModelClasses, ReplacingAClassOffersTheRightCandidatesAndChecksTheChoice) {
  EXPECT_EQ(model.replaceClassCurrentCandidates(), (std::vector<std::string>{"Llegadas", "Servidor", "Sumidero"}));
  embed("Servidor");
  const std::vector<std::string> offered = model.replaceClassNewCandidates();
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end(),
                             [](const std::string& a, const std::string& b) { return upperCase(a) < upperCase(b); }));
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Servidor (Modelo)"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "Servidor (Sistema)"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Almacen (Sistema)"), offered.end());

  const struct {
    const char* current;
    const char* replacement;
    const char* refusal;
  } checks[] = {{"", "Almacen (Sistema)", "REPLACE_CLASS_FORM_OLD_NONE_SELECTED"},
                {"Servidor", " ", "REPLACE_CLASS_FORM_NEW_NONE_SELECTED"},
                {"Servidor", "Servidor (Modelo)", "REPLACE_CLASS_FORM_SAME_SELECTED"}};
  for (const auto& c : checks) {
    SCOPED_TRACE(c.refusal);
    EXPECT_EQ(refusal(model.replaceClass(c.current, c.replacement)),
              std::make_pair(std::string("DLG_ERROR"), getMSG(c.refusal)));
    EXPECT_EQ(classOf(3), model.getClasses().getModelClassByName("Servidor")->getModuleClass());
  }
  ASSERT_EQ(model.replaceClass("Servidor", "Almacen (Sistema)").code, EditCode::Done);
  EXPECT_EQ(classOf(3), shipped_->getClass("Almacen")->getModuleClass());

  // One module: its own class is never offered; a choice is required.
  const std::vector<std::string> forCaja = model.replaceIntanceClassCandidates(3);
  EXPECT_EQ(std::find(forCaja.begin(), forCaja.end(), "Almacen (Sistema)"), forCaja.end());
  EXPECT_NE(std::find(forCaja.begin(), forCaja.end(), "Servidor (Modelo)"), forCaja.end());
  EXPECT_EQ(refusal(model.replaceIntanceClass(3, "")),
            std::make_pair(std::string("DLG_ERROR"), getMSG("REPLACE_CLASS_FORM_NONE_SELECTED")));
  EXPECT_FALSE(model.replaceIntanceClass(3, "Almacen (Sistema)").ok());
  ASSERT_EQ(model.replaceIntanceClass(3, "Servidor (Modelo)").code, EditCode::Done);
  EXPECT_EQ(classOf(3), model.getClasses().getModelClassByName("Servidor")->getModuleClass());
}

// Servidor to Sumidero keeps the links to the input and loses the output's
// links, the properties Sumidero lacks and the owner property Caja read, and
// adds messages: undo brings all of it back, in whichever diagram the
// modules are and whichever diagram is shown.
TEST_F(ModelClasses, AReplacementIsOneUndoableStepWhereverItsModulesAre) {
  const struct {
    const char* name;
    std::function<TEditResult()> replace;
    std::vector<int> changed;
  } cases[] = {
      {"every module", [this] { return model.replaceClass("Servidor", "Sumidero (Sistema)"); }, {3, 5}},
      {"one module", [this] { return model.replaceIntanceClass(3, "Sumidero (Sistema)"); }, {3}},
  };
  const PModuleClass& sumidero = shipped_->getClass("Sumidero")->getModuleClass();
  for (const auto& c : cases)
    for (const int shown : {0, 2}) {
      SCOPED_TRACE(std::string(c.name) + " shown " + std::to_string(shown));
      ASSERT_EQ(model.load(std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl", factory), kModelLoaded);
      ASSERT_EQ(secondServidor(), 5);
      model.treeViewNodeSelected(shown);
      // An edit writes the diagram shown into the records, as the document saves them.
      ASSERT_TRUE(model.setModuleProperty(3, "Desvio", "1").ok());
      model.getCommandProcessor().clearUndoRedoStacks();
      const std::string before = doc();
      const auto drawnBefore = drawn();

      const TEditResult r = c.replace();
      ASSERT_EQ(r.code, EditCode::Done) << r.message;
      for (int id : c.changed) EXPECT_EQ(classOf(id), sumidero);
      const std::string after = doc();
      const auto drawnAfter = drawn();
      ASSERT_NE(after, before);
      // Only the figures of changed modules in the diagram shown change.
      const bool drawnHere = std::any_of(c.changed.begin(), c.changed.end(), [&](int id) {
        return model.getLogicModel().FindModule(id).getOwnerModule()->getModuleID() == shown;
      });
      EXPECT_EQ(drawnAfter != drawnBefore, drawnHere);
      for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(model.undo().code, EditCode::Done);
        EXPECT_EQ(doc(), before);
        EXPECT_EQ(drawn(), drawnBefore);
        ASSERT_EQ(model.redo().code, EditCode::Done);
        EXPECT_EQ(doc(), after);
        EXPECT_EQ(drawn(), drawnAfter);
      }
    }
}

// The steps before a replacement stay in the history, and those after it:
// undoing the replacement draws again the link a break point was added to.
TEST_F(ModelClasses, AReplacementKeepsTheHistoryAroundIt) {
  const std::string start = doc();
  const int second = secondServidor();
  ASSERT_EQ(model.undo().code, EditCode::Done);
  const auto unbent = drawn();
  ASSERT_EQ(model.redo().code, EditCode::Done);
  const std::string media = model.getLogicModel().getPropertyValueOfModule(second, "Media");
  ASSERT_EQ(model.replaceClass("Servidor", "Sumidero (Sistema)").code, EditCode::Done);
  ASSERT_TRUE(model.setModuleProperty(second, "Cuenta", "3").ok());
  const std::string end = doc();
  EXPECT_EQ(model.getCommandProcessor().undoCount(), 5);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(model.undoRedoTo(3).code, EditCode::Done);  // the property and the replacement undone
    EXPECT_EQ(model.getLogicModel().getPropertyValueOfModule(second, "Media"), media);
    EXPECT_EQ(classOf(second), shipped_->getClass("Servidor")->getModuleClass());
    ASSERT_EQ(model.undoRedoTo(2).code, EditCode::Done);  // the break point too
    EXPECT_EQ(drawn(), unbent);
    ASSERT_EQ(model.undoRedoTo(0).code, EditCode::Done);
    EXPECT_EQ(doc(), start);
    ASSERT_EQ(model.undoRedoTo(5).code, EditCode::Done);
    EXPECT_EQ(doc(), end);
  }
}

// A module that is not atomic refuses the whole replacement before any changes.
TEST_F(ModelClasses, AReplacementThatCannotBeDoneWholeChangesNothing) {
  const std::string before = doc();
  EXPECT_THROW(model.getLogicModel().resetModulesClass({3, 2}, shipped_->getClass("Sumidero")->getModuleClass()),
               Error);
  EXPECT_EQ(doc(), before);
  EXPECT_EQ(classOf(3), shipped_->getClass("Servidor")->getModuleClass());
}

// A multitransfer class made by the wizard's builder, one module of it on a
// diagram with its three outputs linked: the program it generates runs.
class MultitransferModule : public testing::ShippedClassesFixture {};

TEST_F(MultitransferModule, GeneratesAndRuns) {
  const TMacroEnv& env = *env_;
  TgpssModel model{env, *shipped_};
  model.loadBlankModel();
  const std::string name = model.uniqueClassName("Multifurcacion");
  ASSERT_EQ(model.addModelClass(createBaseClass(env, name, 3)).code, EditCode::Done);

  const TEditResult source = model.createModuleIn(0, "Llegadas", {20, 20});
  const TEditResult branch = model.createModuleIn(0, name, {160, 20});
  ASSERT_TRUE(source.ok() && branch.ok());
  ASSERT_TRUE(model.setModuleProperty(source.id, "Limite", "100").ok());
  const char* shares[] = {"20%", "30%", "50%"};
  ASSERT_TRUE(model.linkModules(source.id, 1, branch.id, 1).ok());
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const TEditResult share = model.setModuleProperty(branch.id, "Prob" + std::to_string(j + 1), shares[j]);
    ASSERT_TRUE(share.ok()) << share.message;
    const TEditResult sink = model.createModuleIn(0, "Sumidero", {20 + 140 * j, 160});
    ASSERT_TRUE(sink.ok());
    ASSERT_TRUE(model.linkModules(branch.id, 2 + j, sink.id, 1).ok());
  }
  std::vector<std::string> program = model.getCodeLines();
  // Each output leads to its own sink.
  for (const char* line : {"0.2,1/0.5,2/1,3", "1,Sumidero/2,Sumidero1/3,Sumidero2",
                           "Multifurcacion  TRANSFER         ,FN$MultifurcacionGO "})
    EXPECT_NE(std::find(program.begin(), program.end(), line), program.end()) << line;
  EXPECT_TRUE(model.problems().empty());
  program.push_back("         START 100");
  TSimulator sim;
  ASSERT_TRUE(sim.inicialize(program)) << sim.getStatus();
  sim.play(1);
  while (sim.step()) {
  }
  EXPECT_TRUE(sim.isFinalized()) << sim.getStatus();
  EXPECT_FALSE(sim.hasErrors());
}

}  // namespace
}  // namespace kavrel
