/*
 * Owns the loaded store document and the system classes. loadSystemClassesFromFile resets the
 * state, parses the file, and builds the classes while keeping the elements it cannot build.
 * addClass and deleteClass change the list and then save. When the save throws, they restore the
 * list, the kept places and the in-memory `gclasses` element. save rebuilds `gclasses` and writes
 * the whole document through saveDocumentAtomically.
 */
#include "logicEngine/classes/system_class_factory.h"

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

TSystemClassFactory::TSystemClassFactory(const TMacroEnv& env)
    : clasessloader(env), XMLDocument(std::make_unique<pugi::xml_document>()) {}

TSystemClassFactory::~TSystemClassFactory() = default;

void TSystemClassFactory::loadSystemClassesFromFile(const std::string& path) {
  // Every field except XMLDocument is reset before parsing, so a failed load leaves no classes and
  // no messages from an earlier load.
  fileName = path;
  systemClases.clear();
  loadMessages_.clear();
  unloaded_.clear();
  loaded_ = false;
  XMLClasses = {};
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result = doc->load_file(path.c_str());
  if (!result) {
    // Read failures and parse failures are reported apart; only a parse error gives the offset.
    if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error) {
      throw Error("No se pudo leer el archivo \"" + path + "\": " + result.description());
    }
    throw Error("El archivo \"" + path + "\" no es un XML válido: " + result.description() + " (posición " +
                std::to_string(result.offset) + ")");
  }
  pugi::xml_node root = doc->child("gmodel");
  if (!root) throw Error("El archivo \"" + path + "\" no es un almacén de clases: falta el elemento gmodel");
  // The new document is adopted only once it has passed the `gmodel` check.
  XMLDocument = std::move(doc);
  XMLClasses = root.child("gclasses");
  // A missing `gclasses` is created so that save always has an element to rebuild.
  if (!XMLClasses) XMLClasses = root.append_child("gclasses");
  clasessloader.AddClasessFromXMLToList(XMLClasses, systemClases, &loadMessages_, &unloaded_);
  for (const auto& c : systemClases) c->setAsSystemClass();
  loaded_ = true;
}

std::vector<std::string> TSystemClassFactory::getRegisteredSystemClassesNames() const {
  std::vector<std::string> names;
  for (const auto& c : systemClases) names.push_back(c->getClassName());
  return names;
}

PClassClass TSystemClassFactory::getClass(const std::string& name) const {
  // Both sides are trimmed, so " Foo " finds "foo" when strLike ignores case.
  const std::string wanted = trim(name);
  for (const auto& c : systemClases) {
    if (strLike(trim(c->getClassName()), wanted)) return c;
  }
  return nullptr;
}

void TSystemClassFactory::save() {
  // Without a loaded element, `gmodel` and `gclasses` are appended to the current document.
  if (!XMLClasses) XMLClasses = XMLDocument->append_child("gmodel").append_child("gclasses");
  classesSaver.setClassesToXML(systemClases, XMLClasses, &unloaded_);
  // With no path yet, only the in-memory document is updated.
  if (!fileName.empty()) saveDocumentAtomically(*XMLDocument, fileName);
}

void TSystemClassFactory::addClass(PClassClass c) {
  for (size_t p = 0; p < systemClases.size(); ++p) {
    // This duplicate check uses the untrimmed names, unlike getClass and deleteClass.
    if (strLike(systemClases[p]->getClassName(), c->getClassName())) {
      throw Error("Ya existe una clase con el nombre " + c->getClassName() + " En la posición " + std::to_string(p));
    }
  }
  c->setAsSystemClass();
  systemClases.push_back(c);
  try {
    save();
  } catch (...) {
    systemClases.pop_back();
    // The failed write left the file alone; rewriting `gclasses` brings the in-memory document
    // back in line with the restored list.
    classesSaver.setClassesToXML(systemClases, XMLClasses, &unloaded_);
    throw;
  }
}

bool TSystemClassFactory::deleteClass(const std::string& name) {
  const std::string wanted = trim(name);
  for (size_t p = 0; p < systemClases.size(); ++p) {
    if (!strLike(trim(systemClases[p]->getClassName()), wanted)) continue;
    const PClassClass removed = systemClases[p];
    // The kept places are copied before classRemoved shifts them, so a failed save can restore
    // them exactly.
    const TKeptClassElements unloaded = unloaded_;
    systemClases.erase(systemClases.begin() + static_cast<std::ptrdiff_t>(p));
    unloaded_.classRemoved(p);
    try {
      save();
    } catch (...) {
      systemClases.insert(systemClases.begin() + static_cast<std::ptrdiff_t>(p), removed);
      unloaded_ = unloaded;
      classesSaver.setClassesToXML(systemClases, XMLClasses, &unloaded_);
      throw;
    }
    return true;
  }
  return false;
}

}  // namespace kavrel
