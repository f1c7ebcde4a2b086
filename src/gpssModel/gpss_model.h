#pragma once

#include <string>
#include <vector>

#include "common/model_for_simulations.h"
#include "gpssModel/system_model_factory.h"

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

  // --- Picture of a composed module (JPEG bytes as upper-case hex) ---
  // Only a composed module below the main one takes a picture: anything else
  // throws kavrel::Error with the text of "MAIN_NOT_ALLOW_IMAGE".
  void setCompositeModuleBackgroundImage(int id, const std::string& hex);
  void clearCompositeModuleBackgroundImage(int id);
  std::string getCompositeModuleBackgroundImageAsHexString(int id) const;

 private:
  TlogicModel logic_;
  TClassesStorage classes_;
  TGraphRecordStore graph_;
  std::vector<IModelMonitor*> monitors_;
  std::string saveFileName_;
  bool changesPending_ = true;
  bool notifications_ = true;
  bool showSimResult_ = false;
};

}  // namespace kavrel
