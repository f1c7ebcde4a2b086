#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/kept_class_elements.h"

namespace kavrel {

// Reads classes from the `gclasses` vocabulary shared by the system store,
// class files and model files: `moduleclass` elements with className,
// ClassDescrip (URL-encoded), width, height, then `graph` (parts), `binary`
// (icon) and `macrocode` (URL-encoded lines).
class TClassesLoader {
 public:
  explicit TClassesLoader(const TMacroEnv& env) : env_(env) {}

  // Appends every class the `moduleclass` children can be made into, in
  // document order. An element that cannot be made into a class is skipped;
  // when `skipped` is given it receives one message per skipped element
  // naming the class and the reason. When `kept` is given each skipped
  // element is copied into it, at its place after the classes of `list`,
  // and its message says that it stays unchanged in the file.
  void AddClasessFromXMLToList(const pugi::xml_node& gclasses, std::vector<PClassClass>& list,
                               std::vector<std::string>* skipped = nullptr,
                               TKeptClassElements* kept = nullptr) const;
  std::vector<PClassClass> getClassesFromXML(const pugi::xml_node& gclasses,
                                             std::vector<std::string>* skipped = nullptr,
                                             TKeptClassElements* kept = nullptr) const;
  // Throws kavrel::Error with the reason: an invalid name, a missing or
  // non-numeric width or height, code that does not parse, or a property
  // named like a row the logic model reserves.
  PClassClass getClassFromXML(const pugi::xml_node& moduleclass) const;
  // The code of the element's `line`s; load errors propagate.
  PModuleClass getModuleClassFromXML(const pugi::xml_node& moduleclass) const;

 private:
  const TMacroEnv& env_;
};

// "La clase <name> no se cargó: <reason>" for a class a loader skipped; a
// code error's leading line number is dropped (its lines name the line).
// For an element kept to be written back, the reason's closing period is
// followed by " Se conserva sin cambios en el archivo."
std::string skippedClassMessage(const std::string& className, const std::string& reason, bool kept = false);

}  // namespace kavrel
