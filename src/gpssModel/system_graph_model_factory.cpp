/*
 * Moves diagram layout between a graph record store and a document's `module` elements: sizes,
 * positions, io geometry, the break points of links and the module image. saveModule adds layout
 * to elements already written, matched by moduleid. getEntities reads each element through
 * TSystemAnalizer::moduleElements, and entity turns it into a TPersistentGraphModule.
 * importModules reads an import document, drops its container, attaches the container's children
 * to ownerID and places the top-level figures on the diagram.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "gpssModel/system_analizer.h"
#include "gpssModel/system_model_factory.h"

namespace kavrel {

namespace {

void setGeometry(pugi::xml_node e, int width, int height, int x, int y) {
  e.append_attribute("width") = width;
  e.append_attribute("height") = height;
  e.append_attribute("x") = x;
  e.append_attribute("y") = y;
}

// Returns nullptr when no record carries the id, and callers then write zero geometry.
const TInputOutputPersistentRecord* findIO(const std::vector<TInputOutputPersistentRecord>& list, int id) {
  for (const auto& r : list)
    if (r.id == id) return &r;
  return nullptr;
}

// Every io needs a whole ioid. A missing width or height reads 0 through as_int, and x and y are
// optional but refused when negative.
void readIOs(const pugi::xml_node& list, const char* name, bool withGeometry,
             std::vector<TInputOutputPersistentRecord>& out) {
  for (const pugi::xml_node io : list.children(name)) {
    TInputOutputPersistentRecord r;
    r.id = requiredInt(io, "ioid");
    if (withGeometry) {
      r.width = io.attribute("width").as_int();
      r.height = io.attribute("height").as_int();
      r.x = readCoordinate(io, "x", false);
      r.y = readCoordinate(io, "y", false);
    }
    out.push_back(r);
  }
}

}  // namespace

// When two elements share a moduleid, the later one replaces the earlier in byId. A record with no
// element of its id aborts the save with the DLG_GRAPHSAVEANDLOGICNOT message.
void TSystemGraphModelFactory::saveModule(const TGraphRecordStore& store, int rootID, pugi::xml_node modules) const {
  std::map<int, pugi::xml_node> byId;
  for (pugi::xml_node m : modules.children("module")) byId[m.attribute("moduleid").as_int()] = m;
  for (const TPersistentGraphModule& r : store.getModulePersistentStructure(rootID)) {
    auto it = byId.find(r.id);
    if (it == byId.end()) throw Error(getMSG("DLG_GRAPHSAVEANDLOGICNOT"));
    pugi::xml_node e = it->second;
    if (r.parentID != -1) setGeometry(e, r.width, r.height, r.x, r.y);  // all but the main module
    if (r.kind != kGraphComposed) continue;
    // The first record of each source that has break points.
    std::map<std::pair<int, int>, const TLinksPersistentRecord*> bent;
    for (const TLinksPersistentRecord& lr : r.links)
      if (!lr.breakPoints.empty()) bent.emplace(std::make_pair(lr.from_moduleID, lr.from_outputID), &lr);
    // The loop stops at once when no link of this module is bent.
    for (pugi::xml_node l = e.child("links").child("link"); l && !bent.empty(); l = l.next_sibling("link")) {
      auto it = bent.find({l.attribute("frommoduleid").as_int(), l.attribute("fromioid").as_int()});
      if (it != bent.end()) l.append_attribute("breakpoints") = formatBreakPoints(it->second->breakPoints).c_str();
    }
    for (const char* list : {"inputs", "outputs"}) {
      // The list name tells inputs from outputs by its first letter.
      const bool in = list[0] == 'i';
      for (pugi::xml_node io : e.child(list).children(in ? "input" : "output")) {
        const TInputOutputPersistentRecord* ior = findIO(in ? r.inputs : r.outputs, io.attribute("ioid").as_int());
        setGeometry(io, ior ? ior->width : 0, ior ? ior->height : 0, ior ? ior->x : 0, ior ? ior->y : 0);
      }
    }
    // The image is written as a `binary` child holding a `hexstr` named "image", which entity
    // reads back.
    if (!r.imgHexStr.empty()) {
      pugi::xml_node h = e.append_child("binary").append_child("hexstr");
      h.append_attribute("name") = "image";
      h.append_attribute("value") = r.imgHexStr.c_str();
    }
  }
}

std::vector<TPersistentGraphModule> TSystemGraphModelFactory::getEntities(const pugi::xml_node& modules,
                                                                          int rootID) const {
  // Records follow document order. rootID only decides which module gets parentID -1 and no
  // geometry.
  const TModuleElements elements = TSystemAnalizer::moduleElements(modules);
  std::vector<TPersistentGraphModule> out;
  out.reserve(elements.size());
  for (const TModuleElement& element : elements) out.push_back(entity(element, rootID));
  return out;
}

TPersistentGraphModule TSystemGraphModelFactory::entity(const TModuleElement& element, int rootID) const {
  const pugi::xml_node e = element.node;
  TPersistentGraphModule r;
  // The ids the element carries (renumbered ones when the reading renumbered it).
  r.id = element.moduleId.whole ? element.id : requiredInt(e, element.moduleId, "moduleid");
  r.parentID = r.id == rootID ? -1 : element.owner.whole ? element.ownerId : requiredInt(e, element.owner, "owner");
  // A kind other than A or C stops the read with the DLG_MODULENOTDEFINED message.
  if (!element.kind) throw Error(getMSG("DLG_MODULENOTDEFINED"));
  r.kind = element.kind == 'A' ? kGraphAtomic : kGraphComposed;
  if (r.id != rootID) {
    r.width = requiredInt(e, element.width, "width");
    r.height = requiredInt(e, element.height, "height");
    r.x = readCoordinate(e, element.x, "x");
    r.y = readCoordinate(e, element.y, "y");
  }
  const bool composed = r.kind == kGraphComposed;
  // Only composed modules read io geometry, the image and links. Atomic modules keep just their io
  // ids.
  readIOs(element.inputs, "input", composed, r.inputs);
  readIOs(element.outputs, "output", composed, r.outputs);
  if (composed) {
    for (const pugi::xml_node h : element.binary.children("hexstr")) {
      // The first hexstr named "image" in any case is taken.
      if (upperCase(h.attribute("name").value()) != "IMAGE") continue;
      r.imgHexStr = readPictureHex(h.attribute("value").value());
      break;
    }
    for (const pugi::xml_node l : element.links.children("link")) {
      TLinksPersistentRecord lr;
      lr.from_moduleID = requiredInt(l, "frommoduleid");
      lr.from_outputID = requiredInt(l, "fromioid");
      lr.to_moduleID = requiredInt(l, "tomoduleid");
      lr.to_inputID = requiredInt(l, "toioid");
      // A link without break points passes an empty text to parseBreakPoints.
      lr.breakPoints = parseBreakPoints(l.attribute("breakpoints").value());
      r.links.push_back(std::move(lr));
    }
  }
  return r;
}

void TSystemGraphModelFactory::saveModules(const TGraphRecordStore& store, const std::vector<int>& moduleIDs,
                                           pugi::xml_node modules) const {
  for (int id : moduleIDs) saveModule(store, id, modules);
}

std::vector<TPersistentGraphModule> TSystemGraphModelFactory::importModules(const pugi::xml_node& modules,
                                                                            int ownerID,
                                                                            const TGraphRecordStore& store,
                                                                            const TPlacement& placement) const {
  // The first module element is taken as the container. Its children are reattached to ownerID,
  // and links that touch it are redirected there.
  const int containerID = modules.child("module").attribute("moduleid").as_int();
  std::vector<TPersistentGraphModule> records;
  for (TPersistentGraphModule& r : getEntities(modules, containerID)) {
    if (r.id == containerID) continue;
    if (r.parentID == containerID) r.parentID = ownerID;
    for (TLinksPersistentRecord& l : r.links) {
      if (l.from_moduleID == containerID) l.from_moduleID = ownerID;
      if (l.to_moduleID == containerID) l.to_moduleID = ownerID;
    }
    records.push_back(std::move(r));
  }
  // Fails with the IMPORT_MODULES_NOT_FOUND message when the document holds only the container.
  if (records.empty()) throw Error(getMSG("IMPORT_MODULES_NOT_FOUND"));

  // The top-level figures are centred on the point when the mouse is over
  // the diagram; then each steps by (10, 10) off any figure centred exactly
  // where it would stand. In 64 bits: a place beyond the diagram is refused.
  int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  // Bounding box of the top-level positions. Modules nested in imported composed modules keep
  // their coordinates.
  for (const TPersistentGraphModule& r : records) {
    if (r.parentID != ownerID) continue;
    minX = first ? r.x : std::min<int64_t>(minX, r.x);
    minY = first ? r.y : std::min<int64_t>(minY, r.y);
    maxX = first ? r.x : std::max<int64_t>(maxX, r.x);
    maxY = first ? r.y : std::max<int64_t>(maxY, r.y);
    first = false;
  }
  const int64_t halfW = (maxX - minX) / 2, halfH = (maxY - minY) / 2;
  // Centring on the placement, with the centre never put below half the width. For x from 100 to
  // 300, halfW is 100. Placement 500 gives a shift of 300, so x runs 400 to 600. Placement 50
  // gives a centre of 100 and a shift of -100, so x runs 0 to 200.
  const int64_t shiftX = std::max<int64_t>(placement.x, halfW) - (minX + halfW);
  const int64_t shiftY = std::max<int64_t>(placement.y, halfH) - (minY + halfH);
  for (TPersistentGraphModule& r : records) {
    if (r.parentID != ownerID) continue;
    int64_t x = r.x, y = r.y;
    if (placement.mouseOverDiagram) {
      x = std::max<int64_t>(0, x + shiftX);
      y = std::max<int64_t>(0, y + shiftY);
    }
    const auto inside = [&] { return coordinateInRange(x) && coordinateInRange(y); };
    // Each figure steps by (10, 10) while another module is centred exactly there and the point is
    // still in range. If it leaves the range, the whole import fails with TOutOfDiagram.
    while (inside() && store.hasModuleCentredAt(ownerID, static_cast<int>(x), static_cast<int>(y))) {
      x += 10;
      y += 10;
    }
    if (!inside()) throw TOutOfDiagram();
    r.x = static_cast<int>(x);
    r.y = static_cast<int>(y);
  }
  return records;
}

}  // namespace kavrel
