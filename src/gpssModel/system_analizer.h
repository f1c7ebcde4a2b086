#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

// Class-name lists and the structural checks a model document passes before
// anything of it is built.
namespace kavrel {

// One `module` element of a document and what every reader asks of it,
// read in one pass over its attributes and one over its children: a reader
// that walks the elements again for these would read the whole document again.
struct TModuleElement {
  // An attribute and its whole number as requiredInt reads it (0 and not
  // `whole` when requiredInt would refuse it).
  struct TWhole {
    pugi::xml_attribute attribute;
    int value = 0;
    bool whole = false;
  };
  pugi::xml_node node;
  // The first child of each name that the readers take (as xml_node::child
  // finds it), found in the same pass; empty when the element has none.
  pugi::xml_node inputs, outputs, props, links, binary;
  TWhole moduleId, owner, width, height, x, y;
  pugi::xml_attribute moduleClass, name, caption;
  pugi::xml_attribute genprefer, exehead, nonexehead, exefoot, nonexefoot;  // a composed module's
  int id = 0;       // the module's id: moduleId's value, or the new one once renumbered
  int ownerId = 0;  // its owner's, likewise
  char kind = 0;    // 'A' or 'C' as normalizedKind reads `kind`; 0 otherwise
  bool main = false;  // isMainElement
};
using TModuleElements = std::vector<TModuleElement>;

class TSystemAnalizer {
 public:
  // The module elements of `modules` in document order.
  static TModuleElements moduleElements(const pugi::xml_node& modules);

  // Lists of class names: sorted by upper-cased text, unique ignoring case.
  static void addUniqueOrdStr(std::vector<std::string>& list, const std::string& name);
  static bool Exists(const std::vector<std::string>& list, const std::string& name);
  static std::vector<std::string> Union(const std::vector<std::string>& a, const std::vector<std::string>& b);
  static std::vector<std::string> Intersection(const std::vector<std::string>& a, const std::vector<std::string>& b);
  static std::vector<std::string> Menos(const std::vector<std::string>& a, const std::vector<std::string>& b);

  // "A" or "C" from the `kind` attribute (trimmed, any case); "" otherwise.
  // The one reading of `kind` for every reader.
  static std::string normalizedKind(const pugi::xml_node& module);
  // Whether the element is the main module or a container (`moduleclass`
  // "main", any case).
  static bool isMainElement(const pugi::xml_node& module);

  // The classes the atomic modules of `modules` use.
  static std::vector<std::string> getUsedClasses(const pugi::xml_node& modules);
  static std::vector<std::string> getUsedClasses(const TModuleElements& elements);
  // Used minus (system names and registered names).
  static std::vector<std::string> AnalizeCanLoad(const std::vector<std::string>& used,
                                                 const std::vector<std::string>& systemNames,
                                                 const std::vector<std::string>& registered);

  // Renumbers the `module` elements by position from 0: `moduleid`, `owner`
  // and the module ids of the links of composed modules. The document must
  // hold exactly one main module, first, every other module's owner chain
  // must reach it through composed modules, and every `kind` must be "A" or
  // "C". Input and output ids are kept. Answers the module elements with
  // their new ids. Throws kavrel::Error naming the fault; the document may
  // then be partly rewritten.
  static TModuleElements NormalizeIdsForImport(pugi::xml_node modules) { return normalize(modules, true); }
  // The same checks and renumbering, but the `moduleid` and `owner`
  // attributes are left as they are: only the elements answered (and the
  // links) carry the new ids, for a reader that takes them from there.
  static TModuleElements normalizedElements(pugi::xml_node modules) { return normalize(modules, false); }

  // Class analysis of an import document D into a model T:
  // adapted = Used(D) and (T's used classes or T's model classes);
  // missing = Used(D) less (registered, T's model classes, system classes);
  // the classes to bring in are the names of Used(D) less adapted.
  struct TImportClasses {
    std::vector<std::string> missing, adapted, bringIn;
  };
  static TImportClasses AnalizeCanImport(const std::vector<std::string>& used,
                                         const std::vector<std::string>& registered,
                                         const std::vector<std::string>& modelClasses,
                                         const std::vector<std::string>& systemClasses,
                                         const std::vector<std::string>& usedByModel);
  // NormalizeIdsForImport, then base added to every module id, owner and
  // link end: the container, which must be the first module element, gets
  // base and the incoming modules base + 1, base + 2, ... Throws
  // kavrel::Error.
  static void ChangeIdsForImport(pugi::xml_node modules, int base);

 private:
  static TModuleElements normalize(pugi::xml_node modules, bool rewriteModules);
};

// The attribute as an integer; throws kavrel::Error naming element and
// attribute when it is missing or not a whole number.
int requiredInt(const pugi::xml_node& node, const char* attribute);
// The same of the attribute `a` of node, already looked up (maybe empty).
int requiredInt(const pugi::xml_node& node, const pugi::xml_attribute& a, const char* attribute);
// The same of an attribute read with its element (named `attribute`).
int requiredInt(const pugi::xml_node& node, const TModuleElement::TWhole& a, const char* attribute);
// A position attribute (x or y): an integer of 0 … kMaxCoordinate, refused
// like a malformed one when negative. When not `required`, a missing
// attribute reads 0.
int readCoordinate(const pugi::xml_node& node, const char* attribute, bool required = true);
int readCoordinate(const pugi::xml_node& node, const TModuleElement::TWhole& a, const char* attribute);

}  // namespace kavrel
