#include "logicEngine/Macro/mconfig.h"

#include <pugixml.hpp>

#include <fmt/core.h>

#include "common/error.h"
#include "common/url_coding.h"

namespace kavrel {

namespace {

constexpr const char* kRoot = "gmgpsscongif";

std::string attr(const pugi::xml_node& item, const char* name) {
  return URLDecode(item.attribute(name).as_string());
}

// Calls add(item) for every item element of the named section, in document order.
template <typename Add>
void readSection(const pugi::xml_node& root, const char* section, const char* itemName, Add add) {
  for (const auto& item : root.child(section).children(itemName)) add(item);
}

}  // namespace

Tmconfig::Tmconfig() = default;
Tmconfig::~Tmconfig() = default;

void Tmconfig::init() {
  blockList_.clear();
  instList_.clear();
  listedvaluesList_.clear();
  snasList_.clear();
  entitiesList_.clear();
  machingList_.clear();
}

void Tmconfig::Load(const std::string& filename) {
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result = doc->load_file(filename.c_str());
  if (!result) {
    if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error) {
      throw Error(fmt::format("No se pudo leer el archivo \"{}\": {}", filename, result.description()));
    }
    throw Error(fmt::format("El archivo \"{}\" no es un XML válido: {} (posición {})", filename,
                            result.description(), result.offset));
  }
  const pugi::xml_node root = doc->child(kRoot);
  if (!root) {
    throw Error(fmt::format("El archivo \"{}\" no es una configuración de macros: falta el elemento {}",
                            filename, kRoot));
  }

  XMLDocument_ = std::move(doc);
  mgpssVersion_ = root.attribute("mgpssversion").as_string();

  blockList_.clear();
  readSection(root, "gpssblocks", "gpssblk", [&](const pugi::xml_node& i) {
    std::string name = attr(i, "bkname");
    blockList_.add(name, TblockDef(name, attr(i, "bkvalue")));
  });
  instList_.clear();
  readSection(root, "macroinsts", "minst", [&](const pugi::xml_node& i) {
    std::string name = attr(i, "miname");
    std::string def = attr(i, "midef");
    instList_.add(name, MIDrag(name, attr(i, "midescrip"), std::move(def)));
  });
  listedvaluesList_.clear();
  readSection(root, "listedvalues", "listed", [&](const pugi::xml_node& i) {
    std::string name = attr(i, "listedname");
    listedvaluesList_.add(name + '\t' + attr(i, "listedval"));
  });
  snasList_.clear();
  readSection(root, "gpsssnas", "SNA", [&](const pugi::xml_node& i) {
    std::string prefix = attr(i, "mgpssprefix");
    std::string entity = attr(i, "entity");
    std::string descrip = attr(i, "snadescrip");
    std::string str = attr(i, "gpssprefixstr");
    snasList_.add(prefix, TSNADef(prefix, attr(i, "gpssprefixint"), std::move(str), std::move(descrip),
                                  std::move(entity)));
  });
  entitiesList_.clear();
  readSection(root, "gpssEntities", "gpssEntity", [&](const pugi::xml_node& i) {
    std::string name = attr(i, "entityconst");
    entitiesList_.add(name, TgpssEntity(name, attr(i, "entityclass")));
  });
  machingList_.clear();
  readSection(root, "machingconsts", "mchconst", [&](const pugi::xml_node& i) {
    std::string key = attr(i, "mgpsskey");
    machingList_.add(key, TconstDef(key, attr(i, "gpssvalue")));
  });
}

std::string Tmconfig::getBlockValue(std::string_view block) const {
  const int i = blockList_.indexOf(block);
  return i < 0 ? std::string() : blockList_.object(i).getBkvalue();
}

std::string Tmconfig::getMachingValue(std::string_view key) const {
  const int i = machingList_.indexOf(key);
  return i < 0 ? std::string() : machingList_.object(i).getGpssValue();
}

}  // namespace kavrel
