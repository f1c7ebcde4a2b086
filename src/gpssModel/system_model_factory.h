#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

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

// Answers of TSystemModelFactory::load.
inline constexpr int kModelLoaded = 0;
inline constexpr int kModelAdapted = 1;        // read; some modules carry messages
inline constexpr int kModelMissingClasses = 2;  // getMissingClasses names them
inline constexpr int kModelFatal = 3;           // getLastError says why

// The logic side of a model document.
class TSystemLogicModelFactory {
 public:
  // Appends the `module` elements of m and everything below it (pre-order);
  // a composed module's element also holds the links drawn in its diagram.
  void addModule(const Tmodule& m, pugi::xml_node modules, bool isMain) const;
  void save(const TlogicModel& model, pugi::xml_node modules) const { addModule(model.getMainModule(), modules, true); }
  // Builds the model from a renumbered document whose classes all resolve.
  // Links and properties that no longer fit become messages with mark 2 on
  // their module. Throws kavrel::Error on a structural fault.
  void load(const pugi::xml_node& modules, TlogicModel& model, const TClassesStorage& classes) const;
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
  const std::string& getLastError() const { return lastError_; }
  // The classes embedded in the last file read.
  const std::vector<PClassClass>& getModelClasses() const { return fileClasses_; }
  // The names of the classes a model file embeds; throws kavrel::Error when
  // it cannot be read.
  static std::vector<std::string> getFileClasses(const std::string& path);
  static void exportClasses(const std::vector<PClassClass>& classes, const std::string& path);

 private:
  void clearLists();
  void buildDocument(TModelParts model, pugi::xml_document& doc);
  int loadDocument(pugi::xml_document& doc, TModelParts model);
  // Gives every module a figure record, the class's figure size for atomic ones.
  void completeRecords(TModelParts model) const;

  const TISystemClassesManager& systemClasses_;
  TSystemLogicModelFactory logicFactory_;
  TSystemGraphModelFactory graphFactory_;
  std::vector<std::string> adapted_;
  std::vector<std::string> missing_;
  std::vector<PClassClass> fileClasses_;
  std::string lastError_;
};

}  // namespace kavrel
