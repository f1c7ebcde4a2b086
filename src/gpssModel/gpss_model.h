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

// How a mark shows: background colour and icon of the module's figure.
struct TMarkStyle {
  const char* colour;
  const char* icon;
};
TMarkStyle markStyle(int kind);
// The colour of a marked composed module in the model tree.
const char* treeMarkColour(int kind);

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
  std::vector<std::string> getCodeLines() override;
  void marckWhoWrite(int line) { logic_.markWhoWrite(line); }
  void markOnCodeLine(int line, const std::string& text, int kind) override {
    logic_.markTransacionOnLine(line, text, kind);
  }
  void resetMarks() override { logic_.resetMarks(); }
  std::string getLocationByLine(int line) const override { return logic_.getTraceByLine(line); }
  std::vector<int> getLinesfromSelectedModules(const std::vector<int>& selected) const;
  void setSimResult(int current, int entry, int line) override { logic_.setSimResult(current, entry, line); }
  void resetSimResult() override { logic_.resetSimResult(); }
  void showSimResult(bool visible) { showSimResult_ = visible; }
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
  // Editing: the view outlives the commands that refer to it.
  std::unique_ptr<TGraphModel> view_;
  TCommandProcessor cmdProcessor_;
  int activeModuleID_ = 0;
  IMessageDialog* dialog_ = nullptr;
  std::string lastEditError_;
};

}  // namespace kavrel
