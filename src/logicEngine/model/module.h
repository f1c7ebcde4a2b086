#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "logicEngine/Macro/module_class.h"
#include "logicEngine/model/input_output.h"
#include "logicEngine/model/module_property.h"
#include "logicEngine/model/system_model.h"

namespace kavrel {

class TComposedModule;
class TEntitiesMananer;

// Options of the module search; defaults ValProp, nameMod and caption.
struct TSearchSetings {
  bool exact = false;
  bool ValProp = true;
  bool nameProp = false;
  bool nameMod = true;
  bool caption = true;
  bool nameClass = false;
  bool entitysearch = false;
  bool entUniques = false;
  bool entDef = false;
  bool entUse = false;
  std::string entClass;
};

struct TLogicInputOutputAttribute {
  std::string name;
  std::string caption;
  std::string hint;
  int id = 0;
  bool isSource = false;
  int ToModuleid = 0;  // 0 when not linked
  int ToIOId = 0;
};

struct TLogicModuleAttributes {
  int id = 0;
  int owner = 0;  // 0 when none
  std::string className;
  std::string name;
  std::string caption;
  std::string hint;
  std::vector<TLogicInputOutputAttribute> inputs;
  std::vector<TLogicInputOutputAttribute> outputs;
};

// A module of the logic model's tree. Its name is unique in the model (space
// "ModuleName"); its properties stay sorted by upper-cased name. Errors are
// raised as kavrel::Error with the texts the user sees; a failing call leaves
// the module as it was.
class Tmodule : public IPropertyOwner {
 public:
  virtual ~Tmodule();
  Tmodule(const Tmodule&) = delete;
  Tmodule& operator=(const Tmodule&) = delete;

  int getModuleID() const { return ID; }
  const std::string& getName() const { return Name; }
  void setName(const std::string& n);
  std::string getCaption() const;
  const std::string& getLiteralCaption() const { return Caption; }
  void setCaption(const std::string& t);
  virtual std::string getHint() const = 0;
  virtual std::string getKind() const = 0;            // "A" or "C"
  virtual std::string getClassModuleName() const = 0;  // "" for composed modules
  TLogicModuleAttributes getModuleAttributes() const;
  TComposedModule* getOwnerModule() const { return Owner; }
  ISystemModel& system() const { return MySystem; }

  // --- Inputs and outputs ---
  int getInputsCount() const { return static_cast<int>(Inputs.size()); }
  TInputOutput* getInput(int index) const;
  TInputOutput* getInput(const std::string& name) const;
  TInputOutput* searchInput(int id) const;
  int getOutputsCount() const { return static_cast<int>(OutPuts.size()); }
  TInputOutput* getOutput(int index) const;
  TInputOutput* getOutput(const std::string& name) const;
  TInputOutput* searchOutput(int id) const;
  TInputOutput* getInputOutput(int id) const;  // inputs first
  // Refused while a link ends at it or it leads somewhere.
  std::unique_ptr<TInputOutput> removeInput(int id) { return removeIO(true, id); }
  std::unique_ptr<TInputOutput> removeOutput(int id) { return removeIO(false, id); }
  // Puts back, at its former index, an input or output that removeInput or
  // removeOutput handed out (undo); its label is reserved again.
  TInputOutput* reinsertIO(std::unique_ptr<TInputOutput> io, int index);
  int indexOfIO(const TInputOutput& io) const;
  // Links the source fromIO of this module to the target toIO of the module
  // toModuleID, which must be reachable from that source.
  void makeLink(int fromIO, int toIO, int toModuleID);
  std::string SeizeIOLabel(const std::string& label) { return MySystem.SeizeIOLabel(label); }
  void ReleaseIOLabel(const std::string& label) { MySystem.ReleaseIOLabel(label); }

  // --- Properties ---
  TModuleProperty* AddProperty(const std::string& name, const std::string& value, const std::string& hint,
                               const std::string& type, const std::string& subtype, bool visible, bool unique);
  void RemoveProperty(const std::string& name);
  TModuleProperty* getProperty(const std::string& name) const;
  int getPropertyIndex(const std::string& name) const;  // -1 when none
  int getPropertiesCount() const { return static_cast<int>(properties.size()); }
  TModuleProperty* getPropertyAt(int index) const { return properties.at(static_cast<size_t>(index)).get(); }
  void setPropertyValue(const std::string& name, const std::string& value);
  std::string getPropertyValueByName(const std::string& name) const;  // "" when none
  virtual void reSetProperty(const std::string& name, const std::string& value, const std::string& hint,
                             const std::string& type, const std::string& subtype, bool unique) = 0;
  void ReleaseAllProps();
  // Re-applies every property; a failure becomes a message with mark 2.
  void RecoverAllProps();

  // --- IPropertyOwner ---
  void RemoveOwnerProperty(const std::string& name) override;
  TModuleProperty* AddOwnerProperty(const std::string& name, const std::string& value, const std::string& hint,
                                    const std::string& type, const std::string& subtype, bool unique) override;
  std::string seizePropertyUniqueValue(const std::string& subtype, const std::string& value) override;
  void relesePropertyUniqueValue(const std::string& subtype, const std::string& value) override;
  std::string getname() const override { return Name; }

  // --- Marks and messages ---
  int getMark() const { return mark; }
  virtual void setMark(int v);
  // Clears the marks and messages of this module and every module below it.
  void ResetMark();
  void addMsg(const std::string& text);
  const std::string& getMsg() const { return Msg; }
  virtual bool hasMsgs() const { return !Msg.empty(); }
  // Marks (4) this module and those below that match text, with a message each.
  virtual void searchAndMarck(const std::string& text, const TSearchSetings& options);

  virtual void publishEntities(TEntitiesMananer& entities) const;

  // --- Simulation counters, over the executable lines [ExecIniLine, ExecEndLine) ---
  virtual void setSimResult(int current, int entry, int line) = 0;
  virtual void resetSimResult() = 0;
  virtual void getSimResult(int& current, int& entry, std::vector<std::string>& texts) const = 0;
  virtual void markWarnigCeroEntry() = 0;

  // --- Generation (generation.cpp) ---
  // Appends the module's lines unless it was generated in this run; `from`
  // is the input generation arrived through, or none.
  virtual void generateCode(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines,
                            TInputOutput* from) = 0;
  bool wasGenerated() const { return MySystem.thisWasGenerated(ID); }
  // Whether generation leaves the module through its outputs.
  virtual bool GenerationDeep() const = 0;
  virtual bool GenerationByInputs() const = 0;
  // Whether the enclosing module lets links decide the generation order.
  bool OwnerGenerationByLinks() const;
  virtual void clearGenLines() = 0;
  virtual void CorrectExecLine(int offset) = 0;
  // Executable then non-executable positions (atomic modules below, in child order).
  virtual void GetGeneratedLines(std::vector<int>& lines) const = 0;
  // The names from the main module down to this one, joined with "/".
  std::string getPath() const;

  // --- Removal for undo ---
  // Gives back name, labels and property reservations (recursively) and
  // leaves the owner, which hands the detached module to the caller.
  virtual std::unique_ptr<Tmodule> RemoveSelf();
  // Takes them again (the name may come back as a variant).
  virtual void RecoverSelf();

  // Generated line ranges, [ini, end) in the whole program.
  int ExecIniLine = 0, ExecEndLine = 0, NonExecIniLine = 0, NonExecEndLine = 0;

 protected:
  Tmodule(const std::string& name, int id, ISystemModel& system);

  friend class TComposedModule;  // sets Owner and refreshes marks
  // Sets the mark in effect and carries the change up the owners, as far as
  // it changes theirs.
  void changeMark(int v);
  virtual void releaseSelf();
  virtual void recoverSelf();
  void releaseNameAndLabels();
  void recoverNameAndLabels();
  bool matches(const std::string& candidate, const std::string& text, const TSearchSetings& options) const;
  std::unique_ptr<TInputOutput> removeIO(bool input, int id);
  // Appends an IO with the next identifier, or with `id` when positive.
  TInputOutput* appendIO(bool isInputList, std::string name, bool aSource, bool aTarget, int id = 0);
  virtual void onIORemoved(bool input) { (void)input; }
  void refreshIOLabels();

  int ID;
  std::vector<std::unique_ptr<TInputOutput>> Inputs;
  std::vector<std::unique_ptr<TInputOutput>> OutPuts;
  std::string Name;
  bool nameHeld_ = false;
  ISystemModel& MySystem;
  TComposedModule* Owner = nullptr;
  std::string Caption;
  std::vector<std::string> CaptionParts;
  int mark = 0;
  std::string Msg;
  int IOCount = 0;
  std::vector<std::unique_ptr<TModuleProperty>> properties;
};

// What an atomic module takes from its class, taken out whole with the links
// that ended at it or left it, so that it can be put back exactly as it was
// (undoing and redoing a change of class).
struct TAtomicClassState {
  PModuleClass moduleClass;
  std::vector<std::unique_ptr<TInputOutput>> inputs, outputs;
  std::vector<std::unique_ptr<TModuleProperty>> properties;
  int ioCount = 0;
  int mark = 0;
  std::string msg;
  std::vector<TLogiclink> links;
};

// A property as a model file keeps it.
struct TSavedProperty {
  std::string name, value, hint, type, subtype;
};

// A module that instantiates a class: its inputs, outputs and properties come
// from the class code, which also writes its GPSS lines.
class TAtomicModule : public Tmodule {
 public:
  // Each property starts with the saved value of its name when there is one
  // of its kind that it accepts (a reference to the owner's properties waits
  // for reSetProperty, as the module has no owner yet), else with the class
  // default; reSetProperty with a value a property already holds keeps it.
  TAtomicModule(int id, PModuleClass moduleClass, ISystemModel& system, std::span<const TSavedProperty> saved = {});

  const PModuleClass& getModuleClass() const { return moduleClass; }
  std::string getHint() const override;
  std::string getKind() const override { return "A"; }
  std::string getClassModuleName() const override { return moduleClass ? moduleClass->getname() : std::string(); }
  void reSetProperty(const std::string& name, const std::string& value, const std::string& hint,
                     const std::string& type, const std::string& subtype, bool unique) override;
  // Rebuilds inputs, outputs and properties from newClass, keeping property
  // values and links where they still fit; what is lost becomes a message
  // with mark 2. Answers what the module had (its links included).
  TAtomicClassState resetModuleClass(const PModuleClass& newClass);
  // Gives back its labels and property reservations, takes off its links and
  // answers its class, inputs, outputs, properties, mark and messages; the
  // module keeps its mark and messages and is left without IO or properties.
  TAtomicClassState takeClassState();
  // Puts back what takeClassState answered, reserving labels and property
  // values again; its links are the caller's to make (the other ends may be
  // put back later).
  void putClassState(TAtomicClassState&& state);

  void generateCode(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines,
                    TInputOutput* from) override;
  bool GenerationDeep() const override { return true; }
  bool GenerationByInputs() const override { return true; }
  void clearGenLines() override { ExecIniLine = ExecEndLine = NonExecIniLine = NonExecEndLine = 0; }
  void CorrectExecLine(int offset) override;
  void GetGeneratedLines(std::vector<int>& lines) const override;
  bool wroteLine(int line) const;

  void setSimResult(int current, int entry, int line) override;
  void resetSimResult() override { current = entry = 0; }
  void getSimResult(int& current, int& entry, std::vector<std::string>& texts) const override;
  void markWarnigCeroEntry() override;

 private:
  void ConstrucByClass(std::span<const TSavedProperty> saved = {});

  PModuleClass moduleClass;
  int current = 0;
  int entry = 0;
};

// The nine generation flags of a composed module's level, which children
// inherit and ProrrogeGenPreferen hands down.
struct TGenPreferences {
  bool GenbyInputs = true;
  bool GenNoInputsMod = true;
  bool GenByLinks = true;
  bool GenDeep = true;
  bool GenForce = true;
  bool GenAddExeModName = false;
  bool GenAddExeModCaption = false;
  bool GenAddNonExeModName = false;
  bool GenAddNonExeModCaption = false;
};

// Head and foot comments of a composed module's level: never inherited.
struct THeadAndFoot {
  bool GenAddExeHead = false;
  bool GenAddNonExeHead = false;
  bool GenAddExeFoot = false;
  bool GenAddNonExeFoot = false;
  std::string ExeHead;
  std::string nonExeHead;
  std::string ExeFoot;
  std::string nonExeFoot;
};

// A module made of modules. Its inputs lead inward to a child (or straight to
// one of its outputs); its outputs lead outward. It owns its children.
class TComposedModule : public Tmodule {
 public:
  TComposedModule(const std::string& name, int id, ISystemModel& system);
  ~TComposedModule() override;

  std::string getHint() const override;
  std::string getKind() const override { return "C"; }
  std::string getClassModuleName() const override { return {}; }
  void reSetProperty(const std::string& name, const std::string& value, const std::string& hint,
                     const std::string& type, const std::string& subtype, bool unique) override;

  // Inputs are named "Entrada n" and outputs "Salida n" by position. A
  // positive id (reading a model) is used as the IO's identifier; it must be
  // new in this module.
  TInputOutput* addNewInput(int id = 0);
  TInputOutput* addNewOutput(int id = 0);

  // --- Children ---
  // A composed child whose preferences were never set takes this module's.
  Tmodule* addModule(std::unique_ptr<Tmodule> m);
  // As addModule, at the given index among the children (clamped): undoing a
  // deletion puts the module back where it was in the generation order.
  Tmodule* insertModule(std::unique_ptr<Tmodule> m, int index);
  int indexOfModule(int id) const;  // -1 when not a direct child
  std::unique_ptr<Tmodule> removeModule(int id);
  std::unique_ptr<Tmodule> removeModule(const std::string& name);
  // This module or one of its direct children.
  Tmodule* HaveModule(int id) const;
  // This module or any module below it.
  Tmodule* SearchModule(int id) const;
  int getModulesCount() const { return static_cast<int>(Modules.size()); }
  Tmodule* getModule(int index) const { return Modules.at(static_cast<size_t>(index)).get(); }
  void ChangeModuleOrder(const std::vector<std::string>& names);
  std::vector<std::string> getModuleNamesList() const;

  // --- Owner properties for the children ---
  TModuleProperty* PropertyAdd(const std::string& name, const std::string& value, const std::string& hint,
                               const std::string& type, const std::string& subtype, bool visible, bool unique);
  void PropertyRmv(const std::string& name);

  // --- Marks ---
  void setMark(int v) override;
  bool hasMsgs() const override;
  // Takes again the highest of its own mark and its children's.
  void refreshMark();
  void searchAndMarck(const std::string& text, const TSearchSetings& options) override;
  void publishEntities(TEntitiesMananer& entities) const override;
  int replaceModuleClass(const PModuleClass& oldClass, const PModuleClass& newClass);

  void generateCode(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines,
                    TInputOutput* from) override;
  bool GenerationDeep() const override { return prefs.GenDeep; }
  bool GenerationByInputs() const override { return prefs.GenbyInputs; }
  void clearGenLines() override;
  void CorrectExecLine(int offset) override;
  void GetGeneratedLines(std::vector<int>& lines) const override;

  void setSimResult(int current, int entry, int line) override;
  void resetSimResult() override;
  void getSimResult(int& current, int& entry, std::vector<std::string>& texts) const override;
  void markWarnigCeroEntry() override;

  // --- Generation preferences ---
  const TGenPreferences& GetGenPreferences() const { return prefs; }
  // Marks the preferences as set; GenForce stays on while GenNoInputsMod or
  // GenByLinks is off.
  void SetGenPreferences(const TGenPreferences& p);
  const THeadAndFoot& getHeadAndFoot() const { return headFoot; }
  void SetHeadAndFoot(const THeadAndFoot& h) { headFoot = h; }
  bool isPreferencesSeted() const { return preferencesSeted; }
  // Hands this module's preferences down to every composed module below.
  void ProrrogeGenPreferen();

 protected:
  void releaseSelf() override;
  void recoverSelf() override;
  void onIORemoved(bool input) override;

 private:
  friend class Tmodule;  // keeps the children's marks counted
  void renameIOs(bool input);
  void countChildMark(int mark, int change);
  int markInEffect() const;

  std::vector<std::unique_ptr<Tmodule>> Modules;
  int ownMark = 0;  // the mark set on this module itself
  std::map<int, int> childMarks_;  // how many children bear each mark other than 0
  TGenPreferences prefs;
  THeadAndFoot headFoot;
  bool preferencesSeted = false;
};

inline TGenPreferences getGenPreferencesDefault() { return {}; }

// Visits top and every module below it, owners before their children, in
// child order; without recursion, so a tree of any depth fits in the stack.
void forEachModule(Tmodule& top, const std::function<void(Tmodule&)>& f);
void forEachModule(const Tmodule& top, const std::function<void(const Tmodule&)>& f);

}  // namespace kavrel
