#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/classes_loader.h"
#include "logicEngine/classes/classes_storage.h"
#include "logicEngine/classes/system_class_factory.h"

// Class files (".gclass") and the rules of importing classes from any class
// document: the system store, a class file, or a model or module file.
namespace kavrel {

// A class file: `gmodel` holding a `modules` element with one placeholder
// container module (named after the first class, "Vacio" without classes)
// and then `gclasses` with the classes.
void buildClassFileDocument(const std::vector<PClassClass>& classes, pugi::xml_document& doc);
// Writes that document to `path` through a temporary file; throws kavrel::Error.
void exportClasses(const std::vector<PClassClass>& classes, const std::string& path);

// The buildable classes of the `gclasses` element of a class document.
// Throws kavrel::Error with the text of "MAIN_NOT_FOUND_CLASSES_IN_FILE" when
// the document cannot be read or holds no buildable class. Classes skipped
// on the way are listed in `skipped` when given.
std::vector<PClassClass> readClassDocument(const TClassesLoader& loader, const std::string& path,
                                           std::vector<std::string>* skipped = nullptr);

// A class picked for import, under its own name or a new one.
struct TImportChoice {
  std::string className;
  std::string newName;  // empty: keep the name
};

// The outcome for one picked class: accepted (refusalKey empty; objCC is the
// class to add, renamed when asked) or refused with a catalogue key, or with
// "Nombre de Clase inválido" as message for a bad new name.
struct TImportResult {
  std::string className;
  PClassClass objCC;
  std::string refusalKey;
  std::string message;  // the refusal's text
  bool accepted() const { return refusalKey.empty() && message.empty(); }
};

// Refuses a class whose name is already a system class
// ("EMBB_CLASS_EXISTS_IN_SYSTEM"), or repeats an earlier pick ("EMBB_CLASSNAME_USED").
std::vector<TImportResult> planImportIntoSystem(const std::vector<PClassClass>& fileClasses,
                                                const std::vector<TImportChoice>& chosen,
                                                const TSystemClassFactory& store);
// Refuses a class whose name is already a model class ("EMBB_CLASS_EXISTS_IN_MODEL")
// or the class of some module of the model ("EMBB_CLASS_SAME_NAME_USED").
std::vector<TImportResult> planImportIntoModel(const std::vector<PClassClass>& fileClasses,
                                               const std::vector<TImportChoice>& chosen,
                                               const TClassesStorage& store,
                                               const std::vector<std::string>& classesUsedByModules);

}  // namespace kavrel
