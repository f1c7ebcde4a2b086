// Modules in and out of the model: module files, the clipboard of Copy and
// Paste, and Embed.
#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"

namespace kavrel {

namespace {

// Takes the modules out of the model with the links that touch them at
// their level, and their figures.
void deleteModules(TModelParts model, const std::vector<int>& ids) {
  // For each module its links go first, then every figure of its persistent graph structure, and
  // the module last, because m refers into the logic model and its inputs and outputs are read
  // before removeModule.
  for (int id : ids) {
    const Tmodule& m = model.logic.FindModule(id);
    for (int i = 0; i < m.getInputsCount(); ++i) model.logic.removeAllLinksTo(id, m.getInput(i)->getID());
    for (int i = 0; i < m.getOutputsCount(); ++i) model.logic.removeAllLinksFrom(id, m.getOutput(i)->getID());
    for (const TPersistentGraphModule& r : model.graph.getModulePersistentStructure(id)) model.graph.remove(r.id);
    model.logic.removeModule(id);
  }
}

// Copy and Embed take modules of one diagram, the one of ownerID.
void checkInDiagram(const TlogicModel& logic, const std::vector<int>& ids, int ownerID) {
  // A module with no owner fails as well, and the first module outside the diagram of ownerID
  // throws an Error naming it.
  for (int id : ids) {
    const TComposedModule* owner = logic.FindModule(id).getOwnerModule();
    if (!owner || owner->getModuleID() != ownerID)
      throw Error("El módulo " + logic.getModuleName(id) + " no está en el diagrama de " +
                  logic.getModuleName(ownerID) + ".");
  }
}

}  // namespace

int TgpssModel::moduleIdByPath(const std::string& path) const {
  std::vector<std::string> names;
  // Splits on '/', trimming each piece and skipping empty ones, so "Modelo//Atencion/ Caja " gives
  // three names; the loop runs while start <= size so the last piece is read, and start = size + 1
  // ends it.
  for (size_t start = 0; start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (const std::string name = trim(path.substr(start, slash - start)); !name.empty()) names.push_back(name);
    start = slash + 1;
  }
  const Tmodule* at = &logic_.getMainModule();
  // A leading name equal under strLike to the main module's name is skipped, so with main module
  // Modelo both "Modelo/Atencion" and "Atencion" reach the same module.
  size_t i = !names.empty() && strLike(names.front(), at->getName()) ? 1 : 0;
  for (; i < names.size(); ++i) {
    const auto* c = dynamic_cast<const TComposedModule*>(at);
    const Tmodule* next = nullptr;
    // Only composed modules are searched, and the first child whose name matches wins; a plain
    // module in the middle of the path leaves next null, and the path fails.
    for (int k = 0; c && k < c->getModulesCount() && !next; ++k)
      if (strLike(c->getModule(k)->getName(), names[i])) next = c->getModule(k);
    if (!next) throw Error("No existe el módulo " + path + ".");
    at = next;
  }
  // An empty path, or one naming only the main module, gives the main module's id.
  return at->getModuleID();
}

void TgpssModel::importModules(int ownerID, const std::vector<TPersistentGraphModule>& records,
                               const std::vector<TPersistentGraphModule>& previous) {
  (void)ownerID;  // the diagram shown afterwards; the records know their places
  // The new store is built apart from previous plus records and only then moved over graph_, so
  // graph_ is replaced whole.
  TGraphRecordStore next;
  next.loadModel(previous);
  next.addRecords(records);
  graph_ = std::move(next);
  notifyChangesPendingForSave();
}

void TgpssModel::exportModule(const std::string& path, int moduleID, TSystemModelFactory& factory) {
  factory.exportModule(path, parts(), moduleID);
}

TEditResult TgpssModel::importAnswer(int answer, const TSystemModelFactory& factory) {
  // kModelLoaded and kModelAdapted succeed; kModelMissingClasses becomes NotValid and any other
  // answer Failed, both carrying the factory's last error.
  switch (answer) {
    case kModelLoaded:
    case kModelAdapted: {
      classesChanged();  // the diagram shown is made again
      TEditResult r = TEditResult::done();
      if (answer == kModelAdapted) {
        std::string notice = getMSG("OPEN_MODULE_LOAD_ADAPTED");
        // The notice gets one "- name" line per class the factory reports as adapted.
        for (const std::string& name : factory.getAdaptedClasees()) notice += "\n- " + name;
        r.notices.push_back(std::move(notice));
      }
      return r;
    }
    case kModelMissingClasses:
      return TEditResult::error(EditCode::NotValid, factory.getLastError());
    default:
      return TEditResult::error(EditCode::Failed, factory.getLastError());
  }
}

TEditResult TgpssModel::importModule(const std::string& path, int ownerID, const TPlacement& placement,
                                     TSystemModelFactory& factory) {
  return importAnswer(factory.importModule(path, parts(), ownerID, placement), factory);
}

TEditResult TgpssModel::copyModules(const std::vector<int>& ids, int ownerID, std::string& clipboard,
                                    TSystemModelFactory& factory) {
  // An empty selection changes nothing and leaves the clipboard as it was.
  if (ids.empty()) return TEditResult::nothing();
  try {
    checkInDiagram(logic_, ids, ownerID);
    clipboard = factory.exportToStream(parts(), ids, ownerID);
  } catch (const Error& e) {
    return TEditResult::error(EditCode::NotValid, e.what());
  }
  return TEditResult::done();
}

TEditResult TgpssModel::cutModules(const std::vector<int>& ids, int ownerID, std::string& clipboard,
                                   TSystemModelFactory& factory) {
  std::string copied;
  // The copy goes to a local string, and the clipboard is written only when the deletion succeeds,
  // so a failed cut keeps the old clipboard.
  if (TEditResult copy = copyModules(ids, ownerID, copied, factory); copy.code != EditCode::Done) return copy;
  // deleteSelectedObjects works on the selection, so the owner's diagram is chosen and the modules
  // selected before it runs.
  treeViewNodeSelected(ownerID);
  selectModulesByLogicID(ids);
  TEditResult r = deleteSelectedObjects();
  if (r.code == EditCode::Done) clipboard = std::move(copied);
  return r;
}

TEditResult TgpssModel::pasteModules(const std::string& clipboard, int ownerID, const TPlacement& placement,
                                     TSystemModelFactory& factory, std::vector<int>& imported) {
  return importAnswer(factory.importFromStream(clipboard, parts(), ownerID, imported, placement), factory);
}

TEditResult TgpssModel::embedModules(const std::vector<int>& ids, int ownerID, const TPlacement& placement,
                                     TSystemModelFactory& factory) {
  try {
    checkInDiagram(logic_, ids, ownerID);
  } catch (const Error& e) {
    return TEditResult::error(EditCode::NotValid, e.what());
  }
  std::vector<TCrossingLink> crossing;
  std::string stream;
  // The selection goes first so that the group's modules keep their names;
  // the whole of it is tried on a copy before the model is touched.
  auto embed = [&](TModelParts model, const TSystemModelFactory::IdMap& idOf) {
    std::vector<int> mapped;
    for (int id : ids) mapped.push_back(idOf(id));
    deleteModules(model, mapped);
    std::vector<int> imported;
    if (factory.importFromStream(stream, model, idOf(ownerID), imported, placement) > kModelAdapted)
      throw Error(factory.getLastError());
    if (imported.size() != 1) throw Error(getMSG("IMPORT_MODULES_NOT_FOUND"));
    const int group = imported.front();
    for (const TCrossingLink& c : crossing) {
      if (c.groupOutput)
        model.logic.createLink(group, c.groupIO, idOf(c.outsideModule), c.outsideIO);
      else
        model.logic.createLink(idOf(c.outsideModule), c.outsideIO, group, c.groupIO);
    }
    return group;
  };
  try {
    // exportToStreamAndGroup fills crossing, and both it and stream must be set before embed runs,
    // because the lambda reads them by reference.
    stream = factory.exportToStreamAndGroup(parts(), ids, ownerID, &crossing);
    // An Error in the trial on the copy returns Failed before the model itself is touched.
    factory.tryOnCopy(parts(), [&](TModelParts copy, const TSystemModelFactory::IdMap& idOf) { embed(copy, idOf); });
  } catch (const Error& e) {
    return TEditResult::error(EditCode::Failed, e.what());
  }
  // The same steps run on the model itself with identity ids, after the trial has passed.
  const int group = embed(parts(), [](int id) { return id; });
  clearUndoRedo();  // the commands knew the modules now inside the group
  notifyChangesPendingForSave();
  // The result carries the id of the new group module.
  return TEditResult::done(group);
}

}  // namespace kavrel
