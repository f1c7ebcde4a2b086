// Editing a model through the facade: every command kind undone and redone
// against the saved document, and the facade's own rules.
#include <gtest/gtest.h>

#include <functional>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

class FacadeEditing : public testing::ShippedClassesFixture {
 protected:
  void SetUp() override { facade.setDialog(&dialog); }

  TgpssModel facade{*env_, *shipped_};
  TSystemModelFactory factory{*shipped_};
  THeadlessMessageDialog dialog;

  std::string doc() { return factory.saveToText(facade.parts()); }
  TGraphModel& view() { return facade.getActiveView(); }
  TGraphID fig(int logicID) { return view().figureByLogicID(logicID).graphic_id; }
  TGraphID out(int logicID) { return view().figure(fig(logicID))->outputs.front().graphic_id; }
  TGraphID in(int logicID) { return view().figure(fig(logicID))->inputs.front().graphic_id; }
  int add(const std::string& cls, int x, int y) {
    EXPECT_EQ(facade.CreateModule(cls, x, y), 0);
    return facade.getSelectedModulesLogicIDs().front();
  }
  int composite(int x, int y) {
    view().mouseMove({x, y});
    EXPECT_EQ(facade.CreateCompositeBlankModule(true), 0);
    return facade.getSelectedModulesLogicIDs().front();
  }
  int link(int a, int b) { return facade.linkCreated(fig(a), out(a), fig(b), in(b)); }
  void selectLinkFrom(int a) {
    view().unselectAll();
    view().selectLinks({view().linkFromPort(out(a))->id});
  }
  // A composed module with one input linked inside to a new Sumidero; its diagram shown.
  int compositeFeedingInside() {
    const int c = composite(300, 300);
    facade.treeViewNodeSelected(c);
    view().mouseMove({50, 20});
    EXPECT_EQ(facade.NewActiveModuleInput(true), 0);
    const int sink = add("Sumidero", 40, 200);
    const TGraphFigure& node = *view().nodeOf(true, 1);
    EXPECT_EQ(facade.linkCreated(node.graphic_id, node.outputs.front().graphic_id, fig(sink), in(sink)), 0);
    return c;
  }
};

TEST_F(FacadeEditing, EveryCommandKindUndoesAndRedoesToTheSavedDocument) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<int()> edit;
  };
  int a = 0, b = 0, c = 0;
  auto three = [&] {
    a = add("Servidor", 20, 20);
    b = add("Tabla", 20, 200);
    c = add("Sumidero", 200, 200);
  };
  const Case cases[] = {
      {"new module", [] {}, [&] { return facade.CreateModule("Servidor", 40, 40); }},
      {"new composed module", [] {}, [&] {
         view().mouseMove({200, 100});
         return facade.CreateCompositeBlankModule(true);
       }},
      {"new input", [&] { facade.treeViewNodeSelected(composite(0, 0)); }, [&] {
         view().contextMenu({60, 10});
         return facade.NewActiveModuleInput(false);
       }},
      {"new output", [&] { facade.treeViewNodeSelected(composite(0, 0)); }, [&] { return facade.NewActiveModuleOutput(true); }},
      {"new link", three, [&] { return link(a, b); }},
      {"link source changed", [&] { three(); link(a, c); selectLinkFrom(a); },
       [&] { return facade.linkSourceChanged(fig(a), out(a), fig(b), out(b)); }},
      {"link target changed", [&] { three(); link(a, b); selectLinkFrom(a); },
       [&] { return facade.linkTargetChanged(fig(b), in(b), fig(c), in(c)); }},
      {"move", [&] { three(); link(a, b); view().unselectAll(); view().selectModule(fig(a)); }, [&] {
         facade.BeginMoveResize();
         view().moveSelection(8, 12);
         facade.endMoveResize();
         return 0;
       }},
      {"new break point", [&] { three(); link(a, b); selectLinkFrom(a); }, [&] {
         view().mouseMove({100, 120});
         return facade.newLinkPoint(true);
       }},
      {"delete break point", [&] { three(); link(a, b); selectLinkFrom(a); view().mouseMove({100, 120}); facade.newLinkPoint(true); },
       [&] { return facade.deleteLinkPoint(true); }},
      {"delete linked modules", [&] { three(); link(a, b); link(b, c); view().unselectAll(); view().selectModule(fig(b)); },
       [&] { return facade.deleteSelectedObjects() ? 0 : 1; }},
      {"delete an input node linked inside", [&] {
         compositeFeedingInside();
         view().unselectAll();
         view().selectModule(view().nodeOf(true, 1)->graphic_id);
       }, [&] { return facade.deleteSelectedObjects() ? 0 : 1; }},
      {"delete a composed module with its inside", [&] {
         const int inside = compositeFeedingInside();
         facade.treeViewNodeSelected(0);
         view().unselectAll();
         view().selectModule(fig(inside));
       }, [&] { return facade.deleteSelectedObjects() ? 0 : 1; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    facade.loadBlankModel();
    k.setup();
    facade.getCommandProcessor().clearUndoRedoStacks();
    const std::string before = doc();
    ASSERT_EQ(k.edit(), 0) << facade.getLastEditError();
    const std::string after = doc();
    EXPECT_NE(before, after);
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(facade.undo(), 0) << facade.getLastEditError();
      EXPECT_EQ(doc(), before);
      ASSERT_EQ(facade.redo(), 0) << facade.getLastEditError();
      EXPECT_EQ(doc(), after);
    }
  }
}

TEST_F(FacadeEditing, AnInputNodeLinkedOneLevelUpIsNotDeleted) {
  const int feeder = add("Llegadas", 20, 20);
  const int c = composite(20, 200);
  facade.treeViewNodeSelected(c);
  facade.NewActiveModuleInput(true);
  facade.treeViewNodeSelected(0);
  ASSERT_EQ(link(feeder, c), 0);
  facade.treeViewNodeSelected(c);
  view().selectModule(view().nodeOf(true, 1)->graphic_id);
  const std::string before = doc();
  EXPECT_FALSE(facade.deleteSelectedObjects());
  EXPECT_EQ(doc(), before);
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].layout.title, " " + getMSG("DLG_ERROR_ON_VALIDATE"));
  EXPECT_EQ(dialog.shown()[0].layout.message, getMSG("DLG_ERRIOUSED"));
  EXPECT_EQ(facade.getCommandProcessor().undoCount(), 0);
  view().unselectAll();
  EXPECT_FALSE(facade.deleteSelectedObjects());  // nothing selected: nothing at all
  EXPECT_EQ(dialog.shown().size(), 1u);
}

TEST_F(FacadeEditing, UndoNeverCrossesAChangeOfDiagram) {
  const int c = composite(0, 0);
  add("Servidor", 200, 0);
  facade.treeViewNodeSelected(c);
  EXPECT_EQ(facade.getCommandProcessor().undoCount(), 0);
  const std::string before = doc();
  EXPECT_EQ(facade.undo(), 0);
  EXPECT_EQ(doc(), before);
}

TEST_F(FacadeEditing, TheInspectorWritesTheOneSelectedModuleOrTheShownOne) {
  const int a = add("Servidor", 0, 0), b = add("Servidor", 100, 0);
  view().selectModule(fig(a));  // both selected
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Media", "99"), "");
  EXPECT_EQ(facade.getLogicModel().getPropertyValueOfModule(a, "Media"), "10");
  EXPECT_EQ(facade.getLogicModel().getPropertyValueOfModule(b, "Media"), "10");
  facade.selectModulesByLogicID({b});
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector(" Media ", " 99 "), "");
  EXPECT_EQ(facade.getLogicModel().getPropertyValueOfModule(b, "Media"), "99");
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Nombre", "Caja"), "");
  EXPECT_EQ(view().figureByLogicID(b).labels.front().sLabel, "Caja");  // the figure follows
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Nombre", "1x"), "Error: nombre de módulo inválido.");
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].layout.title, " " + getMSG("DLG_ERROR_ON_DATA"));
  view().unselectAll();
  EXPECT_EQ(facade.setActiveModulePropertySayObjectInspector("Nombre", "Banco"), "");
  EXPECT_EQ(facade.getLogicModel().getModelName(), "Banco");
}

TEST_F(FacadeEditing, ADropBelowAFreeOutputLinksTheNewModule) {
  const int source = add("Llegadas", 100, 100);  // output at (140,140)
  ASSERT_EQ(facade.dragDrop("Servidor", 141, 203), 0);
  const int dropped = facade.getSelectedModulesLogicIDs().front();
  const TGraphFigure& f = view().figureByLogicID(dropped);
  EXPECT_EQ((TPoint{f.x + f.inputs.front().dx, f.y + f.inputs.front().dy}), (TPoint{140, 180}));
  EXPECT_EQ(facade.getLogicModel().getModuleAttributes(source).outputs.front().ToModuleid, dropped);
  EXPECT_EQ(facade.getCommandProcessor().getNextUndoDescription(), "Nuevo link");

  ASSERT_EQ(facade.dragDrop("Sumidero", 390, 290), 0);  // 150 away from the free output
  EXPECT_EQ(facade.getLogicModel().linksCount(), 1);
  EXPECT_EQ((TPoint{view().figureByLogicID(facade.getSelectedModulesLogicIDs().front()).x,
                    view().figureByLogicID(facade.getSelectedModulesLogicIDs().front()).y}),
            (TPoint{388, 288}));
}

TEST_F(FacadeEditing, ALinkTheRulesRefuseIsReportedAndNotDrawn) {
  const int c = composite(0, 0);
  facade.treeViewNodeSelected(c);
  facade.NewActiveModuleInput(true);
  facade.NewActiveModuleOutput(true);
  const int sink = add("Sumidero", 0, 100);
  const TGraphID input = view().nodeOf(true, 1)->graphic_id, output = view().nodeOf(false, 2)->graphic_id;
  const TGraphID from = view().nodeOf(true, 1)->outputs.front().graphic_id;
  ASSERT_EQ(facade.linkCreated(input, from, fig(sink), in(sink)), 0);
  // An input node carries one link.
  EXPECT_NE(facade.linkCreated(input, from, output, view().nodeOf(false, 2)->inputs.front().graphic_id), 0);
  EXPECT_EQ(facade.getLastEditError(), "ERROR: IO origen ya tiene un destino asociado.");
  EXPECT_EQ(view().links().size(), 1u);
}

}  // namespace
}  // namespace kavrel
