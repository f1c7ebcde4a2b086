#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logicEngine/model/logic_model.h"

// Undoable steps on the logic model alone. Each of execute, undo and redo
// answers 0 on success and -1 when the logic model raised an error, which is
// caught and kept in getLastError(); a failing step leaves the model as it was.
namespace kavrel {

class TLogicCommand {
 public:
  explicit TLogicCommand(TlogicModel& logicModel) : logicModel(logicModel) {}
  virtual ~TLogicCommand() = default;
  TLogicCommand(const TLogicCommand&) = delete;
  TLogicCommand& operator=(const TLogicCommand&) = delete;

  virtual int execute() = 0;
  virtual int undo() = 0;
  virtual int redo() = 0;
  virtual bool isUndoable() const { return undoable; }
  const std::string& getDescription() const { return description; }
  void setDescription(std::string d) { description = std::move(d); }
  const std::string& getLastError() const { return lastError; }

 protected:
  // Runs f, turning a raised error into `failure` with its text kept.
  template <typename F>
  int guarded(F&& f, int failure = -1) {
    try {
      f();
    } catch (const std::exception& e) {
      lastError = e.what();
      return failure;
    }
    lastError.clear();
    return 0;
  }

  TlogicModel& logicModel;
  bool undoable = true;
  std::string description;
  std::string lastError;
};

// Creation of a module inside modOwnerID; undo detaches it (giving back its
// name, labels and unique values), redo puts it back and reserves them again.
class TCmdCreateMod : public TLogicCommand {
 public:
  int undo() override;
  int redo() override;

  int getModuleID() const { return Module ? Module->getModuleID() : 0; }
  int getInputCount() const { return Module ? Module->getInputsCount() : 0; }
  int getOutputCount() const { return Module ? Module->getOutputsCount() : 0; }
  int getInputSID(int index) const;
  int getOutputSID(int index) const;
  std::string getInputLabel(int index) const;
  std::string getOutputLabel(int index) const;
  std::string getInputCaption(int index) const;
  std::string getOutputCaption(int index) const;
  std::string getModuleCaption() const { return Module ? Module->getCaption() : std::string(); }

 protected:
  TCmdCreateMod(TlogicModel& logicModel, int ownerID) : TLogicCommand(logicModel), modOwnerID(ownerID) {}

  Tmodule* Module = nullptr;            // the created module, attached or not
  std::unique_ptr<Tmodule> detached;  // held while undone
  int modOwnerID;
};

class TCmdCreateAMod : public TCmdCreateMod {
 public:
  TCmdCreateAMod(TlogicModel& logicModel, int ownerID, PModuleClass moduleClass);
  int execute() override;
  const std::string& getClassName() const { return className; }

 private:
  PModuleClass AModClass;
  std::string className;
};

class TCmdCreateCMod : public TCmdCreateMod {
 public:
  TCmdCreateCMod(TlogicModel& logicModel, int ownerID, std::string name);
  int execute() override;

 private:
  std::string CModName;
};

// Detaches a module (its links must be gone); undo puts it back at its
// former place among its siblings, so the generated program is unchanged.
class TCmdRemoveMod : public TLogicCommand {
 public:
  TCmdRemoveMod(TlogicModel& logicModel, int moduleID);
  int execute() override;
  int undo() override;
  int redo() override { return execute(); }

 private:
  int moduleID;
  int ownerID = 0;
  int index = 0;
  std::unique_ptr<Tmodule> Module;
};

// A new input (output) of a composed module.
class TCmdAddIO : public TLogicCommand {
 public:
  TCmdAddIO(TlogicModel& logicModel, int moduleID, bool input);
  int execute() override;
  int undo() override;
  int redo() override;
  int getIOID() const { return ioID; }

 private:
  int moduleID;
  bool input;
  int ioID = 0;
  const TInputOutput* created = nullptr;
  std::unique_ptr<TInputOutput> removed;
};

class TCmdAddInput : public TCmdAddIO {
 public:
  TCmdAddInput(TlogicModel& logicModel, int moduleID) : TCmdAddIO(logicModel, moduleID, true) {}
  int getInputSID() const { return getIOID(); }
};

class TCmdAddOutput : public TCmdAddIO {
 public:
  TCmdAddOutput(TlogicModel& logicModel, int moduleID) : TCmdAddIO(logicModel, moduleID, false) {}
  int getOutputID() const { return getIOID(); }
};

// Removal of an input (output); its failures answer 1. Undo puts the same
// object back at its former position.
class TCmdRmvIO : public TLogicCommand {
 public:
  TCmdRmvIO(TlogicModel& logicModel, int moduleID, int ioID, bool input);
  int execute() override;
  int undo() override;
  int redo() override { return execute(); }
  int getIOID() const { return ioID; }

 private:
  int moduleID;
  int ioID;
  bool input;
  int index = 0;
  std::unique_ptr<TInputOutput> removed;
};

class TCmdRmvInput : public TCmdRmvIO {
 public:
  TCmdRmvInput(TlogicModel& logicModel, int moduleID, int ioID) : TCmdRmvIO(logicModel, moduleID, ioID, true) {}
  int getInputSID() const { return getIOID(); }
};

class TCmdRmvOutput : public TCmdRmvIO {
 public:
  TCmdRmvOutput(TlogicModel& logicModel, int moduleID, int ioID) : TCmdRmvIO(logicModel, moduleID, ioID, false) {}
  int getOutputID() const { return getIOID(); }
};

class TCmdAddLink : public TLogicCommand {
 public:
  TCmdAddLink(TlogicModel& logicModel, int fromModuleId, int fromIOID, int toModuleId, int toIOID);
  int execute() override;
  int undo() override;
  int redo() override { return execute(); }

 private:
  int FromModuleId, FromIOID, ToModuleId, ToIOID;
};

// Removal of the link leaving an output; undo links it again to the target
// it had when first removed.
class TCmdRemoveLink : public TLogicCommand {
 public:
  TCmdRemoveLink(TlogicModel& logicModel, int fromModuleId, int fromIOID);
  int execute() override;
  int undo() override;
  int redo() override { return execute(); }

 private:
  int FromModuleId, FromIOID;
  int ToModuleId = -1, ToIOID = -1;
};

// A change of a module's own data (a property value, its name or caption,
// its generation preferences, head and foot texts, input and output
// captions, the order of its children). apply sets the new state and revert
// the former one, which the maker reads before the command runs; either may
// raise, and its text becomes the failure. Redo applies again.
class TCmdChangeModule : public TLogicCommand {
 public:
  TCmdChangeModule(TlogicModel& logicModel, int moduleID, std::string description, std::function<void()> apply,
                   std::function<void()> revert);
  int execute() override { return guarded(apply); }
  int undo() override { return guarded(revert); }
  int redo() override { return guarded(apply); }
  int getModuleID() const { return moduleID; }

 private:
  int moduleID;
  std::function<void()> apply;
  std::function<void()> revert;
};

// The class of some atomic modules replaced, each as resetModuleClass does
// (all checked to be atomic first). Undo puts back exactly what they had, their
// links included; redo puts back what the replacement left.
class TCmdReplaceModulesClass : public TLogicCommand {
 public:
  TCmdReplaceModulesClass(TlogicModel& logicModel, std::vector<int> ids, PModuleClass moduleClass,
                          std::string description);
  int execute() override {
    return guarded([this] { states = logicModel.resetModulesClass(ids, moduleClass); });
  }
  int undo() override {
    return guarded([this] { logicModel.swapModuleClassStates(states); });
  }
  int redo() override { return undo(); }
  const std::vector<int>& getModuleIDs() const { return ids; }

 private:
  std::vector<int> ids;
  PModuleClass moduleClass;
  // What the modules had before the last step.
  TlogicModel::TModuleClassStates states;
};

}  // namespace kavrel
