#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "logicEngine/model/entities_manager.h"
#include "logicEngine/model/module.h"
#include "logicEngine/model/system_model.h"
#include "logicEngine/model/uniques_manager.h"

namespace kavrel {

// One row of the property inspector.
struct TPropertyRec {
  std::string Name;
  std::string PropType;
  std::string PropClass;  // subtype
  std::string value;
  bool ReadOnly = false;
  int MaxLength = 0;
  std::string info;  // hint
  bool unique = false;
};

struct TMarkReg {
  int ModuleId = 0;
  int Mark = 0;
  std::string ModuleKind;  // "A" or "C"
};

struct TModuleBasicProp {
  int ModuleId = 0;
  std::string Name;
  std::string Caption;
};

struct TLogicIODescription {
  std::string name;
  std::string caption;
};

// What a generation found worth saying about a module without failing.
struct TGenerationWarning {
  int moduleID = -1;
  std::string text;
  bool operator==(const TGenerationWarning&) const = default;
};

// The logic side of one model: the module tree under the main composed module
// (identifier 0, named like the model), the links in creation order, the
// identifier counter and the unique-value spaces. Everything outside reaches
// modules through it by identifier. Errors are raised as kavrel::Error; a
// lookup of a missing identifier raises "ERROR: El módulo con ID <id> no existe.".
class TlogicModel final : public ISystemModel {
 public:
  TlogicModel(const TMacroEnv& env, const std::string& name);
  ~TlogicModel();
  TlogicModel(const TlogicModel&) = delete;
  TlogicModel& operator=(const TlogicModel&) = delete;

  // --- Structure ---
  const std::string& getModelName() const { return ModelName; }
  void setModelName(const std::string& name);  // renames the main module (module name rules)
  TComposedModule& getMainModule() const { return *MainModule; }
  // Installs a main module built with this model as its system (loading).
  void reSetMainModule(std::unique_ptr<TComposedModule> main);
  // Forgets every module, link and reserved value: an empty main module
  // named like the model is left.
  void reSetModel();
  int getMainModuleId() const { return 0; }
  TAtomicModule* CreateAtomicModule(int ownerID, const PModuleClass& moduleClass);
  TComposedModule* CreateComposedModule(const std::string& name, int ownerID);
  void registerID(int id) override;
  void setModulesCount(int n) { ModulesCount = n; }
  int getMaxModuleID() const { return ModulesCount; }
  Tmodule& FindModule(int id) const;
  // The module of the tree with that identifier or name (ignoring case),
  // nullptr when none; both answer from indexes kept with the tree.
  Tmodule* SearchModule(int id) const { return lookupModule(id); }
  Tmodule* SearchModuleByName(const std::string& name) const;
  // The module a path names: "Modelo/Atencion/Caja" as traces write it, or
  // "/Atencion/Caja" from the main module; nullptr when none.
  Tmodule* SearchModuleByPath(const std::string& path) const;
  std::vector<int> getChildsIDs(int parentID) const;
  std::vector<TLogicModuleAttributes> getChildsModulesAttributes(int parentID) const;
  TLogicModuleAttributes getModuleAttributes(int id) const { return FindModule(id).getModuleAttributes(); }
  std::vector<TLogicModuleAttributes> getChildsCompositeModulesAttributes(int ownerID) const;
  std::vector<TModuleBasicProp> getComposedModulesLogicIds() const;
  bool isCompositeModel(int id) const { return FindModule(id).getKind() == "C"; }
  std::vector<std::string> getModuleNamesListOf(int id) const;
  void ChangeModuleOrderOf(int id, const std::vector<std::string>& names);
  // Detaches a module for an undoable delete. Refused while links at its
  // level start or end at it: the caller removes them first.
  std::unique_ptr<Tmodule> removeModule(int id);

  // --- Links ---
  void createLink(int fromModule, int fromIO, int toModule, int toIO) override;
  TInputOutput* deleteLink(int fromModule, int fromIO);
  TInputOutput* removeLink(int fromModule, int fromIO) { return deleteLink(fromModule, fromIO); }
  int FindLinkAsFromIO(int moduleID, int ioID) const;
  const TLogiclink& getLink(int index) const { return links.at(static_cast<size_t>(index)); }
  int linksCount() const { return static_cast<int>(links.size()); }
  bool isATargetLinked(int moduleID, int ioID) const override;
  std::vector<TLogiclink> removeAllLinksTo(int moduleID, int ioID) override;
  std::vector<TLogiclink> removeAllLinksFrom(int moduleID, int ioID) override;

  // --- Unique values ---
  const TMacroEnv& env() const override { return env_; }
  std::string SeizeIOLabel(const std::string& label) override { return uniquesManager.seizeValue("Label", label); }
  void ReleaseIOLabel(const std::string& label) override { uniquesManager.releaseValue("Label", label); }
  std::string seizeUniqueValue(const std::string& key, const std::string& value) override {
    return uniquesManager.seizeValue(key, value);
  }
  void releseUniqueValue(const std::string& key, const std::string& value) override {
    uniquesManager.releaseValue(key, value);
  }
  std::string SeizeModuleName(const std::string& name) override {
    return uniquesManager.seizeValue("ModuleName", name);
  }
  void ReleaseModuleName(const std::string& name) override { uniquesManager.releaseValue("ModuleName", name); }
  bool isModuleNameTaken(const std::string& name) const override {
    return uniquesManager.isTaken("ModuleName", name);
  }
  void UniquesList(std::vector<std::string>& lines) const { uniquesManager.UniquesList(lines); }

  // --- Properties as the inspector sees them ---
  std::vector<TPropertyRec> getPropertiesFromModule(int id) const;
  TPropertyRec getPropertyFromModule(int id, const std::string& name) const;
  // Answers the error text, empty when the value was accepted.
  std::string setPropertyOfModule(int id, const std::string& name, const std::string& value);
  std::string getPropertyValueOfModule(int id, const std::string& name) const;
  void ListModuleProps(std::vector<std::string>& lines, int id) const;
  std::string getModuleLeyend(int id) const;
  std::string getModuleName(int id) const { return FindModule(id).getName(); }
  void setModuleName(int id, const std::string& name) { FindModule(id).setName(name); }
  std::string getModuleCaption(int id) const { return FindModule(id).getCaption(); }
  std::string getModuleLiteralCaption(int id) const { return FindModule(id).getLiteralCaption(); }
  void setModuleCaption(int id, const std::string& caption) { FindModule(id).setCaption(caption); }
  // By module identifier and input or output identifier; "" when there is no such IO.
  std::string getIOHint(int id, int ioID) const;
  std::string getIOCaption(int id, int ioID) const;
  std::vector<TLogicIODescription> getInputsDescription(int id) const;
  std::vector<TLogicIODescription> getOutputsDescription(int id) const;
  void setInputsDescription(int id, const std::vector<TLogicIODescription>& list);
  void setOutputsDescription(int id, const std::vector<TLogicIODescription>& list);

  // --- Entities ---
  TSortedStringList<> getEntityDefList(const std::string& entClass, bool notUniquesOnly) const;
  TSortedStringList<> getEntityUseList(const std::string& entClass) const;
  TEntitiesMananer getEntitiesValuesOf(int id) const;

  // --- Marks (lines are 0-based positions in the generated program) ---
  void resetMarks() { MainModule->ResetMark(); }
  void markWhoWrite(int line);
  void markCodeError(int line, const std::string& text, int kind);
  void markTransacionOnLine(int line, const std::string& text, int kind) { markCodeError(line, text, kind); }
  void markWhoHas(const std::string& text, const TSearchSetings& options);
  std::vector<int> getMarkModules() const;
  std::vector<TMarkReg> getMarkOfEachModule() const;
  std::vector<TMarkReg> getMarkOfModule(int id) const;
  int getModuleMark(int id) const { return FindModule(id).getMark(); }
  bool hasMsgs() const { return MainModule->hasMsgs(); }

  // --- Classes ---
  std::vector<std::string> getClassesList() const;
  bool isUsedClass(const PModuleClass& moduleClass) const { return CountModulesOfClass(moduleClass) > 0; }
  int CountModulesOfClass(const PModuleClass& moduleClass) const;
  int replaceModuleClass(const PModuleClass& oldClass, const PModuleClass& newClass) {
    return MainModule->replaceModuleClass(oldClass, newClass);
  }
  std::string resetModuleClass(int id, const PModuleClass& moduleClass);
  // A change of class that can be taken back: what each module had.
  using TModuleClassStates = std::vector<std::pair<int, TAtomicClassState>>;
  // The atomic modules of the class, in document order.
  std::vector<int> modulesOfClass(const PModuleClass& moduleClass) const;
  // Each module takes the class as resetModuleClass does; answers what each
  // had, in order. Throws kavrel::Error, changing nothing, when one is not
  // an atomic module, and puts back the ones already changed when a later
  // one fails.
  TModuleClassStates resetModulesClass(const std::vector<int>& ids, const PModuleClass& moduleClass);
  // Puts back what each module had and answers, in `states`, what they had
  // instead: all are taken out first, then all put back, then the links put
  // back made, so that links between two of them come back whole.
  void swapModuleClassStates(TModuleClassStates& states);

  // --- Generation (generation.cpp) ---
  // Fills lines with the whole program: every non-executable line, then every
  // executable one; each atomic module records the ranges it wrote. A failing
  // module is marked (2) and the run raises kavrel::Error "<path>: <message>",
  // leaving lines empty. Unconnected outputs are marked (2) with a message and
  // listed in getGenerationWarnings.
  void GenerateGPSSCode(std::vector<std::string>& lines);
  const std::vector<TGenerationWarning>& getGenerationWarnings() const { return genWarnings; }
  void addGenModule(int id) override { generated_.insert(id); }
  void clearGenModules() { generated_.clear(); }
  bool thisWasGenerated(int id) const override;
  void moduleAttached(Tmodule& m) override;
  void moduleDetached(Tmodule& m) override;
  void moduleRenamed(Tmodule& m, const std::string& former) override;
  Tmodule* lookupModule(int id) const override;
  std::vector<int> getModuleGenLines(int id) const;
  // "Modelo/Llegadas/Cola" for the module that wrote the 0-based line, "" when none.
  std::string getTraceByLine(int line) const;
  // The atomic module that wrote the line, nullptr when none.
  Tmodule* moduleOfLine(int line) const;

  // --- Simulation counters ---
  void setSimResult(int current, int entry, int line) { MainModule->setSimResult(current, entry, line); }
  void resetSimResult() { MainModule->resetSimResult(); }
  void getSimResult(int& current, int& entry, std::vector<std::string>& texts) const {
    MainModule->getSimResult(current, entry, texts);
  }

  // --- Generation preferences of a composed module (nothing for an atomic one) ---
  TGenPreferences GetGenPreferences(int id) const;
  void setGenPreferences(int id, const TGenPreferences& p);
  THeadAndFoot getHeadAndFoot(int id) const;
  void SetHeadAndFoot(int id, const THeadAndFoot& h);
  void ProrrogeGenPreferen(int id);

 private:
  TComposedModule* composed(int id) const { return dynamic_cast<TComposedModule*>(&FindModule(id)); }
  // Indexes every module of m's subtree, or forgets them.
  void indexTree(Tmodule& m, bool add);
  // Sorts the line ranges the atomic modules wrote, for moduleOfLine.
  void indexLines() const;

  const TMacroEnv& env_;
  TUniquesManager uniquesManager;  // before MainModule: modules reserve in it
  std::string ModelName;
  std::unique_ptr<TComposedModule> MainModule;
  int ModulesCount = 0;
  std::vector<TLogiclink> links;
  // The modules of the tree by identifier and by upper-cased name.
  std::unordered_map<int, Tmodule*> byId_;
  std::unordered_map<std::string, Tmodule*> byName_;
  // The line ranges of the last generation by first line, made again when
  // asked after a generation or a change of the tree.
  struct TLineRange {
    int ini = 0, end = 0, moduleID = 0;
  };
  mutable std::vector<TLineRange> lineIndex_;
  mutable bool lineIndexReady_ = false;
  // The modules generated in the current generation run.
  std::unordered_set<int> generated_;
  std::vector<TGenerationWarning> genWarnings;
};

// "Alta", "Media" or "Baja": how well class b can stand in for class a.
std::string testCompatibility(const TModuleClass& a, const TModuleClass& b);

}  // namespace kavrel
