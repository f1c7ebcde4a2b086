#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/edit_result.h"
#include "common/message_dialog.h"
#include "common/model_for_simulations.h"
#include "gpssModel/model_problems.h"
#include "gpssModel/system_model_factory.h"
#include "graphEngine/command_processor.h"
#include "graphEngine/graph_model.h"
#include "graphEngine/object_inspector.h"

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

// Told of each change of the model with the identifiers concerned, so that a
// tree or a list updates only what changed, without comparing or polling.
// Events come after the change, in the order listed within one edit; each has
// an empty default so an observer overrides only what it shows.
class TGPSSModelObserver {
 public:
  virtual ~TGPSSModelObserver() = default;
  // A composed module appeared (made, pasted, imported, embedded, or brought
  // back by undo or redo); owners are announced before what they hold.
  virtual void compositeBlankModuleCreated(int /*id*/, int /*ownerID*/, const std::string& /*caption*/) {}
  // A composed module went away; what it held is announced before it.
  virtual void compositeModuleDeleted(int /*id*/) {}
  // A module's name or shown caption changed.
  virtual void setModuleCaption(int /*id*/) {}
  // A module's property values changed, or values or caption it reads from
  // an owner, or the picture its figure draws.
  virtual void modulePropertiesChanged(int /*id*/) {}
  // The diagram shown is now composed module id's.
  virtual void CompositeModuleSelected(int /*id*/) {}
  virtual void marksChanged() {}
  // The whole model was replaced (read, emptied): rebuild.
  virtual void refreshTreeView() {}
  // The model's own classes changed (embedded, added, renamed, deleted, imported).
  virtual void classListsChanged() {}
  // changesPendingForSave() changed, whatever changed it.
  virtual void changesPendingChanged(bool /*pending*/) {}
  // The diagram's selection changed: the inspector shows inspectedModuleID()
  // (id; -1 for none) afresh.
  virtual void inspectedModuleChanged(int /*id*/) {}
  // The rows of problems() changed.
  virtual void problemsChanged() {}
};

// One step of the shown diagram's path, for a breadcrumb.
struct TDiagramPathStep {
  int logicID = 0;
  std::string name;
  bool operator==(const TDiagramPathStep&) const = default;
};

// A module figure's rectangle in its owner's diagram.
struct TModuleRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TModuleRect&) const = default;
};

// Everything the module preferences dialog edits of one composed module.
struct TModulePreferences {
  std::string name;
  std::string caption;  // as typed, its "[...]" references unresolved
  TGenPreferences preferences;
  THeadAndFoot headAndFoot;
  // One entry per input (output), in order; an entry with an empty name is ignored.
  std::vector<TLogicIODescription> inputs, outputs;
  std::vector<std::string> order;  // the children's names in generation order
  enum class Picture { Keep, Clear, Set };
  Picture pictureChange = Picture::Keep;
  std::string picture;  // JPEG bytes as upper-case hex, for Set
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
  const TClassesStorage& getClasses() const { return classes_; }
  TGraphRecordStore& getGraphRecords() { return graph_; }
  TModelParts parts() { return {logic_, classes_, graph_}; }

  // --- Life ---
  void loadBlankModel();
  // The factory's answer; 0 and 1 leave the model open and saved, else blank.
  int load(const std::string& path, TSystemModelFactory& factory);
  // Throws kavrel::Error and keeps the changes pending when the save fails.
  void save(const std::string& path, TSystemModelFactory& factory);
  // The one routine every model document is written through: whole or not
  // at all (a temporary file renamed over the old one, whose permissions it
  // keeps). Throws kavrel::Error naming the file when it cannot be written.
  static void writeModelDocument(const std::string& path, const std::string& text);
  void CloseModel();

  void setSaveFileName(const std::string& name) { saveFileName_ = name; }
  const std::string& getSaveFileName() const { return saveFileName_; }
  void notifyChangesHasBeenSaved() { setChangesPending(false); }
  // Marks the model changed, announces the changes to the observers and
  // tells the monitors.
  void notifyChangesPendingForSave();
  bool changesPendingForSave() const { return changesPending_; }

  // --- Observers (the tree, the class lists, the save action) ---
  void addObserver(TGPSSModelObserver* o);
  void removeObserver(TGPSSModelObserver* o);

  // --- Monitors ---
  void addMonitor(IModelMonitor* m);
  void notifyMonitors();
  void enebleNotifications();
  void diseaableNofications() { notifications_ = false; }
  void removeMonitors();
  void notifyMonitorSelectedModule(const std::vector<int>& selected);

  // --- Program and marks ---
  std::string getGPSSModelName() const override { return logic_.getModelName(); }
  // The generated program, made again only when asked for after a change:
  // every edit, undo and redo, class operation, paste, import, embed and
  // read puts it out of date. A change made straight through the parts is
  // announced with notifyChangesPendingForSave, which does the same. The
  // line map (getLinesfromSelectedModules, getLocationByLine) is the one of
  // the last program generated.
  std::vector<std::string> getCodeLines() override;
  bool programOutOfDate() const { return programOutOfDate_; }
  void marckWhoWrite(int line);
  // Marks the modules that hold the text, as the search options say.
  void markWhoHas(const std::string& text, const TSearchSetings& options);
  void markOnCodeLine(int line, const std::string& text, int kind) override;
  void resetMarks() override;
  // Tells the observers that the marks are to be shown again.
  void highlightModel() override;
  std::string getLocationByLine(int line) const override { return logic_.getTraceByLine(line); }
  std::vector<int> getLinesfromSelectedModules(const std::vector<int>& selected) const override;
  void setSimResult(int current, int entry, int line) override { logic_.setSimResult(current, entry, line); }
  void resetSimResult() override { logic_.resetSimResult(); }
  void showSimResult(bool visible) override { showSimResult_ = visible; }
  void markCeroEntries() override { logic_.getMainModule().markWarnigCeroEntry(); }
  // Kept as problems, each on the module that wrote its line.
  void simulationErrors(const std::vector<TCodeLineMessage>& compile,
                        const std::vector<TCodeLineMessage>& runTime) override;
  bool simResultShown() const { return showSimResult_; }

  // --- Problems ---
  // What the core found wrong with the model: what could not be kept when
  // it was read, the last refused value per module, what the last
  // generation found (a failing module, unconnected outputs) and what the
  // last compile or run ended with. A read or a blank model starts the list
  // anew; rows follow their modules' paths and go with their modules; the
  // compile and run-time rows go when the program generated changes. The
  // observers hear problemsChanged.
  const TModelProblems& problems() const { return problems_; }
  // Generates the program when it is out of date, so that what generation
  // finds is listed. Never throws: a failing generation is a problem row.
  void refreshProblems();
  // Shows the diagram that holds module id and selects the module there;
  // for the main module, its own diagram with nothing selected. Throws
  // kavrel::Error for a module that is missing.
  void showModule(int id);
  // The counters of module id while they are shown; empty otherwise.
  std::vector<std::string> refreshSimResult(int id) const;

  // --- Editing (gpss_model_editing.cpp) ---
  // Every edit answers a TEditResult and shows nothing: the caller shows an
  // error (titled with errorTitleKey of its code) and the notices. A diagram
  // edit is an undoable command over the diagram shown: made, recorded,
  // executed; on success the diagram is written into the figure records,
  // the model marked changed and the monitors told. A failed edit changes
  // nothing.
  //
  // The undo and redo stacks hold the edits of one diagram: they are emptied
  // when another diagram is shown and by class operations (but for class
  // replacements, which are undoable steps), paste, import and embed. The
  // id-based edits (createModuleIn, createCompositeModuleIn) show the owner's
  // diagram first; the edits of a module's data (properties,
  // name, caption, preferences, head and foot, input and output captions,
  // order of the children) act on any module without changing the diagram.
  //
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
  // modules imported or pasted): the stacks and the kept diagrams are
  // dropped and the diagram shown is made again from the logic model and
  // the records. The
  // processor's listeners hear how the new diagram differs from the old
  // (figures keep their identities through the records); when the module
  // shown is gone, the observers hear that the main diagram is shown.
  void refreshActiveView();
  // The diagrams are kept per composed module once made: showing one again
  // does not make it anew. Whether module id's diagram is kept.
  bool viewIsCached(int id) const { return views_.count(id) != 0; }
  // Drops every kept diagram (the one shown too) and empties the undo and
  // redo stacks, whose commands refer to the diagram shown; the next one
  // asked for is made from the logic model and the records.
  void clearAllCachedViews();
  // Drops the kept diagrams of modules that are no longer composed modules
  // of the model, and the figure records of modules no longer in it with
  // every record below them, so that a diagram made next comes from the
  // logic model and fresh records. Answers the modules whose diagrams went,
  // in id order. Runs whenever another diagram is shown.
  std::vector<int> garbageCollector();

  // A module of the class at `at` in the diagram of composed module ownerID;
  // the result's id is the new module's.
  TEditResult createModuleIn(int ownerID, const std::string& className, TPoint at);
  // A composed module "NuevoModulo" at `at` in the diagram of ownerID.
  TEditResult createCompositeModuleIn(int ownerID, TPoint at);
  // A new input (output) of composed module moduleID, its node at `at` in
  // the module's own diagram; refused for the main module.
  TEditResult createModuleIOIn(int moduleID, bool input, TPoint at);
  // A link from output fromIO of module fromModule (or from a composed
  // module's own input, leading inward) to input toIO of toModule, in the
  // diagram where it is drawn (shown first).
  TEditResult linkModules(int fromModule, int fromIO, int toModule, int toIO);
  // Deletes the link leaving that output (or own input), as a deletion of it on its diagram.
  TEditResult unlinkModule(int fromModule, int fromIO);
  // A module of the class at (x, y) of the diagram shown.
  TEditResult CreateModule(const std::string& className, int x, int y);
  // A class dropped at (x, y): the place is rounded down to the grid and,
  // when a free output above was within reach, the new module is lined up
  // below or beside it and linked to it (two undoable steps).
  TEditResult dragDrop(const std::string& className, int x, int y);
  // At the pointer (useCursor) or where the context menu was opened.
  TEditResult CreateCompositeBlankModule(bool useCursor);
  TEditResult NewActiveModuleInput(bool useCursor);
  TEditResult NewActiveModuleOutput(bool useCursor);
  // The user drew a link between the ports; it is drawn here when the
  // diagram does not show it yet, and refused by the linking rules.
  TEditResult linkCreated(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule, TGraphID targetPort);
  // The user moved an end of the selected link from the old port to the new.
  TEditResult linkSourceChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort);
  TEditResult linkTargetChanged(TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort);
  // A move or resize of the selection starts: recorded, not executed. The
  // caller then moves the objects and calls endMoveResize.
  void BeginMoveResize();
  TEditResult endMoveResize();
  // The selected figures to the nearest multiple of p in each coordinate, as
  // one undoable move; NothingDone when none moves, NotValid for p < 1.
  TEditResult alineSelectedModules(int p);
  TEditResult newLinkPoint(bool useCursor);
  TEditResult deleteLinkPoint(bool useCursor);
  // NothingDone with nothing selected; NotValid ("DLG_ERRIOUSED") when a
  // selected input or output node is linked one level up.
  TEditResult deleteSelectedObjects();
  // NothingDone, with a notice, when the stack is empty.
  TEditResult undo();
  TEditResult redo();
  // Undoes or redoes until `position` commands of the processor's history()
  // are done, one step at a time (the first failure stops there and is the
  // answer); NotValid for a position outside the history, NothingDone
  // when already there.
  TEditResult undoRedoTo(int position);

  // One value of module id as the inspector's rows name them ("Nombre",
  // "Etiqueta" or a property; "Clase" is refused), both trimmed; an undoable
  // step. A unique value that is taken gets a free variant, and the result a
  // notice naming the value given.
  TEditResult setModuleProperty(int id, const std::string& key, const std::string& value);
  // The inspector's row written for the one selected module, or for the
  // module shown when nothing is selected; NothingDone without a target.
  TEditResult setActiveModulePropertySayObjectInspector(const std::string& key, const std::string& value);
  // The module the inspector shows and writes: the shown diagram's module
  // when nothing is selected, the selected module when it is the only thing
  // selected, else none (-1).
  int inspectedModuleID();
  // The diagram's selection changed (a click, a rubber band, a key): its
  // reports (TGraphModel::selectionEvents), acted on: the monitors mark the
  // program lines of the selected modules (none when nothing is), the
  // observers hear the module the inspector now shows.
  std::vector<TSelectionNotice> selectionChanged();
  // Its rows; none when no module is inspected.
  std::vector<TInspectorRow> inspectorRows();
  // The module preferences of composed module id, as one undoable step.
  TEditResult setModulePreferences(int id, const TGenPreferences& preferences, const THeadAndFoot& headAndFoot);
  // The captions of the inputs (outputs) named in the list.
  TEditResult setInputsDescription(int id, const std::vector<TLogicIODescription>& list) {
    return setIOsDescription(true, id, list);
  }
  TEditResult setOutputsDescription(int id, const std::vector<TLogicIODescription>& list) {
    return setIOsDescription(false, id, list);
  }
  // The generation order of the children of composed module id.
  TEditResult ChangeModuleOrderOf(int id, const std::vector<std::string>& names);

  // --- The module preferences of a composed module, as its dialog edits them ---
  // The figure's rectangle in the owner's diagram; all zero for the main
  // module (and for a module without a figure).
  TModuleRect getModuleRect(int id) const;
  // The five generation flags on, the four comment flags off.
  TGenPreferences GetGenPreferencesDefault() const { return getGenPreferencesDefault(); }
  TModulePreferences getModulePreferences(int id) const;
  // All of them as one undoable step, checked whole first: a refused name
  // ("Error: nombre de módulo inválido.", "Error: nombre de módulo
  // duplicado.") or picture ("MAIN_NOT_ALLOW_IMAGE") changes nothing, and a
  // step that fails on the way takes back the ones before it.
  TEditResult applyModulePreferences(int id, const TModulePreferences& p);
  // The preferences and head and foot of composed module id, then its nine
  // handed-down flags copied to every composed module below it, as one
  // undoable step.
  TEditResult ProrrogeGenPreferen(int id, const TGenPreferences& preferences, const THeadAndFoot& headAndFoot);
  std::vector<std::string> getModelClassesNames() const { return classes_.getModelClassesNames(); }
  // The free variant of a class name among the model's and the system's
  // classes (letter case ignored): a new model class under it hides none.
  std::string uniqueClassName(const std::string& name) const;

  // --- Legends and identifier labels: hidden in a new facade, then the
  // same on every diagram shown, never saved. Showing or hiding them, and a
  // legend's new text, reach the command processor's listeners as changes
  // of the diagram shown (lookChanged, changed figures).
  bool hasVisibleLeyends() const { return visibleLeyends_; }
  bool hasVisibleIdLabels() const { return visibleIdLabels_; }
  // The legend of module id: its name (with its class), then each visible property.
  std::string findLeyend(int id) const { return logic_.getModuleLeyend(id); }
  // Hides them when shown, else shows them.
  void ShowHideLeyends();
  void ShowHideIdLabels();
  // The diagram shown follows the choice; while legends are shown every
  // module figure's legend is set to its findLeyend text.
  void updateLeyends();
  void updateIdLabels();

  // The modules from the main one down to the one whose diagram is shown.
  std::vector<TDiagramPathStep> diagramPath();
  // The tooltip of a figure of the diagram shown: its module's inspector
  // rows as "label: value", one a line (an atomic module's class first); a
  // node's is its input's or output's hint; none for no figure.
  std::string figureTooltip(TGraphID figure);

  std::vector<int> getSelectedModulesLogicIDs();
  // Selects every figure and link of the shown diagram. This and
  // selectModulesByLogicID reach the processor's listeners as a change of
  // the diagram's selection; selectionChanged then tells the rest.
  void selectAllOnView();
  // The shown diagram's name for file names: " - " + its module's name, or
  // nothing for the main module's diagram.
  std::string getActiveViewName() const;
  void selectModulesByLogicID(const std::vector<int>& ids);
  TCommandProcessor& getCommandProcessor() { return cmdProcessor_; }
  // --- Classes, import and export ---
  // Every class operation marks the model changed; all but the replacements
  // (undoable steps, whose modules may be in any diagram) empty the undo and
  // redo stacks. Questions are asked on the dialog given; an operation the
  // user declines answers NothingDone, one refused answers the refusal (an
  // error whose title errorTitleKey gives), and neither changes anything.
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
  // The system classes a class list shows greyed: those a model class of
  // the same name hides, in the system's order.
  std::vector<std::string> hiddenSystemClasses() const;
  bool CanDragOver(const std::string& className, bool systemClass) const {
    return !systemClass || !systemClassIsHidden(className);
  }
  // Dropping a system class on the model classes: asks "DLG_EMBMODSHURE";
  // on yes a copy becomes a model class and every module of the system
  // class moves to it.
  TEditResult embedSystemClass(const std::string& name, IMessageDialog& dialog);
  // Refused with the text of "EMBB_CLASS_EXISTS_IN_MODEL", adding none, when
  // a name is already a model class.
  TEditResult addModelClass(const PClassClass& c) { return addModelClasses({c}); }
  TEditResult addModelClasses(const std::vector<PClassClass>& classes);
  // Whole-model replacement: the classes in use, and the candidates listed
  // as "name (Modelo)" or "name (Sistema)", sorted.
  std::vector<std::string> replaceClassCurrentCandidates() const { return getUsedClassesNames(); }
  std::vector<std::string> replaceClassNewCandidates() const;
  // The catalogue key of the refusal, "" when the choice can be accepted.
  static std::string checkReplaceClass(const std::string& current, const std::string& replacement);
  // Moves every module of class current to the listed class replacement,
  // as one undoable step (NothingDone when no module has the class): undo
  // gives the modules back their class, properties, inputs, outputs and
  // links exactly as they were, wherever they are.
  TEditResult replaceClass(const std::string& current, const std::string& replacement);
  // The classes module id may change to (listed as above), its own class left out.
  std::vector<std::string> replaceIntanceClassCandidates(int id) const;
  // The same for module id alone; the result's id is the module's.
  TEditResult replaceIntanceClass(int id, const std::string& replacement);
  // The class a listed candidate (or a class in use) names, none when there
  // is no such class.
  PClassClass listedClass(const std::string& listed) const;
  // "Alta", "Media" or "Baja": how well the listed replacement fits where
  // the listed current class is used; "" unless both name classes.
  std::string testClassCompatibility(const std::string& current, const std::string& replacement) const;
  // Refuses an empty name, the name of another model class, and the name of
  // a system class that modules of the model use (they would change class
  // when the model is read again).
  TEditResult renameModelClass(const std::string& oldName, const std::string& newName);
  // A new, empty model class as the class editor starts it: 100 x 50.
  PClassClass newModelClass() const;
  // What the class editor's checks need to know of this model (the name
  // check compares with originalName, the name when editing began).
  TClassAcceptance classAcceptance(const std::string& originalName) const;
  // An edited class takes the place of the model class originalName (the
  // editor worked on a clone): the modules of the old class move to it and
  // the diagrams are made again. A new class (originalName empty) is added.
  TEditResult acceptEditedClass(const std::string& originalName, const PClassClass& edited);
  // Asks "DLG_DELMODCLASS"; a class in use is refused with "DLG_ERRDELMODCLASS".
  TEditResult deleteModelClass(const std::string& name, IMessageDialog& dialog);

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
  // Import and Paste answer the factory's reading: Done when the modules
  // joined the model, with a notice listing the classes adapted to the
  // model's own when there were some; NotValid with the factory's message
  // when the modules use classes that neither the model nor the system has
  // (the factory's getMissingClasses names them); Failed with its message
  // when the file or stream could not be read. Only Done changes the model.
  TEditResult importModule(const std::string& path, int ownerID, const TPlacement& placement,
                           TSystemModelFactory& factory);
  // Copy: the modules, all children of ownerID, into the clipboard; with
  // none the clipboard is left as it was and the answer is NothingDone. A
  // module of another diagram is refused (NotValid), the clipboard kept.
  TEditResult copyModules(const std::vector<int>& ids, int ownerID, std::string& clipboard,
                          TSystemModelFactory& factory);
  // Cut: Copy, then the modules deleted by the undoable delete command over
  // the diagram of ownerID (shown for it). The clipboard changes only when
  // both succeed.
  TEditResult cutModules(const std::vector<int>& ids, int ownerID, std::string& clipboard, TSystemModelFactory& factory);
  // Paste: `imported` receives the new top-level modules (none unless Done).
  TEditResult pasteModules(const std::string& clipboard, int ownerID, const TPlacement& placement,
                           TSystemModelFactory& factory, std::vector<int>& imported);
  // Embed: the modules, all children of ownerID, move into a new composed
  // module "NuevoModulo" that keeps their links to the rest of the diagram;
  // the result's id is its. Refused, changing nothing, when it cannot be done.
  TEditResult embedModules(const std::vector<int>& ids, int ownerID, const TPlacement& placement,
                   TSystemModelFactory& factory);
  // --- Picture of a composed module (JPEG bytes as upper-case hex) ---
  // Only a composed module below the main one takes a picture: anything else
  // is refused with the text of "MAIN_NOT_ALLOW_IMAGE".
  TEditResult setCompositeModuleBackgroundImage(int id, const std::string& hex);
  TEditResult clearCompositeModuleBackgroundImage(int id);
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
  // The undoable replacement of the class of the modules. A class the
  // replacement took away counts as unused: deleting it empties the stacks.
  TEditResult replaceModulesClass(const std::vector<int>& ids, const PClassClass& replacement,
                                  const std::string& description);
  // The factory's answer to an import or paste as an edit's result; on
  // success the classes and modules changed.
  TEditResult importAnswer(int answer, const TSystemModelFactory& factory);

 private:
  // Records and executes the command; a failure answers `failure`.
  TEditResult runCommand(std::unique_ptr<TCommand> cmd, EditCode failure = EditCode::Failed);
  // What an edit is known to have done, so that the observers are told by
  // looking at the modules it touched rather than at the whole model.
  enum class TEditKind {
    unknown,  // anything: the whole model is looked at
    moves,    // figures of the diagram shown moved or resized
    step,     // a step of the command given
  };
  TEditResult afterEdit(int answer, const std::string& error, EditCode failure = EditCode::Failed,
                        TEditKind kind = TEditKind::unknown, const TCommand* step = nullptr);
  // The modules an edit of that kind that changed the diagram shown so may
  // have changed for the observers; none when the whole model must be looked at.
  std::optional<std::vector<int>> modulesTouched(const TDiagramChanges& changes, TEditKind kind,
                                                 const TCommand* step) const;
  // An undoable change of module id's data: apply and revert as TCmdChangeModule takes them.
  TEditResult changeModule(int id, const std::string& description, std::function<void()> apply,
                           std::function<void()> revert, EditCode failure = EditCode::Failed);
  // Writes the diagram shown to the records; answers what changed on it since
  // the last time, when that is known.
  std::optional<TDiagramChanges> storeView();
  // The diagram shown as it was last written to the records.
  std::optional<TDiagramState> storedState_;
  // Set by an edit that knows which modules it touched, for the next announceChanges.
  std::optional<std::vector<int>> touched_;
  // After an edit: only the diagram shown is known to match the records.
  void dropHiddenViews();
  TGraphModel* shownView() const;
  // Gives a diagram the legends' and identifier labels' look chosen.
  void applyLook(TGraphModel& view) const;
  // A change of the diagram shown made outside the commands; the
  // processor's listeners hear what it changed, as they hear a command's.
  template <typename F>
  void changeView(F&& change) {
    TGraphModel& view = getActiveView();
    const std::optional<TDiagramState> before = cmdProcessor_.stateForListeners(view);
    change(view);
    if (before) cmdProcessor_.reportDiagramChanges(view, *before);
  }
  TEditResult setIOsDescription(bool input, int id, const std::vector<TLogicIODescription>& list);
  TEditResult linkEndChanged(bool source, TGraphID oldModule, TGraphID oldPort, TGraphID newModule, TGraphID newPort);

  void setChangesPending(bool pending);
  // Compares the model with what the observers were last told and tells
  // them the difference (see TGPSSModelObserver).
  void announceChanges();
  bool announceTouched(std::vector<int> touched);
  // What a read left on the modules and the classes adapted, as load rows.
  void listLoadProblems(int answer, const TSystemModelFactory& factory);
  // The generation rows after a generation that ended with `failure`
  // ("<path>: <message>"; empty when it succeeded).
  void listGenerationProblems(const std::string& failure);
  // The model as the observers know it, taken afresh without telling them.
  void forgetAnnounced();
  template <typename F>
  void tellObservers(F&& f) {
    const std::vector<TGPSSModelObserver*> now = observers_;  // an observer may drop itself
    for (TGPSSModelObserver* o : now) f(*o);
  }

  TlogicModel logic_;
  TClassesStorage classes_;
  TGraphRecordStore graph_;
  std::vector<IModelMonitor*> monitors_;
  std::vector<TGPSSModelObserver*> observers_;
  struct TModelLook;
  std::unique_ptr<TModelLook> announced_;
  TModelProblems problems_;
  std::string saveFileName_;
  bool changesPending_ = true;
  bool notifications_ = true;
  bool showSimResult_ = false;
  bool visibleLeyends_ = false, visibleIdLabels_ = false;
  // The last program generated, and whether the model changed since.
  std::vector<std::string> program_;
  bool programOutOfDate_ = true;
  // Editing: the diagrams, by composed module, outlive the commands that refer to them.
  std::map<int, std::unique_ptr<TGraphModel>> views_;
  TCommandProcessor cmdProcessor_;
  int activeModuleID_ = 0;
};

}  // namespace kavrel
