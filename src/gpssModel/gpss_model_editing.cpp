// The editing side of the model facade: diagram edits as undoable commands.
#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"
#include "graphEngine/graph_model_factory.h"

namespace kavrel {

namespace {

TPoint placeFor(const TGraphModel& view, bool useCursor) { return useCursor ? view.cursorPos() : view.lastPopupPos(); }

}  // namespace

TGraphModel& TgpssModel::getActiveView() {
  if (!view_) {
    if (!logic_.getMainModule().SearchModule(activeModuleID_)) activeModuleID_ = logic_.getMainModuleId();
    view_ = TGraphModelFactory::getModuleView(logic_, classes_, graph_, activeModuleID_);
  }
  return *view_;
}

void TgpssModel::treeViewNodeSelected(int id) {
  if (view_ && id == activeModuleID_) return;
  if (!logic_.isCompositeModel(id))
    throw Error("ERROR: El módulo con ID " + std::to_string(id) + " no es un módulo compuesto.");
  // Undo never crosses a change of diagram.
  cmdProcessor_.clearUndoRedoStacks();
  auto next = TGraphModelFactory::getModuleView(logic_, classes_, graph_, id);
  view_ = std::move(next);
  activeModuleID_ = id;
}

void TgpssModel::resetViews() {
  cmdProcessor_.clearUndoRedoStacks();
  view_.reset();
  activeModuleID_ = logic_.getMainModuleId();
}

void TgpssModel::refreshActiveView() {
  cmdProcessor_.clearUndoRedoStacks();
  view_.reset();
}

void TgpssModel::storeView() {
  if (view_) TGraphModelFactory::saveModuleView(*view_, logic_, graph_);
}

int TgpssModel::afterEdit(int answer, const std::string& error) {
  if (answer != 0) {
    lastEditError_ = error;
    return answer;
  }
  lastEditError_.clear();
  storeView();
  notifyChangesPendingForSave();
  return 0;
}

// Create, record, execute; then the records, the changed flag and the monitors.
int TgpssModel::runCommand(std::unique_ptr<TCommand> cmd) {
  cmdProcessor_.setCommand(std::move(cmd));
  const int answer = cmdProcessor_.executeCommand();
  return afterEdit(answer, cmdProcessor_.getLastError());
}

int TgpssModel::CreateModule(const std::string& className, int x, int y) {
  TGraphModel& view = getActiveView();
  const PClassClass cls = classes_.getPrioritizedClassByName(className);
  if (!cls) return afterEdit(-1, "ERROR: imposible de crear un módulo " + className + ": La Clase es inválida.");
  const int classID = static_cast<int>(classes_.getPrioritizedClassIDByName(className));
  return runCommand(std::make_unique<TCmdNewModule>(view, logic_, cls, classID, TPoint{x, y}));
}

int TgpssModel::dragDrop(const std::string& className, int x, int y) {
  TGraphModel& view = getActiveView();
  const auto [outFigure, outPort] = view.proposedOutput({x, y});
  const TPoint at = TGraphModel::dropPoint({x, y});
  if (const int r = CreateModule(className, at.x, at.y)) return r;
  if (!outFigure || view.getSelectedModules().size() != 1) return 0;
  const TGraphID created = view.getSelectedModules().front();
  const TGraphFigure& f = *view.figure(created);
  if (f.inputs.empty()) return 0;
  const TGraphID input = f.inputs.front().graphic_id;
  const TPoint place = TGraphModel::placeForAutoLink(view.portXY(outFigure, outPort),
                                                     {f.inputs.front().dx, f.inputs.front().dy}, {f.x, f.y});
  view.setModuleGeometry(created, place.x, place.y, f.width, f.height);
  const int r = linkCreated(outFigure, outPort, created, input);
  view.unselectAll();
  view.selectModule(created);
  storeView();
  return r;
}

int TgpssModel::CreateCompositeBlankModule(bool useCursor) {
  TGraphModel& view = getActiveView();
  return runCommand(std::make_unique<TCmdNewCompositeBlankModule>(view, logic_, placeFor(view, useCursor)));
}

int TgpssModel::newActiveModuleIO(bool input, bool useCursor) {
  TGraphModel& view = getActiveView();
  if (!view.specialIOsEnabled())
    return afterEdit(-1, "ERROR: El módulo principal no tiene entradas ni salidas propias.");
  const TPoint at = placeFor(view, useCursor);
  if (input) return runCommand(std::make_unique<TCmdNewCompositeModuleInput>(view, logic_, at));
  return runCommand(std::make_unique<TCmdNewCompositeModuleOutput>(view, logic_, at));
}

int TgpssModel::NewActiveModuleInput(bool useCursor) { return newActiveModuleIO(true, useCursor); }
int TgpssModel::NewActiveModuleOutput(bool useCursor) { return newActiveModuleIO(false, useCursor); }

int TgpssModel::linkCreated(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule, TGraphID targetPort) {
  TGraphModel& view = getActiveView();
  TGraphID drawn = 0;
  if (const TGraphLink* l = view.linkFromPort(sourcePort); l && l->targetPort == targetPort) drawn = l->id;
  const bool drawnHere = drawn == 0;
  if (drawnHere) drawn = view.AddLink(sourceModule, sourcePort, targetModule, targetPort);
  if (!drawn) {
    const bool busy = view.linkFromPort(sourcePort) != nullptr;
    return afterEdit(-1, busy ? "ERROR: IO origen ya tiene un destino asociado." : "ERROR: el IO Destino es inváido.");
  }
  view.unselectAll();
  view.selectLinks({drawn});
  const int answer = runCommand(std::make_unique<TCmdNewLink>(view, logic_));
  // A link the logic model refused is not left on the diagram.
  if (answer != 0) view.deleteLink(drawn);
  return answer;
}

int TgpssModel::linkEndChanged(bool source, TGraphID oldModule, TGraphID oldPort, TGraphID newModule,
                               TGraphID newPort) {
  TGraphModel& view = getActiveView();
  const TGraphID link = view.activeLink();
  const TGraphLink* l = view.link(link);
  if (!l) return afterEdit(-1, "El módulo de inicio del link es inválido.");
  // Moved here unless the diagram shows the new end already.
  const bool moved = source ? l->sourcePort == newPort : l->targetPort == newPort;
  if (!moved && !(source ? view.changeLinkSource(link, newModule, newPort) : view.changeLinkTarget(link, newModule, newPort)))
    return afterEdit(-1, "ERROR: el IO Destino es inváido.");
  if (source) return runCommand(std::make_unique<TCmdLinkSourceChanged>(view, logic_, oldModule, oldPort, newModule, newPort));
  return runCommand(std::make_unique<TCmdLinkTargetChanged>(view, logic_, oldModule, oldPort, newModule, newPort));
}

int TgpssModel::linkSourceChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort) {
  return linkEndChanged(true, oldModule, oldPort, newModule, newPort);
}

int TgpssModel::linkTargetChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort) {
  return linkEndChanged(false, oldModule, oldPort, newModule, newPort);
}

void TgpssModel::BeginMoveResize() {
  TGraphModel& view = getActiveView();
  if (!view.reportMoveResize()) return;
  cmdProcessor_.setCommand(std::make_unique<TCmdMoveResize>(view, logic_));
}

void TgpssModel::endMoveResize() {
  getActiveView().newDrag();
  afterEdit(0, {});
}

int TgpssModel::newLinkPoint(bool useCursor) {
  return runCommand(std::make_unique<TCmdNewBreakPoint>(getActiveView(), logic_, useCursor));
}

int TgpssModel::deleteLinkPoint(bool useCursor) {
  return runCommand(std::make_unique<TCmdDeleteBreakPoint>(getActiveView(), logic_, useCursor));
}

bool TgpssModel::deleteSelectedObjects() {
  auto cmd = std::make_unique<TCmdDelete>(getActiveView(), logic_, classes_);
  switch (cmd->getDeleteErrorType()) {
    case TCmdDelete::kNothingSelected:
      lastEditError_.clear();
      return false;
    case TCmdDelete::kIOLinkedAbove:
      lastEditError_ = getMSG("DLG_ERRIOUSED");
      if (dialog_)
        dialog_->showGDlg(getMSG("DLG_ERROR_ON_VALIDATE"), lastEditError_, DialogKind::Error,
                          buttonBit(DialogButton::OK), DialogButton::OK);
      return false;
    default:
      return runCommand(std::move(cmd)) == 0;
  }
}

int TgpssModel::undo() {
  if (cmdProcessor_.undoCount() == 0) return 0;
  getActiveView();
  const int answer = cmdProcessor_.undo();
  if (answer != 0 && dialog_)
    dialog_->showGDlg(getMSG("DLG_ERROR"), cmdProcessor_.getLastError(), DialogKind::Error,
                      buttonBit(DialogButton::OK), DialogButton::OK);
  return afterEdit(answer, cmdProcessor_.getLastError());
}

int TgpssModel::redo() {
  if (cmdProcessor_.redoCount() == 0) return 0;
  getActiveView();
  const int answer = cmdProcessor_.redo();
  if (answer != 0 && dialog_)
    dialog_->showGDlg(getMSG("DLG_ERROR"), cmdProcessor_.getLastError(), DialogKind::Error,
                      buttonBit(DialogButton::OK), DialogButton::OK);
  return afterEdit(answer, cmdProcessor_.getLastError());
}

std::string TgpssModel::setActiveModulePropertySayObjectInspector(const std::string& key, const std::string& value) {
  TGraphModel& view = getActiveView();
  const std::vector<TGraphID>& selected = view.getSelectedModules();
  int target = -1;
  if (selected.empty() && view.getSelectedLinks().empty()) {
    target = activeModuleID_;
  } else if (selected.size() == 1 && view.getSelectedLinks().empty() && !view.figure(selected.front())->isNode()) {
    target = view.figure(selected.front())->logic_id;
  }
  const std::string name = trim(key);
  if (target < 0 || name.empty() || strLike(name, "Clase")) return {};
  const std::string answer = trim(logic_.setPropertyOfModule(target, name, trim(value)));
  if (!answer.empty() && dialog_)
    dialog_->showGDlg(getMSG("DLG_ERROR_ON_DATA"), answer, DialogKind::Error, buttonBit(DialogButton::OK),
                      DialogButton::OK);
  if (target == activeModuleID_) {
    view.setCaption(logic_.getModuleCaption(target));
  } else {
    TGraphModelFactory::refreshModuleProperties(view, view.figureByLogicID(target).graphic_id, logic_);
  }
  TGraphModelFactory::refreshLinksAndNodes(view, logic_);
  notifyChangesPendingForSave();
  return answer;
}

std::vector<int> TgpssModel::getSelectedModulesLogicIDs() {
  std::vector<int> out;
  TGraphModel& view = getActiveView();
  for (TGraphID id : view.getSelectedModules())
    if (const TGraphFigure* f = view.figure(id); f && !f->isNode()) out.push_back(f->logic_id);
  return out;
}

void TgpssModel::selectModulesByLogicID(const std::vector<int>& ids) {
  TGraphModel& view = getActiveView();
  view.unselectAll();
  view.selectModulesByLogicID(ids);
}

}  // namespace kavrel
