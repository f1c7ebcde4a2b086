/*
 * Turns `moduleclass` elements into class objects. getClassFromXML reads the attributes, the graph
 * parts, the icon and the code (through getModuleClassFromXML), and throws on the first problem.
 * AddClasessFromXMLToList calls it once per element and catches each throw, so one bad element
 * never stops the rest. For each failure it can record a message built by skippedClassMessage and
 * a copy of the element, placed by how many classes were loaded before it. getClassesFromXML runs
 * the same loop on a fresh list.
 */
#include "logicEngine/classes/classes_loader.h"


#include "common/error.h"
#include "common/text_utils.h"
#include "common/url_coding.h"

namespace kavrel {

namespace {

// Reads a required integer attribute and throws Error naming the attribute when parseWholeInt
// yields no value.
int32_t intAttribute(const pugi::xml_node& node, const char* name) {
  const std::optional<int32_t> n = parseWholeInt(node.attribute(name).as_string());
  if (!n) throw Error("el atributo " + std::string(name) + " falta o no es un número entero");
  return *n;
}

}  // namespace

std::string skippedClassMessage(const std::string& className, const std::string& reason, bool kept) {
  std::string why = reason;
  // A code error starts with its first faulty line's number and a TAB.
  if (const auto tab = why.find('\t'); tab != std::string::npos && tab > 0 &&
                                       why.find_first_not_of("0123456789") == tab) {
    // The prefix must be one or more digits only: "12\tunknown word" becomes "unknown word", while
    // "a1\tx" stays whole because its first non-digit is at 0, not at the tab.
    why = why.substr(tab + 1);
  }
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
  std::string oneLine;
  for (size_t i = 0; i < why.size(); ++i) {
    // A CRLF pair counts as one break: the \r is skipped and the \n becomes "; ", so "a\r\nb"
    // gives "a; b"; a lone \r is kept as it is.
    if (why[i] == '\r' && i + 1 < why.size() && why[i + 1] == '\n') continue;
    oneLine += why[i] == '\n' ? std::string("; ") : std::string(1, why[i]);
  }
  if (kept) {
    while (!oneLine.empty() && (oneLine.back() == '.' || oneLine.back() == ' ')) oneLine.pop_back();
    oneLine += ". Se conserva sin cambios en el archivo.";
  }
  return "La clase " + (className.empty() ? std::string("(sin nombre)") : className) + " no se cargó: " + oneLine;
}

PModuleClass TClassesLoader::getModuleClassFromXML(const pugi::xml_node& moduleclass) const {
  std::vector<std::string> code;
  // A missing `macrocode` gives an empty range, hence empty code; each line's text is URL-decoded
  // in document order.
  for (const auto& line : moduleclass.child("macrocode").children("line")) {
    code.push_back(URLDecode(line.attribute("text").as_string()));
  }
  return TModuleClass::create(env_, code);
}

PClassClass TClassesLoader::getClassFromXML(const pugi::xml_node& moduleclass) const {
  auto c = std::make_shared<TClassClass>(env_);
  c->setClassName(moduleclass.attribute("className").as_string());
  c->setDescription(URLDecode(moduleclass.attribute("ClassDescrip").as_string()));
  c->setHeight(intAttribute(moduleclass, "height"));
  c->setWidth(intAttribute(moduleclass, "width"));
  for (const auto& part : moduleclass.child("graph").children("part")) {
    c->addPart(part.attribute("type").as_string(), part.attribute("value").as_string(),
               part.attribute("ident").as_string());
  }
  // Only the first child of `binary` is examined, and it is taken as the icon only when its name
  // attribute matches "icon" under strLike.
  if (const pugi::xml_node first = moduleclass.child("binary").first_child();
      first && strLike(first.attribute("name").as_string(), "icon")) {
    c->setImage(first.attribute("value").as_string());
  }
  PModuleClass code = getModuleClassFromXML(moduleclass);
  // The code takes the class's name so that the reserved-property check and any later use see the
  // same name.
  code->setName(c->getClassName());
  // The check runs before setModuleClass, so a class with a reserved property is never returned.
  if (const std::string reserved = reservedPropertyOf(*code); !reserved.empty()) {
    throw Error(reservedPropertyMessage(reserved));
  }
  c->setModuleClass(std::move(code));
  return c;
}

void TClassesLoader::AddClasessFromXMLToList(const pugi::xml_node& gclasses, std::vector<PClassClass>& list,
                                             std::vector<std::string>* skipped, TKeptClassElements* kept) const {
  for (const auto& element : gclasses.children("moduleclass")) {
    try {
      // A class is pushed only on success, so list.size() in the handler is the number of classes
      // loaded before the failing element, which is its kept place.
      list.push_back(getClassFromXML(element));
    } catch (const std::exception& e) {
      if (kept) kept->keep(element, list.size());
      if (skipped) {
        // The message says the element stays in the file only when a keeper actually copied it.
        skipped->push_back(skippedClassMessage(element.attribute("className").as_string(), e.what(), kept != nullptr));
      }
    }
  }
}

std::vector<PClassClass> TClassesLoader::getClassesFromXML(const pugi::xml_node& gclasses,
                                                          std::vector<std::string>* skipped,
                                                          TKeptClassElements* kept) const {
  std::vector<PClassClass> list;
  AddClasessFromXMLToList(gclasses, list, skipped, kept);
  return list;
}

}  // namespace kavrel
