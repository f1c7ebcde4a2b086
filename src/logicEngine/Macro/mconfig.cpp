/*
 * Reads the macro configuration from an XML file with pugixml into six sorted string lists and
 * answers lookups on two of them. Load() parses and checks the document before touching any
 * member, then keeps the parsed document and fills each table through readSection(), which gathers
 * one key and entry per item element in document order and hands them to the list in one assign()
 * call. Every attribute value is URL-decoded before it becomes a key or field. getBlockValue() and
 * getMachingValue() search their table by key and answer an empty string when the key is absent.
 */
#include "logicEngine/Macro/mconfig.h"

#include <pugixml.hpp>

#include <fmt/core.h>

#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/url_coding.h"

namespace kavrel {

namespace {

constexpr const char* kRoot = "gmgpsscongif";

// A missing attribute yields pugi's empty string, so the decoded field is empty rather than an
// error.
std::string attr(const pugi::xml_node& item, const char* name) {
  return URLDecode(item.attribute(name).as_string());
}

// Fills `list` from every item element of the named section: `entry(item)`
// gives the key and object of each, in document order, and the list keeps the
// first of equal keys. Sorting once keeps large sections O(n log n).
template <typename T, typename Entry>
void readSection(const pugi::xml_node& root, const char* section, const char* itemName,
                 TSortedStringList<T>& list, Entry entry) {
  std::vector<typename TSortedStringList<T>::Item> items;
  for (const auto& item : root.child(section).children(itemName)) items.push_back(entry(item));
  list.assign(std::move(items));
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
  // The document is parsed into a local first, so a failed parse or a wrong root throws before
  // XMLDocument_ or any table is changed.
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result = doc->load_file(filename.c_str());
  if (!result) {
    // Only an unreadable or absent file gets the read message; every other parse status is
    // reported as invalid XML together with the byte offset the parser stopped at.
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

  // The parsed document stays owned by the object until the next successful Load() replaces it.
  XMLDocument_ = std::move(doc);
  // A root without "mgpssversion" gives an empty version, not an error.
  mgpssVersion_ = root.attribute("mgpssversion").as_string();

  using Block = TSortedStringList<TblockDef>::Item;
  readSection(root, "gpssblocks", "gpssblk", blockList_, [](const pugi::xml_node& i) {
    std::string name = attr(i, "bkname");
    // The block name serves both as the table key and as the entry's own name.
    return Block{name, TblockDef(name, attr(i, "bkvalue"))};
  });
  using Inst = TSortedStringList<MIDrag>::Item;
  readSection(root, "macroinsts", "minst", instList_, [](const pugi::xml_node& i) {
    std::string name = attr(i, "miname");
    std::string def = attr(i, "midef");
    // The definition text is read into a local first so it can be moved; MIDrag takes name,
    // description, then text.
    return Inst{name, MIDrag(name, attr(i, "midescrip"), std::move(def))};
  });
  using Listed = TSortedStringList<>::Item;
  readSection(root, "listedvalues", "listed", listedvaluesList_, [](const pugi::xml_node& i) {
    // Enumerations carry no object: the key itself holds the name and the choices, separated by a
    // tab.
    return Listed{attr(i, "listedname") + '\t' + attr(i, "listedval"), {}};
  });
  using Sna = TSortedStringList<TSNADef>::Item;
  readSection(root, "gpsssnas", "SNA", snasList_, [](const pugi::xml_node& i) {
    std::string prefix = attr(i, "mgpssprefix");
    std::string entity = attr(i, "entity");
    std::string descrip = attr(i, "snadescrip");
    std::string str = attr(i, "gpssprefixstr");
    // The attributes are read in one order but passed in the constructor's order: prefix, number
    // prefix, name prefix, description, entity.
    return Sna{prefix, TSNADef(prefix, attr(i, "gpssprefixint"), std::move(str), std::move(descrip),
                               std::move(entity))};
  });
  using Entity = TSortedStringList<TgpssEntity>::Item;
  readSection(root, "gpssEntities", "gpssEntity", entitiesList_, [](const pugi::xml_node& i) {
    std::string name = attr(i, "entityconst");
    return Entity{name, TgpssEntity(name, attr(i, "entityclass"))};
  });
  using Const = TSortedStringList<TconstDef>::Item;
  readSection(root, "machingconsts", "mchconst", machingList_, [](const pugi::xml_node& i) {
    std::string key = attr(i, "mgpsskey");
    return Const{key, TconstDef(key, attr(i, "gpssvalue"))};
  });
}

std::string Tmconfig::getBlockValue(std::string_view block) const {
  // A negative index means the key is absent, which both lookups turn into an empty string.
  const int i = blockList_.indexOf(block);
  return i < 0 ? std::string() : blockList_.object(i).getBkvalue();
}

std::string Tmconfig::getMachingValue(std::string_view key) const {
  const int i = machingList_.indexOf(key);
  return i < 0 ? std::string() : machingList_.object(i).getGpssValue();
}

}  // namespace kavrel
