#pragma once

// A logic model over the shipped macro configuration, with classes made from
// a few lines of MGPSS each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "logicEngine/Macro/mgpss_runner.h"
#include "logicEngine/classes/system_class_factory.h"
#include "logicEngine/model/logic_model.h"

namespace kavrel::testing {

class ModelFixture : public ShippedMacro {
 protected:
  PModuleClass makeClass(const std::string& name, const std::vector<std::string>& code) {
    PModuleClass c = TModuleClass::create(*env_, code);
    c->setName(name);
    return c;
  }
  // The text of the error f raises, "(no error)" when it raises none.
  template <typename F>
  static std::string errorOf(F&& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.what();
    }
    return "(no error)";
  }

  // Queue class: one labelled input, a unique queue, one output.
  PModuleClass cola = makeClass("Cola", {"IN Entrada:'Entrada'='moduleName'",
                                         "DECLARE [Fila:'Cola de espera'='FILA'],EntityDef,Queue,Unique",
                                         "ARRIVE [Fila]", "DEPART [Fila]", "OUT Salida"});
  // Server class with a delay that composed modules may take over.
  PModuleClass caja = makeClass("Caja", {"IN Entrada:'Entrada'='moduleName'",
                                         "DECLARE [Servidor:'Facility'='CAJA'],EntityDef,Facility,Unique",
                                         "SEIZE [Servidor]", "ADV [Tiempo:'Tiempo de servicio'='10'],0",
                                         "RELEASE [Servidor]", "OUT Salida"});
  TlogicModel model{*env_, "Modelo"};
};

// The same with the shipped class store loaded once for the suite.
class ShippedClassesFixture : public ModelFixture {
 protected:
  static void SetUpTestSuite() {
    ModelFixture::SetUpTestSuite();
    shipped_ = std::make_unique<TSystemClassFactory>(*env_);
    shipped_->loadSystemClassesFromFile(std::string(KAVREL_DATA_DIR) + "/gClasses.xml");
  }
  static void TearDownTestSuite() {
    shipped_.reset();
    ModelFixture::TearDownTestSuite();
  }
  static inline std::unique_ptr<TSystemClassFactory> shipped_;
};

}  // namespace kavrel::testing
