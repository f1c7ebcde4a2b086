#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gpssModel/system_analizer.h"
#include "graphEngine/graph_records.h"
#include "logicEngine/classes/classes_loader.h"
#include "logicEngine/classes/classes_storage.h"
#include "logicEngine/model/logic_model.h"

// Model files (".gmdl"): a `gmodel` document holding the model's own classes
// (`gclasses`) and its modules (`modules`, one `module` element per module in
// pre-order, main first), each with its inputs, outputs, properties, the
// links drawn in it and its figure.
namespace kavrel {

// The parts of one open model a file is written from and read into.
struct TModelParts {
  TlogicModel& logic;
  TClassesStorage& classes;
  TGraphRecordStore& graph;
};

// The largest model or module file read: far beyond any model, and a bound on
// what a device can make the reader hold.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;

// Answers of TSystemModelFactory::load.
inline constexpr int kModelLoaded = 0;
inline constexpr int kModelAdapted = 1;        // read; some modules carry messages
inline constexpr int kModelMissingClasses = 2;  // getMissingClasses names them
inline constexpr int kModelFatal = 3;           // getLastError says why

// Where imported modules go in the shown diagram: the mouse position or the
// point where the context menu was opened, and whether the mouse is over the
// diagram (then the modules are centred on the point, else each keeps its
// own position).
struct TPlacement {
  int x = 0, y = 0;
  bool mouseOverDiagram = false;
};

// A link that crossed the border of an embedded selection: after the import
// it joins the outside module to input or output groupIO of the new group.
struct TCrossingLink {
  int groupIO = 0;
  bool groupOutput = false;  // the group's output leads to (outsideModule, outsideIO)
  int outsideModule = 0, outsideIO = 0;
};

// The logic side of a model document.
class TSystemLogicModelFactory {
 public:
  // Appends the `module` elements of m and everything below it (pre-order);
  // a composed module's element also holds the links drawn in its diagram.
  void addModule(const Tmodule& m, pugi::xml_node modules, bool isMain) const;
  void save(const TlogicModel& model, pugi::xml_node modules) const { addModule(model.getMainModule(), modules, true); }
  // Builds the model from the elements of a renumbered document
  // (TSystemAnalizer::normalizedElements) whose classes all resolve.
  // Links and properties that no longer fit become messages with mark 2 on
  // their module. Throws kavrel::Error on a structural fault.
  // `read`, when given, is told the position of each element once its
  // module is read, while the element is still at hand.
  void load(const TModuleElements& elements, TlogicModel& model, const TClassesStorage& classes,
            const std::function<void(size_t)>& read = {}) const;

  // Writes the container (`moduleclass` "main", standing for the owner of
  // the first listed module) and the listed modules with everything below;
  // the container's links are those leaving the listed modules' outputs.
  // Throws kavrel::Error for an empty list.
  void exportModules(const TlogicModel& model, const std::vector<int>& moduleIDs, pugi::xml_node modules) const;
  // Reads the modules of a document renumbered by ChangeIdsForImport into
  // the composed module ownerID, which stands for the document's container.
  // Names, labels and unique values come out as free variants. Answers the
  // identifiers of the new top-level modules. Throws kavrel::Error for a
  // link that cannot be made or a structural fault; the modules read so far
  // are then left joined (the caller undoes them).
  std::vector<int> importModules(const pugi::xml_node& modules, TlogicModel& model, int ownerID,
                                 const TClassesStorage& classes) const;
};

// The figure side of a model document.
class TSystemGraphModelFactory {
 public:
  // Writes the records of the main module and below onto their `module`
  // elements. Throws kavrel::Error with the text of "DLG_GRAPHSAVEANDLOGICNOT"
  // for a record whose module was not written.
  void saveModule(const TGraphRecordStore& store, int rootID, pugi::xml_node modules) const;
  // The records of every module of a renumbered document. Throws
  // kavrel::Error when a figure attribute is missing or wrong.
  std::vector<TPersistentGraphModule> getEntities(const pugi::xml_node& modules, int rootID) const;
  // The record of one module element, with the ids the element carries
  // (new ones when normalizedElements renumbered it); throws as getEntities.
  TPersistentGraphModule entity(const TModuleElement& element, int rootID) const;

  // saveModule for each listed module and everything below it.
  void saveModules(const TGraphRecordStore& store, const std::vector<int>& moduleIDs, pugi::xml_node modules) const;
  // The records of the modules of a renumbered import document, placed for
  // the diagram of ownerID: the container's record is dropped and its
  // children become ownerID's. Throws kavrel::Error with the text of
  // "IMPORT_MODULES_NOT_FOUND" when no module comes in.
  std::vector<TPersistentGraphModule> importModules(const pugi::xml_node& modules, int ownerID,
                                                    const TGraphRecordStore& store,
                                                    const TPlacement& placement) const;
};

class TSystemModelFactory {
 public:
  explicit TSystemModelFactory(const TISystemClassesManager& systemClasses) : systemClasses_(systemClasses) {}

  void init() { clearLists(); }
  // Writes the model through a temporary file beside path. Throws
  // kavrel::Error; the previous file is then left as it was.
  void save(const std::string& path, TModelParts model);
  // The document save writes, as text.
  std::string saveToText(TModelParts model);
  // Reads a model file into the parts: kModelLoaded, kModelAdapted,
  // kModelMissingClasses or kModelFatal. Unless it answers 0 or 1 the parts
  // are left as an empty model.
  int load(const std::string& path, TModelParts model);
  int loadFromText(std::string_view text, TModelParts model);

  const std::vector<std::string>& getAdaptedClasees() const { return adapted_; }
  const std::vector<std::string>& getMissingClasses() const { return missing_; }
  // One message per embedded class of the last file read that could not be
  // built; such a class is written back unchanged when the model is saved.
  const std::vector<std::string>& getClassMessages() const { return classMessages_; }
  const std::string& getLastError() const { return lastError_; }
  // The classes embedded in the last file read.
  const std::vector<PClassClass>& getModelClasses() const { return fileClasses_; }
  // The names of the classes a model file embeds; throws kavrel::Error when
  // it cannot be read.
  static std::vector<std::string> getFileClasses(const std::string& path);
  static void exportClasses(const std::vector<PClassClass>& classes, const std::string& path);

  // --- Module files and clipboard streams ---
  // A stream is the document's XML text; it is read from its beginning every
  // time, so one stream can be pasted any number of times.
  //
  // Writes module moduleID with everything below it to a module file
  // (".gmod"), without the links that leave it. Throws kavrel::Error; the
  // file is then left as it was.
  void exportModule(const std::string& path, TModelParts model, int moduleID);
  // Cut and Copy: the listed modules, all children of ownerID, and the links
  // among them. Throws kavrel::Error for an empty list.
  std::string exportToStream(TModelParts model, const std::vector<int>& moduleIDs, int ownerID);
  // Embed: the same wrapped in a new composed module "NuevoModulo" whose
  // inputs and outputs stand where links crossed the selection's border;
  // `crossing` receives those links.
  std::string exportToStreamAndGroup(TModelParts model, const std::vector<int>& moduleIDs, int ownerID,
                                     std::vector<TCrossingLink>* crossing = nullptr);
  // Reads a module file or a stream into the composed module ownerID:
  // kModelLoaded, kModelAdapted (some module of the model carries messages;
  // getAdaptedClasees names the classes taken from the model instead of the
  // document), kModelMissingClasses or kModelFatal. Anything but 0 or 1
  // leaves the model exactly as it was. `imported` receives the identifiers
  // of the new top-level modules; `broughtIn` the classes that became model
  // classes.
  int importModule(const std::string& path, TModelParts model, int ownerID, const TPlacement& placement,
                   std::vector<PClassClass>* broughtIn = nullptr);
  int importFromStream(const std::string& stream, TModelParts model, int ownerID, std::vector<int>& imported,
                       const TPlacement& placement, std::vector<PClassClass>* broughtIn = nullptr);

  // Leaves in the container only the links between the modules owned by
  // ownerID, and no inputs, outputs or properties.
  static void clearForStream(pugi::xml_node modules, int ownerID);
  // Moves the modules owned by ownerID into a new composed module newID and
  // turns each container link that crossed their border into a link to a
  // new input or output of it. Answers those links.
  static std::vector<TCrossingLink> addMiddleModule(pugi::xml_node modules, int ownerID, int newID);
  // Runs op on a copy of the model read back from its own document, so that
  // an operation that may fail half-way can be tried before the model is
  // touched; idOf maps a module id of the model to the copy's. Throws what
  // op throws, or kavrel::Error when the copy cannot be made.
  using IdMap = std::function<int(int)>;
  void tryOnCopy(TModelParts model, const std::function<void(TModelParts, const IdMap&)>& op);

  // The ids of the modules owned by ownerID (the container left out).
  static std::vector<int> getModulesLogicIDs(const pugi::xml_node& modules, int ownerID);

 private:
  void clearLists();
  // The text of a model or module file (`what` names which, "El modelo"); when
  // it cannot be had, answers false with the message in `error`.
  static bool readFile(const std::string& path, const std::string& what, std::string& text, std::string& error);
  void buildDocument(TModelParts model, pugi::xml_document& doc);
  int loadDocument(pugi::xml_document& doc, TModelParts model);
  // What loadFromText does after parsing, a parse failure included.
  int loadParsed(pugi::xml_document& doc, const pugi::xml_parse_result& parsed, TModelParts model);
  // Gives every module a figure record, the class's figure size for atomic ones.
  void completeRecords(TModelParts model) const;
  // The document of exportModules and saveModules for the listed modules.
  void buildExportDocument(TModelParts model, const std::vector<int>& moduleIDs, pugi::xml_document& doc);
  int importText(std::string_view text, TModelParts model, int ownerID, std::vector<int>* imported,
                 const TPlacement& placement, std::vector<PClassClass>* broughtIn);
  // Steps 2 and on of an import, after the document was read; throws
  // kavrel::Error.
  int importDocument(pugi::xml_document& doc, TModelParts model, int ownerID, std::vector<int>* imported,
                     const TPlacement& placement, std::vector<PClassClass>* broughtIn);

  const TISystemClassesManager& systemClasses_;
  TSystemLogicModelFactory logicFactory_;
  TSystemGraphModelFactory graphFactory_;
  std::vector<std::string> adapted_;
  std::vector<std::string> missing_;
  std::vector<std::string> classMessages_;
  std::vector<PClassClass> fileClasses_;
  std::string lastError_;
};

}  // namespace kavrel
