#include "desktop/logic/desktop_workspace.h"

#include <algorithm>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "desktop/logic/main_commands.h"

namespace kavrel {

namespace {

constexpr std::string_view kStartCaption = "Kavrel - RELEASE";
constexpr std::string_view kAppName = "Kavrel";

// The commands that stay usable when start-up failed: nothing of them needs
// the configuration or the classes.
bool UsableWithoutStartUp(std::string_view id) { return id == "acExit" || id == "acHelp" || id == "acAbout"; }

}  // namespace

struct TDesktopWorkspace::Entry {
  std::unique_ptr<TgpssModel> model;
  std::string name;
};

TDesktopWorkspace::TDesktopWorkspace(TWorkspace& workspace, IMessageDialog& dialog, IFileDialogs& files)
    : workspace_(workspace), dialog_(dialog), files_(files), caption_(kStartCaption) {}

TDesktopWorkspace::~TDesktopWorkspace() {
  view_ = nullptr;
  closeAll();
}

bool TDesktopWorkspace::startUp() {
  if (!started_) {
    started_ = workspace_.started() || workspace_.startUp(&dialog_);
    if (started_) factory_ = std::make_unique<TSystemModelFactory>(workspace_.scFactory());
  }
  changed();
  return started_;
}

TgpssModel* TDesktopWorkspace::add(std::unique_ptr<TgpssModel> model, std::string name) {
  auto entry = std::make_unique<Entry>();
  entry->model = std::move(model);
  entry->name = std::move(name);
  TgpssModel* m = entry->model.get();
  entries_.push_back(std::move(entry));
  order_.push_back(m);
  if (view_ != nullptr) view_->modelOpened(*m, entries_.back()->name);
  setActive(m);
  return m;
}

TgpssModel* TDesktopWorkspace::newModel() {
  if (!started_) return nullptr;
  auto model = std::make_unique<TgpssModel>(workspace_.env(), workspace_.scFactory());
  model->loadBlankModel();
  model->notifyChangesPendingForSave();
  // Names count the open models, so two may share one after a close.
  return add(std::move(model), "Modelo" + std::to_string(order_.size() + 1));
}

TgpssModel* TDesktopWorkspace::openModel(const std::string& path) {
  if (!started_) return nullptr;
  const std::string name = trim(path);
  auto model = std::make_unique<TgpssModel>(workspace_.env(), workspace_.scFactory());
  const int answer = model->load(name, *factory_);
  if (answer == kModelMissingClasses) {
    dialog_.showGDlg(getMSG("DLG_ERROR"), getMSG("OPEN_MODEL_CLASSESERROR") + joinedNames(factory_->getMissingClasses()),
                     DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
    return nullptr;
  }
  if (answer != kModelLoaded && answer != kModelAdapted) {
    std::string text = getMSG("OPEN_MODEL_FATALERROR");
    // Say why, when the reader could tell: the file may simply be missing.
    if (!factory_->getLastError().empty()) text += "\r\n\r\n" + factory_->getLastError();
    dialog_.showGDlg(getMSG("DLG_ERROR"), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
    return nullptr;
  }
  const std::vector<std::string> adapted = factory_->getAdaptedClasees();
  // The tree names an opened model by its file, without the folders.
  const auto slash = name.find_last_of('/');
  TgpssModel* m = add(std::move(model), slash == std::string::npos ? name : name.substr(slash + 1));
  if (answer == kModelAdapted)
    dialog_.showGDlg(getMSG("DLG_INFORMATION"), getMSG("OPEN_MODEL_LOAD_ADAPTED") + joinedNames(adapted),
                     DialogKind::Information, buttonBit(DialogButton::OK), DialogButton::OK);
  return m;
}

TgpssModel* TDesktopWorkspace::openModelAsked() {
  if (!started_) return nullptr;
  const auto path = files_.openFile(TFileKind::Model);
  return path ? openModel(*path) : nullptr;
}

void TDesktopWorkspace::openFromCommandLine(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    const auto dot = a.rfind('.');
    if (dot != std::string::npos && a.substr(dot + 1) == "gmdl") openModel(a);
  }
}

bool TDesktopWorkspace::writeModel(TgpssModel& model, const std::string& path) {
  try {
    model.save(path, *factory_);
  } catch (const Error& e) {
    dialog_.showGDlg(getMSG("DLG_ERROR"), e.what(), DialogKind::Error, buttonBit(DialogButton::OK),
                     DialogButton::OK);
    return false;
  }
  if (&model == active_) caption_ = std::string(kAppName) + " - " + path;
  changed();
  return true;
}

bool TDesktopWorkspace::save(TgpssModel& model) {
  if (trim(model.getSaveFileName()).empty()) return saveAs(model);
  return writeModel(model, model.getSaveFileName());
}

bool TDesktopWorkspace::saveAs(TgpssModel& model) {
  const std::string proposed = trim(model.getSaveFileName()).empty() ? modelName(model) : model.getSaveFileName();
  const auto path = files_.saveFile(TFileKind::Model, proposed);
  if (!path) return false;
  return writeModel(model, WithSuffix(trim(*path), TFileKind::Model));
}

bool TDesktopWorkspace::closeModel(TgpssModel& model, bool forced) {
  if (entryOf(model) == nullptr) return false;
  if (!forced && model.changesPendingForSave()) {
    const int answer =
        dialog_.showGDlg(getMSG("DLG_INFORMATION"), getMSG("MODEL_NOT_SAVED"), DialogKind::Information,
                         DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Yes);
    if (answer == dialogResult(DialogButton::Yes)) {
      // A cancelled or failed save keeps the model open: nothing is lost.
      if (!save(model)) return false;
    } else if (answer != dialogResult(DialogButton::No)) {
      return false;
    }
  }
  if (view_ != nullptr) view_->modelClosing(model);
  model.CloseModel();
  order_.erase(std::find(order_.begin(), order_.end(), &model));
  const bool wasActive = active_ == &model;
  if (wasActive) active_ = nullptr;
  entries_.erase(std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->model.get() == &model; }));
  if (order_.empty()) caption_ = kStartCaption;
  if (wasActive && view_ != nullptr) view_->activeModelChanged(nullptr);
  changed();
  return true;
}

bool TDesktopWorkspace::exitQuery() {
  const bool pending =
      std::any_of(order_.begin(), order_.end(), [](const TgpssModel* m) { return m->changesPendingForSave(); });
  if (!pending) return true;
  return dialog_.showGDlg(getMSG("DLG_WARNING"), getMSG("DLG_EXIT_SYSTEM_MODEL_NOT_SAVED"), DialogKind::Warning,
                          DialogButton::Yes | DialogButton::No, DialogButton::No) == dialogResult(DialogButton::Yes);
}

void TDesktopWorkspace::closeAll() {
  while (!order_.empty()) closeModel(*order_.front(), true);
}

void TDesktopWorkspace::enableModel(TgpssModel& model) {
  if (entryOf(model) != nullptr) setActive(&model);
}

void TDesktopWorkspace::setActive(TgpssModel* model) {
  const bool other = model != active_;
  active_ = model;
  const std::string file = model != nullptr ? trim(model->getSaveFileName()) : std::string();
  caption_ = file.empty() ? std::string(kAppName) : std::string(kAppName) + " - " + file;
  if (other && view_ != nullptr) view_->activeModelChanged(model);
  changed();
}

const std::string& TDesktopWorkspace::modelName(const TgpssModel& model) const {
  static const std::string none;
  const Entry* e = entryOf(model);
  return e != nullptr ? e->name : none;
}

std::string TDesktopWorkspace::caption() const { return caption_; }

bool TDesktopWorkspace::commandEnabled(std::string_view id) const {
  const TCommandInfo* c = FindCommand(id);
  if (c == nullptr) return false;
  if (!started_) return UsableWithoutStartUp(id);
  return c->needs == TCommandNeeds::Nothing || !order_.empty();
}

std::string TDesktopWorkspace::joinedNames(const std::vector<std::string>& names) {
  std::string r;
  for (const std::string& n : names) r += "\r\n- " + n;
  return r;
}

TDesktopWorkspace::Entry* TDesktopWorkspace::entryOf(const TgpssModel& model) const {
  for (const auto& e : entries_)
    if (e->model.get() == &model) return e.get();
  return nullptr;
}

void TDesktopWorkspace::changed() {
  if (view_ != nullptr) view_->stateChanged();
}

}  // namespace kavrel
