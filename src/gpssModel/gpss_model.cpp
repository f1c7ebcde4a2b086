#include "gpssModel/gpss_model.h"

#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"

namespace kavrel {

TgpssModel::TgpssModel(const TMacroEnv& env, const TISystemClassesManager& systemClasses)
    : logic_(env, "Modelo"), classes_(systemClasses) {}

// Monitors may be gone before the model: CloseModel is the one that tells them.
TgpssModel::~TgpssModel() = default;

void TgpssModel::loadBlankModel() {
  resetViews();
  logic_.reSetModel();
  graph_.clear();
  for (const std::string& name : classes_.getModelClassesNames()) classes_.deleteModelClass(name);
  saveFileName_.clear();
  notifyChangesPendingForSave();
}

int TgpssModel::load(const std::string& path, TSystemModelFactory& factory) {
  resetViews();
  const int answer = factory.load(path, parts());
  if (answer <= kModelAdapted) {
    saveFileName_ = path;
    changesPending_ = false;
  } else {
    saveFileName_.clear();
    changesPending_ = true;
  }
  notifyMonitors();
  return answer;
}

void TgpssModel::save(const std::string& path, TSystemModelFactory& factory) {
  factory.save(path, parts());
  saveFileName_ = path;
  notifyChangesHasBeenSaved();
  notifyMonitors();
}

void TgpssModel::CloseModel() {
  notifications_ = false;
  removeMonitors();
  resetViews();
}

void TgpssModel::notifyChangesPendingForSave() {
  changesPending_ = true;
  notifyMonitors();
}

void TgpssModel::addMonitor(IModelMonitor* m) {
  if (m && std::find(monitors_.begin(), monitors_.end(), m) == monitors_.end()) monitors_.push_back(m);
}

void TgpssModel::notifyMonitors() {
  if (!notifications_) return;
  // A monitor may add or drop monitors while told: tell a copy.
  const std::vector<IModelMonitor*> now = monitors_;
  for (IModelMonitor* m : now) m->ModelChange(this);
}

void TgpssModel::enebleNotifications() {
  notifications_ = true;
  notifyMonitors();
}

void TgpssModel::removeMonitors() {
  const std::vector<IModelMonitor*> now = std::move(monitors_);
  monitors_.clear();
  for (IModelMonitor* m : now) m->ModelChange(nullptr);
}

std::vector<int> TgpssModel::getLinesfromSelectedModules(const std::vector<int>& selected) const {
  std::vector<int> lines;
  for (int id : selected) {
    const std::vector<int> own = logic_.getModuleGenLines(id);
    lines.insert(lines.end(), own.begin(), own.end());
  }
  return lines;
}

void TgpssModel::notifyMonitorSelectedModule(const std::vector<int>& selected) {
  const std::vector<int> lines = getLinesfromSelectedModules(selected);
  const std::vector<IModelMonitor*> now = monitors_;
  for (IModelMonitor* m : now) m->MarckCodeLines(lines, static_cast<int>(lines.size()) - 1);
}

std::vector<std::string> TgpssModel::getCodeLines() {
  std::vector<std::string> lines;
  logic_.GenerateGPSSCode(lines);
  return lines;
}

std::vector<std::string> TgpssModel::refreshSimResult(int id) const {
  std::vector<std::string> texts;
  if (!showSimResult_) return texts;
  int current = 0, entry = 0;
  logic_.FindModule(id).getSimResult(current, entry, texts);
  return texts;
}

namespace {

// The diagram shown keeps its own copy of a figure's picture, written back
// into the records after every edit: it must follow the record.
void showPicture(TGraphModel* view, int id, const std::string& hex) {
  if (!view) return;
  for (const TGraphFigure& f : view->figures())
    if (f.logic_id == id && !f.isNode()) {
      view->figure(f.graphic_id)->img = hex;
      return;
    }
}

}  // namespace

void TgpssModel::setCompositeModuleBackgroundImage(int id, const std::string& hex) {
  if (id == logic_.getMainModuleId() || !logic_.isCompositeModel(id)) throw Error(getMSG("MAIN_NOT_ALLOW_IMAGE"));
  // Every module read from a file or made by an edit has its figure record.
  TPersistentGraphModule* r = graph_.find(id);
  if (!r) throw Error("El módulo " + logic_.getModuleName(id) + " no tiene figura.");
  r->imgHexStr = upperCase(trim(hex));
  showPicture(view_.get(), id, r->imgHexStr);
  notifyChangesPendingForSave();
}

void TgpssModel::clearCompositeModuleBackgroundImage(int id) {
  if (TPersistentGraphModule* r = graph_.find(id)) r->imgHexStr.clear();
  showPicture(view_.get(), id, "");
  notifyChangesPendingForSave();
}

std::string TgpssModel::getCompositeModuleBackgroundImageAsHexString(int id) const {
  const TPersistentGraphModule* r = graph_.find(id);
  return r ? r->imgHexStr : std::string();
}

}  // namespace kavrel
