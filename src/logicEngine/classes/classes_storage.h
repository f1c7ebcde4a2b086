#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/kept_class_elements.h"
#include "logicEngine/classes/system_class_factory.h"

namespace kavrel {

// One entry of a model's class store. `className` is the store's copy of the
// name, used for every lookup by name.
struct TEncapsuledClassClass {
  uint32_t ID = 0;
  std::string className;
  PClassClass objCC;
};

// The classes one model sees: every system class plus the model's own, where
// a model class hides a system class of the same name. Names compare
// ignoring case.
//
// Identifiers: the kind digit ("1" system, "2" model) followed by the decimal
// digits of that kind's counter, which is incremented before use and never
// decreases (11 ... 19, 110, 111 ...). They live in memory only.
class TClassesStorage {
 public:
  // Registers the manager's classes at once (reloadSystemClases).
  explicit TClassesStorage(const TISystemClassesManager& manager);

  // Registers each system class whose name the store does not know yet, in
  // the manager's order; never removes an entry.
  void reloadSystemClases();
  // For a class of model kind only (others are ignored); no name check here:
  // callers keep a model's class names unique. Answers the identifier, 0
  // when refused.
  uint32_t addModelClass(PClassClass c);
  void deleteSystemClass(const std::string& name);  // first match; none: nothing
  void deleteModelClass(const std::string& name);
  // Throws kavrel::Error with the text of "DLG_MODELCLASSNAMENOTFOUND" when no
  // model class has oldName, "Nombre de Clase inválido" for an invalid
  // newName; either way nothing changes.
  void replaceModelClassName(const std::string& oldName, const std::string& newName);
  // Puts `c` (a model class) in the place and identifier of the model class
  // oldName, so the figures that refer to that identifier show `c`. Throws
  // kavrel::Error with the text of "DLG_MODELCLASSNAMENOTFOUND" when there is none.
  void replaceModelClass(const std::string& oldName, PClassClass c);

  PClassClass getSystemClassByName(const std::string& name) const;
  PClassClass getModelClassByName(const std::string& name) const;
  PClassClass getPrioritizedClassByName(const std::string& name) const;  // model first
  uint32_t getSystemClassID(const std::string& name) const;             // 0 when none
  uint32_t getModelClassID(const std::string& name) const;
  uint32_t getPrioritizedClassIDByName(const std::string& name) const;
  bool classIsDefinedInsideModel(const std::string& name) const;
  // The identifier of that very object, 0 when it is not registered.
  uint32_t getClassID(const TClassClass* c) const;
  // The first digit picks the list; none for any other digit or unknown id.
  PClassClass getClassByID(uint32_t id) const;

  std::vector<PClassClass> getModelClasses() const;
  std::vector<PClassClass> getSystemClasses() const;  // empty when none
  std::vector<std::string> getModelClassesNames() const;

  // The model document's class elements that could not be built, written
  // back at their places among the model classes whenever the model is
  // saved; deleting a model class keeps the places right.
  const TKeptClassElements& getUnloadedModelClasses() const { return unloadedModelClasses; }
  void setUnloadedModelClasses(TKeptClassElements kept) { unloadedModelClasses = std::move(kept); }
  // Deletes every model class and forgets the unloaded elements: a model
  // that starts afresh.
  void clearModelClasses();

 private:
  static uint32_t makeID(char kind, int32_t counter);

  const TISystemClassesManager& systemClassesManager;
  std::vector<TEncapsuledClassClass> systemClasses;
  std::vector<TEncapsuledClassClass> modelClasses;
  TKeptClassElements unloadedModelClasses;
  int32_t sysClassNextID = 0;
  int32_t modelClassNextID = 0;
};

}  // namespace kavrel
