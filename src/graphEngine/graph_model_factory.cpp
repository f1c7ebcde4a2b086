/*
 * Builds the diagram of one composed module from the logic model and the stored graphic records,
 * keeps its figures, ports, node hints and link captions in step with the logic model, and writes
 * the diagram back to the records. getModuleView is the path in: it places the module's input and
 * output nodes, recreates one figure per child, refreshes each from the logic, draws the links the
 * logic holds, gives them their recorded break points, and finally sets captions and hints.
 * logicEnd turns a graphic link end into a logic module and input or output, and both saving paths
 * and the captions depend on it. saveFigureChanges writes only what one step changed in place,
 * while saveModuleView rewrites the module's whole record.
 */
#include "graphEngine/graph_model_factory.h"

#include <algorithm>
#include <set>

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// Default node places when a node has no record: inputs in a row at y 20, outputs at y 400, spaced
// 50 apart, so the third input lands at x 150 and the second output at x 100.
constexpr int kNodeStep = 50;
constexpr int kInputNodesY = 20;
constexpr int kOutputNodesY = 400;

const TInputOutputPersistentRecord* findIO(const std::vector<TInputOutputPersistentRecord>& list, int id) {
  for (const auto& r : list)
    if (r.id == id) return &r;
  return nullptr;
}

TGraphPort* portByLogicID(std::vector<TGraphPort>& ports, int id) {
  for (TGraphPort& p : ports)
    if (p.logic_id == id) return &p;
  return nullptr;
}

// The ports of a composed module's figure follow its inputs and outputs by position.
void fitPorts(std::vector<TGraphPort>& ports, const Tmodule& m, bool inputs) {
  // Only the first min(ports, module inputs or outputs) ports are rewritten, so a caller that
  // wants every port matched must first make the counts equal, as refreshModuleProperties does
  // with fitCompositePorts.
  const int n = std::min(static_cast<int>(ports.size()), inputs ? m.getInputsCount() : m.getOutputsCount());
  for (int i = 0; i < n; ++i) {
    const TInputOutput& io = *(inputs ? m.getInput(i) : m.getOutput(i));
    TGraphPort& p = ports[static_cast<size_t>(i)];
    p.input = inputs;
    p.logic_id = io.getID();
    p.name = io.getName();
    p.hint = io.getHint();
  }
}

}  // namespace

// A node answers the shown module and the node's own logic id, whatever its port. A child figure
// answers its logic id and the port's, with io 0 when the port is not found. An unknown figure
// gives an empty end.
TLogicEnd TGraphModelFactory::logicEnd(const TGraphModel& view, TGraphID figure, TGraphID port) {
  const TGraphFigure* f = view.figure(figure);
  if (!f) return {};
  if (f->isNode()) return {view.getLogicModelID(), f->logic_id};
  const TGraphPort* p = view.port(figure, port);
  return {f->logic_id, p ? p->logic_id : 0};
}

// Unknown figures and nodes are left as they are. Texts and labels are read from the logic module
// with the figure's logic id.
void TGraphModelFactory::refreshModuleProperties(TGraphModel& view, TGraphID id, const TlogicModel& logic) {
  TGraphFigure* f = view.figure(id);
  if (!f || f->isNode()) return;
  const Tmodule& m = logic.FindModule(f->logic_id);
  f->hint = m.getHint();
  f->caption = m.getCaption();
  f->leyend = logic.getModuleLeyend(f->logic_id);
  for (TLabelProperties& l : f->labels) l.sLabel = logic.getPropertyValueOfModule(f->logic_id, l.key);
  // A composed figure's ports follow its module by position, so the counts are fitted before
  // fitPorts, and the name matching below is skipped.
  if (f->classID == kClassComposed) {
    view.fitCompositePorts(id, m.getInputsCount(), m.getOutputsCount());
    fitPorts(f->inputs, m, true);
    fitPorts(f->outputs, m, false);
    return;
  }
  // An atomic figure's ports are matched by name. A name the module lacks gets logic id 0 and an
  // empty hint.
  for (auto* list : {&f->inputs, &f->outputs}) {
    for (TGraphPort& p : *list) {
      const TInputOutput* io = list == &f->inputs ? m.getInput(p.name) : m.getOutput(p.name);
      p.logic_id = io ? io->getID() : 0;
      p.hint = io ? io->getCaption() : std::string();
    }
  }
}

// Must run after the links exist: each link's caption is the caption of the logic output (or
// module input) its source end stands for.
void TGraphModelFactory::refreshLinksAndNodes(TGraphModel& view, const TlogicModel& logic) {
  const int shown = view.getLogicModelID();
  for (const TGraphFigure& f : view.figures()) {
    if (!f.isNode()) continue;
    // figures() is read-only, so the same node is fetched again through figure() to be written.
    TGraphFigure& node = *view.figure(f.graphic_id);
    for (auto* list : {&node.inputs, &node.outputs})
      for (TGraphPort& p : *list) {
        p.logic_id = node.logic_id;
        p.hint = logic.getIOHint(shown, node.logic_id);
      }
  }
  for (const TGraphLink& l : view.links()) {
    const TLogicEnd from = logicEnd(view, l.sourceModule, l.sourcePort);
    view.setLinkCaption(l.id, logic.getIOCaption(from.module, from.io));
  }
}

// Throws when moduleID is not a composed module. Its own inputs and outputs can be edited only
// when it has an owner module. A module with no owner gets its record with parent -1.
std::unique_ptr<TGraphModel> TGraphModelFactory::getModuleView(const TlogicModel& logic, const TClassesStorage& classes,
                                                               TGraphRecordStore& records, int moduleID) {
  const auto* shown = dynamic_cast<const TComposedModule*>(&logic.FindModule(moduleID));
  if (!shown) throw Error("ERROR: El módulo con ID " + std::to_string(moduleID) + " no es un módulo compuesto.");
  const TComposedModule* owner = shown->getOwnerModule();
  auto view = std::make_unique<TGraphModel>(moduleID, owner != nullptr);
  view->setRecordStore(&records);
  view->setCaption(shown->getCaption());
  // own is a copy taken now, so records ensured later for the children do not show in it.
  const TPersistentGraphModule own = records.ensureRecord(
      moduleID, owner ? owner->getModuleID() : -1, kGraphComposed, kComposedFigureWidth, kComposedFigureHeight);

  for (const bool inputs : {true, false}) {
    const int n = inputs ? shown->getInputsCount() : shown->getOutputsCount();
    for (int i = 0; i < n; ++i) {
      const int io = (inputs ? shown->getInput(i) : shown->getOutput(i))->getID();
      const TInputOutputPersistentRecord* r = findIO(inputs ? own.inputs : own.outputs, io);
      // A recorded size is kept only when both width and height are positive; otherwise the node
      // keeps the size createModelInput or createModelOutput gave it.
      const int x = r ? r->x : kNodeStep * (i + 1), y = r ? r->y : (inputs ? kInputNodesY : kOutputNodesY);
      const TGraphID id = inputs ? view->createModelInput(x, y) : view->createModelOutput(x, y);
      TModuleProperties p = view->getModuleProperties(id);
      p.logic_id = io;
      if (r && r->width > 0 && r->height > 0) {
        p.Width = r->width;
        p.Height = r->height;
      }
      view->setModuleProperties(id, p);
    }
  }

  for (int i = 0; i < shown->getModulesCount(); ++i) {
    const Tmodule& child = *shown->getModule(i);
    // A child whose kind is "C" is drawn as a composed figure with no class, and its record
    // defaults to the composed figure size. Any other child takes its size and classID from the
    // prioritized class of its name.
    const bool composed = child.getKind() == "C";
    const PClassClass cls = composed ? nullptr : classes.getPrioritizedClassByName(child.getClassModuleName());
    const TPersistentGraphModule& r =
        records.ensureRecord(child.getModuleID(), moduleID, composed ? kGraphComposed : kGraphAtomic,
                             cls ? cls->getWidth() : kComposedFigureWidth, cls ? cls->getHeight() : kComposedFigureHeight);
    TModuleProperties p;
    p.logic_id = child.getModuleID();
    p.classID = composed ? kClassComposed : static_cast<int>(classes.getPrioritizedClassIDByName(child.getClassModuleName()));
    p.PosX = r.x;
    p.PosY = r.y;
    p.Width = r.width;
    p.Height = r.height;
    p.img = r.imgHexStr;
    if (composed) {
      // A composed child gets one port entry per input and output. refreshModuleProperties then
      // gives them logic ids by position.
      p.inputs.resize(static_cast<size_t>(child.getInputsCount()));
      p.outputs.resize(static_cast<size_t>(child.getOutputsCount()));
    }
    const TGraphID id = view->recreateModule(p, cls.get());
    refreshModuleProperties(*view, id, logic);
  }

  // The links at this level, with the break points recorded for each.
  for (const auto& [from, id] : drawMissingLinks(*view, logic))
    for (const TLinksPersistentRecord& lr : own.links)
      if (lr.from_moduleID == from.module && lr.from_outputID == from.io) {
        TLinkProperties p = view->getLinksProperties(id);
        p.pointList = lr.breakPoints;
        view->setLinkProperties(p);
      }
  refreshLinksAndNodes(*view, logic);
  // A new view starts with nothing selected.
  view->unselectAll();
  return view;
}

// Answers each link it added with the logic end it leaves. An output port that already carries a
// link is skipped, so running it again on a complete diagram adds nothing.
std::vector<std::pair<TLogicEnd, TGraphID>> TGraphModelFactory::drawMissingLinks(TGraphModel& view,
                                                                               const TlogicModel& logic) {
  const int shownID = view.getLogicModelID();
  const auto& shown = dynamic_cast<const TComposedModule&>(logic.FindModule(shownID));
  std::vector<std::pair<TLogicEnd, TGraphID>> drawn;
  auto addLinkFrom = [&](const TInputOutput& from, TGraphID sourceFigure, TGraphID sourcePort) {
    const TInputOutput* to = from.getTarget();
    if (!to || view.linkFromPort(sourcePort)) return;
    TGraphID targetFigure = 0, targetPort = 0;
    // A target owned by the shown module is one of its outputs and ends on that output node's only
    // input port. Any other target ends on the input port of the child's figure with the same
    // logic id.
    if (to->getOwnerId() == shownID) {
      if (const TGraphFigure* node = view.nodeOf(false, to->getID())) {
        targetFigure = node->graphic_id;
        targetPort = node->inputs.front().graphic_id;
      }
    } else {
      // Throws when the target's owner has no figure.
      TGraphFigure& f = view.figureByLogicID(to->getOwnerId());
      if (const TGraphPort* p = portByLogicID(f.inputs, to->getID())) {
        targetFigure = f.graphic_id;
        targetPort = p->graphic_id;
      }
    }
    // Nothing is noted when AddLink answers 0, for example when the target was not found.
    if (const TGraphID id = view.AddLink(sourceFigure, sourcePort, targetFigure, targetPort))
      drawn.push_back({{from.getOwnerId(), from.getID()}, id});
  };
  // From the module's own inputs, and from its children's outputs.
  for (int i = 0; i < shown.getInputsCount(); ++i) {
    const TInputOutput& io = *shown.getInput(i);
    if (const TGraphFigure* node = view.nodeOf(true, io.getID()))
      addLinkFrom(io, node->graphic_id, node->outputs.front().graphic_id);
  }
  for (int i = 0; i < shown.getModulesCount(); ++i) {
    const Tmodule& child = *shown.getModule(i);
    TGraphFigure& f = view.figureByLogicID(child.getModuleID());
    const TGraphID figureID = f.graphic_id;
    std::vector<std::pair<const TInputOutput*, TGraphID>> sources;
    for (int o = 0; o < child.getOutputsCount(); ++o)
      if (const TGraphPort* p = portByLogicID(f.outputs, child.getOutput(o)->getID()))
        sources.emplace_back(child.getOutput(o), p->graphic_id);
    for (const auto& [io, port] : sources) addLinkFrom(*io, figureID, port);
  }
  return drawn;
}

namespace {

// The parts of a module's record its figure gives.
void copyFigure(const TGraphFigure& f, TPersistentGraphModule& r) {
  r.x = f.x;
  r.y = f.y;
  r.width = f.width;
  r.height = f.height;
  if (f.classID == kClassComposed) r.imgHexStr = f.img;
}

}  // namespace

// Answers false, writing nothing, when the step added or removed anything, or when a changed
// object cannot be matched to its record. All lookups finish before the first write, so a false
// answer never leaves the records half written.
bool TGraphModelFactory::saveFigureChanges(const TGraphModel& view, const TDiagramChanges& changes,
                                           TGraphRecordStore& records) {
  if (!changes.figuresAdded.empty() || !changes.figuresRemoved.empty() || !changes.linksAdded.empty() ||
      !changes.linksRemoved.empty())
    return false;
  // A changed link is found by the output it leaves, which carries one link;
  // a link that left another output is not found.
  TPersistentGraphModule* own = nullptr;
  std::vector<std::pair<const TGraphLink*, TLinksPersistentRecord*>> links;
  if (!changes.linksChanged.empty()) {
    own = records.find(view.getLogicModelID());
    if (!own) return false;
    for (TGraphID id : changes.linksChanged) {
      const TGraphLink* l = view.link(id);
      if (!l) return false;
      const TLogicEnd from = logicEnd(view, l->sourceModule, l->sourcePort);
      auto r = std::find_if(own->links.begin(), own->links.end(), [&](const TLinksPersistentRecord& r) {
        return r.from_moduleID == from.module && r.from_outputID == from.io;
      });
      if (r == own->links.end()) return false;
      links.emplace_back(l, &*r);
    }
  }
  std::vector<std::pair<const TGraphFigure*, TPersistentGraphModule*>> writes;
  for (TGraphID id : changes.figuresChanged) {
    const TGraphFigure* f = view.figure(id);
    if (!f || f->isNode()) return false;
    TPersistentGraphModule* r = records.find(f->logic_id);
    // The record must belong to the shown module and agree with the figure on being composed.
    if (!r || r->parentID != view.getLogicModelID() || (r->kind == kGraphComposed) != (f->classID == kClassComposed))
      return false;
    writes.emplace_back(f, r);
  }
  for (const auto& [f, r] : writes) copyFigure(*f, *r);
  // The source end is the key the record was found by, so only the target end and the break points
  // are rewritten.
  for (const auto& [l, r] : links) {
    const TLogicEnd to = logicEnd(view, l->targetModule, l->targetPort);
    r->to_moduleID = to.module;
    r->to_inputID = to.io;
    r->breakPoints = l->points;
  }
  return true;
}

// Rewrites the node, link and child parts of the shown module's record from the diagram, so
// records of nodes or links no longer drawn disappear.
void TGraphModelFactory::saveModuleView(const TGraphModel& view, const TlogicModel& logic, TGraphRecordStore& records) {
  const int shown = view.getLogicModelID();
  const TComposedModule* owner = logic.FindModule(shown).getOwnerModule();
  TPersistentGraphModule& own = records.ensureRecord(shown, owner ? owner->getModuleID() : -1, kGraphComposed,
                                                     kComposedFigureWidth, kComposedFigureHeight);
  own.inputs.clear();
  own.outputs.clear();
  own.links.clear();
  std::set<int> present;
  for (const TGraphFigure& f : view.figures()) {
    if (f.isNode()) {
      (f.classID == kClassInputNode ? own.inputs : own.outputs).push_back({f.logic_id, f.width, f.height, f.x, f.y, {}});
      continue;
    }
    present.insert(f.logic_id);
    TPersistentGraphModule& r = records.ensureRecord(f.logic_id, shown, f.classID == kClassComposed ? kGraphComposed : kGraphAtomic,
                                                     f.width, f.height);
    copyFigure(f, r);
  }
  for (const TGraphLink& l : view.links()) {
    const TLogicEnd from = logicEnd(view, l.sourceModule, l.sourcePort);
    const TLogicEnd to = logicEnd(view, l.targetModule, l.targetPort);
    own.links.push_back({from.module, from.io, to.module, to.io, l.points, {}});
  }
  // Stored children of the shown module without a figure here are removed, with every record
  // getModulePersistentStructure gives for each. They are gathered before any removal, so
  // childrenOf's list is not walked while records are removed.
  std::vector<int> gone;
  for (int id : records.childrenOf(shown))
    if (!present.count(id)) gone.push_back(id);
  for (int id : gone)
    for (const TPersistentGraphModule& r : records.getModulePersistentStructure(id)) records.remove(r.id);
}

}  // namespace kavrel
