/*
 * Keeps a model's diagram records in a map keyed by module id, with a separate list of ids in the
 * order they were added, and supplies the text conversions used for pictures and break points.
 * Records made on demand by ensureRecord and ensureRecords go through place, which puts the nth
 * figure of a diagram on a five-column grid. Every insertion and removal here updates the map and
 * the order list together, because childrenOf and getModulePersistentStructure walk the list and
 * look each id up in the map.
 */
#include "graphEngine/graph_records.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// With these values the figure at index 7 lands at x = 20 + (7 % 5) * 140 = 300 and y = 20 + (7 /
// 5) * 100 = 120.
constexpr int kGridColumns = 5;
constexpr int kGridWidth = 140;
constexpr int kGridHeight = 100;
constexpr int kGridMargin = 20;

int parseInt(std::string_view s) {
  const std::optional<int32_t> v = parseWholeInt(s);
  // Used only by parseBreakPoints, so a non-numeric or out-of-range half of a pair is reported as
  // a bad break point.
  if (!v) throw Error("Punto de quiebre inválido: " + std::string(s));
  return *v;
}

}  // namespace

std::string outOfDiagramMessage() {
  return "La posición quedaría fuera del diagrama: x e y van de 0 a " + std::to_string(kMaxCoordinate) + ".";
}

std::string readPictureHex(const std::string& text) {
  std::string hex = upperCase(trim(text));
  // An odd-length text loses its last character, so "ABC" becomes "AB" before the digits are
  // checked.
  if (hex.size() % 2) hex.pop_back();
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
  // rfind at position 0 only tests the prefix, so anything not starting with the marker gives "".
  return hex.rfind("FFD8FF", 0) == 0 ? hex : std::string();
}

std::string formatBreakPoints(const TBreakPoints& points) {
  std::string out;
  for (const auto& [x, y] : points) {
    if (!out.empty()) out += ';';
    out += std::to_string(x) + "," + std::to_string(y);
  }
  return out;
}

// Example: "10,20;30,40" gives (10,20),(30,40); a trailing ";" or ";;" leaves an empty piece
// without a comma and raises.
TBreakPoints parseBreakPoints(const std::string& text) {
  TBreakPoints points;
  const std::string t = trim(text);
  if (t.empty()) return points;
  size_t start = 0;
  // The loop ends after the last piece because start becomes t.size() + 1.
  while (start <= t.size()) {
    // find gives npos for the last piece, which min clamps to the end of the text.
    const size_t end = std::min(t.find(';', start), t.size());
    const std::string_view pair(t.data() + start, end - start);
    const size_t comma = pair.find(',');
    if (comma == std::string_view::npos) throw Error("Punto de quiebre inválido: " + std::string(pair));
    points.emplace_back(parseInt(pair.substr(0, comma)), parseInt(pair.substr(comma + 1)));
    start = end + 1;
  }
  return points;
}

void TGraphRecordStore::loadModel(const std::vector<TPersistentGraphModule>& records) {
  // Builds a copy and hands it to the moving overload.
  loadModel(std::vector<TPersistentGraphModule>(records));
}

// try_emplace leaves r unmoved when its id is already stored.
void TGraphRecordStore::loadModel(std::vector<TPersistentGraphModule>&& records) {
  clear();
  order_.reserve(records.size());
  for (auto& r : records) {
    // The first record of an id stays, as with a copy.
    const int id = r.id;
    if (records_.try_emplace(id, std::move(r)).second) order_.push_back(id);
  }
}

TPersistentGraphModule& TGraphRecordStore::ensureRecord(int id, int parentID, int kind, int width, int height) {
  if (TPersistentGraphModule* r = find(id)) return *r;
  // Counting every record of the same diagram gives the new figure the grid cell after its
  // existing siblings.
  const auto siblings = std::count_if(order_.begin(), order_.end(),
                                      [&](int other) { return records_.at(other).parentID == parentID; });
  return place(id, parentID, kind, width, height, siblings);
}

void TGraphRecordStore::ensureRecords(const std::vector<TWantedRecord>& wanted) {
  // Counts are taken lazily, and each record placed bumps its diagram's count, so records made in
  // one call fill successive grid cells.
  std::unordered_map<int, long> figures;  // by diagram, counted when the first record is missing
  bool counted = false;
  for (const TWantedRecord& w : wanted) {
    if (find(w.id)) continue;
    if (!counted) {
      for (const auto& [id, r] : records_) ++figures[r.parentID];
      counted = true;
    }
    place(w.id, w.parentID, w.kind, w.width, w.height, figures[w.parentID]++);
  }
}

TPersistentGraphModule& TGraphRecordStore::place(int id, int parentID, int kind, int width, int height,
                                                 long index) {
  TPersistentGraphModule r;
  r.id = id;
  r.parentID = parentID;
  r.kind = kind;
  r.width = width;
  r.height = height;
  r.x = kGridMargin + static_cast<int>(index % kGridColumns) * kGridWidth;
  r.y = kGridMargin + static_cast<int>(index / kGridColumns) * kGridHeight;
  order_.push_back(id);
  // Both callers check find first, so id has no record yet.
  return records_.emplace(id, std::move(r)).first->second;
}

TPersistentGraphModule* TGraphRecordStore::find(int id) {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

const TPersistentGraphModule* TGraphRecordStore::find(int id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

void TGraphRecordStore::remove(int id) {
  // The id is taken out of order_ only when the map held it, so std::find always finds it there.
  if (records_.erase(id)) order_.erase(std::find(order_.begin(), order_.end(), id));
}

std::vector<int> TGraphRecordStore::childrenOf(int parentID) const {
  std::vector<int> out;
  for (int id : order_)
    if (id != parentID && records_.at(id).parentID == parentID) out.push_back(id);
  return out;
}

std::vector<TPersistentGraphModule> TGraphRecordStore::getModulePersistentStructure(int rootID) const {
  std::vector<TPersistentGraphModule> out;
  if (!find(rootID)) return out;
  std::set<int> inside{rootID};
  out.push_back(records_.at(rootID));
  // Repeated passes, so that a child recorded before its owner is found too.
  for (bool grew = true; grew;) {
    grew = false;
    for (int id : order_) {
      const TPersistentGraphModule& r = records_.at(id);
      // Skipping ids already inside stops each record from being added twice and lets the loop
      // end.
      if (!inside.count(id) && inside.count(r.parentID)) {
        inside.insert(id);
        out.push_back(r);
        grew = true;
      }
    }
  }
  return out;
}

bool TGraphRecordStore::hasModuleCentredAt(int parentID, int x, int y) const {
  return std::any_of(records_.begin(), records_.end(), [&](const auto& e) {
    return e.second.parentID == parentID && e.second.x == x && e.second.y == y;
  });
}

void TGraphRecordStore::addRecords(const std::vector<TPersistentGraphModule>& records) {
  std::set<int> ids;
  // All ids are checked before any is added, so a duplicate, whether in the store or within the
  // list, adds nothing.
  for (const auto& r : records)
    if (find(r.id) || !ids.insert(r.id).second) throw Error(getMSG("ADD_OBJECT_STRUCTURE_ERROR_MODULE_EXISTS"));
  for (const auto& r : records) {
    records_.emplace(r.id, r);
    order_.push_back(r.id);
  }
}

}  // namespace kavrel
