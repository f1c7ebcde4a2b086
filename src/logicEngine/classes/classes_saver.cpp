/*
 * Writes classes back into a `gclasses` element. setClassesToXML empties the element and rebuilds
 * it through TKeptClassElements::writeAround, so elements that failed to load come back at their
 * places. addClassesToXML only appends. setClassToXML updates the four attributes in place and
 * rebuilds the graph, binary and macrocode children. saveDocumentAtomically serializes the
 * document and hands the text to EscribirArchivoAtomico.
 */
#include "logicEngine/classes/classes_saver.h"

#include <sstream>

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/url_coding.h"

namespace kavrel {

void TClassesSaver::setClassesToXML(const std::vector<PClassClass>& list, pugi::xml_node gclasses,
                                    const TKeptClassElements* kept) const {
  // A static empty keeper lets one writeAround call serve both cases; with nothing kept it writes
  // the classes 0..n-1 in order.
  static const TKeptClassElements kNone;
  while (gclasses.first_child()) gclasses.remove_child(gclasses.first_child());
  (kept ? *kept : kNone).writeAround(list.size(), gclasses,
                                     [&](size_t i, pugi::xml_node moduleclass) { setClassToXML(*list[i], moduleclass); });
}

void TClassesSaver::addClassesToXML(const std::vector<PClassClass>& list, pugi::xml_node gclasses) const {
  for (const auto& c : list) setClassToXML(*c, gclasses.append_child("moduleclass"));
}

namespace {
// An existing attribute is reused, so it keeps its position and any other attributes of a reused
// element survive; an attribute is appended only when absent.
void setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value.c_str());
}
}  // namespace

void TClassesSaver::setClassToXML(const TClassClass& c, pugi::xml_node moduleclass) const {
  setAttribute(moduleclass, "className", c.getClassName());
  // The description is URL-encoded to match the decoding done by the loader.
  setAttribute(moduleclass, "ClassDescrip", URLEncode(c.getDescription()));
  setAttribute(moduleclass, "width", std::to_string(c.getWidth()));
  setAttribute(moduleclass, "height", std::to_string(c.getHeight()));
  // graph, binary and macrocode are rebuilt so that they stand in this order.
  for (const char* name : {"graph", "binary", "macrocode"}) {
    while (pugi::xml_node old = moduleclass.child(name)) moduleclass.remove_child(old);
  }
  pugi::xml_node graph = moduleclass.append_child("graph");
  for (const auto& p : c.parts()) {
    pugi::xml_node part = graph.append_child("part");
    part.append_attribute("type").set_value(p.name.c_str());
    part.append_attribute("value").set_value(p.value.c_str());
    part.append_attribute("ident").set_value(p.ident.c_str());
  }
  // The `binary` element is written only for a non-empty icon, as a single `hexstr` named "icon",
  // which is the first child the loader looks at.
  if (!c.getImage().empty()) {
    pugi::xml_node hexstr = moduleclass.append_child("binary").append_child("hexstr");
    hexstr.append_attribute("name").set_value("icon");
    hexstr.append_attribute("value").set_value(c.getImage().c_str());
  }
  setModuleClassToXML(*c.getModuleClass(), moduleclass);
}

void TClassesSaver::setModuleClassToXML(const TModuleClass& mc, pugi::xml_node moduleclass) const {
  while (pugi::xml_node old = moduleclass.child("macrocode")) moduleclass.remove_child(old);
  pugi::xml_node code = moduleclass.append_child("macrocode");
  for (const auto& line : mc.getMacroCode()) {
    // Each line is URL-encoded into its own `line` element, in order; the loader decodes them
    // back.
    code.append_child("line").append_attribute("text").set_value(URLEncode(line).c_str());
  }
}

void saveDocumentAtomically(const pugi::xml_document& doc, const std::string& path) {
  std::ostringstream text;
  // The document is serialized to memory with a two-space indent first, so the file is touched
  // only by the atomic write.
  doc.save(text, "  ");
  std::string why;
  // On failure, `why` holds the reason the writer reports, and the error names the path.
  if (!EscribirArchivoAtomico(path, text.str(), why)) throw Error("No se pudo guardar \"" + path + "\": " + why);
}

}  // namespace kavrel
