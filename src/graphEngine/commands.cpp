/*
 * Undoable diagram commands, each pairing one or more logic-model commands with the matching
 * change to the figures and links of the diagram shown. A step runs the logic side first, and when
 * that fails it returns the answer through failed without touching the diagram. Undo brings back a
 * selection remembered at construction. A recreated link has a new graphic id: announceLinkID
 * tells the observers, which pass the change to every held command so each rewrites the ids it
 * stored, and avoidLinkIDUpdates keeps the announcing command out of that round.
 */
#include "graphEngine/commands.h"

#include <algorithm>

#include "common/error.h"
#include "common/text_utils.h"
#include "graphEngine/graph_model_factory.h"

namespace kavrel {

namespace {

void replaceID(std::vector<TGraphID>& ids, TGraphID oldID, TGraphID newID) {
  std::replace(ids.begin(), ids.end(), oldID, newID);
}

void replaceID(TGraphID& id, TGraphID oldID, TGraphID newID) {
  if (id == oldID) id = newID;
}

}  // namespace

// ---- TCommand -------------------------------------------------------------------

TCommand::TCommand(TGraphModel& graphModel, TlogicModel& logicModel) : graphModel(graphModel), logicModel(logicModel) {}

// Only the remembered link selection follows the change, and not while this command announces its
// own.
void TCommand::linkIDChange(TGraphID oldID, TGraphID newID) {
  if (!avoidLinkIDUpdates) replaceID(selectedLinksGraphicIDs, oldID, newID);
}

void TCommand::registerObserver(TCommandObserver* o) {
  if (o && std::find(observers.begin(), observers.end(), o) == observers.end()) observers.push_back(o);
}

// Copies the logic command's error and passes its answer on, for use as return failed(...).
int TCommand::failed(const TLogicCommand& c, int answer) {
  lastError = c.getLastError();
  return answer;
}

// own must be an id this command stores. While the observers run, the flag makes this command's
// linkIDChange skip the round, and the selection and own are then updated here, once each.
void TCommand::announceLinkID(TGraphID& own, TGraphID newID) {
  const TGraphID oldID = own;
  avoidLinkIDUpdates = true;
  for (TCommandObserver* o : observers) o->linkIDChange(oldID, newID);
  avoidLinkIDUpdates = false;
  replaceID(selectedLinksGraphicIDs, oldID, newID);
  own = newID;
}

void TCommand::rememberSelection() {
  selectedModulesGraphicIDs = graphModel.getSelectedModules();
  selectedLinksGraphicIDs = graphModel.getSelectedLinks();
}

void TCommand::restoreSelection() {
  graphModel.unselectAll();
  graphModel.selectModules(selectedModulesGraphicIDs);
  graphModel.selectLinks(selectedLinksGraphicIDs);
}

// Updates the figure from its logic module, then every link and node of the diagram.
void TCommand::refreshFigure(TGraphID id) {
  TGraphModelFactory::refreshModuleProperties(graphModel, id, logicModel);
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
}

// ---- New module -----------------------------------------------------------------

TCmdNewModule::TCmdNewModule(TGraphModel& g, TlogicModel& l, PClassClass cls, int classID, TPoint at)
    : TCommand(g, l),
      logicCommand(std::make_unique<TCmdCreateAMod>(l, g.getLogicModelID(), cls ? cls->getModuleClass() : nullptr)),
      ccObj(std::move(cls)), classID(classID), graphicPositionXY(at) {
  undoable = true;
  description = "Nuevo modulo";
  // The selection before the module is added: undo brings it back.
  rememberSelection();
}

bool TCmdNewModule::usesClassName(const std::string& className) const {
  return strLike(getClassName(), className);
}

// The logic module is created first. The figure then takes its id, is refreshed from it, and
// becomes the only selected item.
int TCmdNewModule::execute() {
  if (const int r = logicCommand->execute()) return failed(*logicCommand, r);
  graphModel.unselectAll();
  graphicID = graphModel.createModule(*ccObj, classID, graphicPositionXY.x, graphicPositionXY.y);
  graphModel.figure(graphicID)->logic_id = logicCommand->getModuleID();
  refreshFigure(graphicID);
  graphModel.selectModule(graphicID);
  return 0;
}

// The figure's properties, position included, are kept before it is deleted, so redo recreates it
// as it was.
int TCmdNewModule::undo() {
  if (const int r = logicCommand->undo()) return failed(*logicCommand, r);
  saved = graphModel.getModuleProperties(graphicID);
  graphicPositionXY = {saved.PosX, saved.PosY};
  graphModel.unselectAll();
  graphModel.deleteModule(graphicID);
  restoreSelection();
  return 0;
}

// The logic module returns first, then the figure is rebuilt from what undo kept.
int TCmdNewModule::redo() {
  if (const int r = logicCommand->redo()) return failed(*logicCommand, r);
  graphModel.unselectAll();
  graphModel.recreateModule(saved, ccObj.get());
  refreshFigure(graphicID);
  graphModel.selectModule(graphicID);
  return 0;
}

// ---- New composed module --------------------------------------------------------

TCmdNewCompositeBlankModule::TCmdNewCompositeBlankModule(TGraphModel& g, TlogicModel& l, TPoint at)
    : TCommand(g, l), logicCommand(std::make_unique<TCmdCreateCMod>(l, g.getLogicModelID(), "NuevoModulo")),
      graphicPositionXY(at) {
  undoable = true;
  description = "Nuevo modulo compuesto";
  rememberSelection();
}

// Works like a new module, but with a blank composed figure that has no class.
int TCmdNewCompositeBlankModule::execute() {
  if (const int r = logicCommand->execute()) return failed(*logicCommand, r);
  graphModel.unselectAll();
  graphicID = graphModel.createCompositeBlankModule(graphicPositionXY.x, graphicPositionXY.y, 0, 0);
  graphModel.figure(graphicID)->logic_id = logicCommand->getModuleID();
  refreshFigure(graphicID);
  graphModel.selectModule(graphicID);
  return 0;
}

int TCmdNewCompositeBlankModule::undo() {
  if (const int r = logicCommand->undo()) return failed(*logicCommand, r);
  saved = graphModel.getModuleProperties(graphicID);
  graphModel.unselectAll();
  graphModel.deleteModule(graphicID);
  restoreSelection();
  return 0;
}

int TCmdNewCompositeBlankModule::redo() {
  if (const int r = logicCommand->redo()) return failed(*logicCommand, r);
  graphModel.unselectAll();
  graphModel.recreateModule(saved, nullptr);
  refreshFigure(graphicID);
  graphModel.selectModule(graphicID);
  return 0;
}

// ---- New input or output node ---------------------------------------------------

TCmdNewCompositeModuleIO::TCmdNewCompositeModuleIO(TGraphModel& g, TlogicModel& l, TPoint at, bool input)
    : TCommand(g, l), logicCommand(std::make_unique<TCmdAddIO>(l, g.getLogicModelID(), input)), input(input),
      graphicPositionXY(at) {
  undoable = true;
  description = input ? "Nueva Entrada" : "Nueva Salida";
  rememberSelection();
}

// The node figure takes the id of the logic input or output. The selection is left as it is.
int TCmdNewCompositeModuleIO::execute() {
  if (const int r = logicCommand->execute()) return failed(*logicCommand, r);
  graphicID = input ? graphModel.createModelInput(graphicPositionXY.x, graphicPositionXY.y)
                    : graphModel.createModelOutput(graphicPositionXY.x, graphicPositionXY.y);
  graphModel.figure(graphicID)->logic_id = logicCommand->getIOID();
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

int TCmdNewCompositeModuleIO::undo() {
  if (const int r = logicCommand->undo()) return failed(*logicCommand, r);
  saved = graphModel.getModuleProperties(graphicID);
  graphModel.deleteModule(graphicID);
  restoreSelection();
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

int TCmdNewCompositeModuleIO::redo() {
  if (const int r = logicCommand->redo()) return failed(*logicCommand, r);
  graphModel.recreateModule(saved, nullptr);
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

// ---- Move and resize ------------------------------------------------------------

TCmdMoveResize::TCmdMoveResize(TGraphModel& g, TlogicModel& l) : TCommand(g, l) {
  // Captures the geometry of the selected modules and links when the command is made. The command
  // is undoable only when something is selected.
  for (TGraphID id : g.getSelectedModules()) modulesPropOry.push_back(g.getModuleProperties(id));
  for (TGraphID id : g.getSelectedLinks()) linksPropOry.push_back(g.getLinksProperties(id));
  undoable = !modulesPropOry.empty() || !linksPropOry.empty();
  if (modulesPropOry.empty()) {
    description = "Mover links";
  } else if (!linksPropOry.empty()) {
    description = "Cambiar tamaño y/o mover modulos y links";
  } else {
    description = "Cambiar tamaño y/o mover modulos";
  }
}

// Applies the given geometry and leaves exactly those items selected. When the out lists are
// given, they first receive each item's current geometry, so what undo replaces is what redo
// restores.
void TCmdMoveResize::apply(const std::vector<TModuleProperties>& modules, const std::vector<TLinkProperties>& links,
                           std::vector<TModuleProperties>* modulesNow, std::vector<TLinkProperties>* linksNow) {
  graphModel.unselectAll();
  if (modulesNow) modulesNow->clear();
  if (linksNow) linksNow->clear();
  for (const TModuleProperties& p : modules) {
    if (modulesNow) modulesNow->push_back(graphModel.getModuleProperties(p.graphic_id));
    graphModel.setModuleGeometry(p.graphic_id, p.PosX, p.PosY, p.Width, p.Height);
    graphModel.selectModule(p.graphic_id);
  }
  for (const TLinkProperties& p : links) {
    if (linksNow) linksNow->push_back(graphModel.getLinksProperties(p.link_id));
    graphModel.setLinkProperties(p);
    graphModel.selectLinks({p.link_id});
  }
}

// Puts back the geometry captured at construction and keeps the one it replaces for redo.
int TCmdMoveResize::undo() {
  apply(modulesPropOry, linksPropOry, &modulesPropNew, &linksPropNew);
  return 0;
}

int TCmdMoveResize::redo() {
  apply(modulesPropNew, linksPropNew, nullptr, nullptr);
  return 0;
}

// Both lists hold link ids, so both follow the change. The flag is not checked, since this command
// never announces.
void TCmdMoveResize::linkIDChange(TGraphID oldID, TGraphID newID) {
  TCommand::linkIDChange(oldID, newID);
  for (auto* list : {&linksPropOry, &linksPropNew})
    for (TLinkProperties& p : *list) replaceID(p.link_id, oldID, newID);
}

// ---- New link -------------------------------------------------------------------

TCmdNewLink::TCmdNewLink(TGraphModel& g, TlogicModel& l) : TCommand(g, l) {
  description = "Nuevo link";
  // Only a new link that is the sole selected item makes the command undoable.
  if (g.getSelectedLinks().size() != 1 || !g.getSelectedModules().empty()) return;
  linkGraphicID = g.getSelectedLinks().front();
  const TGraphLink& link = *g.link(linkGraphicID);
  sourceModuleGraphicID = link.sourceModule;
  sourceIOGraphicID = link.sourcePort;
  targetModuleGraphicID = link.targetModule;
  targetIOGraphicID = link.targetPort;
  undoable = true;
}

// The logic ends are read from the drawn link's graphic ends at execute time, not at construction.
int TCmdNewLink::execute() {
  const TLogicEnd from = TGraphModelFactory::logicEnd(graphModel, sourceModuleGraphicID, sourceIOGraphicID);
  const TLogicEnd to = TGraphModelFactory::logicEnd(graphModel, targetModuleGraphicID, targetIOGraphicID);
  logicCommand = std::make_unique<TCmdAddLink>(logicModel, from.module, from.io, to.module, to.io);
  if (const int r = logicCommand->execute()) return failed(*logicCommand, r);
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

// The logic link is taken back first, then the drawn link is deleted.
int TCmdNewLink::undo() {
  if (const int r = logicCommand->undo()) return failed(*logicCommand, r);
  graphModel.unselectAll();
  graphModel.deleteLink(linkGraphicID);
  return 0;
}

int TCmdNewLink::redo() {
  if (const int r = logicCommand->redo()) return failed(*logicCommand, r);
  const TGraphID id =
      graphModel.AddLink(sourceModuleGraphicID, sourceIOGraphicID, targetModuleGraphicID, targetIOGraphicID);
  // Drawing failed, so the logic link is taken back and both models stay in step; -1 reports the
  // failure.
  if (!id) {
    logicCommand->undo();
    lastError = "ERROR: el IO Destino es inváido.";
    return -1;
  }
  // The link is drawn anew under another id, which every command must learn.
  announceLinkID(linkGraphicID, id);
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

void TCmdNewLink::linkIDChange(TGraphID oldID, TGraphID newID) {
  if (avoidLinkIDUpdates) return;
  TCommand::linkIDChange(oldID, newID);
  replaceID(linkGraphicID, oldID, newID);
}

// ---- Link end changed -----------------------------------------------------------

TCmdLinkEndChanged::TCmdLinkEndChanged(TGraphModel& g, TlogicModel& l, TGraphID oldModule, TGraphID oldPort,
                                       TGraphID newModule, TGraphID newPort, bool source)
    : TCommand(g, l), source(source), oldModule(oldModule), oldPort(oldPort), newModule(newModule), newPort(newPort) {
  // source tells which end moved, from oldModule and oldPort to newModule and newPort. Only a
  // single selected link makes the command undoable.
  description = source ? "Cambiar origen del link" : "Cambiar destino del link";
  if (g.getSelectedLinks().size() != 1 || !g.getSelectedModules().empty()) return;
  linkGraphicID = g.getSelectedLinks().front();
  undoable = true;
}

// The drawn link already ends at the new place. Logic links are removed by their source end, so
// the removal uses the old source when the source moved, and the unchanged source otherwise. The
// link is then added between the current ends. If the add fails the removal is undone, and on any
// failure the drawing returns to the old end.
int TCmdLinkEndChanged::execute() {
  const TGraphLink& link = *graphModel.link(linkGraphicID);
  const TLogicEnd formerSource = source ? TGraphModelFactory::logicEnd(graphModel, oldModule, oldPort)
                                        : TGraphModelFactory::logicEnd(graphModel, link.sourceModule, link.sourcePort);
  const TLogicEnd from = TGraphModelFactory::logicEnd(graphModel, link.sourceModule, link.sourcePort);
  const TLogicEnd to = TGraphModelFactory::logicEnd(graphModel, link.targetModule, link.targetPort);
  removeCommand = std::make_unique<TCmdRemoveLink>(logicModel, formerSource.module, formerSource.io);
  addCommand = std::make_unique<TCmdAddLink>(logicModel, from.module, from.io, to.module, to.io);
  int r = removeCommand->execute();
  if (r == 0) {
    r = addCommand->execute();
    if (r == 0) {
      TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
      return 0;
    }
    removeCommand->undo();
    failed(*addCommand, r);
  } else {
    failed(*removeCommand, r);
  }
  // The diagram goes back to the end the logic model still has.
  redraw(oldModule, oldPort);
  return r;
}

// Replaces the link with one whose moved end is module and port, keeping its break points and
// selecting it. The link is copied by value first because deleting it destroys the original.
void TCmdLinkEndChanged::redraw(TGraphID module, TGraphID port) {
  const TGraphLink link = *graphModel.link(linkGraphicID);
  graphModel.deleteLink(linkGraphicID);
  const TGraphID id = source ? graphModel.AddLink(module, port, link.targetModule, link.targetPort)
                             : graphModel.AddLink(link.sourceModule, link.sourcePort, module, port);
  TLinkProperties p = graphModel.getLinksProperties(id);
  p.pointList = link.points;
  graphModel.setLinkProperties(p);
  graphModel.selectLinks({id});
  announceLinkID(linkGraphicID, id);
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
}

// The added link is taken back, then the removed one restored. If the restore fails the add is
// redone, so the logic model keeps one of the two.
int TCmdLinkEndChanged::undo() {
  if (const int r = addCommand->undo()) return failed(*addCommand, r);
  if (const int r = removeCommand->undo()) {
    addCommand->redo();
    return failed(*removeCommand, r);
  }
  redraw(oldModule, oldPort);
  return 0;
}

// If the add fails, the removal is undone, so the logic model keeps the old link.
int TCmdLinkEndChanged::redo() {
  if (const int r = removeCommand->redo()) return failed(*removeCommand, r);
  if (const int r = addCommand->redo()) {
    removeCommand->undo();
    return failed(*addCommand, r);
  }
  redraw(newModule, newPort);
  return 0;
}

void TCmdLinkEndChanged::linkIDChange(TGraphID oldID, TGraphID newID) {
  if (avoidLinkIDUpdates) return;
  TCommand::linkIDChange(oldID, newID);
  replaceID(linkGraphicID, oldID, newID);
}

// ---- Break points ---------------------------------------------------------------

TCmdNewBreakPoint::TCmdNewBreakPoint(TGraphModel& g, TlogicModel& l, bool useCursor) : TCommand(g, l) {
  description = "Nuevo punto de quiebre";
  // Uses the active link and either the cursor or the last popup position. Without an active link
  // (id 0) the command cannot be undone.
  link_graphic_ID = g.activeLink();
  target_XY = useCursor ? g.cursorPos() : g.lastPopupPos();
  undoable = link_graphic_ID != 0;
}

int TCmdNewBreakPoint::execute() {
  index_point = graphModel.newLinkPoint(link_graphic_ID, target_XY);
  return 0;
}

// Keeps the point's current place, so redo puts it back at the same index and position.
int TCmdNewBreakPoint::undo() {
  target_XY = graphModel.getLinkPointXY(link_graphic_ID, index_point);
  graphModel.removeLinkPoint(link_graphic_ID, index_point);
  return 0;
}

int TCmdNewBreakPoint::redo() {
  graphModel.newLinkPointAtIndex(link_graphic_ID, index_point, target_XY);
  return 0;
}

void TCmdNewBreakPoint::linkIDChange(TGraphID oldID, TGraphID newID) {
  TCommand::linkIDChange(oldID, newID);
  replaceID(link_graphic_ID, oldID, newID);
}

TCmdDeleteBreakPoint::TCmdDeleteBreakPoint(TGraphModel& g, TlogicModel& l, bool useCursor) : TCommand(g, l) {
  description = "Eliminar punto de quiebre";
  link_graphic_ID = g.activeLink();
  const TGraphLink* link = g.link(link_graphic_ID);
  if (!link) return;
  // Example: with two break points only indices 1 and 2 pass the check below; 0 and 3 fall outside
  // it.
  index_point = g.getLinkPointIndex(link_graphic_ID, useCursor ? g.cursorPos() : g.lastPopupPos());
  // Only break points: the ends of a link are not points that can go.
  undoable = index_point > 0 && index_point <= static_cast<int>(link->points.size());
}

// Records the point's place before removing it, for undo.
int TCmdDeleteBreakPoint::execute() {
  target_XY = graphModel.getLinkPointXY(link_graphic_ID, index_point);
  graphModel.removeLinkPoint(link_graphic_ID, index_point);
  return 0;
}

// Inserts a point at the old index, one unit off the point before it, then moves it to the
// recorded place.
int TCmdDeleteBreakPoint::undo() {
  const TPoint before = graphModel.getLinkPointXY(link_graphic_ID, index_point - 1);
  graphModel.newLinkPointAtIndex(link_graphic_ID, index_point, {before.x + 1, before.y + 1});
  graphModel.moveLinkPointToXY(link_graphic_ID, index_point, target_XY);
  return 0;
}

void TCmdDeleteBreakPoint::linkIDChange(TGraphID oldID, TGraphID newID) {
  TCommand::linkIDChange(oldID, newID);
  replaceID(link_graphic_ID, oldID, newID);
}

// ---- Delete ---------------------------------------------------------------------

TCmdDelete::TCmdDelete(TGraphModel& g, TlogicModel& l, const TClassesStorage& classes) : TCommand(g, l), classes(classes) {
  description = "Eliminación";
  rememberSelection();
  // Refused when nothing is selected, or when a selected input or output node stands for a linked
  // port of the shown module itself. DeleteErrorType says which case applied, and only a command
  // that passes both checks is undoable.
  if (selectedModulesGraphicIDs.empty() && selectedLinksGraphicIDs.empty()) {
    DeleteErrorType = kNothingSelected;
    return;
  }
  const int shown = g.getLogicModelID();
  for (TGraphID id : selectedModulesGraphicIDs) {
    const TGraphFigure& f = *g.figure(id);
    const TInputOutput* out =
        f.classID == kClassOutputNode ? l.FindModule(shown).searchOutput(f.logic_id) : nullptr;
    const bool linkedAbove = (f.classID == kClassInputNode && l.isATargetLinked(shown, f.logic_id)) ||
                             (out && out->linked());
    if (linkedAbove) {
      DeleteErrorType = kIOLinkedAbove;
      return;
    }
  }
  flagCanDelete = true;
  undoable = true;
}

// Keeps the persistent records of each deleted composed module, so undo can write them back after
// the figures are gone. Without a record store there is nothing to keep.
void TCmdDelete::stashRecords() {
  stashedRecords.clear();
  TGraphRecordStore* store = graphModel.recordStore();
  if (!store) return;
  for (const TModuleProperties& p : deletedModulesList) {
    if (p.classID != kClassComposed) continue;
    for (TPersistentGraphModule& r : store->getModulePersistentStructure(p.logic_id)) stashedRecords.push_back(std::move(r));
  }
}

// Runs the logic commands in order. When one fails, those already run are undone from the last
// back, leaving the logic model as it was.
int TCmdDelete::runLogic() {
  for (size_t i = 0; i < logicComands.size(); ++i) {
    TLogicCommand& c = *logicComands[i];
    const int r = c.execute();
    if (r == 0) continue;
    for (size_t j = i; j-- > 0;) logicComands[j]->undo();
    return failed(c, r);
  }
  return 0;
}

// Links are deleted first, then modules.
void TCmdDelete::deleteFromDiagram() {
  graphModel.unselectAll();
  for (const TSavedLink& l : deletedLinksList) graphModel.deleteLink(l.props.link_id);
  for (const TModuleProperties& p : deletedModulesList) graphModel.deleteModule(p.graphic_id);
}

// Rebuilds the lists on each call. The selected links, plus every link at a selected module
// counted once, are queued before the input, output and module removals, so their links go first.
// On failure the selection returns and the diagram is untouched.
int TCmdDelete::execute() {
  graphModel.unselectAll();
  std::vector<TGraphID> links = selectedLinksGraphicIDs;
  for (TGraphID id : graphModel.getLinksDependencies(selectedModulesGraphicIDs))
    if (std::find(links.begin(), links.end(), id) == links.end()) links.push_back(id);
  deletedModulesList.clear();
  deletedLinksList.clear();
  logicComands.clear();
  for (TGraphID id : selectedModulesGraphicIDs) deletedModulesList.push_back(graphModel.getModuleProperties(id));
  const int shown = graphModel.getLogicModelID();
  for (TGraphID id : links) {
    const TGraphLink& l = *graphModel.link(id);
    deletedLinksList.push_back({graphModel.getLinksProperties(id), l.caption});
    const TLogicEnd from = TGraphModelFactory::logicEnd(graphModel, l.sourceModule, l.sourcePort);
    logicComands.push_back(std::make_unique<TCmdRemoveLink>(logicModel, from.module, from.io));
  }
  for (const TModuleProperties& p : deletedModulesList) {
    if (p.classID == kClassOutputNode) {
      logicComands.push_back(std::make_unique<TCmdRmvOutput>(logicModel, shown, p.logic_id));
    } else if (p.classID == kClassInputNode) {
      logicComands.push_back(std::make_unique<TCmdRmvInput>(logicModel, shown, p.logic_id));
    } else {
      logicComands.push_back(std::make_unique<TCmdRemoveMod>(logicModel, p.logic_id));
    }
  }
  if (const int r = runLogic()) {
    graphModel.selectModules(selectedModulesGraphicIDs);
    graphModel.selectLinks(selectedLinksGraphicIDs);
    return r;
  }
  // The records are kept before the figures go.
  stashRecords();
  deleteFromDiagram();
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

// Undoes the logic commands from the last back. If one fails, those already undone are done again,
// so the logic model stays as it was after the delete. Then the records come back, then the
// modules with their classes, then the links with their points and captions. Each link's new id is
// announced to the other commands.
int TCmdDelete::undo() {
  for (size_t i = logicComands.size(); i-- > 0;) {
    TLogicCommand& c = *logicComands[i];
    const int r = c.undo();
    if (r == 0) continue;
    for (size_t j = i + 1; j < logicComands.size(); ++j) logicComands[j]->redo();
    return failed(c, r);
  }
  if (TGraphRecordStore* store = graphModel.recordStore())
    for (const TPersistentGraphModule& r : stashedRecords)
      store->ensureRecord(r.id, r.parentID, r.kind, r.width, r.height) = r;
  for (const TModuleProperties& p : deletedModulesList) {
    // A negative class id has no class to look up, so the figure is recreated without one.
    const PClassClass cls = p.classID >= 0 ? classes.getClassByID(static_cast<uint32_t>(p.classID)) : nullptr;
    graphModel.recreateModule(p, cls.get());
    TGraphModelFactory::refreshModuleProperties(graphModel, p.graphic_id, logicModel);
  }
  for (TSavedLink& l : deletedLinksList) {
    const TLinkProperties& p = l.props;
    const TGraphID id =
        graphModel.AddLink(p.sourceGraphModuleID, p.sourceGraphIOID, p.targetGraphModuleID, p.targetGraphIOID);
    TLinkProperties now = graphModel.getLinksProperties(id);
    now.pointList = p.pointList;
    graphModel.setLinkProperties(now);
    graphModel.setLinkCaption(id, l.caption);
    announceLinkID(l.props.link_id, id);
  }
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  restoreSelection();
  return 0;
}

// Runs the logic commands that execute built once more instead of rebuilding them from the
// selection.
int TCmdDelete::redo() {
  graphModel.unselectAll();
  if (const int r = runLogic()) {
    restoreSelection();
    return r;
  }
  stashRecords();
  deleteFromDiagram();
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

// The selection and the saved links follow the change. It is skipped while undo announces the new
// ids of those same links one by one.
void TCmdDelete::linkIDChange(TGraphID oldID, TGraphID newID) {
  if (avoidLinkIDUpdates) return;
  TCommand::linkIDChange(oldID, newID);
  for (TSavedLink& l : deletedLinksList) replaceID(l.props.link_id, oldID, newID);
}

// ---- Change of a module's data --------------------------------------------------

TCmdModuleChange::TCmdModuleChange(TGraphModel& g, TlogicModel& l, std::unique_ptr<TCmdChangeModule> change)
    : TCommand(g, l), logicCommand(std::move(change)) {
  undoable = true;
  description = logicCommand->getDescription();
}

namespace {

// The properties of a module as figures below it may show them: the values
// of their own properties and their captions may refer to them.
std::vector<std::string> ownerValues(const TlogicModel& logic, int id) {
  // Names and values alternate; a module that is not found gives an empty list.
  std::vector<std::string> out;
  const Tmodule* m = logic.SearchModule(id);
  for (int i = 0; m && i < m->getPropertiesCount(); ++i) {
    out.push_back(m->getPropertyAt(i)->getName());
    out.push_back(m->getPropertyAt(i)->getValue());
  }
  return out;
}

}  // namespace

int TCmdModuleChange::getModuleID() const { return logicCommand->getModuleID(); }

// Runs the given step of the logic change and redraws. The module's name and the shown module's
// properties are read before the step. When neither changed and the module has a figure in this
// diagram, only that figure, the diagram caption and the captions of links leaving it are
// refreshed. Otherwise every figure except nodes, the caption, and all links and nodes are
// refreshed.
int TCmdModuleChange::step(int (TLogicCommand::*run)()) {
  const int shown = graphModel.getLogicModelID();
  const int changed = logicCommand->getModuleID();
  const Tmodule* before = logicModel.SearchModule(changed);
  const std::string formerName = before ? before->getName() : std::string();
  const std::vector<std::string> formerValues = ownerValues(logicModel, shown);
  if (const int r = (*logicCommand.*run)()) return failed(*logicCommand, r);
  // Other figures change with the module shown, with a new name (the hints
  // of the ports leading to it) or with the properties of the module shown.
  const Tmodule* after = logicModel.SearchModule(changed);
  const TGraphFigure* own = nullptr;
  if (after && after->getOwnerModule() && after->getOwnerModule()->getModuleID() == shown) {
    // figureByLogicID throws Error when no figure shows the module, and that counts as having no
    // figure.
    try {
      own = &graphModel.figureByLogicID(changed);
    } catch (const Error&) {
      own = nullptr;
    }
  }
  if (own && after->getName() == formerName && ownerValues(logicModel, shown) == formerValues) {
    // Only its figure and the captions of the links leaving it.
    const TGraphID figure = own->graphic_id;
    TGraphModelFactory::refreshModuleProperties(graphModel, figure, logicModel);
    graphModel.setCaption(logicModel.getModuleCaption(shown));
    for (const TGraphPort& p : graphModel.figure(figure)->outputs)
      if (const TGraphLink* l = graphModel.linkFromPort(p.graphic_id))
        graphModel.setLinkCaption(l->id, logicModel.getIOCaption(changed, p.logic_id));
    return 0;
  }
  std::vector<TGraphID> figures;
  for (const TGraphFigure& f : graphModel.figures())
    if (!f.isNode()) figures.push_back(f.graphic_id);
  for (TGraphID id : figures) TGraphModelFactory::refreshModuleProperties(graphModel, id, logicModel);
  graphModel.setCaption(logicModel.getModuleCaption(graphModel.getLogicModelID()));
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  return 0;
}

// ---- Replacement of a class ------------------------------------------------------

TCmdReplaceClass::TCmdReplaceClass(TGraphModel& g, TlogicModel& l, const TClassesStorage& classes,
                                   std::unique_ptr<TCmdReplaceModulesClass> change, PClassClass replacement)
    : TCommand(g, l), classes(classes), logicCommand(std::move(change)), replacement(std::move(replacement)) {
  undoable = true;
  description = logicCommand->getDescription();
}

// The kept links follow the change like the selection does.
void TCmdReplaceClass::linkIDChange(TGraphID oldID, TGraphID newID) {
  if (avoidLinkIDUpdates) return;
  TCommand::linkIDChange(oldID, newID);
  for (TKeptLink& l : keptLinks) replaceID(l.id, oldID, newID);
}

// Runs one step of the class replacement and swaps each affected figure in this diagram. Before
// the step, every link at those figures is kept by its logic ends together with its id and break
// points. A later step replaces the entry that has the same ends.
int TCmdReplaceClass::step(int (TLogicCommand::*run)()) {
  const std::vector<int>& ids = logicCommand->getModuleIDs();
  // The figures of the modules in this diagram, and the links at them, as they are.
  std::vector<TModuleProperties> shown;
  std::vector<TGraphID> figures;
  // Only figures of listed modules count; nodes and composed figures are left alone.
  for (const TGraphFigure& f : graphModel.figures())
    if (!f.isNode() && f.classID != kClassComposed && std::find(ids.begin(), ids.end(), f.logic_id) != ids.end()) {
      shown.push_back(graphModel.getModuleProperties(f.graphic_id));
      figures.push_back(f.graphic_id);
    }
  for (TGraphID id : graphModel.getLinksDependencies(figures)) {
    const TGraphLink& l = *graphModel.link(id);
    TKeptLink k{TGraphModelFactory::logicEnd(graphModel, l.sourceModule, l.sourcePort),
                TGraphModelFactory::logicEnd(graphModel, l.targetModule, l.targetPort), id, l.points};
    auto same = std::find_if(keptLinks.begin(), keptLinks.end(),
                             [&](const TKeptLink& o) { return o.from == k.from && o.to == k.to; });
    if (same == keptLinks.end()) keptLinks.push_back(std::move(k));
    else *same = std::move(k);
  }
  rememberSelection();
  if (const int r = (*logicCommand.*run)()) return failed(*logicCommand, r);

  // otherFigures holds, per module, the figure drawn before the last swap, so steps alternate.
  // Execute keeps the old figure and draws a new one for the replacement class. Undo draws the
  // kept figure and keeps the replacement's, and redo swaps back. Position and size always come
  // from the figure shown now.
  for (const TModuleProperties& now : shown) {
    graphModel.deleteModule(now.graphic_id);
    const auto other = otherFigures.find(now.logic_id);
    TModuleProperties p = now;
    PClassClass cls = replacement;
    if (other != otherFigures.end()) {
      p = other->second;
      cls = classes.getClassByID(static_cast<uint32_t>(p.classID));
    } else {
      // First drawn for the class: its ports are new.
      p.classID = static_cast<int>(classes.getClassID(replacement.get()));
      p.inputs.clear();
      p.outputs.clear();
    }
    p.PosX = now.PosX;
    p.PosY = now.PosY;
    p.Width = now.Width;
    p.Height = now.Height;
    graphModel.recreateModule(p, cls.get());
    TGraphModelFactory::refreshModuleProperties(graphModel, p.graphic_id, logicModel);
    otherFigures[now.logic_id] = now;
  }
  // Each link drawn anew takes the break points of the kept link with the same logic ends. Its new
  // id is announced in place of the kept one.
  for (const auto& [from, id] : TGraphModelFactory::drawMissingLinks(graphModel, logicModel)) {
    const TGraphLink& l = *graphModel.link(id);
    const TLogicEnd to = TGraphModelFactory::logicEnd(graphModel, l.targetModule, l.targetPort);
    for (TKeptLink& k : keptLinks)
      if (k.from == from && k.to == to) {
        TLinkProperties p = graphModel.getLinksProperties(id);
        p.pointList = k.points;
        graphModel.setLinkProperties(p);
        announceLinkID(k.id, id);
        break;
      }
  }
  TGraphModelFactory::refreshLinksAndNodes(graphModel, logicModel);
  // The selection remembered before the step returns.
  restoreSelection();
  return 0;
}

}  // namespace kavrel
