/*
 * Keeps the desktop's open models and drives opening, saving, closing, autosave and recovery,
 * asking every question through IMessageDialog and IFileDialogs. Each model is owned by an Entry
 * in entries_, order_ holds the same models in opening order, and active_ points at one of them or
 * is null. Most state changes end in changed(), which tells the view. Nothing that needs the
 * configuration runs until startUp succeeds, which also creates the factory every read and write
 * uses. File stamps taken on each read and write let save notice a file changed on disk since
 * then.
 */
#include "desktop/logic/desktop_workspace.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "desktop/logic/main_commands.h"

namespace kavrel {

namespace {

// The caption before any model opens; closeModel restores it when the last model closes.
constexpr std::string_view kStartCaption = "Kavrel - RELEASE";
constexpr std::string_view kAppName = "Kavrel";

// The commands that stay usable when start-up failed: nothing of them needs
// the configuration or the classes.
bool UsableWithoutStartUp(std::string_view id) { return id == "acExit" || id == "acHelp" || id == "acAbout"; }

// What tells that a file was replaced or rewritten behind the program's
// back: a save through a temporary file gives a new inode, an editor that
// writes in place a new time or size.
struct TFileStamp {
  // false when stat failed; the other fields are then zero, so two missing files compare equal.
  bool exists = false;
  long long seconds = 0;
  long long nanoseconds = 0;
  long long size = 0;
  unsigned long long inode = 0;
  unsigned long long device = 0;
  bool operator==(const TFileStamp&) const = default;
};

// A failed stat gives the default stamp. The time is the POSIX modification time with its
// nanoseconds.
TFileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true,
          static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec),
          static_cast<long long>(st.st_size),
          static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_dev)};
}

std::string ChangedOnDiskText(const std::string& path) {
  return "El archivo \"" + path +
         "\" fue modificado en el disco desde que se abrió o se guardó por última vez.\r\n\r\n"
         "Si: sobrescribirlo con este modelo.\r\nNo: guardar este modelo con otro nombre.\r\n"
         "Cancelar: no guardar.";
}

}  // namespace

// One per open model, owning it. order_ only borrows the same pointer, so erasing the Entry
// destroys the model.
struct TDesktopWorkspace::Entry {
  std::unique_ptr<TgpssModel> model;
  std::string name;
  std::string simCaption;
  int serial = 0;    // names the model's files in the autosave folder
  TFileStamp stamp;  // of its file when last read or written
};

TDesktopWorkspace::TDesktopWorkspace(TWorkspace& workspace, IMessageDialog& dialog, IFileDialogs& files)
    : workspace_(workspace), dialog_(dialog), files_(files), caption_(kStartCaption) {}

TDesktopWorkspace::~TDesktopWorkspace() {
  // Cleared first, so that closing the models here calls no view.
  view_ = nullptr;
  closeAll();
}

bool TDesktopWorkspace::startUp() {
  if (!started_) {
    // A workspace already started elsewhere counts as success. The factory is created only once
    // and only on success. changed() runs even after a failure, so the view can re-enable the
    // commands.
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
  // Serials come from nextSerial_ and are never reused, which keeps autosave files apart. The
  // simulation caption counts the models open now: after A ("Sim 1") and B ("Sim 2") with A
  // closed, the next model also gets "Sim 2".
  entry->serial = nextSerial_++;
  TgpssModel* m = entry->model.get();
  entries_.push_back(std::move(entry));
  order_.push_back(m);
  entries_.back()->simCaption = "Sim " + std::to_string(order_.size());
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

std::unique_ptr<TgpssModel> TDesktopWorkspace::readModel(const std::string& path,
                                                         std::vector<std::string>& adapted) {
  auto model = std::make_unique<TgpssModel>(workspace_.env(), workspace_.scFactory());
  // The factory's answer decides. Missing classes lists the names the factory reports. Any answer
  // other than loaded or adapted is fatal, with the factory's last error appended when it has one.
  const int answer = model->load(path, *factory_);
  if (answer == kModelMissingClasses) {
    showError(getMSG("OPEN_MODEL_CLASSESERROR") + joinedNames(factory_->getMissingClasses()));
    return nullptr;
  }
  if (answer != kModelLoaded && answer != kModelAdapted) {
    std::string text = getMSG("OPEN_MODEL_FATALERROR");
    // Say why, when the reader could tell: the file may simply be missing.
    if (!factory_->getLastError().empty()) text += "\r\n\r\n" + factory_->getLastError();
    showError(text);
    return nullptr;
  }
  // Only a successful read replaces `adapted`; only an adapted load fills it.
  adapted.clear();
  if (answer == kModelAdapted) adapted = factory_->getAdaptedClasees();
  return model;
}

void TDesktopWorkspace::showAdapted(const std::vector<std::string>& adapted) {
  // No dialog for an empty list.
  if (adapted.empty()) return;
  dialog_.showGDlg(getMSG("DLG_INFORMATION"), getMSG("OPEN_MODEL_LOAD_ADAPTED") + joinedNames(adapted),
                   DialogKind::Information, buttonBit(DialogButton::OK), DialogButton::OK);
}

TgpssModel* TDesktopWorkspace::openModel(const std::string& path) {
  if (!started_) return nullptr;
  // The trimmed path is used both for the program test and for reading. Without a program opener,
  // a GPSS program is dropped without a message.
  const std::string name = trim(path);
  if (IsProgramFile(name)) {
    if (programOpener_) programOpener_(name);
    return nullptr;
  }
  std::vector<std::string> adapted;
  auto model = readModel(name, adapted);
  if (model == nullptr) return nullptr;
  // The tree names an opened model by its file, without the folders.
  const auto slash = name.find_last_of('/');
  TgpssModel* m = add(std::move(model), slash == std::string::npos ? name : name.substr(slash + 1));
  // The entry was just registered by add. Stamping the file lets a later save detect changes made
  // on disk.
  remember(*entryOf(*m), name);
  showAdapted(adapted);
  return m;
}

bool ConfirmClose(IMessageDialog& dialog, const std::function<bool()>& save) {
  const int answer = dialog.showGDlg(getMSG("DLG_INFORMATION"), getMSG("MODEL_NOT_SAVED"), DialogKind::Information,
                                     DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Yes);
  // A cancelled or failed save keeps the document open: nothing is lost.
  if (answer == dialogResult(DialogButton::Yes)) return save();
  return answer == dialogResult(DialogButton::No);
}

bool IsProgramFile(const std::string& path) {
  const auto dot = path.rfind('.');
  // Example: "a.gps.bak" is not a program, since its text after the last dot is "bak"; a path
  // without a dot never is one.
  return dot != std::string::npos && strLike(std::string_view(path).substr(dot + 1), "gps");
}

TgpssModel* TDesktopWorkspace::openModelAsked() {
  if (!started_) return nullptr;
  const auto path = files_.openFile(TFileKind::Model);
  return path ? openModel(*path) : nullptr;
}

void TDesktopWorkspace::openFromCommandLine(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    const auto dot = a.rfind('.');
    // Unlike IsProgramFile, the "gmdl" test is case-sensitive, so "m.GMDL" is skipped.
    if ((dot != std::string::npos && a.substr(dot + 1) == "gmdl") || IsProgramFile(a)) openModel(a);
  }
}

bool TDesktopWorkspace::writeModel(TgpssModel& model, const std::string& path) {
  try {
    // A failed write leaves the stamp, the recent list and the autosave files untouched.
    model.save(path, *factory_);
  } catch (const Error& e) {
    showError(e.what());
    return false;
  }
  // Only the active model's path goes into the caption. The model's autosave files are removed,
  // since the file on disk is now its latest copy.
  if (&model == active_) caption_ = std::string(kAppName) + " - " + path;
  if (Entry* e = entryOf(model)) {
    remember(*e, path);
    if (autosave_ != nullptr) autosave_->remove(e->serial);
  }
  changed();
  return true;
}

void TDesktopWorkspace::remember(Entry& entry, const std::string& path) {
  // This stamp is what save compares against later.
  entry.stamp = StampOf(path);
  recent_.add(path);
  if (view_ != nullptr) view_->recentFilesChanged();
}

bool TDesktopWorkspace::save(TgpssModel& model) {
  const std::string path = model.getSaveFileName();
  if (trim(path).empty()) return saveAs(model);
  const Entry* e = entryOf(model);
  // A file that went away is simply written again: nothing there to lose.
  if (e != nullptr && e->stamp.exists) {
    const TFileStamp now = StampOf(path);
    if (now.exists && now != e->stamp) {
      const int answer =
          dialog_.showGDlg(getMSG("DLG_WARNING"), ChangedOnDiskText(path), DialogKind::Warning,
                           DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::No);
      // No goes to saveAs; Yes falls through to the write; Cancel or Escape answer false.
      if (answer == dialogResult(DialogButton::No)) return saveAs(model);
      if (answer != dialogResult(DialogButton::Yes)) return false;
    }
  }
  return writeModel(model, path);
}

bool TDesktopWorkspace::saveAs(TgpssModel& model) {
  // Proposes the model's current file name, or its tree name when it has none. The chosen path is
  // trimmed and given the model suffix.
  const std::string proposed = trim(model.getSaveFileName()).empty() ? modelName(model) : model.getSaveFileName();
  const auto path = files_.saveFile(TFileKind::Model, proposed);
  if (!path) return false;
  return writeModel(model, WithSuffix(trim(*path), TFileKind::Model));
}

bool TDesktopWorkspace::closeModel(TgpssModel& model, bool forced) {
  if (entryOf(model) == nullptr) return false;
  // The save runs inside the question; a failed or cancelled save answers false here, and the
  // model stays open.
  if (!forced && model.changesPendingForSave() && !ConfirmClose(dialog_, [&] { return save(model); })) return false;
  // The order matters. The view hears of the close while the model still exists. The autosave
  // files go while the entry still gives the serial. The Entry is erased last, and that destroys
  // the model.
  if (view_ != nullptr) view_->modelClosing(model);
  if (autosave_ != nullptr) autosave_->remove(entryOf(model)->serial);
  model.CloseModel();
  order_.erase(std::find(order_.begin(), order_.end(), &model));
  const bool wasActive = active_ == &model;
  // No other model becomes active; the view is told "none" only after the model is gone.
  if (wasActive) active_ = nullptr;
  entries_.erase(std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->model.get() == &model; }));
  if (order_.empty()) caption_ = kStartCaption;
  if (wasActive && view_ != nullptr) view_->activeModelChanged(nullptr);
  changed();
  return true;
}

// One question covers all models; any answer but Yes keeps the program open.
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

bool TDesktopWorkspace::exportModule(TgpssModel& model, int id) {
  if (entryOf(model) == nullptr) return false;
  // The module's name is proposed as the file name; the chosen path is trimmed and suffixed.
  const auto chosen = files_.saveFile(TFileKind::Module, model.getLogicModel().getModuleName(id));
  if (!chosen) return false;
  try {
    model.exportModule(WithSuffix(trim(*chosen), TFileKind::Module), id, *factory_);
  } catch (const Error& e) {
    showError(e.what());
    return false;
  }
  return true;
}

bool TDesktopWorkspace::deleteSystemClass(const std::string& name) {
  if (!started_) return false;
  // Every open model is checked before asking, so a class still in use is refused without a
  // question.
  const bool used =
      std::any_of(order_.begin(), order_.end(), [&](const TgpssModel* m) { return m->systemClassIsUsed(name); });
  if (used) {
    dialog_.showGDlg(getMSG("DLG_WARNING"), getMSG("DLG_SYSUSEDCLASS"), DialogKind::Information,
                     buttonBit(DialogButton::OK), DialogButton::OK);
    return false;
  }
  if (dialog_.showGDlg(getMSG("DLG_WARNING"), getMSG("DLG_DELSYSCLASS"), DialogKind::Warning,
                       DialogButton::Yes | DialogButton::No, DialogButton::No) != dialogResult(DialogButton::Yes))
    return false;
  try {
    // A store that answers false ends quietly. The models drop the class only after the store has
    // deleted it.
    if (!workspace_.scFactory().deleteClass(name)) return false;
  } catch (const Error& e) {
    showError(e.what());  // the store kept the class
    return false;
  }
  systemClassesChanged(name);
  return true;
}

void TDesktopWorkspace::showError(const std::string& text) {
  dialog_.showGDlg(getMSG("DLG_ERROR"), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

void TDesktopWorkspace::enableModel(TgpssModel& model) {
  // Ignored for a model this workspace does not hold.
  if (entryOf(model) != nullptr) setActive(&model);
}

void TDesktopWorkspace::setActive(TgpssModel* model) {
  // The view hears activeModelChanged only when the pointer differs. The caption is rebuilt and
  // changed() is called on every call.
  const bool other = model != active_;
  active_ = model;
  const std::string file = model != nullptr ? trim(model->getSaveFileName()) : std::string();
  caption_ = file.empty() ? std::string(kAppName) : std::string(kAppName) + " - " + file;
  if (other && view_ != nullptr) view_->activeModelChanged(model);
  changed();
}

void TDesktopWorkspace::setAutosave(TAutosaveStore* store, IOneShotTimer* timer, int minutes) {
  // The old timer is stopped before it is replaced.
  if (autosaveTimer_ != nullptr) autosaveTimer_->stop();
  autosave_ = store;
  autosaveTimer_ = store != nullptr && minutes > 0 ? timer : nullptr;
  // Minutes are clamped to INT_MAX / 60000 before the product, so large counts stay within an int.
  // Example: 60 minutes gives 3600000 ms. Without a store or with minutes at most 0, no timer is
  // kept or started.
  autosaveMilliseconds_ = std::min(minutes, INT_MAX / 60000) * 60000;
  if (autosaveTimer_ != nullptr) autosaveTimer_->start(autosaveMilliseconds_);
}

void TDesktopWorkspace::autosaveNow() {
  if (autosave_ == nullptr || !started_) return;
  for (const auto& e : entries_) {
    // An unchanged model's leftover files are removed, so they are never offered at recovery.
    if (!e->model->changesPendingForSave()) {
      autosave_->remove(e->serial);
      continue;
    }
    std::string error;
    bool written = false;
    try {
      // A failure can come back as false with `error` filled or as a thrown Error, and both are
      // handled alike.
      written = autosave_->write(e->serial, e->name, e->model->getSaveFileName(),
                                 factory_->saveToText(e->model->parts()), error);
    } catch (const Error& x) {
      error = x.what();
    }
    // Only the first failure after a success shows a warning, so a failure that repeats does not
    // raise a dialog at each period.
    if (written) {
      autosaveFailureShown_ = false;
    } else if (!autosaveFailureShown_) {
      autosaveFailureShown_ = true;
      dialog_.showGDlg(getMSG("DLG_WARNING"),
                       "No se pudo guardar automáticamente el modelo \"" + e->name + "\": " + error,
                       DialogKind::Warning, buttonBit(DialogButton::OK), DialogButton::OK);
    }
  }
  // The timer fires once, so it is started again after each pass.
  if (autosaveTimer_ != nullptr) autosaveTimer_->start(autosaveMilliseconds_);
}

void TDesktopWorkspace::recoverAutosaved() {
  if (autosave_ == nullptr || !started_) return;
  const std::vector<TAutosaved> found = autosave_->leftovers();
  if (found.empty()) return;
  std::vector<std::string> names;
  // The original file, when there was one, is shown in parentheses.
  for (const TAutosaved& f : found) names.push_back(f.original.empty() ? f.name : f.name + " (" + f.original + ")");
  const int answer = dialog_.showGDlg(
      getMSG("DLG_INFORMATION"),
      "Se encontraron modelos guardados automáticamente de una sesión del programa que no terminó "
      "normalmente:" + joinedNames(names) + "\r\n\r\n¿Desea recuperarlos?",
      DialogKind::Confirmation, DialogButton::Yes | DialogButton::No, DialogButton::Yes);
  // Escape leaves every leftover in the store for the next start.
  if (answer == kDialogEscape) return;
  for (const TAutosaved& f : found) {
    if (answer == dialogResult(DialogButton::Yes)) {
      std::vector<std::string> adapted;
      // On Yes each leftover is read. One that cannot be read is set aside, and the continue skips
      // its discard.
      auto model = readModel(f.document, adapted);
      if (model == nullptr) {
        const std::string aside = TAutosaveStore::setAside(f);
        showError("El modelo \"" + f.name + "\" no se pudo recuperar; queda en \"" + aside + "\".");
        continue;
      }
      // A new model under the old name: Save asks where to write it.
      model->setSaveFileName("");
      model->notifyChangesPendingForSave();
      add(std::move(model), f.name);
      showAdapted(adapted);
    }
    // Reached on No for every leftover, and on Yes for each one recovered.
    TAutosaveStore::discard(f);
  }
}

void TDesktopWorkspace::dropMissingRecentFiles() {
  // The view is told only when something was dropped.
  if (recent_.dropMissing() && view_ != nullptr) view_->recentFilesChanged();
}

const std::string& TDesktopWorkspace::modelName(const TgpssModel& model) const {
  // The static empty string keeps the returned reference valid for a model this workspace does not
  // hold.
  static const std::string none;
  const Entry* e = entryOf(model);
  return e != nullptr ? e->name : none;
}

const std::string& TDesktopWorkspace::simulationCaption(const TgpssModel& model) const {
  static const std::string none;
  const Entry* e = entryOf(model);
  return e != nullptr ? e->simCaption : none;
}

std::string TDesktopWorkspace::caption() const { return caption_; }

// Unknown identifiers are never enabled. Before start-up only exit, help and about are enabled.
// After start-up, commands that need nothing are enabled, and the rest only while some model is
// open.
bool TDesktopWorkspace::commandEnabled(std::string_view id) const {
  const TCommandInfo* c = FindCommand(id);
  if (c == nullptr) return false;
  if (!started_) return UsableWithoutStartUp(id);
  return c->needs == TCommandNeeds::Nothing || !order_.empty();
}

// Example: {"A", "B"} gives "\r\n- A\r\n- B"; an empty list gives an empty string.
std::string TDesktopWorkspace::joinedNames(const std::vector<std::string>& names) {
  std::string r;
  for (const std::string& n : names) r += "\r\n- " + n;
  return r;
}

// Linear search by address; null for a model this workspace does not own.
TDesktopWorkspace::Entry* TDesktopWorkspace::entryOf(const TgpssModel& model) const {
  for (const auto& e : entries_)
    if (e->model.get() == &model) return e.get();
  return nullptr;
}

void TDesktopWorkspace::changed() {
  if (view_ != nullptr) view_->stateChanged();
}

}  // namespace kavrel
