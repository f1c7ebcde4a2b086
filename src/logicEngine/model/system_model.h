#pragma once

#include <string>
#include <vector>

namespace kavrel {

struct TMacroEnv;
class Tmodule;

// One link of the logic model, from an output (or a composed module's input)
// to an input (or a composed module's output), by module and IO identifiers.
struct TLogiclink {
  int fromModule = 0;
  int fromIO = 0;
  int toModule = 0;
  int toIO = 0;
};

// What a module may ask of the logic model that holds it: the unique-value
// spaces ("ModuleName", "Label" and the subtypes of unique properties), the
// identifiers and the links.
class ISystemModel {
 public:
  virtual const TMacroEnv& env() const = 0;
  virtual std::string SeizeIOLabel(const std::string& label) = 0;
  virtual void ReleaseIOLabel(const std::string& label) = 0;
  virtual std::string seizeUniqueValue(const std::string& key, const std::string& value) = 0;
  virtual void releseUniqueValue(const std::string& key, const std::string& value) = 0;
  virtual std::string SeizeModuleName(const std::string& name) = 0;
  virtual void ReleaseModuleName(const std::string& name) = 0;
  virtual bool isModuleNameTaken(const std::string& name) const = 0;
  virtual void registerID(int id) = 0;
  virtual bool isATargetLinked(int moduleID, int ioID) const = 0;
  // Delete the links that end at (start at) the IO and answer copies of them.
  virtual std::vector<TLogiclink> removeAllLinksTo(int moduleID, int ioID) = 0;
  virtual std::vector<TLogiclink> removeAllLinksFrom(int moduleID, int ioID) = 0;
  virtual void createLink(int fromModule, int fromIO, int toModule, int toIO) = 0;
  // The modules generated in the current generation run.
  virtual void addGenModule(int id) = 0;
  virtual bool thisWasGenerated(int id) const = 0;
  // The tree tells its index what joins and leaves it: m has just been put
  // under a composed module (with everything below it), is about to be taken
  // out, or has just been renamed from `former`.
  virtual void moduleAttached(Tmodule& m) = 0;
  virtual void moduleDetached(Tmodule& m) = 0;
  virtual void moduleRenamed(Tmodule& m, const std::string& former) = 0;
  // The module of the tree with that identifier, nullptr when none.
  virtual Tmodule* lookupModule(int id) const = 0;

 protected:
  ~ISystemModel() = default;
};

}  // namespace kavrel
