// The diagram as data: linking rules, drop and automatic link, context menu,
// move reports and break points.
#include <gtest/gtest.h>

#include "graphEngine/graph_model.h"
#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

class Diagram : public testing::ShippedClassesFixture {
 protected:
  const TClassClass& cls(const std::string& name) { return *shipped_->getClass(name); }
  TGraphModel view{7, true};
  // Servidor: input port at (40,0), output at (40,40) of an 80x40 figure.
  TGraphID a = view.createModule(cls("Servidor"), 11, 100, 100);
  TGraphID b = view.createModule(cls("Servidor"), 11, 100, 300);
  TGraphID in(TGraphID f) { return view.figure(f)->inputs.front().graphic_id; }
  TGraphID out(TGraphID f) { return view.figure(f)->outputs.front().graphic_id; }
};

TEST_F(Diagram, AnOutputCarriesOneLinkAndAnInputAny) {
  const TGraphID c = view.createModule(cls("Sumidero"), 12, 300, 300);
  EXPECT_NE(view.AddLink(a, out(a), c, in(c)), 0u);
  EXPECT_EQ(view.AddLink(a, out(a), b, in(b)), 0u);  // a second link from the same output
  EXPECT_NE(view.AddLink(b, out(b), c, in(c)), 0u);  // a second link into the same input
  EXPECT_EQ(view.AddLink(c, in(c), b, in(b)), 0u);   // from an input
  EXPECT_EQ(view.AddLink(a, out(a), b, out(b)), 0u); // to an output
  // The one link of an output may be attached to it again when moved.
  const TGraphID l = view.linkFromPort(out(a))->id;
  EXPECT_TRUE(view.changeLinkTarget(l, b, in(b)));
  EXPECT_FALSE(view.changeLinkSource(l, b, out(b)));  // b's output already has its link
}

TEST_F(Diagram, DropsGoDownToTheGridAndFreeOutputsAboveAreProposed) {
  EXPECT_EQ(TGraphModel::dropPoint({13, 22}), (TPoint{12, 20}));
  EXPECT_EQ(TGraphModel::dropPoint({16, 16}), (TPoint{16, 16}));
  EXPECT_EQ(TGraphModel::dropPoint({3, 3}), (TPoint{0, 0}));
  EXPECT_EQ(TGraphModel::dropPoint({-3, 8}), (TPoint{0, 8}));  // nothing left of 0
  // a's output is at (140,140); b's at (140,340).
  EXPECT_EQ(view.proposedOutput({140, 200}).second, out(a));
  EXPECT_EQ(view.proposedOutput({140, 360}).second, out(b));  // the nearer one
  EXPECT_EQ(view.proposedOutput({140, 290}).second, 0u);      // 150 away from a, b is below
  EXPECT_EQ(view.proposedOutput({140, 100}).second, 0u);      // nothing higher
  view.AddLink(a, out(a), b, in(b));
  EXPECT_EQ(view.proposedOutput({140, 200}).second, 0u);  // linked outputs are not proposed
  // Dropped 60 below the output: the input goes 40 below it; mostly beside: 120 to that side.
  EXPECT_EQ(TGraphModel::placeForAutoLink({140, 140}, {40, 0}, {140, 200}), (TPoint{100, 180}));
  EXPECT_EQ(TGraphModel::placeForAutoLink({140, 140}, {40, 0}, {300, 150}), (TPoint{220, 140}));
  EXPECT_EQ(TGraphModel::placeForAutoLink({140, 140}, {40, 0}, {0, 150}), (TPoint{0, 140}));  // not -20
  EXPECT_EQ(TGraphModel::placeForAutoLink({10, 4}, {40, 30}, {10, 200}), (TPoint{0, 14}));     // not (-30, 14)
}

TEST_F(Diagram, ContextMenuEnablesByWhatIsSelected) {
  const TGraphID composed = view.createCompositeBlankModule(400, 100, 1, 1);
  const TGraphID link = view.AddLink(a, out(a), b, in(b));
  struct Case {
    const char* what;
    std::vector<TGraphID> modules, links;
    std::vector<int> on;
  };
  const std::vector<int> always{kMenuNewComposite, kMenuAddInput, kMenuAddOutput, kMenuCut, kMenuCopy,
                                kMenuPaste, kMenuImportModule, kMenuEmbed};
  auto with = [&](std::vector<int> more) {
    more.insert(more.end(), always.begin(), always.end());
    return more;
  };
  const Case cases[] = {
      {"nothing", {}, {}, with({kMenuPreferences})},
      {"composed", {composed}, {}, with({kMenuDeleteSelected, kMenuExportModule, kMenuPreferences})},
      {"atomic", {a}, {}, with({kMenuDeleteSelected, kMenuReplaceClass})},
      {"link", {}, {link}, with({kMenuDeleteSelected, kMenuNewPoint, kMenuDeletePoint})},
      {"two", {a, b}, {}, with({kMenuDeleteSelected})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.unselectAll();
    view.selectModules(c.modules);
    view.selectLinks(c.links);
    const TContextMenuState on = view.contextMenu({5, 5});
    for (int i = 0; i < kMenuItemCount; ++i)
      EXPECT_EQ(on[static_cast<size_t>(i)], std::find(c.on.begin(), c.on.end(), i) != c.on.end()) << "item " << i;
  }
  TGraphModel main{0, false};  // the main diagram has no inputs or outputs of its own
  const TContextMenuState on = main.contextMenu({0, 0});
  EXPECT_FALSE(on[kMenuAddInput]);
  EXPECT_FALSE(on[kMenuAddOutput]);
}

TEST_F(Diagram, EachSelectionIsReportedAfterAnUnselection) {
  const TGraphID composed = view.createCompositeBlankModule(400, 100, 1, 1);
  const TGraphID input = view.createModelInput(0, 0), output = view.createModelOutput(0, 400);
  const TGraphID link = view.AddLink(a, out(a), b, in(b));
  view.figure(a)->logic_id = 5;
  view.figure(composed)->logic_id = 6;
  view.figure(input)->logic_id = 1;
  using E = TSelectionEvent;
  struct Case {
    const char* what;
    std::vector<TGraphID> modules, links;
    TSelectionNotice then;
  };
  const Case cases[] = {
      {"nothing", {}, {}, {E::parentCompositeModuleSelected}},
      {"one link", {}, {link}, {E::linkSelected, link}},
      {"an output node", {output}, {}, {E::compositeModuleOutputSelected, output}},
      {"an input node", {input}, {}, {E::compositeModuleInputSelected, input, 1}},
      {"a composed module", {composed}, {}, {E::compositeModuleSelected, composed, 6}},
      {"an atomic module", {a}, {}, {E::atomicModuleSelected, a, 5}},
      {"two modules", {a, b}, {}, {E::modulesSelected}},
      {"a module and a link", {a}, {link}, {E::modulesSelected}},
      {"two links", {}, {link, view.AddLink(b, out(b), a, in(a))}, {E::modulesSelected}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.unselectAll();
    view.selectModules(c.modules);
    view.selectLinks(c.links);
    EXPECT_EQ(view.selectionEvents(), (std::vector<TSelectionNotice>{{E::graphObjectUnselected}, c.then}));
  }
}

TEST_F(Diagram, OneMoveReportPerDragAndSelection) {
  EXPECT_FALSE(view.reportMoveResize());  // nothing selected
  view.selectModule(a);
  EXPECT_TRUE(view.reportMoveResize());
  EXPECT_FALSE(view.reportMoveResize());  // the same drag
  view.newDrag();
  EXPECT_TRUE(view.reportMoveResize());   // a second drag
  view.selectModule(b);
  EXPECT_TRUE(view.reportMoveResize());   // another selection
}

TEST_F(Diagram, AMoveStopsAtTheLeftAndTopEdges) {
  const TGraphID l = view.AddLink(a, out(a), b, in(b));
  view.newLinkPoint(l, {60, 200});
  view.selectModules({a, b});
  view.selectLinks({l});
  // The break point at x 60 reaches the left edge first; a stops at y 0.
  EXPECT_TRUE(view.moveSelection(-100, -150));
  EXPECT_EQ((TPoint{view.figure(a)->x, view.figure(a)->y}), (TPoint{40, 0}));
  EXPECT_EQ((TPoint{view.figure(b)->x, view.figure(b)->y}), (TPoint{40, 200}));
  EXPECT_EQ(view.link(l)->points, (TBreakPoints{{0, 100}}));
  EXPECT_TRUE(view.moveSelection(-5, 7));  // at the edge: only along it
  EXPECT_EQ((TPoint{view.figure(a)->x, view.figure(a)->y}), (TPoint{40, 7}));
  EXPECT_FALSE(view.moveRefused());
}

TEST_F(Diagram, AligningPutsTheSelectedFiguresOnTheNearestMultiple) {
  struct Case {
    int p;
    TPoint from, to;
  };
  const Case cases[] = {
      {10, {100, 100}, {100, 100}}, {10, {14, 15}, {10, 20}},   {10, {16, 4}, {20, 0}},
      {8, {3, 13}, {0, 16}},        {1, {7, 9}, {7, 9}},        {10, {INT32_MAX - 2, 0}, {INT32_MAX - 7, 0}},
      {0, {14, 15}, {14, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + " from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y));
    view.unselectAll();
    view.setModuleGeometry(a, c.from.x, c.from.y, 80, 40);
    view.setModuleGeometry(b, 33, 33, 80, 40);
    view.selectModule(a);
    EXPECT_EQ(view.AlineModules(c.p), c.from != c.to);
    EXPECT_EQ((TPoint{view.figure(a)->x, view.figure(a)->y}), c.to);
    EXPECT_EQ(view.figure(b)->x, 33);  // not selected
  }
}

TEST_F(Diagram, HitTestingFindsTheTopmostObjectPortsFirst) {
  // c lies over a; the link runs (140,140) -> (200,220) -> (140,300).
  const TGraphID c = view.createModule(cls("Servidor"), 11, 120, 120);
  const TGraphID l = view.AddLink(a, out(a), b, in(b));
  view.newLinkPoint(l, {200, 220});
  using K = THitKind;
  struct Case {
    const char* what;
    TPoint at;
    THit hit;
    bool linkSelected = false;
  };
  const Case cases[] = {
      {"empty surface", {0, 0}, {}},
      {"a's body", {105, 105}, {K::figure, a}},
      {"where c lies over a", {130, 130}, {K::figure, c}},
      {"a's input port, off its centre", {144, 96}, {K::inputPort, a, in(a)}},
      {"a port over c's body and the link's end", {140, 140}, {K::outputPort, a, out(a)}},
      {"c's output port near the link", {160, 160}, {K::outputPort, c, out(c)}},
      {"the link over c's body", {152, 156}, {K::link, 0, 0, l}},
      {"the link in the open", {170, 180}, {K::link, 0, 0, l}},
      {"3.6 units off the line", {173, 178}, {K::link, 0, 0, l}},
      {"5 units off the line", {174, 177}, {}},
      {"a break point", {203, 223}, {K::linkPoint, 0, 0, l, 1}},
      {"the end of a link", {140, 300}, {K::inputPort, b, in(b)}},
      {"the end of the selected link", {140, 300}, {K::linkPoint, 0, 0, l, 2}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    view.unselectAll();
    if (k.linkSelected) view.selectLinks({l});
    EXPECT_EQ(view.hitTest(k.at), k.hit);
  }
}

TEST(DiagramZoom, StepsByTenPointsBetweenTheBounds) {
  // Steps from 100 %: ins (+) or outs (-), the zoom reached and the last answer.
  struct Case {
    int ins, outs, zoom;
    bool lastMoved;
  };
  const Case cases[] = {
      {1, 0, 110, true},  {3, 0, 130, true},   {0, 1, 90, true},    {0, 9, 10, true},
      {0, 10, 10, false}, {0, 25, 10, false},  {40, 0, 500, true},  {41, 0, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ins << " in, " << c.outs << " out");
    TGraphModel view{7, true};
    bool moved = true;
    for (int i = 0; i < c.ins; ++i) moved = view.zoomIn();
    for (int i = 0; i < c.outs; ++i) moved = view.zoomOut();
    EXPECT_EQ(view.zoom(), c.zoom);
    EXPECT_EQ(moved, c.lastMoved);
  }
  TGraphModel view{7, true};
  view.zoomOut();
  view.zoomClear();
  EXPECT_EQ(view.zoom(), 100);
}

// What changed since a state is told from the objects touched after it, as a
// comparison of the whole diagram would tell it.
TEST_F(Diagram, ChangesSinceAStateAreThoseOfTheObjectsTouchedAfterIt) {
  const TGraphID c = view.createModule(cls("Sumidero"), 12, 300, 300);
  const TGraphID ab = view.AddLink(a, out(a), b, in(b));
  const TDiagramState outer = view.state();
  view.figure(a)->x += 8;
  (void)view.figure(c);  // touched, not changed
  const TDiagramState inner = view.state();
  view.figure(b)->y += 8;
  // Removed out of their order: told in the order they had.
  view.deleteModule(c);
  view.deleteModule(a);  // with its link
  const TGraphID d = view.createModule(cls("Servidor"), 11, 500, 500);
  const TGraphID gone = view.createModule(cls("Servidor"), 11, 600, 600);
  view.deleteModule(gone);  // came and went: nothing to tell
  EXPECT_EQ(view.changesSince(inner), (TDiagramChanges{{d}, {a, c}, {b}, {}, {ab}, {}, false}));
  EXPECT_EQ(view.changesSince(outer), (TDiagramChanges{{d}, {a, c}, {b}, {}, {ab}, {}, false}));
  EXPECT_TRUE(view.changesSince(view.state()).empty());

  // A figure given another identity is a removal and an addition; the links
  // that held the old one change with it.
  const TGraphID bd = view.AddLink(b, out(b), d, in(d));
  const TDiagramState renaming = view.state();
  TModuleProperties p = view.getModuleProperties(d);
  p.graphic_id = 9000;
  view.setModuleProperties(d, p);
  EXPECT_EQ(view.changesSince(renaming), (TDiagramChanges{{9000}, {d}, {}, {}, {}, {bd}, false}));

  // A snapshot tells a diagram made again in its place what differs.
  const TDiagramState copy = view.snapshot();
  TGraphModel again{7, true};
  EXPECT_EQ(again.changesSince(copy), (TDiagramChanges{{}, {b, 9000}, {}, {}, {bd}, {}, false}));
}

TEST_F(Diagram, BreakPointsGoIntoTheNearestSegment) {
  const TGraphID l = view.AddLink(a, out(a), b, in(b));  // (140,140) -> (140,300)
  EXPECT_EQ(view.newLinkPoint(l, {200, 200}), 1);
  EXPECT_EQ(view.newLinkPoint(l, {150, 290}), 2);  // between (200,200) and the target
  EXPECT_EQ(view.newLinkPoint(l, {150, 150}), 1);
  EXPECT_EQ(view.link(l)->points, (TBreakPoints{{150, 150}, {200, 200}, {150, 290}}));
  EXPECT_EQ(view.getLinkPointIndex(l, {202, 197}), 2);
  EXPECT_EQ(view.getLinkPointIndex(l, {140, 140}), 0);  // the source end
  EXPECT_EQ(view.getLinkPointIndex(l, {170, 170}), -1);
  view.removeLinkPoint(l, 4);  // the target end is no break point
  EXPECT_EQ(view.link(l)->points.size(), 3u);
}

}  // namespace
}  // namespace kavrel
