/*
 * Writes an open model (logic tree, model classes and figure records) to a `gmodel` XML document
 * and reads one back into the same parts. Saving first gives every module a figure record. It then
 * writes the version code, the classes, the logic modules and finally their figure records onto
 * those same `module` elements. Loading, from a file or from text, goes through loadParsed, which
 * turns any exception into kModelFatal and empties the model for every answer from
 * kModelMissingClasses up. Each load clears the missing-class list, the class messages, the file
 * classes and the last error, so they describe the last document read.
 */
#include "gpssModel/system_model_factory.h"

#include <functional>
#include <sstream>

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/message_catalogue.h"
#include "gpssModel/system_analizer.h"
#include "logicEngine/classes/class_files.h"
#include "logicEngine/classes/classes_saver.h"

namespace kavrel {

namespace {

constexpr const char* kVersionCode = "1.00.2008.03.23";
constexpr int kComposedWidth = 100;
constexpr int kComposedHeight = 50;

// The parts are taken by value but hold references, so this resets the open model itself: its
// logic, its figure records and its model classes.
void emptyModel(TModelParts model) {
  model.logic.reSetModel();
  model.graph.clear();
  model.classes.clearModelClasses();
}

}  // namespace

void TSystemModelFactory::clearLists() {
  adapted_.clear();
  missing_.clear();
  fileClasses_.clear();
  classMessages_.clear();
  lastError_.clear();
}

// Walks the tree depth first from the main module, which gets owner -1. An atomic module (kind
// "A") takes its prioritized class's width and height when that class is found; any other module
// gets 100 by 50.
void TSystemModelFactory::completeRecords(TModelParts model) const {
  std::vector<TGraphRecordStore::TWantedRecord> wanted;
  std::function<void(const Tmodule&)> walk = [&](const Tmodule& m) {
    const TComposedModule* owner = m.getOwnerModule();
    int width = kComposedWidth, height = kComposedHeight, kind = kGraphComposed;
    if (m.getKind() == "A") {
      kind = kGraphAtomic;
      if (const PClassClass c = model.classes.getPrioritizedClassByName(m.getClassModuleName())) {
        width = c->getWidth();
        height = c->getHeight();
      }
    }
    wanted.push_back({m.getModuleID(), owner ? owner->getModuleID() : -1, kind, width, height});
    if (const auto* c = dynamic_cast<const TComposedModule*>(&m))
      for (int i = 0; i < c->getModulesCount(); ++i) walk(*c->getModule(i));
  };
  walk(model.logic.getMainModule());
  model.graph.ensureRecords(wanted);
}

void TSystemModelFactory::buildDocument(TModelParts model, pugi::xml_document& doc) {
  // Runs before writing so that the figure side has a record for every module of the logic tree.
  completeRecords(model);
  pugi::xml_node root = doc.append_child("gmodel");
  root.append_attribute("versioncode") = kVersionCode;
  // The unloaded classes go along so that classes that could not be built are written back as they
  // stand.
  TClassesSaver().setClassesToXML(model.classes.getModelClasses(), root.append_child("gclasses"),
                                  &model.classes.getUnloadedModelClasses());
  pugi::xml_node modules = root.append_child("modules");
  logicFactory_.save(model.logic, modules);
  // Writes onto the `module` elements that logicFactory_.save just appended, so it must come after
  // that call.
  graphFactory_.saveModule(model.graph, model.logic.getMainModuleId(), modules);
}

std::string TSystemModelFactory::saveToText(TModelParts model) {
  pugi::xml_document doc;
  buildDocument(model, doc);
  std::ostringstream text;
  doc.save(text, "  ");
  return text.str();
}

void TSystemModelFactory::save(const std::string& path, TModelParts model) {
  const std::string text = saveToText(model);
  std::string why;
  if (!EscribirArchivoAtomico(path, text, why)) throw Error("No se pudo guardar \"" + path + "\": " + why);
}

bool TSystemModelFactory::readFile(const std::string& path, const std::string& what, std::string& text,
                                   std::string& error) {
  std::string why;
  // The size is checked again after the read. A failure with no reason is reported as the size
  // limit: 64 << 20 bytes shifted right by 20 shows as "64 MiB".
  if (LeerArchivo(path, text, why, kMaxDocumentBytes) && text.size() <= kMaxDocumentBytes) return true;
  if (why.empty()) why = "supera el tamaño máximo (" + std::to_string(kMaxDocumentBytes >> 20) + " MiB)";
  error = what + " no puede abrirse: no se pudo leer el archivo \"" + path + "\": " + why + ".";
  return false;
}

int TSystemModelFactory::load(const std::string& path, TModelParts model) {
  clearLists();
  std::string text;
  // Even a read failure empties the model, so the parts match the kModelFatal answer.
  if (!readFile(path, "El modelo", text, lastError_)) {
    emptyModel(model);
    return kModelFatal;
  }
  // The text read is the document's own: parsed where it stands, not copied.
  pugi::xml_document doc;
  // text is declared before doc, so it outlives the document whose nodes point into its buffer.
  return loadParsed(doc, doc.load_buffer_inplace(text.data(), text.size()), model);
}

int TSystemModelFactory::loadFromText(std::string_view text, TModelParts model) {
  clearLists();
  pugi::xml_document doc;
  // load_buffer copies the bytes, so the caller's text need not outlive this call.
  return loadParsed(doc, doc.load_buffer(text.data(), text.size()), model);
}

int TSystemModelFactory::loadParsed(pugi::xml_document& doc, const pugi::xml_parse_result& parsed,
                                    TModelParts model) {
  int answer = kModelFatal;
  try {
    // Thrown inside the try so that a parse failure gets the same OPEN_MODEL_FATALERROR message
    // and answer as any other load error.
    if (!parsed) throw Error(std::string("XML inválido: ") + parsed.description());
    answer = loadDocument(doc, model);
  } catch (const std::exception& e) {
    lastError_ = getMSG("OPEN_MODEL_FATALERROR") + " " + e.what();
    answer = kModelFatal;
  }
  // Both missing classes and fatal errors leave an empty model; only 0 and 1 keep what was read.
  if (answer >= kModelMissingClasses) emptyModel(model);
  return answer;
}

int TSystemModelFactory::loadDocument(pugi::xml_document& doc, TModelParts model) {
  const pugi::xml_node root = doc.child("gmodel");
  if (!root) throw Error("El archivo no es un modelo.");
  pugi::xml_node modules = root.child("modules");
  // Both the logic and the figure readers index these renumbered elements by position.
  const TModuleElements elements = TSystemAnalizer::normalizedElements(modules);

  // Only classes that can be built count as present; the others are kept to
  // be written back as they stand.
  const TClassesLoader loader(model.logic.env());
  TKeptClassElements unloaded;
  fileClasses_ = loader.getClassesFromXML(root.child("gclasses"), &classMessages_, &unloaded);
  std::vector<std::string> registered, system;
  for (const PClassClass& c : fileClasses_) registered.push_back(c->getClassName());
  for (const PClassClass& c : systemClasses_.getRegisteredSystemClasses()) system.push_back(c->getClassName());
  // A used class counts as present when it is a system class or a buildable file class. Any other
  // is listed in lastError_, one per line, before the model is changed.
  missing_ = TSystemAnalizer::AnalizeCanLoad(TSystemAnalizer::getUsedClasses(elements), system, registered);
  if (!missing_.empty()) {
    lastError_ = getMSG("OPEN_MODEL_CLASSESERROR");
    for (const std::string& name : missing_) lastError_ += "\r\n- " + name;
    return kModelMissingClasses;
  }

  emptyModel(model);
  for (const PClassClass& c : fileClasses_) {
    // A class name already defined inside the model is skipped, so the first definition stands.
    if (model.classes.classIsDefinedInsideModel(c->getClassName())) continue;
    c->setAsModelClass();
    model.classes.addModelClass(c);
  }
  model.classes.setUnloadedModelClasses(std::move(unloaded));
  // Each element's figure record is read right after its module, while the
  // element is still in the processor's caches: a second pass over a large
  // document would read all of it from memory again.
  std::vector<TPersistentGraphModule> records(elements.size());
  logicFactory_.load(elements, model.logic, model.classes, [&](size_t i) {
    records[i] = graphFactory_.entity(elements[i], model.logic.getMainModuleId());
  });
  model.graph.loadModel(std::move(records));
  // Messages left on modules by the logic load, such as links or properties that no longer fit,
  // turn the answer into kModelAdapted.
  return model.logic.hasMsgs() ? kModelAdapted : kModelLoaded;
}

std::vector<std::string> TSystemModelFactory::getFileClasses(const std::string& path) {
  std::string text, error;
  if (!readFile(path, "El modelo", text, error)) throw Error(error);
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size()))
    throw Error(getMSG("OPEN_MODEL_FATALERROR") + " No se pudo leer \"" + path + "\".");
  std::vector<std::string> names;
  // Reads the names straight from the XML without building any class; a missing `gmodel` or
  // `gclasses` yields an empty list, because pugixml answers empty nodes.
  for (const pugi::xml_node c : doc.child("gmodel").child("gclasses").children("moduleclass"))
    names.push_back(c.attribute("className").value());
  return names;
}

void TSystemModelFactory::exportClasses(const std::vector<PClassClass>& classes, const std::string& path) {
  // The qualified name reaches the namespace-level function instead of recursing into this static
  // member.
  kavrel::exportClasses(classes, path);
}

}  // namespace kavrel
