// The editing side of the model facade: diagram edits as undoable commands.
#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"
#include "graphEngine/graph_model_factory.h"

namespace kavrel {

namespace {

// Edits the diagrams of composed modules. views_ caches one TGraphModel per composed module id,
// activeModuleID_ names the one shown, and getActiveView builds it on first use, falling back to
// the main module when the shown one is gone. Most edits become a TCommand run by cmdProcessor_
// through runCommand. afterEdit then writes the shown diagram into the graph_ records (storeView),
// records in touched_ which modules changed, drops the other cached views and flags a pending
// save. Moves are different: BeginMoveResize registers their command before the drag, and
// endMoveResize either withdraws it or finishes through afterEdit. Property, preference and order
// edits go through changeModule as apply/revert closures.
TPoint placeFor(const TGraphModel& view, bool useCursor) { return useCursor ? view.cursorPos() : view.lastPopupPos(); }

bool inDiagram(TPoint p) { return coordinateInRange(p.x) && coordinateInRange(p.y); }

TEditResult outOfDiagram() { return TEditResult::error(EditCode::NotValid, outOfDiagramMessage()); }

// Whether id is a composed module of the model (the main one included).
bool composedModuleExists(const TlogicModel& logic, int id) {
  // Uses SearchModule, so an unknown id gives false rather than an error.
  const Tmodule* m = logic.SearchModule(id);
  return m && m->getKind() == "C";
}

}  // namespace

// Returns only a view already cached for the active id and never builds one.
TGraphModel* TgpssModel::shownView() const {
  const auto kept = views_.find(activeModuleID_);
  return kept == views_.end() ? nullptr : kept->second.get();
}

TGraphModel& TgpssModel::getActiveView() {
  if (TGraphModel* shown = shownView()) return *shown;
  // A shown module that is deleted or no longer composed falls back to the main module.
  if (!composedModuleExists(logic_, activeModuleID_)) activeModuleID_ = logic_.getMainModuleId();
  // operator[] inserts an empty slot first, and the slot is filled below. The look is applied only
  // when the view is built, not on each call.
  auto& kept = views_[activeModuleID_];
  if (!kept) {
    kept = TGraphModelFactory::getModuleView(logic_, classes_, graph_, activeModuleID_);
    applyLook(*kept);
  }
  return *kept;
}

void TgpssModel::applyLook(TGraphModel& view) const {
  view.setIdLabelsVisible(visibleIdLabels_);
  view.setLeyendsVisible(visibleLeyends_);
  // Legends are written into non-node figures only while they are visible. Hiding them just clears
  // the flag.
  if (!visibleLeyends_) return;
  for (const TGraphFigure& f : view.figures())
    if (!f.isNode()) view.figure(f.graphic_id)->leyend = findLeyend(f.logic_id);
}

void TgpssModel::updateLeyends() {
  changeView([this](TGraphModel& v) { applyLook(v); });
}

// applyLook sets both id labels and legends, so the legend refresh covers id labels as well.
void TgpssModel::updateIdLabels() { updateLeyends(); }

void TgpssModel::ShowHideLeyends() {
  visibleLeyends_ = !visibleLeyends_;
  updateLeyends();
}

void TgpssModel::ShowHideIdLabels() {
  visibleIdLabels_ = !visibleIdLabels_;
  updateIdLabels();
}

void TgpssModel::treeViewNodeSelected(int id) {
  // Reselecting the diagram already shown does nothing. This is what keeps the undo history alive.
  if (id == activeModuleID_ && shownView()) return;
  if (!logic_.isCompositeModel(id))
    throw Error("ERROR: El módulo con ID " + std::to_string(id) + " no es un módulo compuesto.");
  // Undo never crosses a change of diagram.
  cmdProcessor_.clearUndoRedoStacks();
  garbageCollector();
  const bool changed = activeModuleID_ != id;
  activeModuleID_ = id;
  getActiveView();
  // Observers hear only of a real change of id. Rebuilding the same id after its view was dropped
  // stays silent.
  if (changed) tellObservers([id](TGPSSModelObserver& o) { o.CompositeModuleSelected(id); });
}

void TgpssModel::clearAllCachedViews() {
  cmdProcessor_.clearUndoRedoStacks();
  views_.clear();
}

// Returns the ids of the cached views dropped because their module is no longer composed.
std::vector<int> TgpssModel::garbageCollector() {
  std::vector<int> collected;
  std::erase_if(views_, [&](const auto& kept) {
    const bool gone = !composedModuleExists(logic_, kept.first);
    if (gone) collected.push_back(kept.first);
    return gone;
  });
  // A record whose module is gone takes what is recorded below it along.
  const TlogicModel& logic = logic_;
  std::vector<int> orphans;
  // Orphan ids are gathered first and then removed along with each one's stored structure.
  for (int id : graph_.ids())
    if (!logic.SearchModule(id)) orphans.push_back(id);
  for (int id : orphans)
    for (const TPersistentGraphModule& r : graph_.getModulePersistentStructure(id)) graph_.remove(r.id);
  return collected;
}

void TgpssModel::dropHiddenViews() {
  std::erase_if(views_, [this](const auto& kept) { return kept.first != activeModuleID_; });
}

void TgpssModel::resetViews() {
  clearAllCachedViews();
  activeModuleID_ = logic_.getMainModuleId();
}

void TgpssModel::refreshActiveView() {
  const TGraphModel* shown = shownView();
  // With no view shown, everything is discarded and the next getActiveView rebuilds the diagram.
  if (!shown) {  // nothing shown: made when asked for
    clearAllCachedViews();
    return;
  }
  const int shownID = activeModuleID_;
  // The snapshot is taken before the views are cleared, so the rebuilt view can be compared
  // against it.
  const std::optional<TDiagramState> before = cmdProcessor_.snapshotForListeners(*shown);
  clearAllCachedViews();
  const TGraphModel& now = getActiveView();
  // The rebuild may have fallen back to the main module. Observers then learn of the new diagram
  // instead of receiving a diff.
  if (activeModuleID_ != shownID)
    tellObservers([this](TGPSSModelObserver& o) { o.CompositeModuleSelected(activeModuleID_); });
  else if (before)
    cmdProcessor_.reportDiagramChanges(now, *before);
}

// Only what changed since the last store when the diagram shown is the same
// and merely had figures moved or redrawn; the whole diagram otherwise.
std::optional<TDiagramChanges> TgpssModel::storeView() {
  TGraphModel* shown = shownView();
  if (!shown) {
    // With nothing shown, the stored state is reset, so the next store writes the whole diagram.
    storedState_.reset();
    return std::nullopt;
  }
  std::optional<TDiagramChanges> changes;
  if (storedState_ && shown->tookState(*storedState_)) changes = shown->changesSince(*storedState_);
  // A full save runs when there is no usable diff or the factory refuses the partial save.
  if (!changes || !TGraphModelFactory::saveFigureChanges(*shown, *changes, graph_))
    TGraphModelFactory::saveModuleView(*shown, logic_, graph_);
  storedState_ = shown->state();
  return changes;
}

std::optional<std::vector<int>> TgpssModel::modulesTouched(const TDiagramChanges& changes, TEditKind kind,
                                                           const TCommand* step) const {
  // nullopt means the whole model may have changed. Any added or removed figure or link gives that
  // answer.
  if (!changes.figuresAdded.empty() || !changes.figuresRemoved.empty() || !changes.linksAdded.empty() ||
      !changes.linksRemoved.empty())
    return std::nullopt;
  std::vector<int> touched;
  // Moving figures and break points changes no module.
  if (kind == TEditKind::step && (dynamic_cast<const TCmdMoveResize*>(step) || dynamic_cast<const TCmdNewBreakPoint*>(step) ||
                                  dynamic_cast<const TCmdDeleteBreakPoint*>(step)))
    kind = TEditKind::moves;
  // For example, changing a property of atomic module 12 in composite 5 under main 1 gives {12, 5,
  // 1} plus the logic ids of the other non-node figures redrawn.
  if (kind == TEditKind::step) {
    // A module change touches its module's data only; a composed module's
    // reaches below it and may reorder its children: the whole model then.
    const auto* change = dynamic_cast<const TCmdModuleChange*>(step);
    const Tmodule* m = change ? logic_.SearchModule(change->getModuleID()) : nullptr;
    if (!m || logic_.isCompositeModel(m->getModuleID())) return std::nullopt;
    // A value read from an owner ([Espera]) gives the owner that property.
    for (; m; m = m->getOwnerModule()) touched.push_back(m->getModuleID());
    // Its figure shows it, and so may the others redrawn with it.
    if (const TGraphModel* shown = shownView())
      for (TGraphID id : changes.figuresChanged)
        if (const TGraphFigure* f = shown->figure(id); f && !f->isNode()) touched.push_back(f->logic_id);
  } else if (kind != TEditKind::moves) {
    // A plain move (kind moves) reaches here with an empty list: no module touched.
    return std::nullopt;
  }
  return touched;
}

TEditResult TgpssModel::afterEdit(int answer, const std::string& error, EditCode failure, TEditKind kind,
                                  const TCommand* step) {
  // A failed command stores nothing and leaves touched_ and the cached views as they were.
  if (answer != 0) return TEditResult::error(failure, error);
  const std::optional<TDiagramChanges> changes = storeView();
  // When there are no changes or the kind is unknown, touched_ keeps its former value.
  if (changes && kind != TEditKind::unknown) touched_ = modulesTouched(*changes, kind, step);
  // An edit may change what other diagrams show (a composed module's inputs
  // and outputs, names, captions, deleted or restored modules): they are
  // made again from the records when next shown.
  dropHiddenViews();
  notifyChangesPendingForSave();
  return TEditResult::done();
}

// Create, record, execute; then the records, the changed flag and the monitors.
TEditResult TgpssModel::runCommand(std::unique_ptr<TCommand> cmd, EditCode failure) {
  // The raw pointer is taken before ownership moves to cmdProcessor_. afterEdit uses it only to
  // tell what kind of step ran.
  const TCommand* step = cmd.get();
  cmdProcessor_.setCommand(std::move(cmd));
  const int answer = cmdProcessor_.executeCommand();
  return afterEdit(answer, cmdProcessor_.getLastError(), failure, TEditKind::step, step);
}

TEditResult TgpssModel::createModuleIn(int ownerID, const std::string& className, TPoint at) {
  // The position is checked before the diagram is switched. treeViewNodeSelected throws when the
  // owner is not composed.
  if (!inDiagram(at)) return outOfDiagram();
  treeViewNodeSelected(ownerID);
  TGraphModel& view = getActiveView();
  const PClassClass cls = classes_.getPrioritizedClassByName(className);
  if (!cls) return TEditResult::error(EditCode::Failed, "ERROR: imposible de crear un módulo " + className + ": La Clase es inválida.");
  const int classID = static_cast<int>(classes_.getPrioritizedClassIDByName(className));
  auto cmd = std::make_unique<TCmdNewModule>(view, logic_, cls, classID, at);
  // The reference keeps access to the command after it is moved, so the new figure's graphic id
  // can be read once it has run.
  const TCmdNewModule& made = *cmd;
  TEditResult r = runCommand(std::move(cmd));
  // The result carries the new module's logic id, read through its figure.
  if (r.ok()) r.id = view.figure(made.getGraphicID())->logic_id;
  return r;
}

TEditResult TgpssModel::createCompositeModuleIn(int ownerID, TPoint at) {
  if (!inDiagram(at)) return outOfDiagram();
  treeViewNodeSelected(ownerID);
  TGraphModel& view = getActiveView();
  auto cmd = std::make_unique<TCmdNewCompositeBlankModule>(view, logic_, at);
  const TCmdNewCompositeBlankModule& made = *cmd;
  TEditResult r = runCommand(std::move(cmd));
  if (r.ok()) r.id = view.figure(made.getGraphicID())->logic_id;
  return r;
}

TEditResult TgpssModel::CreateModule(const std::string& className, int x, int y) {
  // Settles activeModuleID_ first, so a vanished diagram has fallen back to main before its id is
  // used.
  getActiveView();
  return createModuleIn(activeModuleID_, className, {x, y});
}

TEditResult TgpssModel::dragDrop(const std::string& className, int x, int y) {
  TGraphModel& view = getActiveView();
  // The output port proposed for the drop point is read before the module is created.
  const auto [outFigure, outPort] = view.proposedOutput({x, y});
  const TPoint at = TGraphModel::dropPoint({x, y});
  TEditResult made = CreateModule(className, at.x, at.y);
  // Automatic linking happens only when exactly one module is left selected after creation, taken
  // to be the new one.
  if (!made.ok() || !outFigure || view.getSelectedModules().size() != 1) return made;
  const TGraphID created = view.getSelectedModules().front();
  const TGraphFigure& f = *view.figure(created);
  if (f.inputs.empty()) return made;
  const TGraphID input = f.inputs.front().graphic_id;
  // The new figure is moved so that its first input lines up with the proposed output port.
  const TPoint place = TGraphModel::placeForAutoLink(view.portXY(outFigure, outPort),
                                                     {f.inputs.front().dx, f.inputs.front().dy}, {f.x, f.y});
  changeView([&](TGraphModel& v) { v.setModuleGeometry(created, place.x, place.y, f.width, f.height); });
  // A failed link leaves the created module in place. The result reports the link error but still
  // carries the new module's id.
  TEditResult linked = linkCreated(outFigure, outPort, created, input);
  changeView([&](TGraphModel& v) {
    v.unselectAll();
    v.selectModule(created);
  });
  // Writes the diagram as it stands after the repositioning and reselection.
  storeView();
  linked.id = made.id;
  return linked;
}

TEditResult TgpssModel::CreateCompositeBlankModule(bool useCursor) {
  TGraphModel& view = getActiveView();
  return createCompositeModuleIn(activeModuleID_, placeFor(view, useCursor));
}

TEditResult TgpssModel::createModuleIOIn(int moduleID, bool input, TPoint at) {
  if (!inDiagram(at)) return outOfDiagram();
  treeViewNodeSelected(moduleID);
  TGraphModel& view = getActiveView();
  // The main module's diagram has no input/output nodes of its own.
  if (!view.specialIOsEnabled())
    return TEditResult::error(EditCode::NotValid, "ERROR: El módulo principal no tiene entradas ni salidas propias.");
  TEditResult r = input ? runCommand(std::make_unique<TCmdNewCompositeModuleInput>(view, logic_, at))
                        : runCommand(std::make_unique<TCmdNewCompositeModuleOutput>(view, logic_, at));
  // The id returned is the composed module's, not the new input's or output's.
  if (r.ok()) r.id = moduleID;
  return r;
}

TEditResult TgpssModel::NewActiveModuleInput(bool useCursor) {
  return createModuleIOIn(activeModuleID_, true, placeFor(getActiveView(), useCursor));
}

TEditResult TgpssModel::NewActiveModuleOutput(bool useCursor) {
  return createModuleIOIn(activeModuleID_, false, placeFor(getActiveView(), useCursor));
}

TEditResult TgpssModel::linkCreated(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule,
                                    TGraphID targetPort) {
  TGraphModel& view = getActiveView();
  TGraphID drawn = 0;
  changeView([&](TGraphModel& v) {
    // A link already drawn from that source port to the same target, such as one the user just
    // dragged, is reused instead of drawn twice.
    if (const TGraphLink* l = v.linkFromPort(sourcePort); l && l->targetPort == targetPort) drawn = l->id;
    if (drawn == 0) drawn = v.AddLink(sourceModule, sourcePort, targetModule, targetPort);
    // AddLink returned 0, so the link was refused and nothing is selected.
    if (!drawn) return;
    v.unselectAll();
    v.selectLinks({drawn});
  });
  if (!drawn) {
    // The message tells an occupied source port apart from an unusable target.
    const bool busy = view.linkFromPort(sourcePort) != nullptr;
    return TEditResult::error(EditCode::NotValid,
                              busy ? "ERROR: IO origen ya tiene un destino asociado." : "ERROR: el IO Destino es inváido.");
  }
  TEditResult r = runCommand(std::make_unique<TCmdNewLink>(view, logic_), EditCode::NotValid);
  // A link the logic model refused is not left on the diagram.
  if (!r.ok()) changeView([&](TGraphModel& v) { v.deleteLink(drawn); });
  return r;
}

namespace {

// A link end's figure and port in the diagram shown: a node's port when the
// end is the shown module's own input or output, else the child's figure and
// its port; 0 for what the diagram does not show.
std::pair<TGraphID, TGraphID> graphicEnd(TGraphModel& view, int module, const TInputOutput& io, bool source) {
  if (module == view.getLogicModelID()) {
    // The node for the module's own input has its ports on the outputs side, so a source end takes
    // the node's outputs. Only the node's first port is used.
    const TGraphFigure* node = view.nodeOf(io.isInput(), io.getID());
    if (!node) return {0, 0};
    const auto& ports = source ? node->outputs : node->inputs;
    return {node->graphic_id, ports.empty() ? 0 : ports.front().graphic_id};
  }
  const TGraphFigure* f = nullptr;
  for (const TGraphFigure& g : view.figures())
    if (!g.isNode() && g.logic_id == module) f = &g;
  if (!f) return {0, 0};
  for (const TGraphPort& p : source ? f->outputs : f->inputs)
    if (p.logic_id == io.getID()) return {f->graphic_id, p.graphic_id};
  return {f->graphic_id, 0};
}

// The diagram a link from that source is drawn in: inside a composed module
// for its own input (which leads inward), at the source's owner's level otherwise.
int linkLevel(const TlogicModel& logic, int fromModule, const TInputOutput& from) {
  const Tmodule& source = logic.FindModule(fromModule);
  const bool inward = source.getKind() == "C" && from.isInput();
  return inward || !source.getOwnerModule() ? fromModule : source.getOwnerModule()->getModuleID();
}

}  // namespace

TEditResult TgpssModel::linkModules(int fromModule, int fromIO, int toModule, int toIO) {
  const TInputOutput* from = nullptr;
  const TInputOutput* to = nullptr;
  try {
    // FindModule may throw for an unknown id, and that error becomes a Failed result.
    from = logic_.FindModule(fromModule).getInputOutput(fromIO);
    to = logic_.FindModule(toModule).getInputOutput(toIO);
  } catch (const Error& e) {
    return TEditResult::error(EditCode::Failed, e.what());
  }
  if (!from || !to) return TEditResult::error(EditCode::NotValid, "El inputOutput de inicio es inválido.");
  // Switches to the diagram where this link is drawn before both ends are resolved in it.
  treeViewNodeSelected(linkLevel(logic_, fromModule, *from));
  TGraphModel& view = getActiveView();
  const auto [sourceFigure, sourcePort] = graphicEnd(view, fromModule, *from, true);
  const auto [targetFigure, targetPort] = graphicEnd(view, toModule, *to, false);
  // An end is unusable when the shown diagram has no port for it.
  if (!sourcePort || !targetPort)
    return TEditResult::error(EditCode::NotValid, "ERROR: el módulo destino no es accesible desde ese origen.");
  return linkCreated(sourceFigure, sourcePort, targetFigure, targetPort);
}

TEditResult TgpssModel::unlinkModule(int fromModule, int fromIO) {
  const TInputOutput* from = nullptr;
  try {
    from = logic_.FindModule(fromModule).getInputOutput(fromIO);
  } catch (const Error& e) {
    return TEditResult::error(EditCode::Failed, e.what());
  }
  if (!from) return TEditResult::error(EditCode::NotValid, "El inputOutput de inicio es inválido.");
  treeViewNodeSelected(linkLevel(logic_, fromModule, *from));
  TGraphModel& view = getActiveView();
  const TGraphID port = graphicEnd(view, fromModule, *from, true).second;
  const TGraphLink* l = port ? view.linkFromPort(port) : nullptr;
  if (!l) return TEditResult::error(EditCode::NotValid, "El módulo de inicio del link es inválido.");
  // The current selection is replaced by the one link, which is then deleted as an ordinary
  // deletion.
  view.unselectAll();
  view.selectLinks({l->id});
  return deleteSelectedObjects();
}

TEditResult TgpssModel::linkEndChanged(bool source, TGraphID oldModule, TGraphID oldPort, TGraphID newModule,
                                       TGraphID newPort) {
  TGraphModel& view = getActiveView();
  // Acts on the view's active link, the one being dragged.
  const TGraphID link = view.activeLink();
  const TGraphLink* l = view.link(link);
  if (!l) return TEditResult::error(EditCode::NotValid, "El módulo de inicio del link es inválido.");
  // Moved here unless the diagram shows the new end already.
  const bool moved = source ? l->sourcePort == newPort : l->targetPort == newPort;
  // The link is changed in the view only when the UI has not already moved that end.
  if (!moved && !(source ? view.changeLinkSource(link, newModule, newPort) : view.changeLinkTarget(link, newModule, newPort)))
    return TEditResult::error(EditCode::NotValid, "ERROR: el IO Destino es inváido.");
  if (source)
    return runCommand(std::make_unique<TCmdLinkSourceChanged>(view, logic_, oldModule, oldPort, newModule, newPort),
                      EditCode::NotValid);
  return runCommand(std::make_unique<TCmdLinkTargetChanged>(view, logic_, oldModule, oldPort, newModule, newPort),
                    EditCode::NotValid);
}

TEditResult TgpssModel::linkSourceChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort) {
  return linkEndChanged(true, oldModule, oldPort, newModule, newPort);
}

TEditResult TgpssModel::linkTargetChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort) {
  return linkEndChanged(false, oldModule, oldPort, newModule, newPort);
}

void TgpssModel::BeginMoveResize() {
  TGraphModel& view = getActiveView();
  // When the view has no move or resize to report, no command is registered. The command is
  // registered here, not executed.
  if (!view.reportMoveResize()) return;
  cmdProcessor_.setCommand(std::make_unique<TCmdMoveResize>(view, logic_));
}

TEditResult TgpssModel::endMoveResize() {
  TGraphModel& view = getActiveView();
  // A move counts as refused if the view refused it or any selected figure's top-left corner left
  // the coordinate range.
  bool refused = view.moveRefused();
  for (TGraphID id : view.getSelectedModules())
    if (const TGraphFigure* f = view.figure(id)) refused = refused || !inDiagram({f->x, f->y});
  // The drag state is reset before returning, on both outcomes.
  view.newDrag();
  if (refused) {
    // The positions recorded when the move began come back.
    if (const int answer = cmdProcessor_.withdraw(); answer != 0)
      return TEditResult::error(EditCode::Failed, cmdProcessor_.getLastError());
    return outOfDiagram();
  }
  return afterEdit(0, {}, EditCode::Failed, TEditKind::moves);
}

TEditResult TgpssModel::alineSelectedModules(int p) {
  // A separation below 1 is rejected before any view is touched.
  if (p < 1) return TEditResult::error(EditCode::NotValid, "ERROR: la separación para alinear debe ser mayor que 0.");
  TGraphModel& view = getActiveView();
  // Recorded as a move: the command keeps the places before the change.
  auto cmd = std::make_unique<TCmdMoveResize>(view, logic_);
  bool moved = false;
  changeView([&](TGraphModel& v) { moved = v.AlineModules(p); });
  if (!moved) return TEditResult::nothing();
  // The command enters the processor only when something moved. When nothing moved, the command is
  // dropped and no step is recorded.
  cmdProcessor_.setCommand(std::move(cmd));
  return afterEdit(0, {}, EditCode::Failed, TEditKind::moves);
}

TEditResult TgpssModel::newLinkPoint(bool useCursor) {
  return runCommand(std::make_unique<TCmdNewBreakPoint>(getActiveView(), logic_, useCursor));
}

TEditResult TgpssModel::deleteLinkPoint(bool useCursor) {
  return runCommand(std::make_unique<TCmdDeleteBreakPoint>(getActiveView(), logic_, useCursor));
}

TEditResult TgpssModel::deleteSelectedObjects() {
  auto cmd = std::make_unique<TCmdDelete>(getActiveView(), logic_, classes_);
  switch (cmd->getDeleteErrorType()) {
    case TCmdDelete::kNothingSelected:
      return TEditResult::nothing();
    // The selection holds an input or output that is linked in the diagram above. Other outcomes
    // run the command, and its failure comes back through afterEdit.
    case TCmdDelete::kIOLinkedAbove:
      return TEditResult::error(EditCode::NotValid, getMSG("DLG_ERRIOUSED"));
    default:
      return runCommand(std::move(cmd));
  }
}

TEditResult TgpssModel::undo() {
  if (cmdProcessor_.undoCount() == 0) return TEditResult::nothing("No hay nada que deshacer.");
  // Makes sure a view exists, so afterEdit can store the diagram.
  getActiveView();
  const int answer = cmdProcessor_.undo();
  // Passes the step just undone, so afterEdit can tell which modules it touched.
  return afterEdit(answer, cmdProcessor_.getLastError(), EditCode::Failed, TEditKind::step, cmdProcessor_.lastStep());
}

TEditResult TgpssModel::redo() {
  if (cmdProcessor_.redoCount() == 0) return TEditResult::nothing("No hay nada que rehacer.");
  getActiveView();
  const int answer = cmdProcessor_.redo();
  return afterEdit(answer, cmdProcessor_.getLastError(), EditCode::Failed, TEditKind::step, cmdProcessor_.lastStep());
}

TEditResult TgpssModel::undoRedoTo(int position) {
  // position counts steps from the start of the history, and undoCount is the current one. With 3
  // undoable and 2 redoable steps, 1 means two undos and 5 means two redos.
  if (position < 0 || position > cmdProcessor_.undoCount() + cmdProcessor_.redoCount())
    return TEditResult::error(EditCode::NotValid, "ERROR: no existe ese paso en la historia de cambios.");
  if (position == cmdProcessor_.undoCount()) return TEditResult::nothing();
  // Each loop stops at the first failure and returns it.
  TEditResult r = TEditResult::done();
  while (r.ok() && position < cmdProcessor_.undoCount()) r = undo();
  while (r.ok() && position > cmdProcessor_.undoCount()) r = redo();
  return r;
}

TEditResult TgpssModel::changeModule(int id, const std::string& description, std::function<void()> apply,
                                     std::function<void()> revert, EditCode failure) {
  // The apply/revert pair becomes a module-change command, which the diagram command carries so
  // that modulesTouched can find the module.
  auto change = std::make_unique<TCmdChangeModule>(logic_, id, description, std::move(apply), std::move(revert));
  TEditResult r = runCommand(std::make_unique<TCmdModuleChange>(getActiveView(), logic_, std::move(change)), failure);
  if (r.ok()) r.id = id;
  return r;
}

namespace {

// What setPropertyOfModule wrote under that name: the value as typed.
std::string typedValue(const TlogicModel& logic, int id, const std::string& name) {
  if (strLike(name, "Nombre")) return logic.getModuleName(id);
  if (strLike(name, "Etiqueta")) return logic.getModuleLiteralCaption(id);
  return logic.getPropertyFromModule(id, name).value;
}

// The property names of every composed module above id. A value that names
// an owner's property gives the owner that property; undo takes it away.
using TOwnerProperties = std::vector<std::pair<int, std::vector<std::string>>>;

// Takes a snapshot of property names for each owner, innermost first, up to the top of the owner
// chain.
TOwnerProperties ownerProperties(const TlogicModel& logic, int id) {
  TOwnerProperties out;
  for (const TComposedModule* o = logic.FindModule(id).getOwnerModule(); o; o = o->getOwnerModule()) {
    std::vector<std::string> names;
    for (int i = 0; i < o->getPropertiesCount(); ++i) names.push_back(o->getPropertyAt(i)->getName());
    out.emplace_back(o->getModuleID(), std::move(names));
  }
  return out;
}

// Drops the owners' properties that no child refers to and were not there before.
void dropOwnerPropertiesAdded(TlogicModel& logic, const TOwnerProperties& before) {
  for (const auto& [id, names] : before) {
    Tmodule& owner = logic.FindModule(id);
    // The loop walks backwards, so removing a property does not shift the indexes still to be
    // visited.
    for (int i = owner.getPropertiesCount() - 1; i >= 0; --i) {
      const TModuleProperty* p = owner.getPropertyAt(i);
      if (p->getRefernceCount() <= 0 && std::find(names.begin(), names.end(), p->getName()) == names.end())
        owner.RemoveProperty(p->getName());
    }
  }
}

}  // namespace

TEditResult TgpssModel::setModuleProperty(int id, const std::string& key, const std::string& value) {
  // Both name and value are trimmed before they are compared or stored.
  const std::string name = trim(key), text = trim(value);
  if (name.empty()) return TEditResult::nothing();
  if (strLike(name, "Clase"))
    return TEditResult::error(EditCode::InvalidData, "El nombre de la clase de un modulo NO puede ser modificado");
  std::string former;
  try {
    former = typedValue(logic_, id, name);
  } catch (const Error& e) {
    return TEditResult::error(EditCode::InvalidData, e.what());
  }
  // An unchanged value records no undo step but still clears any earlier refusal.
  if (former == text) {
    problems_.accepted(id, name);
    return TEditResult::done(id);
  }
  auto set = [this, id, name](const std::string& v) {
    // A non-empty refusal text from the logic model is thrown, so the command fails with that
    // message.
    if (const std::string refused = logic_.setPropertyOfModule(id, name, v); !refused.empty()) throw Error(trim(refused));
  };
  // The snapshot is taken before the change, so undo can drop owner properties that the new value
  // created.
  const TOwnerProperties owners = ownerProperties(logic_, id);
  TEditResult r = changeModule(
      id, "Cambiar " + name + " del módulo " + logic_.getModuleName(id), [set, text] { set(text); },
      [this, set, former, owners] {
        set(former);
        dropOwnerPropertiesAdded(logic_, owners);
      },
      EditCode::InvalidData);
  // Refused values are listed with the module's path. An accepted one clears its entry.
  if (r.code == EditCode::InvalidData || r.code == EditCode::NotValid)
    problems_.refused(id, logic_.FindModule(id).getPath(), name, r.message);
  else if (r.ok())
    problems_.accepted(id, name);
  if (r.ok() && !strLike(name, "Nombre") && !strLike(name, "Etiqueta")) {
    const TPropertyRec now = logic_.getPropertyFromModule(id, name);
    // For a unique property the model may store another value than the one typed, for example 4
    // when 3 is taken. The user then gets a notice naming both.
    if (now.unique && now.value != text)
      r.notices.push_back("El valor " + text + " de " + name + " ya estaba en uso; se asignó " + now.value + ".");
  }
  return r;
}

void TgpssModel::selectAllOnView() {
  changeView([](TGraphModel& view) {
    std::vector<TGraphID> figures, links;
    for (const TGraphFigure& f : view.figures()) figures.push_back(f.graphic_id);
    for (const TGraphLink& l : view.links()) links.push_back(l.id);
    view.selectModules(figures);
    view.selectLinks(links);
  });
}

std::string TgpssModel::getActiveViewName() const {
  // The main module gets an empty name. Any other module gets " - " followed by its name.
  if (activeModuleID_ == logic_.getMainModuleId()) return {};
  return " - " + logic_.getModuleName(activeModuleID_);
}

int TgpssModel::inspectedModuleID() {
  TGraphModel& view = getActiveView();
  const std::vector<TGraphID>& selected = view.getSelectedModules();
  // With nothing selected, the inspector shows the composed module whose diagram is open.
  if (selected.empty() && view.getSelectedLinks().empty()) return activeModuleID_;
  if (selected.size() == 1 && view.getSelectedLinks().empty() && !view.figure(selected.front())->isNode())
    return view.figure(selected.front())->logic_id;
  // -1 means several objects, a link or a node are selected, and there is nothing to inspect.
  return -1;
}

std::vector<TSelectionNotice> TgpssModel::selectionChanged() {
  // Monitors and then observers are told after the view's selection events have been read.
  const std::vector<TSelectionNotice> notices = getActiveView().selectionEvents();
  notifyMonitorSelectedModule(getSelectedModulesLogicIDs());
  const int inspected = inspectedModuleID();
  tellObservers([inspected](TGPSSModelObserver& o) { o.inspectedModuleChanged(inspected); });
  return notices;
}

std::vector<TInspectorRow> TgpssModel::inspectorRows() {
  const int id = inspectedModuleID();
  // A selection with nothing to inspect gives no rows.
  if (id < 0) return {};
  return getObjectInspectorRows(logic_, id);
}

TEditResult TgpssModel::setActiveModulePropertySayObjectInspector(const std::string& key, const std::string& value) {
  const int target = inspectedModuleID();
  if (target < 0) return TEditResult::nothing();
  return setModuleProperty(target, key, value);
}

TEditResult TgpssModel::setModulePreferences(int id, const TGenPreferences& preferences,
                                             const THeadAndFoot& headAndFoot) {
  // Only composed modules carry preferences, and other ids are refused before any command is made.
  if (!logic_.isCompositeModel(id))
    return TEditResult::error(EditCode::NotValid, logic_.getModuleName(id) + " no es un módulo compuesto.");
  const TGenPreferences formerPreferences = logic_.GetGenPreferences(id);
  const THeadAndFoot formerHeadAndFoot = logic_.getHeadAndFoot(id);
  // Apply and revert both set the preferences first and then the header and footer.
  auto set = [this, id](const TGenPreferences& p, const THeadAndFoot& h) {
    logic_.setGenPreferences(id, p);
    logic_.SetHeadAndFoot(id, h);
  };
  return changeModule(
      id, "Cambiar preferencias del módulo " + logic_.getModuleName(id),
      [set, preferences, headAndFoot] { set(preferences, headAndFoot); },
      [set, formerPreferences, formerHeadAndFoot] { set(formerPreferences, formerHeadAndFoot); });
}

TEditResult TgpssModel::setIOsDescription(bool input, int id, const std::vector<TLogicIODescription>& list) {
  // The same closure serves inputs or outputs, chosen by the flag captured here.
  auto set = [this, id, input](const std::vector<TLogicIODescription>& l) {
    if (input) logic_.setInputsDescription(id, l);
    else logic_.setOutputsDescription(id, l);
  };
  const std::vector<TLogicIODescription> former =
      input ? logic_.getInputsDescription(id) : logic_.getOutputsDescription(id);
  return changeModule(
      id, std::string(input ? "Cambiar títulos de entradas" : "Cambiar títulos de salidas") + " del módulo " +
              logic_.getModuleName(id),
      [set, list] { set(list); }, [set, former] { set(former); });
}

TEditResult TgpssModel::ChangeModuleOrderOf(int id, const std::vector<std::string>& names) {
  if (!logic_.isCompositeModel(id))
    return TEditResult::error(EditCode::NotValid, logic_.getModuleName(id) + " no es un módulo compuesto.");
  // The current order is kept, so undo restores it as it was.
  const std::vector<std::string> former = logic_.getModuleNamesListOf(id);
  return changeModule(
      id, "Cambiar orden de generación del módulo " + logic_.getModuleName(id),
      [this, id, names] { logic_.ChangeModuleOrderOf(id, names); },
      [this, id, former] { logic_.ChangeModuleOrderOf(id, former); });
}

std::vector<TDiagramPathStep> TgpssModel::diagramPath() {
  getActiveView();  // the module shown exists
  std::vector<TDiagramPathStep> path;
  // Walks up the owners and inserts at the front, so the root comes first. For main 1 containing 5
  // containing 9, shown 9 gives [1, 5, 9].
  for (const Tmodule* m = &logic_.FindModule(activeModuleID_); m; m = m->getOwnerModule())
    path.insert(path.begin(), {m->getModuleID(), m->getName()});
  return path;
}

std::string TgpssModel::figureTooltip(TGraphID id) {
  TGraphModel& view = getActiveView();
  const TGraphFigure* f = view.figure(id);
  if (!f) return {};
  // A node shows the hint for the open module's input or output. A module figure shows its
  // inspector rows.
  if (f->isNode()) return logic_.getIOHint(activeModuleID_, f->logic_id);
  std::string text;
  for (const TInspectorRow& row : getObjectInspectorRows(logic_, f->logic_id))
    text += (text.empty() ? "" : "\n") + row.key + ": " + row.value;
  return text;
}

std::vector<int> TgpssModel::getSelectedModulesLogicIDs() {
  std::vector<int> out;
  TGraphModel& view = getActiveView();
  // Nodes are left out, so only module ids are returned.
  for (TGraphID id : view.getSelectedModules())
    if (const TGraphFigure* f = view.figure(id); f && !f->isNode()) out.push_back(f->logic_id);
  return out;
}

void TgpssModel::showModule(int id) {
  const TComposedModule* owner = logic_.FindModule(id).getOwnerModule();
  // A module without an owner opens its own diagram with nothing selected.
  if (owner == nullptr) {
    treeViewNodeSelected(id);
    selectModulesByLogicID({});
    return;
  }
  // Any other module opens its owner's diagram with only that module selected.
  treeViewNodeSelected(owner->getModuleID());
  selectModulesByLogicID({id});
}

void TgpssModel::selectModulesByLogicID(const std::vector<int>& ids) {
  changeView([&ids](TGraphModel& view) {
    // The old selection is cleared first, so only the given ids stay selected.
    view.unselectAll();
    view.selectModulesByLogicID(ids);
  });
}

}  // namespace kavrel
