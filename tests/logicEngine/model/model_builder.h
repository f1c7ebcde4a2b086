#pragma once

// Builds logic models for tests from the shipped classes: modules by class
// name, links and property values by module and IO names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <functional>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/system_class_factory.h"
#include "logicEngine/model/logic_model.h"

namespace kavrel::testing {

class ModelBuilder {
 public:
  ModelBuilder(TlogicModel& model, const TSystemClassFactory& classes) : model_(model), classes_(classes) {}

  // An atomic module of the shipped class, renamed when a name is given,
  // inside the composed module `owner` (the main module when empty).
  TAtomicModule& atomic(const std::string& className, const std::string& name = "", const std::string& owner = "") {
    const PClassClass c = classes_.getClass(className);
    if (!c) throw Error("no class " + className);
    TAtomicModule& m = *model_.CreateAtomicModule(ownerId(owner), c->getModuleClass());
    if (!name.empty()) m.setName(name);
    return m;
  }

  // A composed module with the given numbers of inputs and outputs.
  TComposedModule& composed(const std::string& name, int inputs, int outputs, const std::string& owner = "") {
    TComposedModule& m = *model_.CreateComposedModule(name, ownerId(owner));
    for (int i = 0; i < inputs; ++i) m.addNewInput();
    for (int i = 0; i < outputs; ++i) m.addNewOutput();
    return m;
  }

  // link("Llegada.Salida", "Caja.Entrada"); a composed module's IOs are
  // "Entrada 1", "Salida 1", ...
  void link(const std::string& from, const std::string& to) {
    auto [fm, fio] = io(from);
    auto [tm, tio] = io(to);
    model_.createLink(fm->getModuleID(), fio->getID(), tm->getModuleID(), tio->getID());
  }

  void set(const std::string& module, const std::string& property, const std::string& value) {
    find(module).setPropertyValue(property, value);
  }

  Tmodule& find(const std::string& name) const {
    Tmodule* found = nullptr;
    std::function<void(Tmodule&)> walk = [&](Tmodule& m) {
      if (strLike(m.getName(), name)) found = &m;
      if (auto* c = dynamic_cast<TComposedModule*>(&m)) {
        for (int i = 0; i < c->getModulesCount(); ++i) walk(*c->getModule(i));
      }
    };
    walk(model_.getMainModule());
    if (!found) throw Error("no module " + name);
    return *found;
  }

 private:
  int ownerId(const std::string& owner) const { return owner.empty() ? 0 : find(owner).getModuleID(); }

  std::pair<Tmodule*, TInputOutput*> io(const std::string& path) const {
    const auto dot = path.find('.');
    Tmodule& m = find(path.substr(0, dot));
    const std::string name = path.substr(dot + 1);
    TInputOutput* x = m.getInput(name);
    if (!x) x = m.getOutput(name);
    if (!x) throw Error("no IO " + path);
    return {&m, x};
  }

  TlogicModel& model_;
  const TSystemClassFactory& classes_;
};

}  // namespace kavrel::testing
