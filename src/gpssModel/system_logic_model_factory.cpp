/*
 * Writes the modules of a logic model to document `module` elements and builds modules back from
 * them. addModule writes one module and, for a composed one, its children after it with the links
 * drawn inside it. exportModules writes a "main" container followed by the chosen modules.
 * readModules is the reader for both load, which resets the model, and importModules, which
 * attaches the document's modules under ownerID. It orders the elements so that owners come first,
 * builds each module with its class and saved properties, and then recreates every link. Bad
 * properties, names and load-time links are recorded on their module through problem, while
 * structural faults throw.
 */
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "common/error.h"
#include "common/text_utils.h"
#include "common/url_coding.h"
#include "gpssModel/system_analizer.h"
#include "gpssModel/system_model_factory.h"

namespace kavrel {

namespace {

// The order shared by flags and readFlags: nine TGenPreferences flags, then four THeadAndFoot
// flags.
constexpr size_t kGenPreferCount = 13;

// Gives 13 comma-separated digits, for example "1,0,1,0,0,0,0,0,0,0,0,0,0".
std::string flags(const TGenPreferences& p, const THeadAndFoot& h) {
  const bool all[kGenPreferCount] = {p.GenbyInputs,         p.GenNoInputsMod,       p.GenByLinks,
                                     p.GenDeep,             p.GenForce,             p.GenAddExeModName,
                                     p.GenAddExeModCaption, p.GenAddNonExeModName,  p.GenAddNonExeModCaption,
                                     h.GenAddExeHead,       h.GenAddNonExeHead,     h.GenAddExeFoot,
                                     h.GenAddNonExeFoot};
  std::string out;
  for (size_t i = 0; i < kGenPreferCount; ++i) {
    if (i) out += ',';
    out += all[i] ? '1' : '0';
  }
  return out;
}

// Exactly 13 items set the flags; any other count leaves them as they are.
bool readFlags(const std::string& text, TGenPreferences& p, THeadAndFoot& h) {
  // Splits on every comma and trims each item, and only "1" reads true. "1,0" has 2 items and
  // changes nothing. An empty text gives one item and also changes nothing.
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

// The link's target end comes from from.getTarget(). Callers pass only linked ios.
void addLink(pugi::xml_node links, const TInputOutput& from) {
  pugi::xml_node l = links.append_child("link");
  l.append_attribute("frommoduleid") = from.getOwnerId();
  l.append_attribute("fromioid") = from.getID();
  l.append_attribute("tomoduleid") = from.getTarget()->getOwnerId();
  l.append_attribute("toioid") = from.getTarget()->getID();
}

// The list element is written even when the module has no ios. Captions are URL-encoded, while
// names and labels are written raw.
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

// Mark 2 goes with every message recorded here.
void problem(Tmodule& m, const std::string& text) {
  m.addMsg(text);
  m.setMark(2);
}

}  // namespace

// The main module is written with moduleclass "main", and a module without an owner is written
// with owner 0.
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
    // Only atomic modules keep a "unique" flag of 1.
    pe.append_attribute("unique") = p.isExplisitUnique() && !composed ? "1" : "0";
  }
  if (!composed) return;
  pugi::xml_node links = e.append_child("links");
  // Links drawn in this diagram: from its own inputs inward, and from the
  // outputs of its children.
  for (int i = 0; i < m.getInputsCount(); ++i)
    if (m.getInput(i)->linked()) addLink(links, *m.getInput(i));
  // Each child and its subtree follow their owner in the document. A composed module's links list
  // holds the links from its own inputs and from its children's outputs.
  for (int c = 0; c < composed->getModulesCount(); ++c) {
    const Tmodule& child = *composed->getModule(c);
    addModule(child, modules, false);
    for (int o = 0; o < child.getOutputsCount(); ++o)
      if (child.getOutput(o)->linked()) addLink(links, *child.getOutput(o));
  }
}

namespace {

// How a document's modules join a model: a whole model replaces it, an
// import adds to the composed module that stands for the container.
struct TReading {
  bool import = false;
  int containerID = 0;  // import: the container's id in the document
  int ownerID = 0;      // import: the module that takes the container's place
};

// A module name free in the model: the name itself or its next variant.
std::string freeName(TlogicModel& model, const std::string& name) {
  // Seizing and then releasing returns the next variant without keeping it reserved, and setName
  // takes it afterwards.
  if (!model.isModuleNameTaken(name)) return name;
  const std::string variant = model.SeizeModuleName(name);
  model.ReleaseModuleName(variant);
  return variant;
}

}  // namespace

// The one reader of a document's modules. Answers the ids of the modules that
// joined the top level (the main module's or ownerID's children).
static std::vector<int> readModules(const TModuleElements& elements, TlogicModel& model, const TClassesStorage& classes,
                                    const TReading& how, const std::function<void(size_t)>& read = {}) {
  std::unordered_map<int, size_t> position;
  position.reserve(elements.size());
  // Maps an element's id to its position so that an owner can be found by id.
  for (size_t i = 0; i < elements.size(); ++i) position[elements[i].id] = i;
  // Modules are built one by one in document order, each with its class and
  // its saved values at once, so that the unique values it saved are taken
  // before the next module takes its class defaults. A module listed before
  // its owner (the group of an embed) waits for it. The document was
  // renumbered, so every owner chain reaches element 0 without a cycle.
  std::vector<size_t> order;
  std::vector<bool> placed(elements.size(), false);
  for (size_t i = 0; i < elements.size(); ++i) {
    std::vector<size_t> chain;
    // Walks up the owners until it reaches an element already placed. Element 0 ends the walk on
    // its own so that its owner is never looked up.
    for (size_t at = i; !placed[at]; at = position.at(elements[at].ownerId)) {
      placed[at] = true;
      chain.push_back(at);
      if (at == 0) break;
    }
    // The chain is appended reversed, so owners come first. For 0 main, 1 owned by 2 and 2 owned
    // by 0, the order is 0, 2, 1.
    order.insert(order.end(), chain.rbegin(), chain.rend());
  }
  // The model's id of a document id: the container stands for ownerID.
  auto modelID = [&](int id) { return how.import && id == how.containerID ? how.ownerID : id; };

  // Only a load resets the model. An import adds to the model as it stands.
  if (!how.import) model.reSetModel();
  auto setUpComposed = [](TComposedModule& c, const TModuleElement& element) {
    TGenPreferences p = c.GetGenPreferences();
    THeadAndFoot h;
    // The preferences change only when all 13 flags are present. The head and foot texts are
    // always replaced, and a missing attribute gives an empty text.
    if (readFlags(element.genprefer.value(), p, h)) c.SetGenPreferences(p);
    h.ExeHead = URLDecode(element.exehead.value());
    h.nonExeHead = URLDecode(element.nonexehead.value());
    h.ExeFoot = URLDecode(element.exefoot.value());
    h.nonExeFoot = URLDecode(element.nonexefoot.value());
    c.SetHeadAndFoot(h);
    // Inputs and outputs are created with the document's io ids, because links refer to them
    // later.
    for (const pugi::xml_node io : element.inputs.children("input"))
      c.addNewInput(requiredInt(io, "ioid"))->setCaption(URLDecode(io.attribute("caption").value()));
    for (const pugi::xml_node io : element.outputs.children("output"))
      c.addNewOutput(requiredInt(io, "ioid"))->setCaption(URLDecode(io.attribute("caption").value()));
  };

  // An import restores only what the user could see and set.
  std::vector<TSavedProperty> saved;
  auto readProperties = [&](const TModuleElement& element) {
    saved.clear();
    for (const pugi::xml_node p : element.props.children("property")) {
      // An import restores only visible properties, so a missing `visible` attribute, which reads
      // 0, skips the property.
      if (how.import && p.attribute("visible").as_int() != 1) continue;
      saved.push_back({p.attribute("name").value(), URLDecode(p.attribute("value").value()),
                       URLDecode(p.attribute("hint").value()), p.attribute("type").value(),
                       p.attribute("subType").value()});
    }
  };
  // A property that fails is recorded on the module and the rest are still restored. On import the
  // message is replaced by a generic one naming the property and its value.
  auto restoreProperties = [&](Tmodule& m) {
    for (const TSavedProperty& p : saved) {
      try {
        m.reSetProperty(p.name, p.value, p.hint, p.type, p.subtype, false);
      } catch (const Error& err) {
        problem(m, how.import ? "La propiedad \"" + p.name + "\" con valor = " + p.value +
                                    ", no es válida en el contexto."
                              : std::string(err.what()));
      }
    }
  };

  std::vector<int> topLevel;
  const int topOwner = how.import ? how.ownerID : model.getMainModuleId();
  // On import, maxID starts from the model's current maximum so that setModulesCount never lowers
  // it.
  int maxID = how.import ? model.getMaxModuleID() : 0;
  for (size_t i : order) {
    const TModuleElement& element = elements[i];
    const int id = element.id;
    const std::string name = element.name.value();
    readProperties(element);
    Tmodule* m = nullptr;
    if (i == 0) {
      // Element 0 is always first in order. On import it is the container and is skipped entirely,
      // read callback included.
      if (how.import) continue;  // the container: nothing of it is read
      if (!name.empty() && !strLike(name, model.getModelName())) model.setModelName(name);
      setUpComposed(model.getMainModule(), element);
      m = &model.getMainModule();
    } else {
      maxID = std::max(maxID, id);
      const int ownerID = modelID(element.ownerId);
      // The owner already exists because the order puts owners first. On import the container's id
      // maps to ownerID.
      auto* owner = dynamic_cast<TComposedModule*>(&model.FindModule(ownerID));
      if (!owner) throw Error("El dueño del módulo " + name + " no es un módulo compuesto.");
      if (element.kind == 'C') {
        auto c = std::make_unique<TComposedModule>(name, id, model);
        setUpComposed(*c, element);
        m = owner->addModule(std::move(c));
      } else {
        const std::string className = element.moduleClass.value();
        // The class is looked up by name. A class that cannot be found aborts the read.
        const PClassClass cls = classes.getPrioritizedClassByName(className);
        if (!cls) throw Error("La clase " + className + " no existe.");
        // Saved properties go to the constructor, so unique values are taken before the next
        // module takes its class defaults.
        m = owner->addModule(std::make_unique<TAtomicModule>(id, cls->getModuleClass(), model, saved));
        if (!strLike(m->getName(), name)) {
          try {
            // On import, a name already taken becomes its next free variant. A name that is
            // refused is recorded as a problem and the module keeps the name it was built with.
            m->setName(how.import ? freeName(model, name) : name);
          } catch (const Error& err) {
            problem(*m, std::string(err.what()) + " (" + name + ")");
          }
        }
        // Only inputs that exist and carry a `mylabel` attribute get their label.
        for (const pugi::xml_node io : element.inputs.children("input")) {
          if (TInputOutput* in = m->searchInput(requiredInt(io, "ioid")); in && io.attribute("mylabel"))
            in->setLabel(io.attribute("mylabel").value());
        }
      }
      if (ownerID == topOwner) topLevel.push_back(id);
    }
    // The caption and properties are applied to every built module, including the main module on
    // load. read reports each element's position as it finishes.
    m->setCaption(URLDecode(element.caption.value()));
    restoreProperties(*m);
    if (read) read(i);
  }
  model.setModulesCount(maxID);

  // Links are made only after every module exists, since a link can point to a module later in the
  // document.
  for (const TModuleElement& e : elements) {
    if (e.kind != 'C') continue;
    for (const pugi::xml_node l : e.links.children("link")) {
      const int from = modelID(requiredInt(l, "frommoduleid")), fromIO = requiredInt(l, "fromioid");
      const int to = modelID(requiredInt(l, "tomoduleid")), toIO = requiredInt(l, "toioid");
      try {
        model.createLink(from, fromIO, to, toIO);
      } catch (const Error& err) {
        // On import any bad link aborts the read. On load the failure is recorded on the source
        // module and reading goes on.
        if (how.import) throw Error("No puede ser!!! Un link es corrupto. ");
        problem(model.FindModule(from), "No se pudo rehacer el link de la salida " + std::to_string(fromIO) +
                                            " al módulo " + model.getModuleName(to) + ": " + err.what());
      }
    }
  }
  return topLevel;
}

void TSystemLogicModelFactory::load(const TModuleElements& elements, TlogicModel& model,
                                    const TClassesStorage& classes, const std::function<void(size_t)>& read) const {
  readModules(elements, model, classes, TReading{}, read);
}

std::vector<int> TSystemLogicModelFactory::importModules(const pugi::xml_node& modules, TlogicModel& model,
                                                         int ownerID, const TClassesStorage& classes) const {
  // The first module element must be the "main" container, and the target must be composed, before
  // anything is built.
  const pugi::xml_node container = modules.child("module");
  if (!container || !TSystemAnalizer::isMainElement(container))
    throw Error("Error: No es posible encontrar el owner de los módulos importados.");
  if (!dynamic_cast<TComposedModule*>(&model.FindModule(ownerID)))
    throw Error("El módulo " + model.getModuleName(ownerID) + " no es un módulo compuesto.");
  return readModules(TSystemAnalizer::moduleElements(modules), model, classes,
                     TReading{true, container.attribute("moduleid").as_int(), ownerID});
}

void TSystemLogicModelFactory::exportModules(const TlogicModel& model, const std::vector<int>& moduleIDs,
                                             pugi::xml_node modules) const {
  if (moduleIDs.empty()) throw Error("ERROR: No se está exportando ningún módulo.");
  // The container takes the id of the first exported module's owner, or the main module's id when
  // that module has no owner, and names itself as its own owner.
  const TComposedModule* owner = model.FindModule(moduleIDs.front()).getOwnerModule();
  const int ownerID = owner ? owner->getModuleID() : model.getMainModuleId();
  pugi::xml_node container = modules.append_child("module");
  container.append_attribute("moduleid") = ownerID;
  container.append_attribute("moduleclass") = "main";
  container.append_attribute("owner") = ownerID;
  container.append_attribute("caption") = "";
  container.append_attribute("name") = "";
  container.append_attribute("kind") = "C";
  pugi::xml_node links = container.append_child("links");
  for (int id : moduleIDs) {
    const Tmodule* m = model.SearchModule(id);
    // Ids with no module and the main module are skipped. Each remaining module is written with
    // its subtree, and its linked outputs go to the container's links list.
    if (!m || m == &model.getMainModule()) continue;
    addModule(*m, modules, false);
    for (int o = 0; o < m->getOutputsCount(); ++o)
      if (m->getOutput(o)->linked()) addLink(links, *m->getOutput(o));
  }
}

}  // namespace kavrel
