#include <algorithm>
#include <map>

#include "common/error.h"
#include "common/text_utils.h"
#include "common/url_coding.h"
#include "gpssModel/system_analizer.h"
#include "gpssModel/system_model_factory.h"

namespace kavrel {

namespace {

constexpr size_t kGenPreferCount = 13;

std::string flags(const TGenPreferences& p, const THeadAndFoot& h) {
  const bool all[kGenPreferCount] = {p.GenbyInputs,         p.GenNoInputsMod,       p.GenByLinks,
                                     p.GenDeep,             p.GenForce,             p.GenAddExeModName,
                                     p.GenAddExeModCaption, p.GenAddNonExeModName,  p.GenAddNonExeModCaption,
                                     h.GenAddExeHead,       h.GenAddNonExeHead,     h.GenAddExeFoot,
                                     h.GenAddNonExeFoot};
  std::string out;
  for (size_t i = 0; i < kGenPreferCount; ++i) out += (i ? "," : "") + std::string(all[i] ? "1" : "0");
  return out;
}

// Exactly 13 items set the flags; any other count leaves them as they are.
bool readFlags(const std::string& text, TGenPreferences& p, THeadAndFoot& h) {
  std::vector<bool> v;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    v.push_back(trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)) == "1");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (v.size() != kGenPreferCount) return false;
  bool* all[kGenPreferCount] = {&p.GenbyInputs,         &p.GenNoInputsMod,      &p.GenByLinks,
                                &p.GenDeep,             &p.GenForce,            &p.GenAddExeModName,
                                &p.GenAddExeModCaption, &p.GenAddNonExeModName, &p.GenAddNonExeModCaption,
                                &h.GenAddExeHead,       &h.GenAddNonExeHead,    &h.GenAddExeFoot,
                                &h.GenAddNonExeFoot};
  for (size_t i = 0; i < kGenPreferCount; ++i) *all[i] = v[i];
  return true;
}

void addLink(pugi::xml_node links, const TInputOutput& from) {
  pugi::xml_node l = links.append_child("link");
  l.append_attribute("frommoduleid") = from.getOwnerId();
  l.append_attribute("fromioid") = from.getID();
  l.append_attribute("tomoduleid") = from.getTarget()->getOwnerId();
  l.append_attribute("toioid") = from.getTarget()->getID();
}

void addIOs(const Tmodule& m, pugi::xml_node parent, bool inputs) {
  pugi::xml_node list = parent.append_child(inputs ? "inputs" : "outputs");
  const int n = inputs ? m.getInputsCount() : m.getOutputsCount();
  for (int i = 0; i < n; ++i) {
    const TInputOutput& io = *(inputs ? m.getInput(i) : m.getOutput(i));
    pugi::xml_node e = list.append_child(inputs ? "input" : "output");
    e.append_attribute("ioid") = io.getID();
    e.append_attribute("name") = io.getName().c_str();
    e.append_attribute("caption") = URLEncode(io.getLiteralCaption()).c_str();
    e.append_attribute("mylabel") = io.getLabel().c_str();
  }
}

void problem(Tmodule& m, const std::string& text) {
  m.addMsg(text);
  m.setMark(2);
}

}  // namespace

void TSystemLogicModelFactory::addModule(const Tmodule& m, pugi::xml_node modules, bool isMain) const {
  const auto* composed = dynamic_cast<const TComposedModule*>(&m);
  pugi::xml_node e = modules.append_child("module");
  e.append_attribute("moduleid") = m.getModuleID();
  e.append_attribute("moduleclass") = isMain ? "main" : m.getClassModuleName().c_str();
  e.append_attribute("owner") = m.getOwnerModule() ? m.getOwnerModule()->getModuleID() : 0;
  e.append_attribute("caption") = URLEncode(m.getLiteralCaption()).c_str();
  e.append_attribute("name") = m.getName().c_str();
  e.append_attribute("kind") = m.getKind().c_str();
  if (composed) {
    const THeadAndFoot& h = composed->getHeadAndFoot();
    e.append_attribute("genprefer") = flags(composed->GetGenPreferences(), h).c_str();
    e.append_attribute("exehead") = URLEncode(h.ExeHead).c_str();
    e.append_attribute("nonexehead") = URLEncode(h.nonExeHead).c_str();
    e.append_attribute("exefoot") = URLEncode(h.ExeFoot).c_str();
    e.append_attribute("nonexefoot") = URLEncode(h.nonExeFoot).c_str();
  }
  addIOs(m, e, true);
  addIOs(m, e, false);
  pugi::xml_node props = e.append_child("props");
  for (int i = 0; i < m.getPropertiesCount(); ++i) {
    const TModuleProperty& p = *m.getPropertyAt(i);
    pugi::xml_node pe = props.append_child("property");
    pe.append_attribute("name") = p.getName().c_str();
    pe.append_attribute("hint") = URLEncode(p.gethint()).c_str();
    pe.append_attribute("value") = URLEncode(p.getExplisitValue()).c_str();
    pe.append_attribute("type") = p.getType().c_str();
    pe.append_attribute("subType") = p.getSubType().c_str();
    pe.append_attribute("visible") = p.isVisible() ? "1" : "0";
    pe.append_attribute("unique") = p.isExplisitUnique() && !composed ? "1" : "0";
  }
  if (!composed) return;
  pugi::xml_node links = e.append_child("links");
  // Links drawn in this diagram: from its own inputs inward, and from the
  // outputs of its children.
  for (int i = 0; i < m.getInputsCount(); ++i)
    if (m.getInput(i)->linked()) addLink(links, *m.getInput(i));
  for (int c = 0; c < composed->getModulesCount(); ++c) {
    const Tmodule& child = *composed->getModule(c);
    addModule(child, modules, false);
    for (int o = 0; o < child.getOutputsCount(); ++o)
      if (child.getOutput(o)->linked()) addLink(links, *child.getOutput(o));
  }
}

void TSystemLogicModelFactory::load(const pugi::xml_node& modules, TlogicModel& model,
                                    const TClassesStorage& classes) const {
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node m : modules.children("module")) elements.push_back(m);
  // Build owners before their children: by depth, document order within one.
  std::vector<int> depth(elements.size(), 0);
  for (size_t i = 1; i < elements.size(); ++i) {
    for (int at = static_cast<int>(i); at != 0; at = elements[static_cast<size_t>(at)].attribute("owner").as_int())
      ++depth[i];
  }
  std::vector<size_t> order(elements.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depth[a] < depth[b]; });

  model.reSetModel();
  auto setUpComposed = [](TComposedModule& c, const pugi::xml_node& e) {
    TGenPreferences p = c.GetGenPreferences();
    THeadAndFoot h;
    if (readFlags(e.attribute("genprefer").value(), p, h)) c.SetGenPreferences(p);
    h.ExeHead = URLDecode(e.attribute("exehead").value());
    h.nonExeHead = URLDecode(e.attribute("nonexehead").value());
    h.ExeFoot = URLDecode(e.attribute("exefoot").value());
    h.nonExeFoot = URLDecode(e.attribute("nonexefoot").value());
    c.SetHeadAndFoot(h);
    for (const pugi::xml_node io : e.child("inputs").children("input"))
      c.addNewInput(requiredInt(io, "ioid"))->setCaption(URLDecode(io.attribute("caption").value()));
    for (const pugi::xml_node io : e.child("outputs").children("output"))
      c.addNewOutput(requiredInt(io, "ioid"))->setCaption(URLDecode(io.attribute("caption").value()));
  };

  int maxID = 0;
  for (size_t i : order) {
    const pugi::xml_node e = elements[i];
    const int id = static_cast<int>(i);
    const std::string name = e.attribute("name").value();
    maxID = std::max(maxID, id);
    Tmodule* m = nullptr;
    if (i == 0) {
      if (!name.empty() && !strLike(name, model.getModelName())) model.setModelName(name);
      setUpComposed(model.getMainModule(), e);
      m = &model.getMainModule();
    } else {
      auto* owner = dynamic_cast<TComposedModule*>(&model.FindModule(e.attribute("owner").as_int()));
      if (!owner) throw Error("El dueño del módulo " + name + " no es un módulo compuesto.");
      if (TSystemAnalizer::normalizedKind(e) == "C") {
        auto c = std::make_unique<TComposedModule>(name, id, model);
        setUpComposed(*c, e);
        m = owner->addModule(std::move(c));
      } else {
        const std::string className = e.attribute("moduleclass").value();
        const PClassClass cls = classes.getPrioritizedClassByName(className);
        if (!cls) throw Error("La clase " + className + " no existe.");
        m = owner->addModule(std::make_unique<TAtomicModule>(id, cls->getModuleClass(), model));
        if (!strLike(m->getName(), name)) {
          try {
            m->setName(name);
          } catch (const Error& err) {
            problem(*m, std::string(err.what()) + " (" + name + ")");
          }
        }
        for (const pugi::xml_node io : e.child("inputs").children("input")) {
          if (TInputOutput* in = m->searchInput(requiredInt(io, "ioid")); in && io.attribute("mylabel"))
            in->setLabel(io.attribute("mylabel").value());
        }
      }
    }
    m->setCaption(URLDecode(e.attribute("caption").value()));
  }
  model.setModulesCount(maxID);

  for (const pugi::xml_node e : elements) {
    if (TSystemAnalizer::normalizedKind(e) != "C") continue;
    for (const pugi::xml_node l : e.child("links").children("link")) {
      const int from = requiredInt(l, "frommoduleid"), fromIO = requiredInt(l, "fromioid");
      const int to = requiredInt(l, "tomoduleid"), toIO = requiredInt(l, "toioid");
      try {
        model.createLink(from, fromIO, to, toIO);
      } catch (const Error& err) {
        problem(model.FindModule(from), "No se pudo rehacer el link de la salida " + std::to_string(fromIO) +
                                            " al módulo " + model.getModuleName(to) + ": " + err.what());
      }
    }
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    Tmodule& m = model.FindModule(static_cast<int>(i));
    for (const pugi::xml_node p : elements[i].child("props").children("property")) {
      const std::string name = p.attribute("name").value();
      try {
        m.reSetProperty(name, URLDecode(p.attribute("value").value()), URLDecode(p.attribute("hint").value()),
                        p.attribute("type").value(), p.attribute("subType").value(), false);
      } catch (const Error& err) {
        problem(m, err.what());
      }
    }
  }
}

}  // namespace kavrel
