#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/sna_table.h"
#include "gpssModel/system_model_factory.h"
#include "logicEngine/classes/system_class_factory.h"
#include "workspace/data_files.h"

namespace kavrel {

class IMessageDialog;

// The headless part of the program's start-up: the process-wide tables,
// created in a fixed order and only read afterwards.
//
// ORDER STARTUP: macro configuration `mc` from "gmacroconfig.gmcfg"; the SNA
// and enumeration tables built from `mc`; the system class store from
// "gClasses.xml"; the model file factory `sysModFactory` over the system
// classes, through which every model is read and written.
class TWorkspace {
 public:
  static constexpr const char* kConfigFile = "gmacroconfig.gmcfg";
  static constexpr const char* kClassesFile = "gClasses.xml";

  explicit TWorkspace(TDataFiles files);
  ~TWorkspace();

  // Runs the start-up steps in order. The first failing step stops the
  // sequence: its message is kept in errorText() and, when a dialog is given,
  // shown as an error with an OK button; answers whether every step ran.
  // A system class store that cannot be read, and each class of it that
  // cannot be built, do not stop start-up: they become startUpMessages()
  // (shown together as one warning when a dialog is given) and the store
  // keeps the classes it could read.
  bool startUp(IMessageDialog* dialog = nullptr);
  const std::vector<std::string>& startUpMessages() const { return startUpMessages_; }
  // A message for the user that every later start-up shows among its
  // startUpMessages() (what the program did to the user's data before it).
  void addNotice(std::string text) { notices_.push_back(std::move(text)); }

  // Reads the configuration from this path instead of searching the data
  // folders for kConfigFile.
  void overrideConfigPath(std::string path) { configOverride_ = std::move(path); }
  // Likewise for the system class store.
  void overrideClassesPath(std::string path) { classesOverride_ = std::move(path); }

  bool started() const { return started_; }
  const std::string& errorText() const { return errorText_; }
  // The configuration file that start-up read (or tried to read).
  const std::string& configPath() const { return configPath_; }
  const std::string& classesPath() const { return classesPath_; }

  const Tmconfig& mc() const { return *mc_; }
  const TSNATable& SNATable() const { return *SNATable_; }
  const TListedValues& ListedValues() const { return *ListedValues_; }
  // The tables as the macro language reads them.
  const TMacroEnv& env() const { return env_; }
  TSystemClassFactory& scFactory() { return *scFactory_; }
  // Only after a start-up that ran every step.
  TSystemModelFactory& sysModFactory() { return *sysModFactory_; }

 private:
  TDataFiles files_;
  std::unique_ptr<Tmconfig> mc_;
  std::unique_ptr<TSNATable> SNATable_;
  std::unique_ptr<TListedValues> ListedValues_;
  TMacroEnv env_;
  std::unique_ptr<TSystemClassFactory> scFactory_;
  std::unique_ptr<TSystemModelFactory> sysModFactory_;
  bool started_ = false;
  std::string errorText_;
  std::string configPath_;
  std::string configOverride_;
  std::vector<std::string> startUpMessages_;
  std::vector<std::string> notices_;
  std::string classesPath_;
  std::string classesOverride_;
};

}  // namespace kavrel
