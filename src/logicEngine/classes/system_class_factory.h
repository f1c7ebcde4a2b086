#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/classes_loader.h"
#include "logicEngine/classes/classes_saver.h"

namespace kavrel {

// What a model's class store needs of the system classes.
class TISystemClassesManager {
 public:
  virtual ~TISystemClassesManager() = default;
  // The manager's own list, in store order.
  virtual const std::vector<PClassClass>& getRegisteredSystemClasses() const = 0;
};

// The system class store: the classes of gClasses.xml, kept with the loaded
// document so that adding or deleting a class rewrites only its `gclasses`
// element and leaves the rest of the file as it was. The only writer of the
// file; every write goes through a temporary file and a rename.
class TSystemClassFactory : public TISystemClassesManager {
 public:
  explicit TSystemClassFactory(const TMacroEnv& env);
  ~TSystemClassFactory() override;

  // Remembers the path, loads the document and reads its classes as system
  // classes. A missing or unreadable file, or one that is not a class
  // document, throws kavrel::Error with the reader's message and leaves the
  // store empty. Classes that cannot be built are skipped and listed in
  // loadMessages(); their elements are kept and written back unchanged, at
  // their places, whenever the store is saved.
  void loadSystemClassesFromFile(const std::string& path);
  // One message per class the last load skipped, naming it and the reason.
  const std::vector<std::string>& loadMessages() const { return loadMessages_; }
  const std::string& getFileName() const { return fileName; }
  // Whether the last load read its file.
  bool loaded() const { return loaded_; }

  const std::vector<PClassClass>& getRegisteredSystemClasses() const override { return systemClases; }
  // In store order; empty when there is none.
  std::vector<std::string> getRegisteredSystemClassesNames() const;
  // Both names trimmed, compared ignoring case; none when absent.
  PClassClass getClass(const std::string& name) const;

  // Appends the class (as system class) and saves the store. A class of the
  // same name (ignoring case) at position p throws kavrel::Error
  // "Ya existe una clase con el nombre <name> En la posición <p>"; a failed
  // save throws too. Either way list and file stay as they were.
  void addClass(PClassClass c);
  // Removes the class of that name and saves; answers whether there was one.
  // A failed save throws and keeps the class.
  bool deleteClass(const std::string& name);
  // Forgets the classes, and the elements kept from the last load.
  void resetSystemClasses() {
    systemClases.clear();
    unloaded_.clear();
  }

 private:
  void save();

  TClassesLoader clasessloader;
  TClassesSaver classesSaver;
  std::unique_ptr<pugi::xml_document> XMLDocument;
  std::string fileName;
  pugi::xml_node XMLClasses;
  std::vector<PClassClass> systemClases;
  std::vector<std::string> loadMessages_;
  TKeptClassElements unloaded_;  // the elements the last load could not build
  bool loaded_ = false;
};

}  // namespace kavrel
