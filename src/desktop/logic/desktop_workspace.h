#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_dialog.h"
#include "desktop/logic/autosave.h"
#include "desktop/logic/class_lists.h"
#include "desktop/logic/file_dialogs.h"
#include "desktop/logic/recent_files.h"
#include "gpssModel/gpss_model.h"
#include "gpssModel/system_model_factory.h"
#include "simulator/frontend/one_shot_timer.h"
#include "workspace/workspace.h"

namespace kavrel {

// What the windows show of the workspace: told of each change, they only
// mirror it.
class IWorkspaceView {
 public:
  virtual ~IWorkspaceView() = default;
  // A model joined the workspace (register it in the tree under this name).
  virtual void modelOpened(TgpssModel& /*model*/, const std::string& /*name*/) {}
  // A model is about to leave the workspace and be destroyed.
  virtual void modelClosing(TgpssModel& /*model*/) {}
  // The active model changed (nullptr: none).
  virtual void activeModelChanged(TgpssModel* /*model*/) {}
  // Something the caption or the enabling of the commands depends on changed.
  virtual void stateChanged() {}
  // The list of recent files changed (to be kept for the next run).
  virtual void recentFilesChanged() {}
  // The system classes or the active model's classes changed: the class
  // lists are filled again.
  virtual void classesChanged() {}
};

// The question before closing a document with changes pending
// ("MODEL_NOT_SAVED"): Yes saves and closes only when `save` succeeded, No
// closes, Cancel or Escape keep it. Answers whether to close.
bool ConfirmClose(IMessageDialog& dialog, const std::function<bool()>& save);

// Whether a file is a GPSS program: its text after the last "." is "gps" in
// any case.
bool IsProgramFile(const std::string& path);

// The open models of the desktop and the rules of the commands that open,
// save and close them, with every question asked through the dialog
// interfaces. The main window binds its actions to these operations and
// mirrors the state it reports.
class TDesktopWorkspace {
 public:
  TDesktopWorkspace(TWorkspace& workspace, IMessageDialog& dialog, IFileDialogs& files);
  ~TDesktopWorkspace();
  TDesktopWorkspace(const TDesktopWorkspace&) = delete;
  TDesktopWorkspace& operator=(const TDesktopWorkspace&) = delete;

  void setView(IWorkspaceView* view) { view_ = view; }

  // Reads the configuration and the system classes. A failure is shown as an
  // error and leaves only the commands that need nothing read enabled
  // (Salir, the help and About).
  bool startUp();
  bool started() const { return started_; }

  // --- Models ---
  // A blank model named "Modelo" + the number of open models; active and
  // with changes pending, so that closing it asks.
  TgpssModel* newModel();
  // Reads a model file. Refused files are explained in an error dialog and
  // leave the workspace as it was; an adapted one is opened and explained.
  // A GPSS program (IsProgramFile) goes to the program opener instead and
  // answers nullptr.
  TgpssModel* openModel(const std::string& path);
  // Where GPSS programs open: the window's program editor. Without one they
  // are ignored.
  void setProgramOpener(std::function<void(const std::string&)> opener) { programOpener_ = std::move(opener); }
  // Asks for a file and opens it.
  TgpssModel* openModelAsked();
  // The program's arguments: every one whose text after the last "." is
  // exactly "gmdl", or a GPSS program, is opened, in order; the rest are
  // ignored.
  void openFromCommandLine(const std::vector<std::string>& args);
  // Saves under the model's file name, asking for one when it has none.
  // When the file changed on disk since the model was read from it or last
  // written to it (its time, size or inode differ), asks first: Yes
  // overwrites, No saves as, Cancel or Escape save nothing.
  // False when a dialog was cancelled or the write failed (the failure is
  // shown, and the model keeps its changes pending).
  bool save(TgpssModel& model);
  bool saveAs(TgpssModel& model);
  // Closes a model. Unless forced, a model with changes pending asks first
  // (Yes saves and closes only when the save succeeded; No closes; Cancel or
  // Escape leave everything as it was). Answers whether it closed.
  bool closeModel(TgpssModel& model, bool forced = false);
  // The exit guard: asks once when some model has changes pending; answers
  // whether the program may close. Closing then is closeAll().
  bool exitQuery();
  void closeAll();

  // "Exportar este modulo": module `id` of the model to a module file the
  // user names. False when cancelled or when it could not be written (shown).
  bool exportModule(TgpssModel& model, int id);
  // Deletes a system class: refused (and explained) while an open model uses
  // it, asked first otherwise. Answers whether it was deleted.
  bool deleteSystemClass(const std::string& name);
  // Writes a system class to a class file the user names.
  bool exportSystemClass(const std::string& name) { return exportClass(nullptr, name); }

  // --- The class lists' commands ---
  // The windows they open: the rename prompt and the class import window.
  // Neither is owned; without them those commands do nothing.
  void setClassWindows(ITextPrompt* prompt, IClassImportWindow* importWindow) {
    prompt_ = prompt;
    importWindow_ = importWindow;
  }
  // "Importar nueva clase": the classes of a file the user names, picked in
  // the import window, into the system store (model nullptr; every open
  // model then sees them) or into the model. A file without classes is
  // explained with "MAIN_NOT_FOUND_CLASSES_IN_FILE". Answers whether some
  // class was added.
  bool importClasses(TgpssModel* model);
  // A system class (model nullptr) or a model class to a class file the
  // user names, proposed as the class's name with ".gclass".
  bool exportClass(TgpssModel* model, const std::string& name);
  // Asks for the new name until it is accepted or the user cancels; each
  // refusal is shown and asked again.
  bool renameModelClass(TgpssModel& model, const std::string& name);
  // Asked first; a class that modules use is refused and explained.
  bool deleteModelClass(TgpssModel& model, const std::string& name);
  // A class dragged from a class list (`fromSystem` tells which) over the
  // system list (`ontoSystem`) or the active model's list: the system list
  // takes a class whose name no system class has, the model list one whose
  // name no model class has.
  bool canDropClass(bool ontoSystem, const std::string& name, bool fromSystem) const;
  // The drop: onto the system list a model class is copied into the
  // system store (asked first); onto the model list a system class is
  // embedded in the active model. Answers whether something changed.
  bool dropClass(bool ontoSystem, const std::string& name, bool fromSystem);

  // The tree picked a node of this model: it becomes the active one.
  void enableModel(TgpssModel& model);

  // --- Autosave ---
  // Every `minutes` (none when 0 or less) the models with changes pending
  // are written to `store`; a model's files there go when it is saved or
  // closed. The timer calls autosaveNow when it expires. Neither is owned;
  // both outlive this object or are unset first.
  void setAutosave(TAutosaveStore* store, IOneShotTimer* timer, int minutes);
  void autosaveNow();
  // At start-up: the models a process that ended without closing them left
  // in the store are offered back. Yes opens each as a new model with
  // changes pending, under its old name and without a file; Yes or No then
  // removes them; Escape keeps them for the next start. A document that
  // cannot be read is reported and set aside.
  void recoverAutosaved();

  // --- Recent files (opened or saved) ---
  TRecentFiles& recentFiles() { return recent_; }
  void setRecentFiles(TRecentFiles recent) { recent_ = std::move(recent); }
  // Drops the files no longer there, as the menu is about to show them.
  void dropMissingRecentFiles();

  // --- State ---
  const std::vector<TgpssModel*>& models() const { return order_; }
  TgpssModel* activeModel() const { return active_; }
  const std::string& modelName(const TgpssModel& model) const;
  // The caption of the model's page in the simulations area: "Sim " and the
  // number of models loaded when the model was (the page belongs to the
  // model from its loading on), so two may share one after a close.
  const std::string& simulationCaption(const TgpssModel& model) const;
  // The main window's caption.
  std::string caption() const;
  // Whether the command of the main window with this identifier may be used.
  bool commandEnabled(std::string_view id) const;

  TWorkspace& workspace() { return workspace_; }
  TSystemModelFactory& factory() { return *factory_; }
  IMessageDialog& dialog() { return dialog_; }
  IFileDialogs& files() { return files_; }

  // The modules last cut or copied: outlives the model they came from.
  std::string& clipboard() { return clipboard_; }

  // An error dialog with an OK button, titled as errors are.
  void showError(const std::string& text);

  // The list of names as the dialogs join them: CR LF and "- " before each.
  static std::string joinedNames(const std::vector<std::string>& names);

 private:
  struct Entry;
  Entry* entryOf(const TgpssModel& model) const;
  TgpssModel* add(std::unique_ptr<TgpssModel> model, std::string name);
  // Reads a model file; a refused one is explained and answers nullptr.
  std::unique_ptr<TgpssModel> readModel(const std::string& path, std::vector<std::string>& adapted);
  void showAdapted(const std::vector<std::string>& adapted);
  void remember(Entry& entry, const std::string& path);
  void setActive(TgpssModel* model);
  bool writeModel(TgpssModel& model, const std::string& path);
  void changed();
  // The system store changed: every open model sees its classes again,
  // without `removed` when one was deleted; the lists are refilled.
  void systemClassesChanged(const std::string& removed = {});
  // Shows a failed class operation; answers whether it succeeded.
  bool report(const TEditResult& r);

  TWorkspace& workspace_;
  IMessageDialog& dialog_;
  std::function<void(const std::string&)> programOpener_;
  IFileDialogs& files_;
  IWorkspaceView* view_ = nullptr;
  ITextPrompt* prompt_ = nullptr;
  IClassImportWindow* importWindow_ = nullptr;
  std::unique_ptr<TSystemModelFactory> factory_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<TgpssModel*> order_;
  TgpssModel* active_ = nullptr;
  std::string caption_;
  std::string clipboard_;
  bool started_ = false;
  TRecentFiles recent_;
  TAutosaveStore* autosave_ = nullptr;
  IOneShotTimer* autosaveTimer_ = nullptr;
  int autosaveMilliseconds_ = 0;
  int nextSerial_ = 1;
  // One failed autosave is reported; the next ones only after a success.
  bool autosaveFailureShown_ = false;
};

}  // namespace kavrel
