#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphEngine/commands.h"

namespace kavrel {

class TCommandProcessor;

// Told whenever canUndo, canRedo or the next undo or redo description
// changes (the Undo and Redo actions follow it without polling), and after
// each execute, undo or redo that changed its diagram, with what it changed
// (a scene updates only those items).
class ICommandProcessorListener {
 public:
  virtual void undoRedoChanged(const TCommandProcessor& /*processor*/) {}
  // A command was recorded, undone, redone, withdrawn or dropped: history() changed.
  virtual void undoHistoryChanged(const TCommandProcessor& /*processor*/) {}
  virtual void diagramChanged(const TGraphModel& /*diagram*/, const TDiagramChanges& /*changes*/) {}

 protected:
  ~ICommandProcessorListener() = default;
};

// The undo and redo stacks of one model. It owns every command it holds and
// passes each announced link identity change to all of them.
//
// Protocol: setCommand records a command (one that is not undoable is
// dropped, and the next executeCommand has nothing to run), executeCommand
// runs it. A command whose execute, undo or redo fails stays where it was
// (a failed execute leaves the stacks altogether), so the stacks always
// match the model; the failure's text is in getLastError(). Every operation
// that arrives while another runs does nothing.
class TCommandProcessor : public TCommandObserver {
 public:
  TCommandProcessor() = default;
  TCommandProcessor(const TCommandProcessor&) = delete;
  TCommandProcessor& operator=(const TCommandProcessor&) = delete;
  ~TCommandProcessor() {
    listeners.clear();  // they may be gone before the processor
    prepareToDie();
  }

  void setCommand(std::unique_ptr<TCommand> cmd);
  // The active command's answer; 0 when there is nothing to run.
  int executeCommand();
  int undo();
  int redo();
  // Undoes the last recorded command and forgets it, leaving nothing to redo
  // (a change the model then refuses, such as a move out of the diagram).
  int withdraw();
  int undoCount() const { return static_cast<int>(stackDone.size()); }
  int redoCount() const { return static_cast<int>(stackRedo.size()); }
  std::string getNextUndoDescription() const { return nextDescription(stackDone); }
  std::string getNextRedoDescription() const { return nextDescription(stackRedo); }
  void clearUndoRedoStacks();
  void linkIDChange(TGraphID oldID, TGraphID newID) override;
  // Whether a recorded command (a new module) may
  // bring back modules of the class, ignoring case.
  bool classNameUsedByUndoRedoCommands(const std::string& className) const;
  void prepareToDie() { clearUndoRedoStacks(); }
  const std::string& getLastError() const { return lastError; }
  // The command of the last execute, undo or redo that succeeded; none after a failure.
  const TCommand* lastStep() const { return lastStep_; }
  // Every command held, for an undo history list: the done ones oldest
  // first, then the ones that can be redone, the next to redo first;
  // `position` of them are done. Going to another position is a run of
  // undos or redos.
  struct THistory {
    std::vector<std::string> descriptions;
    int position = 0;
    bool operator==(const THistory&) const = default;
  };
  THistory history() const;
  bool canUndo() const { return !stackDone.empty(); }
  bool canRedo() const { return !stackRedo.empty(); }
  // Tells the listeners what changed on the diagram since `before`, when
  // anything did: the steps of the commands, and the changes a caller makes
  // to the diagram outside them.
  void reportDiagramChanges(const TGraphModel& diagram, const TDiagramState& before);
  // The diagram as it is, for reportDiagramChanges, when someone listens:
  // without listeners no copy of the diagram is made.
  std::optional<TDiagramState> stateForListeners(const TGraphModel& diagram) const {
    return listeners.empty() ? std::nullopt : std::optional<TDiagramState>(diagram.state());
  }
  // The same with copies of every object, for a diagram about to be made again.
  std::optional<TDiagramState> snapshotForListeners(const TGraphModel& diagram) const {
    return listeners.empty() ? std::nullopt : std::optional<TDiagramState>(diagram.snapshot());
  }
  void addListener(ICommandProcessorListener* l);
  void removeListener(ICommandProcessorListener* l);

 private:
  // What the listeners see: whether each stack can act, and its next description.
  struct TState {
    bool canUndo, canRedo;
    std::string undoText, redoText;
    int done, redoable;  // the history's length and position follow these
    bool offersAsBefore(const TState& b) const {
      return canUndo == b.canUndo && canRedo == b.canRedo && undoText == b.undoText && redoText == b.redoText;
    }
  };
  TState state() const {
    return {canUndo(), canRedo(), getNextUndoDescription(), getNextRedoDescription(), undoCount(), redoCount()};
  }
  // Tells the listeners when the state is no longer `before`.
  void changedFrom(const TState& before);
  // Runs one step of cmd and tells the listeners what it changed on its diagram.
  int runStep(TCommand& cmd, int (TCommand::*step)());

  using Stack = std::vector<std::unique_ptr<TCommand>>;
  std::string nextDescription(const Stack& s) const;
  // Runs the top of `from`; on success moves it onto `to`.
  int move(Stack& from, Stack& to, bool undoing);

  TCommand* activeCmd = nullptr;
  const TCommand* lastStep_ = nullptr;
  Stack stackDone;
  Stack stackRedo;
  bool executing = false;
  std::string lastError;
  std::vector<ICommandProcessorListener*> listeners;
};

}  // namespace kavrel
