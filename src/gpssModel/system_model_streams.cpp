// Module files (".gmod") and the streams of Cut, Copy, Paste and Embed: the
// model document vocabulary with a container element in place of the main
// module, standing for the diagram the modules came from.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/system_analizer.h"
#include "gpssModel/system_model_factory.h"
#include "logicEngine/classes/classes_saver.h"

namespace kavrel {

namespace {

// Written as the versioncode attribute on the root of every document that buildExportDocument
// builds.
constexpr const char* kVersionCode = "1.00.2008.03.23";
// Width and height of the group module that addMiddleModule adds in place of a selection. It is
// placed at the origin.
constexpr int kGroupWidth = 130;
constexpr int kGroupHeight = 65;
// Size of each input and output of that group.
constexpr int kGroupIOSize = 35;
// The k-th input or the k-th output of the group sits at x = kGroupIOStep * k. Inputs sit at y
// kGroupInputY and outputs at y kGroupOutputY, so the third output is at (150, 400).
constexpr int kGroupIOStep = 50;
constexpr int kGroupInputY = 20;
constexpr int kGroupOutputY = 400;

// Finds the first module element whose normalized kind is C and that TSystemAnalizer takes as the
// main element: the container standing for the source diagram. It returns a null node when none
// matches, and clearForStream and addMiddleModule then change nothing.
pugi::xml_node findContainer(pugi::xml_node modules) {
  for (pugi::xml_node m : modules.children("module"))
    if (TSystemAnalizer::normalizedKind(m) == "C" && TSystemAnalizer::isMainElement(m)) return m;
  return {};
}

// Takes the first matching child on each pass instead of walking siblings, so no handle is used
// after its node has been removed.
void removeChildren(pugi::xml_node list, const char* name) {
  while (pugi::xml_node c = list.child(name)) list.remove_child(c);
}

// Empties the container's inputs, outputs and properties but keeps its links, which the callers
// then filter or move.
void clearContainerContents(pugi::xml_node container) {
  removeChildren(container.child("inputs"), "input");
  removeChildren(container.child("outputs"), "output");
  removeChildren(container.child("props"), "property");
}

// Appends a link element from io fromIO of module fromModule to io toIO of module toModule, and
// returns it so callers may adjust it.
pugi::xml_node appendLink(pugi::xml_node links, int fromModule, int fromIO, int toModule, int toIO) {
  pugi::xml_node l = links.append_child("link");
  l.append_attribute("frommoduleid") = fromModule;
  l.append_attribute("fromioid") = fromIO;
  l.append_attribute("tomoduleid") = toModule;
  l.append_attribute("toioid") = toIO;
  return l;
}

// The whole document as text, indented two spaces per level, for a stream or a file.
std::string documentText(const pugi::xml_document& doc) {
  std::ostringstream text;
  doc.save(text, "  ");
  return text.str();
}

// Module ids in the order a model document lists them (pre-order, main
// first): the ids a copy read back from that document has.
std::map<int, int> preorderPositions(const TlogicModel& logic) {
  std::map<int, int> out;
  // out.size() is read before each insertion, so the first module visited gets 0, the next 1, and
  // so on. emplace keeps the first position if an id were met twice.
  forEachModule(logic.getMainModule(),
                [&](const Tmodule& m) { out.emplace(m.getModuleID(), static_cast<int>(out.size())); });
  return out;
}

}  // namespace

// Ids of the module elements whose owner attribute is ownerID, leaving out ownerID itself: the
// selection of a stream. A missing attribute reads as 0.
std::vector<int> TSystemModelFactory::getModulesLogicIDs(const pugi::xml_node& modules, int ownerID) {
  std::vector<int> ids;
  for (const pugi::xml_node m : modules.children("module")) {
    const int id = m.attribute("moduleid").as_int();
    if (m.attribute("owner").as_int() == ownerID && id != ownerID) ids.push_back(id);
  }
  return ids;
}

// Keeps only what lies wholly inside the selection. The container's own inputs, outputs and
// properties go, and so does every link with an end outside the direct children of ownerID.
// Example: with A and B selected, the link A to B stays, while A to X and X to B are removed.
// Without a container nothing changes.
void TSystemModelFactory::clearForStream(pugi::xml_node modules, int ownerID) {
  const std::vector<int> ids = getModulesLogicIDs(modules, ownerID);
  const std::set<int> selected(ids.begin(), ids.end());
  pugi::xml_node container = findContainer(modules);
  if (!container) return;
  clearContainerContents(container);
  pugi::xml_node links = container.child("links");
  for (pugi::xml_node l = links.child("link"); l;) {
    // The next link is read before l may be removed, since a removed node can no longer lead to
    // its sibling.
    const pugi::xml_node next = l.next_sibling("link");
    if (!selected.count(l.attribute("frommoduleid").as_int()) || !selected.count(l.attribute("tomoduleid").as_int()))
      links.remove_child(l);
    l = next;
  }
}

// Wraps the selection in a new composed module with id newID, owned by ownerID, and rebuilds the
// container's links as the group's links. Links inside the selection are copied. Each link
// crossing the border becomes one new group port plus an inner link to it, and is returned as a
// TCrossingLink so the caller can join its outer end. Links with no selected end are dropped.
// Without a container nothing is added and the list is empty.
std::vector<TCrossingLink> TSystemModelFactory::addMiddleModule(pugi::xml_node modules, int ownerID, int newID) {
  std::vector<TCrossingLink> crossing;
  const std::vector<int> ids = getModulesLogicIDs(modules, ownerID);
  const std::set<int> selected(ids.begin(), ids.end());
  pugi::xml_node container = findContainer(modules);
  if (!container) return crossing;

  // The group gets inputs, outputs and links elements but no properties element.
  pugi::xml_node group = modules.append_child("module");
  group.append_attribute("moduleid") = newID;
  group.append_attribute("moduleclass") = "";
  group.append_attribute("owner") = ownerID;
  group.append_attribute("caption") = "Contenedor";
  group.append_attribute("name") = "NuevoModulo";
  group.append_attribute("kind") = "C";
  group.append_attribute("width") = kGroupWidth;
  group.append_attribute("height") = kGroupHeight;
  group.append_attribute("x") = 0;
  group.append_attribute("y") = 0;
  pugi::xml_node inputs = group.append_child("inputs");
  pugi::xml_node outputs = group.append_child("outputs");
  pugi::xml_node groupLinks = group.append_child("links");
  // Done only after the group exists: the container's own inputs, outputs and properties have no
  // place in the stream.
  clearContainerContents(container);

  // One counter numbers the group's inputs and outputs together.
  int n = 0, inputCount = 0, outputCount = 0;
  // Adds one group port with id n + 1; its name number and x position count inputs and outputs
  // apart. Example: a link leaving, then one entering, then another leaving give Salida1 (id 1, x
  // 50), Entrada1 (id 2, x 50) and Salida2 (id 3, x 100).
  auto addIO = [&](bool input) {
    const int number = input ? ++inputCount : ++outputCount;
    pugi::xml_node io = (input ? inputs : outputs).append_child(input ? "input" : "output");
    io.append_attribute("ioid") = n + 1;
    io.append_attribute("name") = ((input ? "Entrada" : "Salida") + std::to_string(number)).c_str();
    io.append_attribute("caption") = "";
    io.append_attribute("mylabel") = "";
    io.append_attribute("width") = kGroupIOSize;
    io.append_attribute("height") = kGroupIOSize;
    io.append_attribute("x") = kGroupIOStep * number;
    io.append_attribute("y") = input ? kGroupInputY : kGroupOutputY;
  };
  pugi::xml_node links = container.child("links");
  // Each pass removes the first link, so the loop ends once the container has none. Every link
  // ends up copied, turned into a crossing or dropped.
  while (pugi::xml_node l = links.child("link")) {
    const int from = l.attribute("frommoduleid").as_int(), fromIO = l.attribute("fromioid").as_int();
    const int to = l.attribute("tomoduleid").as_int(), toIO = l.attribute("toioid").as_int();
    const bool inFrom = selected.count(from) > 0, inTo = selected.count(to) > 0;
    if (inFrom && inTo) {
      groupLinks.append_copy(l);
    } else if (inFrom) {
      // A link leaving the selection gets an inner link from the selected module to the new group
      // output, and its outer end is kept, marked as an output. n is raised only after the port,
      // the link and the record have all read n + 1.
      addIO(false);
      appendLink(groupLinks, from, fromIO, newID, n + 1);
      crossing.push_back({n + 1, true, to, toIO});
      ++n;
    } else if (inTo) {
      // The mirror case: a group input feeds the selected module, and the outer source is kept
      // with the flag false. Each crossing link gets its own port, so two links from one outer
      // output give two group inputs.
      addIO(true);
      appendLink(groupLinks, newID, n + 1, to, toIO);
      crossing.push_back({n + 1, false, from, fromIO});
      ++n;
    }
    links.remove_child(l);
  }
  // Every other child of ownerID moves into the group. The group itself is skipped, or it would
  // become its own owner.
  for (pugi::xml_node m : modules.children("module")) {
    if (m == group || m == container || m.attribute("owner").as_int() != ownerID) continue;
    m.attribute("owner").set_value(newID);
  }
  return crossing;
}

// Builds a gmodel document holding the model's classes and the given modules. The logic factory
// and then the graph factory write into the same modules element, and the callers then trim or
// regroup the result.
void TSystemModelFactory::buildExportDocument(TModelParts model, const std::vector<int>& moduleIDs,
                                              pugi::xml_document& doc) {
  completeRecords(model);
  pugi::xml_node root = doc.append_child("gmodel");
  root.append_attribute("versioncode") = kVersionCode;
  TClassesSaver().setClassesToXML(model.classes.getModelClasses(), root.append_child("gclasses"));
  pugi::xml_node modules = root.append_child("modules");
  logicFactory_.exportModules(model.logic, moduleIDs, modules);
  graphFactory_.saveModules(model.graph, moduleIDs, modules);
}

// Saves one module to a module file. The module's owner, or the main module when it has none, is
// passed to clearForStream, so the module is the whole selection. The file is written atomically,
// and a failed write throws Error with the reason.
void TSystemModelFactory::exportModule(const std::string& path, TModelParts model, int moduleID) {
  pugi::xml_document doc;
  buildExportDocument(model, {moduleID}, doc);
  const TComposedModule* owner = model.logic.FindModule(moduleID).getOwnerModule();
  clearForStream(doc.child("gmodel").child("modules"), owner ? owner->getModuleID() : model.logic.getMainModuleId());
  std::string why;
  if (!EscribirArchivoAtomico(path, documentText(doc), why))
    throw Error("No se pudo guardar \"" + path + "\": " + why);
}

// The text of Copy and Cut: the selected modules, taken as the direct children of ownerID in the
// document, with only the links among them.
std::string TSystemModelFactory::exportToStream(TModelParts model, const std::vector<int>& moduleIDs, int ownerID) {
  pugi::xml_document doc;
  buildExportDocument(model, moduleIDs, doc);
  clearForStream(doc.child("gmodel").child("modules"), ownerID);
  return documentText(doc);
}

// The text of an Embed: the selection is wrapped in a group whose id is the largest module id plus
// one. crossing, when given, receives the outer ends that the group's ports stand for.
std::string TSystemModelFactory::exportToStreamAndGroup(TModelParts model, const std::vector<int>& moduleIDs,
                                                        int ownerID, std::vector<TCrossingLink>* crossing) {
  pugi::xml_document doc;
  buildExportDocument(model, moduleIDs, doc);
  pugi::xml_node modules = doc.child("gmodel").child("modules");
  // The container holds the links leaving the selection; add those entering
  // it, from siblings and from the owner's own inputs, so that they cross
  // into the group as well.
  const std::set<int> selected(moduleIDs.begin(), moduleIDs.end());
  // A reference dynamic_cast throws std::bad_cast when ownerID is not a composed module.
  const auto& owner = dynamic_cast<const TComposedModule&>(model.logic.FindModule(ownerID));
  pugi::xml_node links = findContainer(modules).child("links");
  // When io is linked to a module of the selection, a link from io's owner to that target is added
  // to the container, so that addMiddleModule sees it as entering.
  auto enters = [&](const TInputOutput& io) {
    if (io.linked() && selected.count(io.getTarget()->getOwnerId()))
      appendLink(links, io.getOwnerId(), io.getID(), io.getTarget()->getOwnerId(), io.getTarget()->getID());
  };
  for (int i = 0; i < owner.getInputsCount(); ++i) enters(*owner.getInput(i));
  for (int c = 0; c < owner.getModulesCount(); ++c) {
    const Tmodule& sibling = *owner.getModule(c);
    // Links from selected siblings stay inside the selection or leave it, and the container
    // already has those.
    if (selected.count(sibling.getModuleID())) continue;
    for (int o = 0; o < sibling.getOutputsCount(); ++o) enters(*sibling.getOutput(o));
  }
  const std::vector<TCrossingLink> found = addMiddleModule(modules, ownerID, model.logic.getMaxModuleID() + 1);
  if (crossing) *crossing = found;
  return documentText(doc);
}

// Runs op on a throwaway copy of the model, which a separate factory reads back from the model's
// saved text, so op may fail without touching the model. A copy that reads back as
// kModelMissingClasses or worse throws Error. op gets an IdMap that turns an original id into the
// id the copy gives the same module, by pre-order position; an id not found maps to itself.
void TSystemModelFactory::tryOnCopy(TModelParts model, const std::function<void(TModelParts, const IdMap&)>& op) {
  TlogicModel logic(model.logic.env(), model.logic.getModelName());
  TClassesStorage classes(systemClasses_);
  TGraphRecordStore graph;
  TModelParts copy{logic, classes, graph};
  TSystemModelFactory reader(systemClasses_);
  if (reader.loadFromText(saveToText(model), copy) >= kModelMissingClasses)
    throw Error("No se pudo copiar el modelo: " + reader.getLastError());
  const std::map<int, int> positions = preorderPositions(model.logic);
  op(copy, [&](int id) {
    auto it = positions.find(id);
    return it == positions.end() ? id : it->second;
  });
}

// Reads a module file and imports it under ownerID. A file that cannot be read returns
// kModelFatal, with the reason in lastError_.
int TSystemModelFactory::importModule(const std::string& path, TModelParts model, int ownerID,
                                      const TPlacement& placement, std::vector<PClassClass>* broughtIn) {
  clearLists();
  std::string text;
  if (!readFile(path, "El módulo", text, lastError_)) return kModelFatal;
  return importText(text, model, ownerID, nullptr, placement, broughtIn);
}

// Imports a Paste or Embed stream. imported receives the new top-level module ids, and it is left
// empty by any failure.
int TSystemModelFactory::importFromStream(const std::string& stream, TModelParts model, int ownerID,
                                          std::vector<int>& imported, const TPlacement& placement,
                                          std::vector<PClassClass>* broughtIn) {
  imported.clear();
  return importText(stream, model, ownerID, &imported, placement, broughtIn);
}

// Parses the text and runs importDocument. Every std::exception, including a parse failure,
// becomes kModelFatal, with its message in lastError_ and both outputs emptied. Missing classes
// come back as a result code, not an exception.
int TSystemModelFactory::importText(std::string_view text, TModelParts model, int ownerID, std::vector<int>* imported,
                                    const TPlacement& placement, std::vector<PClassClass>* broughtIn) {
  clearLists();
  if (broughtIn) broughtIn->clear();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  try {
    if (!parsed) throw Error(std::string("XML inválido: ") + parsed.description());
    return importDocument(doc, model, ownerID, imported, placement, broughtIn);
  } catch (const std::exception& e) {
    // A place beyond the diagram is no fault of the document.
    lastError_ = dynamic_cast<const TOutOfDiagram*>(&e) ? e.what() : getMSG("OPEN_MODULE_FATALERROR") + " " + e.what();
    if (imported) imported->clear();
    if (broughtIn) broughtIn->clear();
    return kModelFatal;
  }
}

// Imports a parsed gmodel document under the composed module ownerID. If a class is missing, it
// returns kModelMissingClasses with the names listed in lastError_ and the model unchanged.
// Otherwise it renumbers the document's ids, builds the figure records and imports on a copy. Only
// after that succeeds does it change the model, and it takes back the added modules and classes if
// the real import throws. It returns kModelAdapted when the logic model then has messages, and
// kModelLoaded otherwise.
int TSystemModelFactory::importDocument(pugi::xml_document& doc, TModelParts model, int ownerID,
                                        std::vector<int>* imported, const TPlacement& placement,
                                        std::vector<PClassClass>* broughtIn) {
  const pugi::xml_node root = doc.child("gmodel");
  if (!root) throw Error("El archivo no es un módulo.");
  pugi::xml_node modules = root.child("modules");
  if (!dynamic_cast<TComposedModule*>(&model.logic.FindModule(ownerID)))
    throw Error("El módulo " + model.logic.getModuleName(ownerID) + " no es un módulo compuesto.");

  // Classes: only those that can be built count as present.
  const TClassesLoader loader(model.logic.env());
  fileClasses_ = loader.getClassesFromXML(root.child("gclasses"));
  std::vector<std::string> registered, system;
  for (const PClassClass& c : fileClasses_) registered.push_back(c->getClassName());
  for (const PClassClass& c : systemClasses_.getRegisteredSystemClasses()) system.push_back(c->getClassName());
  // Weighs the classes the modules use against those in the file, in the model, among the system
  // classes and in the logic model's class list.
  const TSystemAnalizer::TImportClasses analysis =
      TSystemAnalizer::AnalizeCanImport(TSystemAnalizer::getUsedClasses(modules), registered,
                                        model.classes.getModelClassesNames(), system, model.logic.getClassesList());
  missing_ = analysis.missing;
  if (!missing_.empty()) {
    lastError_ = getMSG("OPEN_MODULE_CLASSESERROR");
    for (const std::string& name : missing_) lastError_ += "\r\n- " + name;
    return kModelMissingClasses;
  }
  adapted_ = analysis.adapted;
  std::vector<PClassClass> bring;
  // The classes to add: file classes the analysis asks to bring in, each name once, the first of
  // any names strLike matches winning. Each is marked as a model class.
  for (const PClassClass& c : fileClasses_) {
    if (!TSystemAnalizer::Exists(analysis.bringIn, c->getClassName())) continue;
    if (std::any_of(bring.begin(), bring.end(), [&](const PClassClass& b) { return strLike(b->getClassName(), c->getClassName()); }))
      continue;
    c->setAsModelClass();
    bring.push_back(c);
  }

  // Everything that can fail is tried first: the document's structure and
  // figures, then the whole import on a copy of the model.
  const int base = model.logic.getMaxModuleID();
  // The document's ids are renumbered against base, the largest id so far. The rollback below
  // takes every child of the owner with a larger id as added by this import.
  TSystemAnalizer::ChangeIdsForImport(modules, base);
  // The records are only built here; they join model.graph after the logic import succeeds. An id
  // already in the store aborts the import.
  std::vector<TPersistentGraphModule> records = graphFactory_.importModules(modules, ownerID, model.graph, placement);
  for (const TPersistentGraphModule& r : records)
    if (model.graph.find(r.id)) throw Error(getMSG("ADD_OBJECT_STRUCTURE_ERROR_MODULE_EXISTS"));
  // A throw in the trial reaches importText before the model has changed. idOf gives the owner its
  // id in the copy.
  tryOnCopy(model, [&](TModelParts copy, const IdMap& idOf) {
    for (const PClassClass& c : bring) copy.classes.addModelClass(c);
    logicFactory_.importModules(modules, copy.logic, idOf(ownerID), copy.classes);
  });

  // The real import: from here on the model changes.
  for (const PClassClass& c : bring) model.classes.addModelClass(c);
  std::vector<int> top;
  try {
    top = logicFactory_.importModules(modules, model.logic, ownerID, model.classes);
    model.graph.addRecords(records);
  } catch (...) {
    // Not expected after the trial: take back what joined.
    auto& owner = dynamic_cast<TComposedModule&>(model.logic.FindModule(ownerID));
    // Walks from the last child down, since removing a module shifts the later ones. Only modules
    // above base lose their links and are removed.
    for (int i = owner.getModulesCount() - 1; i >= 0; --i) {
      Tmodule& m = *owner.getModule(i);
      if (m.getModuleID() <= base) continue;
      for (int k = 0; k < m.getInputsCount(); ++k) model.logic.removeAllLinksTo(m.getModuleID(), m.getInput(k)->getID());
      for (int k = 0; k < m.getOutputsCount(); ++k)
        model.logic.removeAllLinksFrom(m.getModuleID(), m.getOutput(k)->getID());
      model.logic.removeModule(m.getModuleID());
    }
    model.logic.setModulesCount(base);
    for (const PClassClass& c : bring) model.classes.deleteModelClass(c->getClassName());
    throw;
  }
  if (imported) *imported = top;
  if (broughtIn) *broughtIn = bring;
  return model.logic.hasMsgs() ? kModelAdapted : kModelLoaded;
}

}  // namespace kavrel
