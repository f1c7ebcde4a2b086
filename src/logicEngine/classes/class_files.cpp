/*
 * Builds, writes and reads class documents, and plans which picked classes an import may add.
 * Export wraps the classes in a placeholder container module and hands them to the classes saver;
 * reading goes through a loader and fails when no class comes back. Both import planners share one
 * routine that matches each pick by name, renames it if asked, and refuses it through a
 * destination-specific rule or because an earlier pick in the same import already took the name.
 */
#include "logicEngine/classes/class_files.h"

#include <algorithm>
#include <functional>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "logicEngine/classes/classes_saver.h"

namespace kavrel {

void buildClassFileDocument(const std::vector<PClassClass>& classes, pugi::xml_document& doc) {
  // Resetting discards anything the caller's document held, so the result depends only on
  // `classes`.
  doc.reset();
  pugi::xml_node root = doc.append_child("gmodel");
  pugi::xml_node module = root.append_child("modules").append_child("module");
  const std::string name = classes.empty() ? "Vacio" : classes.front()->getClassName();
  module.append_attribute("name").set_value(name.c_str());
  // Example: a first class named "Cola" gives module name "Cola" and caption "Contenedor de Cola".
  module.append_attribute("caption").set_value(classes.empty() ? "Vacio" : ("Contenedor de " + name).c_str());
  module.append_attribute("kind").set_value("C");
  module.append_attribute("moduleclass").set_value("main");
  module.append_attribute("owner").set_value("0");
  module.append_attribute("moduleid").set_value("0");
  TClassesSaver().addClassesToXML(classes, root.append_child("gclasses"));
}

void exportClasses(const std::vector<PClassClass>& classes, const std::string& path) {
  pugi::xml_document doc;
  buildClassFileDocument(classes, doc);
  saveDocumentAtomically(doc, path);
}

std::vector<PClassClass> readClassDocument(const TClassesLoader& loader, const std::string& path,
                                           std::vector<std::string>* skipped) {
  pugi::xml_document doc;
  std::vector<PClassClass> classes;
  if (doc.load_file(path.c_str())) {
    classes = loader.getClassesFromXML(doc.child("gmodel").child("gclasses"), skipped);
  }
  // A file that fails to load and one that loads but yields no class give the same error.
  if (classes.empty()) throw Error(getMSG("MAIN_NOT_FOUND_CLASSES_IN_FILE"));
  return classes;
}

namespace {

using Refusal = std::function<const char*(const std::string& name)>;

std::vector<TImportResult> plan(const std::vector<PClassClass>& fileClasses, const std::vector<TImportChoice>& chosen,
                                const Refusal& refusal) {
  std::vector<TImportResult> out;
  std::vector<std::string> taken;  // names accepted so far in this import
  for (const auto& choice : chosen) {
    TImportResult r;
    r.className = choice.className;
    const auto it = std::find_if(fileClasses.begin(), fileClasses.end(),
                                 [&](const PClassClass& c) { return strLike(c->getClassName(), choice.className); });
    // A pick missing from the file gets the catalogue text as message but no refusalKey.
    if (it == fileClasses.end()) {
      r.message = getMSG("MAIN_NOT_FOUND_CLASSES_IN_FILE");
      out.push_back(std::move(r));
      continue;
    }
    // A new name is trimmed; an empty one keeps the file's name as it stands.
    const std::string name = choice.newName.empty() ? (*it)->getClassName() : trim(choice.newName);
    if (!TClassClass::validateClassName(name)) {
      r.message = "Nombre de Clase inválido";
    } else if (const char* key = refusal(name)) {
      r.refusalKey = key;
    } else if (std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return strLike(t, name); })) {
      r.refusalKey = "EMBB_CLASSNAME_USED";
    } else {
      r.objCC = (*it)->clone();
      // The name was validated above, so this rename does not throw; cloning keeps the file's
      // class unchanged.
      r.objCC->setClassName(name);
      taken.push_back(name);
    }
    if (!r.refusalKey.empty()) r.message = getMSG(r.refusalKey);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

std::vector<TImportResult> planImportIntoSystem(const std::vector<PClassClass>& fileClasses,
                                                const std::vector<TImportChoice>& chosen,
                                                const TSystemClassFactory& store) {
  return plan(fileClasses, chosen, [&](const std::string& name) -> const char* {
    return store.getClass(name) ? "EMBB_CLASS_EXISTS_IN_SYSTEM" : nullptr;
  });
}

std::vector<TImportResult> planImportIntoModel(const std::vector<PClassClass>& fileClasses,
                                               const std::vector<TImportChoice>& chosen,
                                               const TClassesStorage& store,
                                               const std::vector<std::string>& classesUsedByModules) {
  return plan(fileClasses, chosen, [&](const std::string& name) -> const char* {
    // A class defined in the model is refused before the check against classes used by modules.
    if (store.classIsDefinedInsideModel(name)) return "EMBB_CLASS_EXISTS_IN_MODEL";
    for (const auto& used : classesUsedByModules) {
      if (strLike(used, name)) return "EMBB_CLASS_SAME_NAME_USED";
    }
    return nullptr;
  });
}

}  // namespace kavrel
