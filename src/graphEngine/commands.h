#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphEngine/graph_model.h"
#include "graphEngine/graph_model_factory.h"
#include "graphEngine/logic_commands.h"
#include "logicEngine/classes/classes_storage.h"

// Undoable edits of a diagram: each changes the diagram and, through the
// logic commands it owns, the logic model. execute, undo and redo answer 0
// on success, otherwise the failing logic command's answer with its text in
// getLastError(); a command that fails leaves diagram and logic model as
// they were.
//
// Figures keep their graphic identities through undo and redo. A link gets a
// new identity each time it is created again: the command announces the pair
// (old, new) to its observers, which rewrite every identity they keep.
namespace kavrel {

class TCommandObserver {
 public:
  virtual void linkIDChange(TGraphID oldID, TGraphID newID) = 0;

 protected:
  ~TCommandObserver() = default;
};

class TCommand {
 public:
  TCommand(TGraphModel& graphModel, TlogicModel& logicModel);
  virtual ~TCommand() = default;
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;

  virtual int execute() = 0;
  virtual int undo() = 0;
  virtual int redo() = 0;
  virtual bool isUndoable() const { return undoable; }
  // Replaces old by new wherever the command keeps a link identity.
  virtual void linkIDChange(TGraphID oldID, TGraphID newID);
  // Whether undoing or redoing the command may bring back modules of the
  // class (ignoring case).
  virtual bool usesClassName(const std::string& /*className*/) const { return false; }

  const std::string& getDescription() const { return description; }
  void setDescription(std::string d) { description = std::move(d); }
  void registerObserver(TCommandObserver* o);
  void unregisterObservers() { observers.clear(); }
  const std::string& getLastError() const { return lastError; }
  // The diagram the command works on.
  const TGraphModel& diagram() const { return graphModel; }

 protected:
  int failed(const TLogicCommand& c, int answer);
  // Announces a re-created link's new identity and adopts it.
  void announceLinkID(TGraphID& own, TGraphID newID);
  void rememberSelection();
  void restoreSelection();
  void refreshFigure(TGraphID id);

  TGraphModel& graphModel;
  TlogicModel& logicModel;
  bool undoable = false;
  std::string description;
  std::vector<TCommandObserver*> observers;
  std::string lastError;
  bool avoidLinkIDUpdates = false;
  std::vector<TGraphID> selectedModulesGraphicIDs;
  std::vector<TGraphID> selectedLinksGraphicIDs;
};

// A module of the class dropped at a place of the diagram.
class TCmdNewModule : public TCommand {
 public:
  TCmdNewModule(TGraphModel& g, TlogicModel& l, PClassClass ccObj, int classID, TPoint at);
  int execute() override;
  int undo() override;
  int redo() override;
  const std::string& getClassName() const { return logicCommand->getClassName(); }
  bool usesClassName(const std::string& className) const override;
  TGraphID getGraphicID() const { return graphicID; }

 private:
  std::unique_ptr<TCmdCreateAMod> logicCommand;
  PClassClass ccObj;
  int classID;
  TGraphID graphicID = 0;
  TPoint graphicPositionXY;
  TModuleProperties saved;
};

class TCmdNewCompositeBlankModule : public TCommand {
 public:
  TCmdNewCompositeBlankModule(TGraphModel& g, TlogicModel& l, TPoint at);
  int execute() override;
  int undo() override;
  int redo() override;
  TGraphID getGraphicID() const { return graphicID; }

 private:
  std::unique_ptr<TCmdCreateCMod> logicCommand;
  TGraphID graphicID = 0;
  TPoint graphicPositionXY;
  TModuleProperties saved;
};

// A new input (output) of the module shown, with its node.
class TCmdNewCompositeModuleIO : public TCommand {
 public:
  int execute() override;
  int undo() override;
  int redo() override;

 protected:
  TCmdNewCompositeModuleIO(TGraphModel& g, TlogicModel& l, TPoint at, bool input);

 private:
  std::unique_ptr<TCmdAddIO> logicCommand;
  bool input;
  TGraphID graphicID = 0;
  TPoint graphicPositionXY;
  TModuleProperties saved;
};

class TCmdNewCompositeModuleInput : public TCmdNewCompositeModuleIO {
 public:
  TCmdNewCompositeModuleInput(TGraphModel& g, TlogicModel& l, TPoint at) : TCmdNewCompositeModuleIO(g, l, at, true) {}
};

class TCmdNewCompositeModuleOutput : public TCmdNewCompositeModuleIO {
 public:
  TCmdNewCompositeModuleOutput(TGraphModel& g, TlogicModel& l, TPoint at) : TCmdNewCompositeModuleIO(g, l, at, false) {}
};

// Recorded when a move or resize of the selection starts, after which the
// objects move: execute does nothing, undo and redo swap the two states.
class TCmdMoveResize : public TCommand {
 public:
  TCmdMoveResize(TGraphModel& g, TlogicModel& l);
  int execute() override { return 0; }
  int undo() override;
  int redo() override;
  void linkIDChange(TGraphID oldID, TGraphID newID) override;

 private:
  void apply(const std::vector<TModuleProperties>& modules, const std::vector<TLinkProperties>& links,
             std::vector<TModuleProperties>* modulesNow, std::vector<TLinkProperties>* linksNow);

  std::vector<TModuleProperties> modulesPropOry, modulesPropNew;
  std::vector<TLinkProperties> linksPropOry, linksPropNew;
};

// Made after the user drew a link, which is the one selected object.
class TCmdNewLink : public TCommand {
 public:
  TCmdNewLink(TGraphModel& g, TlogicModel& l);
  int execute() override;
  int undo() override;
  int redo() override;
  void linkIDChange(TGraphID oldID, TGraphID newID) override;
  TGraphID getLinkGraphicID() const { return linkGraphicID; }

 private:
  std::unique_ptr<TCmdAddLink> logicCommand;
  TGraphID linkGraphicID = 0;
  TGraphID sourceModuleGraphicID = 0, sourceIOGraphicID = 0, targetModuleGraphicID = 0, targetIOGraphicID = 0;
};

// Made after the user moved one end of the selected link to another port
// (the diagram already shows the new end).
class TCmdLinkEndChanged : public TCommand {
 public:
  int execute() override;
  int undo() override;
  int redo() override;
  void linkIDChange(TGraphID oldID, TGraphID newID) override;

 protected:
  TCmdLinkEndChanged(TGraphModel& g, TlogicModel& l, TGraphID oldModule, TGraphID oldPort, TGraphID newModule,
                     TGraphID newPort, bool source);

 private:
  // Draws the link again with the given end, keeping its break points.
  void redraw(TGraphID module, TGraphID port);

  bool source;
  TGraphID linkGraphicID = 0;
  TGraphID oldModule, oldPort, newModule, newPort;
  std::unique_ptr<TCmdRemoveLink> removeCommand;
  std::unique_ptr<TCmdAddLink> addCommand;
};

class TCmdLinkSourceChanged : public TCmdLinkEndChanged {
 public:
  TCmdLinkSourceChanged(TGraphModel& g, TlogicModel& l, TGraphID oldModule, TGraphID oldPort, TGraphID newModule,
                        TGraphID newPort)
      : TCmdLinkEndChanged(g, l, oldModule, oldPort, newModule, newPort, true) {}
};

class TCmdLinkTargetChanged : public TCmdLinkEndChanged {
 public:
  TCmdLinkTargetChanged(TGraphModel& g, TlogicModel& l, TGraphID oldModule, TGraphID oldPort, TGraphID newModule,
                        TGraphID newPort)
      : TCmdLinkEndChanged(g, l, oldModule, oldPort, newModule, newPort, false) {}
};

// A break point of the active link at the cursor (useCursor) or where the
// context menu was opened.
class TCmdNewBreakPoint : public TCommand {
 public:
  TCmdNewBreakPoint(TGraphModel& g, TlogicModel& l, bool useCursor);
  int execute() override;
  int undo() override;
  int redo() override;
  void linkIDChange(TGraphID oldID, TGraphID newID) override;

 private:
  TGraphID link_graphic_ID = 0;
  int index_point = -1;
  TPoint target_XY;
};

class TCmdDeleteBreakPoint : public TCommand {
 public:
  TCmdDeleteBreakPoint(TGraphModel& g, TlogicModel& l, bool useCursor);
  int execute() override;
  int undo() override;
  int redo() override { return execute(); }
  void linkIDChange(TGraphID oldID, TGraphID newID) override;

 private:
  TGraphID link_graphic_ID = 0;
  int index_point = -1;
  TPoint target_XY;
};

// Deletion of the selection with every link attached to it.
class TCmdDelete : public TCommand {
 public:
  static constexpr int kCanDelete = 0;
  static constexpr int kIOLinkedAbove = 1;  // a selected node's input or output is linked one level up
  static constexpr int kNothingSelected = 2;

  TCmdDelete(TGraphModel& g, TlogicModel& l, const TClassesStorage& classes);
  int execute() override;
  int undo() override;
  int redo() override;
  void linkIDChange(TGraphID oldID, TGraphID newID) override;
  int getDeleteErrorType() const { return DeleteErrorType; }

 private:
  struct TSavedLink {
    TLinkProperties props;
    std::string caption;
  };
  int runLogic();  // in order; on a failure the steps run are undone
  void deleteFromDiagram();
  void stashRecords();

  const TClassesStorage& classes;
  bool flagCanDelete = false;
  int DeleteErrorType = kCanDelete;
  std::vector<TModuleProperties> deletedModulesList;
  std::vector<TSavedLink> deletedLinksList;
  std::vector<std::unique_ptr<TLogicCommand>> logicComands;
  // The figure records of deleted composed modules and everything below them.
  std::vector<TPersistentGraphModule> stashedRecords;
};

// A change of one module's data through its logic command: the diagram
// only shows it, so every figure, the diagram's caption, the nodes' hints and
// the links' captions are read again after each step (a child's texts may
// read a property of the module changed).
class TCmdModuleChange : public TCommand {
 public:
  TCmdModuleChange(TGraphModel& g, TlogicModel& l, std::unique_ptr<TCmdChangeModule> change);
  int execute() override { return step(&TLogicCommand::execute); }
  int undo() override { return step(&TLogicCommand::undo); }
  int redo() override { return step(&TLogicCommand::redo); }
  int getModuleID() const;

 private:
  int step(int (TLogicCommand::*run)());

  std::unique_ptr<TCmdChangeModule> logicCommand;
};

// The class of atomic modules replaced anywhere in the model. The figures of
// those modules in this diagram are drawn again for the class each step
// leaves them (same identity, place and size; ports and links as the step
// left them), and every link drawn again is announced with its new identity.
class TCmdReplaceClass : public TCommand {
 public:
  TCmdReplaceClass(TGraphModel& g, TlogicModel& l, const TClassesStorage& classes,
                   std::unique_ptr<TCmdReplaceModulesClass> change, PClassClass replacement);
  int execute() override { return step(&TLogicCommand::execute); }
  int undo() override { return step(&TLogicCommand::undo); }
  int redo() override { return step(&TLogicCommand::redo); }
  void linkIDChange(TGraphID oldID, TGraphID newID) override;

 private:
  // A link at one of the figures, by its logic ends: drawn again with its
  // break points when the same ends are linked again.
  struct TKeptLink {
    TLogicEnd from, to;
    TGraphID id = 0;
    TBreakPoints points;
  };
  int step(int (TLogicCommand::*run)());

  const TClassesStorage& classes;
  std::unique_ptr<TCmdReplaceModulesClass> logicCommand;
  PClassClass replacement;
  // By module: its figure as the other state drew it.
  std::map<int, TModuleProperties> otherFigures;
  std::vector<TKeptLink> keptLinks;
};

}  // namespace kavrel
