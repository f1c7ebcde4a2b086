#pragma once

#include <string>
#include <vector>

#include "common/message_dialog.h"
#include "common/model_for_simulations.h"
#include "gpssModel/system_model_factory.h"
#include "graphEngine/command_processor.h"
#include "graphEngine/graph_model.h"

namespace kavrel {

class TgpssModel;

// Told of every change of the model it watches (the tree, the inspector, the
// code panel, the class lists, the undo and redo controls).
class IModelMonitor {
 public:
  virtual ~IModelMonitor() = default;
  // nullptr when the monitor is dropped.
  virtual void ModelChange(TgpssModel* model) = 0;
  // Program lines of the selected modules; `last` is the index of the last one.
  virtual void MarckCodeLines(const std::vector<int>& lines, int last) = 0;
};

// One open model without windows: the logic model, the model's class store
// and the figure records, with its file name, changes pending, monitors,
// marks and simulation counters.
class TgpssModel : public IModelForSimulations {
 public:
  TgpssModel(const TMacroEnv& env, const TISystemClassesManager& systemClasses);
  ~TgpssModel() override;
  TgpssModel(const TgpssModel&) = delete;
  TgpssModel& operator=(const TgpssModel&) = delete;

  TlogicModel& getLogicModel() { return logic_; }
  TClassesStorage& getClasses() { return classes_; }
  TGraphRecordStore& getGraphRecords() { return graph_; }
  TModelParts parts() { return {logic_, classes_, graph_}; }

  // --- Life ---
  void loadBlankModel();
  // The factory's answer; 0 and 1 leave the model open and saved, else blank.
  int load(const std::string& path, TSystemModelFactory& factory);
  // Throws kavrel::Error and keeps the changes pending when the save fails.
  void save(const std::string& path, TSystemModelFactory& factory);
  void CloseModel();

  void setSaveFileName(const std::string& name) { saveFileName_ = name; }
  const std::string& getSaveFileName() const { return saveFileName_; }
  void notifyChangesHasBeenSaved() { changesPending_ = false; }
  // Marks the model changed and tells the monitors.
  void notifyChangesPendingForSave();
  bool changesPendingForSave() const { return changesPending_; }

  // --- Monitors ---
  void addMonitor(IModelMonitor* m);
  void notifyMonitors();
  void enebleNotifications();
  void diseaableNofications() { notifications_ = false; }
  void removeMonitors();
  void notifyMonitorSelectedModule(const std::vector<int>& selected);

  // --- Program and marks ---
  std::string getGPSSModelName() const override { return logic_.getModelName(); }
  std::vector<std::string> getCodeLines() override;
  void marckWhoWrite(int line) { logic_.markWhoWrite(line); }
  void markOnCodeLine(int line, const std::string& text, int kind) override {
    logic_.markTransacionOnLine(line, text, kind);
  }
  void resetMarks() override { logic_.resetMarks(); }
  // The marks changed: counted until the model tells observers of it.
  void highlightModel() override { ++marksChanged_; }
  int marksChangedCount() const { return marksChanged_; }
  std::string getLocationByLine(int line) const override { return logic_.getTraceByLine(line); }
  std::vector<int> getLinesfromSelectedModules(const std::vector<int>& selected) const;
  void setSimResult(int current, int entry, int line) override { logic_.setSimResult(current, entry, line); }
  void resetSimResult() override { logic_.resetSimResult(); }
  void showSimResult(bool visible) override { showSimResult_ = visible; }
  void markCeroEntries() override { logic_.getMainModule().markWarnigCeroEntry(); }
  bool simResultShown() const { return showSimResult_; }
  // The counters of module id while they are shown; empty otherwise.
  std::vector<std::string> refreshSimResult(int id) const;

  // --- Editing (gpss_model_editing.cpp) ---
  // Every diagram edit is an undoable command over the diagram shown: made,
  // recorded, executed; on success the diagram is written into the figure
  // records, the model marked changed and the monitors told. The edits
  // answer 0 on success, otherwise the failure, with its text in
  // getLastEditError(). Failed undo and redo are also shown as an error
  // dialog when a dialog is set.
  void setDialog(IMessageDialog* dialog) { dialog_ = dialog; }
  // The diagram shown: the main module's until another is chosen.
  TGraphModel& getActiveView();
  int getLogicIDOfActiveView() const { return activeModuleID_; }
  // Shows the diagram of composed module id; when it changes, the undo and
  // redo stacks are emptied. Throws kavrel::Error for a module that is
  // missing or atomic.
  void treeViewNodeSelected(int id);
  // The model's modules were replaced (read, emptied): back to the main
  // diagram with empty stacks.
  void resetViews();
  // Modules or classes changed outside the commands (class replaced,
  // modules imported or pasted): the stacks are emptied and the diagram
  // shown is made again from the logic model and the records.
  void refreshActiveView();

  // A module of the class at (x, y).
  int CreateModule(const std::string& className, int x, int y);
  // A class dropped at (x, y): the place is rounded down to the grid and,
  // when a free output above was within reach, the new module is lined up
  // below or beside it and linked to it.
  int dragDrop(const std::string& className, int x, int y);
  // At the pointer (useCursor) or where the context menu was opened.
  int CreateCompositeBlankModule(bool useCursor);
  int NewActiveModuleInput(bool useCursor);
  int NewActiveModuleOutput(bool useCursor);
  // The user drew a link between the ports; it is drawn here when the
  // diagram does not show it yet, and refused by the linking rules.
  int linkCreated(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule, TGraphID targetPort);
  // The user moved an end of the selected link from the old port to the new.
  int linkSourceChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort);
  int linkTargetChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort);
  // A move or resize of the selection starts: recorded, not executed. The
  // caller then moves the objects and calls endMoveResize.
  void BeginMoveResize();
  void endMoveResize();
  int newLinkPoint(bool useCursor);
  int deleteLinkPoint(bool useCursor);
  // false when nothing was deleted: nothing selected, a selected input or
  // output node linked one level up ("DLG_ERRIOUSED" shown), or a failure.
  bool deleteSelectedObjects();
  int undo();
  int redo();
  // The inspector's row written for the one selected module, or for the
  // module shown when nothing is selected; answers the refusal ("" when
  // accepted or when there is no target).
  std::string setActiveModulePropertySayObjectInspector(const std::string& key, const std::string& value);
  std::vector<int> getSelectedModulesLogicIDs();
  void selectModulesByLogicID(const std::vector<int>& ids);
  TCommandProcessor& getCommandProcessor() { return cmdProcessor_; }
  const std::string& getLastEditError() const { return lastEditError_; }
  // --- Classes, import and export ---
  // Every class operation empties the undo and redo stacks and marks the
  // model changed. Questions and refusals are shown on the dialog given;
  // an operation the user declines or that is refused answers false and
  // changes nothing.
  int getMaxLogicModuleID() const { return logic_.getMaxModuleID(); }
  std::vector<std::string> getUsedClassesNames() const { return logic_.getClassesList(); }
  // False when a model class of that name hides it; else whether a module
  // (counted by class object) or an undoable command uses it. Throws
  // kavrel::Error with the text of "DLG_UNKNOWNCLASS" for a name that is no
  // system class either.
  bool systemClassIsUsed(const std::string& name) const;
  // A system class hidden by a model class of the same name shows greyed
  // and cannot be dropped on a diagram.
  bool systemClassIsHidden(const std::string& name) const { return classes_.classIsDefinedInsideModel(name); }
  bool CanDragOver(const std::string& className, bool systemClass) const {
    return !systemClass || !systemClassIsHidden(className);
  }
  // Dropping a system class on the model classes: asks "DLG_EMBMODSHURE";
  // on yes a copy becomes a model class and every module of the system
  // class moves to it.
  bool embedSystemClass(const std::string& name, IMessageDialog& dialog);
  // Throws kavrel::Error with the text of "EMBB_CLASS_EXISTS_IN_MODEL",
  // adding none, when a name is already a model class.
  void addModelClass(const PClassClass& c) { addModelClasses({c}); }
  void addModelClasses(const std::vector<PClassClass>& classes);
  // Whole-model replacement: the classes in use, and the candidates listed
  // as "name (Modelo)" or "name (Sistema)", sorted.
  std::vector<std::string> replaceClassCurrentCandidates() const { return getUsedClassesNames(); }
  std::vector<std::string> replaceClassNewCandidates() const;
  // The catalogue key of the refusal, "" when the choice can be accepted.
  static std::string checkReplaceClass(const std::string& current, const std::string& replacement);
  // Moves every module of class current to the listed class replacement.
  bool replaceClass(const std::string& current, const std::string& replacement, IMessageDialog& dialog);
  // The classes module id may change to (listed as above), its own class left out.
  std::vector<std::string> replaceIntanceClassCandidates(int id) const;
  bool replaceIntanceClass(int id, const std::string& replacement, IMessageDialog& dialog);
  // Refuses an empty name, the name of another model class, and the name of
  // a system class that modules of the model use (they would change class
  // when the model is read again).
  bool renameModelClass(const std::string& oldName, const std::string& newName, IMessageDialog& dialog);
  // Asks "DLG_DELMODCLASS"; a class in use is refused with "DLG_ERRDELMODCLASS".
  bool deleteModelClass(const std::string& name, IMessageDialog& dialog);

  // The module a path names as traces write it ("Modelo/Atencion/Caja"; the
  // main module's name may be left out). Throws kavrel::Error
  // "No existe el módulo <path>." when none.
  int moduleIdByPath(const std::string& path) const;

  // The records of the whole model before an import, plus the new ones.
  // Throws kavrel::Error with the text of "ADD_OBJECT_STRUCTURE_ERROR_MODULE_EXISTS"
  // when an id is known already; the records are then as they were.
  void importModules(int ownerID, const std::vector<TPersistentGraphModule>& records,
                     const std::vector<TPersistentGraphModule>& previous);
  // Module files. Throws kavrel::Error when the file cannot be written.
  void exportModule(const std::string& path, int moduleID, TSystemModelFactory& factory);
  // The factory's answer (0 to 3, its getLastError says why); only 0 and 1
  // change the model.
  int importModule(const std::string& path, int ownerID, const TPlacement& placement, TSystemModelFactory& factory);
  // Copy: the modules, all children of ownerID, into the clipboard; with
  // none the clipboard is left as it was and the answer is false. Throws
  // kavrel::Error for a module of another diagram.
  bool copyModules(const std::vector<int>& ids, int ownerID, std::string& clipboard, TSystemModelFactory& factory);
  // Cut: Copy, then the modules deleted by the undoable delete command over
  // the diagram of ownerID (shown for it). The clipboard changes only when
  // both succeed; false otherwise, with the delete's failure in
  // getLastEditError().
  bool cutModules(const std::vector<int>& ids, int ownerID, std::string& clipboard, TSystemModelFactory& factory);
  int pasteModules(const std::string& clipboard, int ownerID, const TPlacement& placement,
                   TSystemModelFactory& factory, std::vector<int>& imported);
  // Embed: the modules, all children of ownerID, move into a new composed
  // module "NuevoModulo" that keeps their links to the rest of the diagram.
  // Answers its id. Throws kavrel::Error, changing nothing, when it cannot be
  // done.
  int embedModules(const std::vector<int>& ids, int ownerID, const TPlacement& placement,
                   TSystemModelFactory& factory);
  // --- Picture of a composed module (JPEG bytes as upper-case hex) ---
  // Only a composed module below the main one takes a picture: anything else
  // throws kavrel::Error with the text of "MAIN_NOT_ALLOW_IMAGE".
  void setCompositeModuleBackgroundImage(int id, const std::string& hex);
  void clearCompositeModuleBackgroundImage(int id);
  std::string getCompositeModuleBackgroundImageAsHexString(int id) const;

 private:
  // Empties the undo and redo stacks and makes the diagram shown again.
  void clearUndoRedo() { refreshActiveView(); }
  // Whether a command on the undo or redo stack creates a module of that class.
  bool classNameUsedByUndoRedoCommands(const std::string& name) const {
    return cmdProcessor_.classNameUsedByUndoRedoCommands(name);
  }
  // After a class change or an import that answered 0 or 1: empties the
  // stacks (the diagram shown is made again), marks the model changed.
  void classesChanged();
  // Shows a refusal; answers false.
  static bool refuse(IMessageDialog& dialog, const std::string& titleKey, const std::string& text);
  // The class a listed candidate names, none when there is no such class.
  PClassClass listedClass(const std::string& listed) const;

 private:
  int runCommand(std::unique_ptr<TCommand> cmd);
  int afterEdit(int answer, const std::string& error);
  void storeView();
  int newActiveModuleIO(bool input, bool useCursor);
  int linkEndChanged(bool source, TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort);

  TlogicModel logic_;
  TClassesStorage classes_;
  TGraphRecordStore graph_;
  std::vector<IModelMonitor*> monitors_;
  std::string saveFileName_;
  bool changesPending_ = true;
  bool notifications_ = true;
  bool showSimResult_ = false;
  int marksChanged_ = 0;
  // Editing: the view outlives the commands that refer to it.
  std::unique_ptr<TGraphModel> view_;
  TCommandProcessor cmdProcessor_;
  int activeModuleID_ = 0;
  IMessageDialog* dialog_ = nullptr;
  std::string lastEditError_;
};

}  // namespace kavrel
