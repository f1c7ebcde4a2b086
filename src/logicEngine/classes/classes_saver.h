#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/kept_class_elements.h"

namespace kavrel {

// Writes classes in the `gclasses` vocabulary (see TClassesLoader): a
// `moduleclass` holds `graph`, `binary` (only with an icon) and `macrocode`,
// in this order.
class TClassesSaver {
 public:
  // Empties `gclasses`, then adds the classes and, at their places among
  // them, the kept elements when given.
  void setClassesToXML(const std::vector<PClassClass>& list, pugi::xml_node gclasses,
                       const TKeptClassElements* kept = nullptr) const;
  // Appends one `moduleclass` per class, in list order.
  void addClassesToXML(const std::vector<PClassClass>& list, pugi::xml_node gclasses) const;
  void setClassToXML(const TClassClass& c, pugi::xml_node moduleclass) const;
  void setModuleClassToXML(const TModuleClass& mc, pugi::xml_node moduleclass) const;
};

// Saves the document through a temporary file beside `path` that replaces
// it only once complete, so a failed write leaves the old file as it was.
// Throws kavrel::Error naming the file.
void saveDocumentAtomically(const pugi::xml_document& doc, const std::string& path);

}  // namespace kavrel
