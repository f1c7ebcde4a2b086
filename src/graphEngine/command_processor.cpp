/*
 * Runs the commands of one model through two stacks. setCommand puts a command on the done stack
 * and drops everything redoable, and executeCommand runs it. undo and redo move the top command
 * between the stacks through move and runStep. runStep raises the executing flag for the step, so
 * any operation arriving meanwhile returns at once, and when listeners exist it compares the
 * diagram before and after the step. changedFrom compares the TState taken before each operation
 * with the one after to choose which listener calls go out.
 */
#include "graphEngine/command_processor.h"

#include <algorithm>

#include "common/text_utils.h"

namespace kavrel {

namespace {

// Set for the length of one operation.
class TExecuting {
 public:
  // Raises the flag and lowers it on destruction, so an exception from the step still clears it.
  explicit TExecuting(bool& flag) : flag_(flag) { flag_ = true; }
  ~TExecuting() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

void TCommandProcessor::addListener(ICommandProcessorListener* l) {
  // Null and already registered listeners are ignored, so each listener hears every event once.
  if (l && std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
}

void TCommandProcessor::removeListener(ICommandProcessorListener* l) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
}

void TCommandProcessor::changedFrom(const TState& before) {
  const TState after = state();
  const auto tell = [this](void (ICommandProcessorListener::*what)(const TCommandProcessor&)) {
    const std::vector<ICommandProcessorListener*> now = listeners;  // a listener may drop itself
    for (ICommandProcessorListener* l : now) (l->*what)(*this);
  };
  // Example: undoing the only done command turns canUndo off and canRedo on, so undoRedoChanged
  // fires. done going 1 to 0 and redoable going 0 to 1 also fires undoHistoryChanged.
  if (!after.offersAsBefore(before)) tell(&ICommandProcessorListener::undoRedoChanged);
  if (after.done != before.done || after.redoable != before.redoable) tell(&ICommandProcessorListener::undoHistoryChanged);
}

TCommandProcessor::THistory TCommandProcessor::history() const {
  THistory h;
  for (const auto& c : stackDone) h.descriptions.push_back(c->getDescription());
  // The top of the redo stack is the next to redo, so that stack is read from the back.
  for (auto c = stackRedo.rbegin(); c != stackRedo.rend(); ++c) h.descriptions.push_back((*c)->getDescription());
  h.position = undoCount();
  return h;
}

int TCommandProcessor::runStep(TCommand& cmd, int (TCommand::*step)()) {
  const std::optional<TDiagramState> before = stateForListeners(cmd.diagram());
  int answer = 0;
  {
    TExecuting running(executing);
    answer = (cmd.*step)();
  }
  // Changes are reported whatever the step's answer.
  if (before) reportDiagramChanges(cmd.diagram(), *before);
  lastStep_ = answer == 0 ? &cmd : nullptr;
  return answer;
}

void TCommandProcessor::reportDiagramChanges(const TGraphModel& diagram, const TDiagramState& before) {
  const TDiagramChanges changes = diagram.changesSince(before);
  if (changes.empty()) return;
  const std::vector<ICommandProcessorListener*> now = listeners;
  for (ICommandProcessorListener* l : now) l->diagramChanged(diagram, changes);
}

void TCommandProcessor::setCommand(std::unique_ptr<TCommand> cmd) {
  // Ignored while a step runs. A command that cannot be undone is destroyed when cmd leaves scope,
  // and clearing activeCmd leaves executeCommand nothing to run.
  if (executing || !cmd) return;
  if (!cmd->isUndoable()) {
    activeCmd = nullptr;
    return;
  }
  const TState before = state();
  cmd->registerObserver(this);
  // A new command ends every redo. Each command dropped is unregistered from its observers before
  // it is destroyed.
  for (auto& c : stackRedo) c->unregisterObservers();
  stackRedo.clear();
  lastStep_ = nullptr;
  activeCmd = cmd.get();
  stackDone.push_back(std::move(cmd));
  changedFrom(before);
}

int TCommandProcessor::executeCommand() {
  if (executing || !activeCmd) return 0;
  const TState before = state();
  const int answer = runStep(*activeCmd, &TCommand::execute);
  if (answer != 0) {
    // It changed nothing: it must not be undone.
    lastError = activeCmd->getLastError();
    // The command is popped only when it is the top, where setCommand put it.
    if (!stackDone.empty() && stackDone.back().get() == activeCmd) stackDone.pop_back();
    activeCmd = nullptr;
  }
  changedFrom(before);
  return answer;
}

int TCommandProcessor::move(Stack& from, Stack& to, bool undoing) {
  if (executing || from.empty()) return 0;
  const TState before = state();
  TCommand* cmd = from.back().get();
  activeCmd = cmd;
  const int answer = runStep(*cmd, undoing ? &TCommand::undo : &TCommand::redo);
  // On failure the command stays on from and nothing moves, so the listeners are not told.
  if (answer != 0) {
    lastError = cmd->getLastError();
    return answer;
  }
  to.push_back(std::move(from.back()));
  from.pop_back();
  changedFrom(before);
  return 0;
}

int TCommandProcessor::undo() { return move(stackDone, stackRedo, true); }

int TCommandProcessor::withdraw() {
  if (executing || stackDone.empty()) return 0;
  // undo leaves the command on top of the redo stack, from where it is then dropped.
  if (const int answer = undo(); answer != 0) return answer;
  const TState before = state();
  stackRedo.back()->unregisterObservers();
  stackRedo.pop_back();
  lastStep_ = nullptr;
  changedFrom(before);
  return 0;
}

int TCommandProcessor::redo() { return move(stackRedo, stackDone, false); }

std::string TCommandProcessor::nextDescription(const Stack& s) const {
  if (s.empty()) return {};
  // The text a listener sees if it asks during a step.
  if (executing) return "Working... Please wait!";
  return s.back()->getDescription();
}

void TCommandProcessor::clearUndoRedoStacks() {
  const TState before = state();
  for (Stack* s : {&stackDone, &stackRedo}) {
    for (auto& c : *s) c->unregisterObservers();
    s->clear();
  }
  activeCmd = nullptr;
  lastStep_ = nullptr;
  changedFrom(before);
}

void TCommandProcessor::linkIDChange(TGraphID oldID, TGraphID newID) {
  bool activeSeen = false;
  // The active command is told separately only when neither stack holds it, so no command hears a
  // change twice.
  for (Stack* s : {&stackDone, &stackRedo})
    for (auto& c : *s) {
      activeSeen = activeSeen || c.get() == activeCmd;
      c->linkIDChange(oldID, newID);
    }
  if (activeCmd && !activeSeen) activeCmd->linkIDChange(oldID, newID);
}

bool TCommandProcessor::classNameUsedByUndoRedoCommands(const std::string& className) const {
  for (const Stack* s : {&stackDone, &stackRedo})
    for (const auto& c : *s)
      if (c->usesClassName(className)) return true;
  return false;
}

}  // namespace kavrel
