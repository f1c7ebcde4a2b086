/*
 * Checks the `module` elements of a model document, reads them, and keeps lists of class names
 * sorted and unique ignoring case. moduleElements reads each element's attributes and first
 * children once into a TModuleElement. normalize builds on that read to check ids, kinds, the main
 * module and every owner chain, then renumbers the modules by position and rewrites the module ids
 * of the links. requiredInt and readCoordinate throw kavrel::Error with a message that placeOf
 * builds from where the element stands. Union, Intersection and Menos all build their result
 * through addUniqueOrdStr, so each result is sorted and unique even when its inputs are not.
 */
#include "gpssModel/system_analizer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// Gives each slot the first item of `items` with the slot's name, as
// xml_node::attribute and ::child find one, in a single pass over the items.
template <typename Item, typename Items>
void keepFirstByName(const Items& items, std::initializer_list<std::pair<const char*, Item*>> slots) {
  // Items are pugi handles, so each copy is cheap. Each item is compared with the slot names in
  // turn, and the break stops at the first name that matches.
  for (const Item item : items) {
    const char* n = item.name();
    for (const auto& [name, slot] : slots) {
      if (std::strcmp(n, name) != 0) continue;
      // An empty pugi handle tests false, so a slot is filled only once: a repeated attribute or
      // child keeps its first occurrence, as attribute() and child() would find it.
      if (!*slot) *slot = item;
      break;
    }
  }
}

// Where an element stands, as a reader's message names it: the module by its
// name, anything inside a module by its kind and that module.
std::string placeOf(const pugi::xml_node& node) {
  // A named module gives "del módulo \"Caja\"". An unnamed main element is the container, and any
  // other unnamed module is "de un módulo sin nombre".
  auto moduleText = [](const pugi::xml_node& m) {
    const std::string name = m.attribute("name").value();
    if (!name.empty()) return "del módulo \"" + name + "\"";
    return std::string(TSystemAnalizer::isMainElement(m) ? "del módulo contenedor" : "de un módulo sin nombre");
  };
  const std::string element = node.name();
  if (element == "module") return moduleText(node);
  // Walks up to the nearest enclosing `module`. For an input "in1" inside module "Caja" the text
  // is "de la entrada \"in1\" del módulo \"Caja\"". With no enclosing module the text has no
  // module part.
  pugi::xml_node module = node.parent();
  while (module && std::string(module.name()) != "module") module = module.parent();
  std::string what = "del elemento " + element;
  if (element == "link") what = "de un link";
  if (element == "input" || element == "output")
    what = std::string(element == "input" ? "de la entrada \"" : "de la salida \"") + node.attribute("name").value() + "\"";
  return module ? what + " " + moduleText(module) : what;
}

}  // namespace

// Throws "falta" when the attribute is absent and quotes the raw value when it does not parse as a
// whole number. The value is trimmed before it is parsed.
int requiredInt(const pugi::xml_node& node, const pugi::xml_attribute& a, const char* attribute) {
  const auto where = [&] { return "El atributo " + std::string(attribute) + " " + placeOf(node); };
  if (!a) throw Error(where() + " falta.");
  const std::optional<int32_t> v = parseWholeInt(trim(a.value()));
  if (!v) throw Error(where() + " no es un número entero: \"" + a.value() + "\".");
  return *v;
}

namespace {

// The module id `id` that an attribute of node names, mapped through position.
int mappedId(const std::unordered_map<int, int>& position, const pugi::xml_node& node, int id, const char* attribute) {
  // position maps the ids the file gives to element positions, so an id that no module carries is
  // reported with the attribute that named it.
  auto it = position.find(id);
  if (it == position.end())
    throw Error("El atributo " + std::string(attribute) + " " + placeOf(node) + ": el módulo " + std::to_string(id) +
                " no existe.");
  return it->second;
}

}  // namespace

int requiredInt(const pugi::xml_node& node, const char* attribute) {
  return requiredInt(node, node.attribute(attribute), attribute);
}

// Uses the number moduleElements already parsed. It falls back to the attribute only when that
// parse failed, and then requiredInt throws the missing or malformed message.
int requiredInt(const pugi::xml_node& node, const TModuleElement::TWhole& a, const char* attribute) {
  return a.whole ? a.value : requiredInt(node, a.attribute, attribute);
}

// The pre-read value is used only when it is whole and not negative. Otherwise the attribute is
// read again by name, which finds the same first attribute and throws the right message.
int readCoordinate(const pugi::xml_node& node, const TModuleElement::TWhole& a, const char* attribute) {
  return a.whole && a.value >= 0 ? a.value : readCoordinate(node, attribute);
}

// An optional attribute that is absent reads 0. A present one must be a whole number of 0 or more,
// so "-5" is refused with its text quoted.
int readCoordinate(const pugi::xml_node& node, const char* attribute, bool required) {
  if (!required && !node.attribute(attribute)) return 0;
  const int v = requiredInt(node, attribute);
  if (v < 0)
    throw Error("El atributo " + std::string(attribute) + " " + placeOf(node) + " es negativo: \"" +
                node.attribute(attribute).value() + "\".");
  return v;
}

// Binary search over upper-cased text, so the list must already be sorted that way. The first
// spelling added wins. For example, adding "BETA" to ["alfa", "Gamma"] gives ["alfa", "BETA",
// "Gamma"], and adding "Alfa" afterwards changes nothing.
void TSystemAnalizer::addUniqueOrdStr(std::vector<std::string>& list, const std::string& name) {
  const std::string key = upperCase(name);
  auto it = std::lower_bound(list.begin(), list.end(), key,
                             [](const std::string& item, const std::string& k) { return upperCase(item) < k; });
  if (it != list.end() && upperCase(*it) == key) return;
  list.insert(it, name);
}

// A linear scan that compares each item with strLike.
bool TSystemAnalizer::Exists(const std::vector<std::string>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return strLike(s, name); });
}

std::vector<std::string> TSystemAnalizer::Union(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  for (const auto& s : a) addUniqueOrdStr(out, s);
  for (const auto& s : b) addUniqueOrdStr(out, s);
  return out;
}

// Keeps the names of `a` that Exists finds in `b`. The duplicates in `a` collapse through
// addUniqueOrdStr.
std::vector<std::string> TSystemAnalizer::Intersection(const std::vector<std::string>& a,
                                                       const std::vector<std::string>& b) {
  std::vector<std::string> out;
  for (const auto& s : a)
    if (Exists(b, s)) addUniqueOrdStr(out, s);
  return out;
}

// Keeps the names of `a` that Exists does not find in `b`, so Menos(["Caja", "Cola"], ["cola"])
// depends on strLike's matching.
std::vector<std::string> TSystemAnalizer::Menos(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  for (const auto& s : a)
    if (!Exists(b, s)) addUniqueOrdStr(out, s);
  return out;
}

namespace {

// Only a single character after trimming counts. Clearing bit 0x20 maps 'a' to 'A' and 'c' to 'C',
// and no other byte lands on those two, so " c " reads 'C' while "CC" or an empty value reads 0.
char kindOf(const pugi::xml_attribute& kind) {
  const std::string k = trim(kind.value());
  if (k.size() != 1) return 0;
  const char c = static_cast<char>(k[0] & ~0x20);  // ASCII upper case
  return c == 'A' || c == 'C' ? c : 0;
}

bool isMain(const pugi::xml_attribute& moduleClass) { return strLike(moduleClass.value(), "main"); }

}  // namespace

std::string TSystemAnalizer::normalizedKind(const pugi::xml_node& module) {
  const char k = kindOf(module.attribute("kind"));
  return k ? std::string(1, k) : std::string();
}

bool TSystemAnalizer::isMainElement(const pugi::xml_node& module) { return isMain(module.attribute("moduleclass")); }

// Gives one TModuleElement for each direct `module` child, in document order.
TModuleElements TSystemAnalizer::moduleElements(const pugi::xml_node& modules) {
  TModuleElements out;
  // Counted first: growing the table as it fills would copy it about twice over.
  const auto elements = modules.children("module");
  out.reserve(static_cast<size_t>(std::distance(elements.begin(), elements.end())));
  for (const pugi::xml_node m : elements) {
    TModuleElement& e = out.emplace_back();
    e.node = m;
    pugi::xml_attribute kind;
    keepFirstByName<pugi::xml_attribute>(m.attributes(), {{"moduleid", &e.moduleId.attribute},
                                                          {"owner", &e.owner.attribute},
                                                          {"moduleclass", &e.moduleClass},
                                                          {"name", &e.name},
                                                          {"kind", &kind},
                                                          {"width", &e.width.attribute},
                                                          {"height", &e.height.attribute},
                                                          {"x", &e.x.attribute},
                                                          {"y", &e.y.attribute},
                                                          {"caption", &e.caption},
                                                          {"genprefer", &e.genprefer},
                                                          {"exehead", &e.exehead},
                                                          {"nonexehead", &e.nonexehead},
                                                          {"exefoot", &e.exefoot},
                                                          {"nonexefoot", &e.nonexefoot}});
    keepFirstByName<pugi::xml_node>(m.children(), {{"inputs", &e.inputs},
                                                    {"outputs", &e.outputs},
                                                    {"props", &e.props},
                                                    {"links", &e.links},
                                                    {"binary", &e.binary}});
    // A missing or unparsable numeric attribute leaves value 0 and whole false. Readers then call
    // requiredInt to raise the proper message.
    for (TModuleElement::TWhole* w : {&e.moduleId, &e.owner, &e.width, &e.height, &e.x, &e.y}) {
      const std::optional<int32_t> v = w->attribute ? parseWholeInt(trim(w->attribute.value())) : std::nullopt;
      w->value = v.value_or(0);
      w->whole = v.has_value();
    }
    // id and ownerId start as the file's numbers, and normalize overwrites them with positions.
    e.id = e.moduleId.value;
    e.ownerId = e.owner.value;
    e.kind = kindOf(kind);
    e.main = isMain(e.moduleClass);
  }
  return out;
}

std::vector<std::string> TSystemAnalizer::getUsedClasses(const pugi::xml_node& modules) {
  return getUsedClasses(moduleElements(modules));
}

// Only atomic modules ('A') name a class. Composed modules and elements of unknown kind contribute
// nothing.
std::vector<std::string> TSystemAnalizer::getUsedClasses(const TModuleElements& elements) {
  std::vector<std::string> used;
  for (const TModuleElement& m : elements)
    if (m.kind == 'A') addUniqueOrdStr(used, m.moduleClass.value());
  return used;
}

// For example, used ["Caja", "Cola"], system ["Cola"] and registered [] give ["Caja"], the classes
// that could not be loaded.
std::vector<std::string> TSystemAnalizer::AnalizeCanLoad(const std::vector<std::string>& used,
                                                         const std::vector<std::string>& systemNames,
                                                         const std::vector<std::string>& registered) {
  return Menos(used, Union(systemNames, registered));
}

// Works in three passes. The first checks ids and kinds, the second checks owners and chains, and
// the third renumbers. An error thrown in the third pass can leave earlier modules already
// rewritten.
TModuleElements TSystemAnalizer::normalize(pugi::xml_node modules, bool rewriteModules) {
  TModuleElements elements = moduleElements(modules);
  std::unordered_map<int, int> position;  // file id -> position
  position.reserve(elements.size());
  // Every moduleid must be whole and unique and every kind must be A or C. These are reported in
  // document order, before any owner is looked at.
  for (size_t i = 0; i < elements.size(); ++i) {
    const TModuleElement& m = elements[i];
    const int id = requiredInt(m.node, m.moduleId, "moduleid");
    if (!position.emplace(id, static_cast<int>(i)).second)
      throw Error("El identificador de módulo " + std::to_string(id) + " está repetido.");
    if (!m.kind)
      throw Error("El módulo " + std::to_string(id) + " tiene un tipo desconocido: \"" +
                  m.node.attribute("kind").value() + "\".");
  }
  // This is checked after the loop, since an empty document makes the loop do nothing.
  if (elements.empty()) throw Error("El archivo no tiene módulos.");
  if (!elements[0].main || elements[0].kind != 'C')
    throw Error("El primer módulo del archivo no es el módulo principal.");

  // The main module (or a stream's container) names itself or its own owner,
  // which must be in the document as every other owner.
  const auto ownerOf = [&](const TModuleElement& m) {
    // Reads the owner as a whole number and maps it to a position, throwing when no module carries
    // that id.
    return mappedId(position, m.node, requiredInt(m.node, m.owner, "owner"), "owner");
  };
  // The main module's owner only has to exist. The result is dropped and owner[0] stays 0, the
  // main module itself.
  ownerOf(elements[0]);
  std::vector<int> owner(elements.size(), 0);
  for (size_t i = 1; i < elements.size(); ++i) {
    if (elements[i].main) throw Error("El archivo tiene más de un módulo principal.");
    owner[i] = ownerOf(elements[i]);
    // Only composed modules can own other modules.
    if (elements[static_cast<size_t>(owner[i])].kind != 'C')
      throw Error("El dueño del módulo " + std::string(elements[i].name.value()) + " no es un módulo compuesto.");
  }
  // Every owner chain must end at the main module. Each module is walked
  // over once: the chain from i stops at the first module already known to
  // reach the main module, and meeting one of its own modules again is a cycle.
  enum : char { kUnknown, kOnChain, kReachesMain };
  // For example, with 1 owned by 2 and 2 owned by 0, the walk from 1 marks [1, 2] and stops at 0,
  // and both become kReachesMain. With 1 owned by 2 and 2 owned by 1, the walk meets 1 on its own
  // chain and throws. A module that owns itself is caught the same way.
  std::vector<char> state(elements.size(), kUnknown);
  state[0] = kReachesMain;
  std::vector<size_t> chain;
  for (size_t i = 1; i < elements.size(); ++i) {
    size_t at = i;
    chain.clear();
    while (state[at] == kUnknown) {
      state[at] = kOnChain;
      chain.push_back(at);
      at = static_cast<size_t>(owner[at]);
    }
    if (state[at] == kOnChain)
      throw Error("Los dueños del módulo " + std::string(elements[i].name.value()) +
                  " forman un ciclo (error en carga).");
    for (const size_t c : chain) state[c] = kReachesMain;
  }
  // Ids become positions: file ids 10, 20 and 30 become 0, 1 and 2. The main module's ownerId and
  // owner attribute keep their file values.
  for (size_t i = 0; i < elements.size(); ++i) {
    TModuleElement& m = elements[i];
    m.id = static_cast<int>(i);
    if (i > 0) m.ownerId = owner[i];
    if (rewriteModules) {
      m.moduleId.attribute.set_value(m.id);
      if (i > 0) m.owner.attribute.set_value(m.ownerId);
    }
    if (m.kind != 'C') continue;
    // Link ends are rewritten in the document even when rewriteModules is false. A link from 20 to
    // 30 becomes from 1 to 2. The io ids are only checked to be whole.
    for (pugi::xml_node l : m.links.children("link")) {
      const int from = mappedId(position, l, requiredInt(l, "frommoduleid"), "frommoduleid");
      const int to = mappedId(position, l, requiredInt(l, "tomoduleid"), "tomoduleid");
      requiredInt(l, "fromioid");
      requiredInt(l, "toioid");
      l.attribute("frommoduleid").set_value(from);
      l.attribute("tomoduleid").set_value(to);
    }
  }
  return elements;
}

TSystemAnalizer::TImportClasses TSystemAnalizer::AnalizeCanImport(const std::vector<std::string>& used,
                                                                   const std::vector<std::string>& registered,
                                                                   const std::vector<std::string>& modelClasses,
                                                                   const std::vector<std::string>& systemClasses,
                                                                   const std::vector<std::string>& usedByModel) {
  // For example, used [X, Y], with X used by the model and Y registered, gives adapted [X],
  // missing [] and bringIn [Y].
  TImportClasses out;
  out.adapted = Intersection(used, Union(usedByModel, modelClasses));
  out.missing = Menos(used, Union(registered, Union(modelClasses, systemClasses)));
  out.bringIn = Menos(used, out.adapted);
  return out;
}

// The main element is searched for first so that "no container" and "container not first" give
// different errors, and both are found before anything is rewritten.
void TSystemAnalizer::ChangeIdsForImport(pugi::xml_node modules, int base) {
  pugi::xml_node first = modules.child("module");
  pugi::xml_node container = first;
  while (container && !isMainElement(container)) container = container.next_sibling("module");
  if (!container) throw Error("Error: No es posible encontrar el owner de los módulos importados.");
  // Ids become positions: a container after a module would give that module
  // the id of an existing module of the target.
  if (container != first)
    throw Error("Error: el primer módulo del documento no es el contenedor de los módulos importados.");
  // After this call the ids are positions from 0, and every id read below was already checked as a
  // whole number.
  NormalizeIdsForImport(modules);
  for (pugi::xml_node m : modules.children("module")) {
    // With base 40 the container becomes 40 and the module at position 2 becomes 42. A link to
    // position 1 becomes 41.
    m.attribute("moduleid").set_value(m.attribute("moduleid").as_int() + base);
    m.attribute("owner").set_value(m.attribute("owner").as_int() + base);
    // Only composed modules carry links, as in normalize.
    if (normalizedKind(m) != "C") continue;
    for (pugi::xml_node l : m.child("links").children("link")) {
      l.attribute("frommoduleid").set_value(l.attribute("frommoduleid").as_int() + base);
      l.attribute("tomoduleid").set_value(l.attribute("tomoduleid").as_int() + base);
    }
  }
}

}  // namespace kavrel
