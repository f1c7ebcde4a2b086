/*
 * Keeps a diagram's figures (modules with input and output ports) and the links between ports,
 * along with the selection, zoom and pointer state an editor needs. Lookups by identity, logic key
 * and link source port use lazy indexes; a ready flag is cleared whenever positions or keys may
 * have moved, and the next lookup rebuilds the index. When any diagram state is alive, each
 * mutable lookup or creation first records the object's prior copy in a shared journal.
 * changesSince can then report what changed from that state's mark without comparing whole lists.
 * Links carry bend points, and hit tests, menus and drag helpers work on the polyline from source
 * port through the bend points to the target port.
 */
#include "graphEngine/graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "common/error.h"
#include "common/message_catalogue.h"

namespace kavrel {

namespace {

// Automatic linking looks for free outputs within kAutoLinkReach. It places a figure
// kAutoLinkBelow under the output, or kAutoLinkBeside to its side. kPointReach is the half-size of
// the square used to hit link vertices and segments.
constexpr int kAutoLinkReach = 100;
constexpr int kAutoLinkBelow = 40;
constexpr int kAutoLinkBeside = 120;
constexpr int kPointReach = 4;
constexpr int kPortHalf = 5;  // a port is a 10 x 10 box around its point

// Floors to the grid, including for negatives, where C++ % gives a negative remainder. With a grid
// of 10, 13 gives 10, -3 gives -3 + 3 - 10 = -10, and -10 stays -10.
int floorToGrid(int v) {
  const int r = v % kGridSize;
  return r < 0 ? v - r - kGridSize : v - r;
}

// Linear search by the graphic_id field, so it fits ports and figures alike. It returns list.end()
// when the id is absent.
template <typename List, typename Id>
auto findID(List& list, Id id) {
  return std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.graphic_id == id; });
}

void eraseValue(std::vector<TGraphID>& list, TGraphID id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

// Projects p onto the segment and clamps the parameter to [0,1], so points past an end measure to
// that end. A zero-length segment measures to a. Example: a=(0,0), b=(10,0), p=(15,3) gives t=1.5,
// clamped to 1, so the distance is hypot(5,3)≈5.83.
double distanceToSegment(TPoint p, TPoint a, TPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = dx * dx + dy * dy;
  double t = len == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// What the figures and links of a diagram were before their first change
// since each open mark. Entries come in the order of the marks they follow,
// so those older than every open mark are dropped from the front; with no
// mark open nothing is noted at all.
class TDiagramJournal {
 public:
  template <typename T>
  struct TEntry {
    uint64_t seq;  // the newest mark when it was noted
    TGraphID id;
    std::optional<T> before;  // none: it did not exist
    uint64_t order;           // its place in the diagram's order, when it existed
  };

  // Each call makes a new, higher mark with a count of one. Marks only grow, so open_ is ordered
  // oldest first.
  uint64_t open() {
    ++open_[++seq_];
    return seq_;
  }
  // Dropping a mark's last holder removes it, and then trim discards entries no open mark can need
  // any more.
  void release(uint64_t seq) {
    if (auto it = open_.find(seq); it != open_.end() && --it->second == 0) open_.erase(it);
    trim();
  }
  bool active() const { return !open_.empty(); }

  // `before` null records that the object did not exist yet, as for a fresh identity. The entry
  // order follows seq_, which never decreases, so entries stay sorted by seq, as since() relies
  // on.
  template <typename T>
  void note(TGraphID id, const T* before, uint64_t order) {
    auto& [entries, noted] = kept<T>();
    // A first sighting reads 0 here, and since note is only reached while a mark is open, seq_ is
    // at least 1, so the skip below cannot hit it.
    uint64_t& last = noted[id];
    if (last == seq_) return;  // noted since the newest mark: that copy stands for every open mark
    last = seq_;
    entries.push_back({seq_, id, before ? std::optional<T>(*before) : std::nullopt, order});
  }

  // Each object touched since the mark `seq`, as it was then.
  template <typename T>
  std::vector<const TEntry<T>*> since(uint64_t seq) const {
    // Binary search skips entries older than the mark. The first entry kept per id is the earliest
    // one after the mark, which is the copy from when that mark was taken. The pointers aim into
    // the journal's vector, so they hold only until the next note or trim.
    const auto& entries = kept<T>().first;
    std::vector<const TEntry<T>*> out;
    std::unordered_map<TGraphID, bool> seen;
    auto it = std::lower_bound(entries.begin(), entries.end(), seq,
                               [](const TEntry<T>& e, uint64_t s) { return e.seq < s; });
    for (; it != entries.end(); ++it)
      if (seen.emplace(it->id, true).second) out.push_back(&*it);
    return out;
  }

 private:
  // Entries plus, per id, the seq under which it was last noted.
  template <typename T>
  using TKept = std::pair<std::vector<TEntry<T>>, std::unordered_map<TGraphID, uint64_t>>;
  template <typename T>
  TKept<T>& kept() {
    if constexpr (std::is_same_v<T, TGraphFigure>) return figures_;
    else return links_;
  }
  template <typename T>
  const TKept<T>& kept() const {
    return const_cast<TDiagramJournal*>(this)->kept<T>();
  }
  // With no mark left, the per-id seqs are cleared too, so the next mark starts fresh. Otherwise
  // only the front entries older than the oldest open mark go.
  void trim() {
    if (open_.empty()) {
      figures_ = {};
      links_ = {};
      return;
    }
    const uint64_t oldest = open_.begin()->first;
    const auto drop = [oldest](auto& entries) {
      auto keep = std::find_if(entries.begin(), entries.end(), [oldest](const auto& e) { return e.seq >= oldest; });
      entries.erase(entries.begin(), keep);
    };
    drop(figures_.first);
    drop(links_.first);
  }

  uint64_t seq_ = 0;
  std::map<uint64_t, int> open_;  // marks alive, by sequence: how many states share each
  TKept<TGraphFigure> figures_;
  TKept<TGraphLink> links_;
};

// A mark can outlive its model; then the journal is gone and there is nothing to release.
TDiagramMark::~TDiagramMark() {
  if (auto j = journal_.lock()) j->release(seq_);
}

TGraphModel::TGraphModel(int modelLogicID, bool enabledSpecialIOs)
    : modelLogicID_(modelLogicID), enabledSpecialIOs_(enabledSpecialIOs), journal_(std::make_shared<TDiagramJournal>()) {}

// Returns std::string::npos as the "absent" index; callers compare against that same value.
size_t TGraphModel::figureIndex(TGraphID id) const {
  if (!figureIndexReady_) indexFigures();
  auto it = figureAt_.find(id);
  return it == figureAt_.end() ? std::string::npos : it->second;
}

size_t TGraphModel::linkIndex(TGraphID id) const {
  if (!linkIndexReady_) indexLinks();
  auto it = linkAt_.find(id);
  return it == linkAt_.end() ? std::string::npos : it->second;
}

// The copy keeps the figure's order value, so a later removal can still be sorted by where the
// figure stood.
void TGraphModel::noteFigure(size_t index) {
  if (journal_->active()) journal_->note(figures_[index].graphic_id, &figures_[index], figureOrder_[index]);
}

// Noted under its new identity with no prior copy, so changesSince reports it as added.
void TGraphModel::noteNewFigure(TGraphID id) {
  if (journal_->active()) journal_->note<TGraphFigure>(id, nullptr, 0);
}

void TGraphModel::noteLink(size_t index) {
  if (journal_->active()) journal_->note(links_[index].id, &links_[index], linkOrder_[index]);
}

void TGraphModel::noteNewLink(TGraphID id) {
  if (journal_->active()) journal_->note<TGraphLink>(id, nullptr, 0);
}

// Each state opens its own mark, released when the last copy of the state drops it. Figures and
// links are left empty because changesSince reads them from the journal for this model.
TDiagramState TGraphModel::state() const {
  return {std::make_shared<const TDiagramMark>(journal_, journal_->open()), {}, {}, selectedModules_, selectedLinks_,
          visibleLeyends_, visibleIdLabels_};
}

// Full copies let changesSince compare item by item when the state's mark is not of this model's
// journal.
TDiagramState TGraphModel::snapshot() const {
  TDiagramState s = state();
  s.figures = figures_;
  s.links = links_;
  return s;
}

// ---- Creating ------------------------------------------------------------------

TGraphFigure& TGraphModel::addFigure(int classID, int x, int y, int width, int height) {
  // Returns a reference into figures_, valid only until the next figure is added or removed.
  TGraphFigure f;
  f.graphic_id = nextID();
  f.classID = classID;
  f.x = x;
  f.y = y;
  f.width = width;
  f.height = height;
  // Noted before the push, so the journal sees the id as not existing at its mark.
  noteNewFigure(f.graphic_id);
  figures_.push_back(std::move(f));
  figureOrder_.push_back(nextOrder_++);
  // The index is extended in place when it is ready. Otherwise the next lookup rebuilds it anyway.
  if (figureIndexReady_) figureAt_[figures_.back().graphic_id] = figures_.size() - 1;
  return figures_.back();
}

TGraphID TGraphModel::createModule(const TClassClass& c, int classID, int x, int y) {
  TGraphFigure& f = addFigure(classID, x, y, c.getWidth(), c.getHeight());
  // Text parts become labels keyed by the part ident with empty text; input and output parts
  // become ports.
  for (int i = 0; i < c.partsCount(); ++i) {
    if (c.isTextPart(i)) f.labels.push_back({c.getPartIdent(i), {}});
    if (!c.isInputPart(i) && !c.isOutputPart(i)) continue;
    // The part value gives the port offset from its first two numbers; a missing number leaves 0.
    const std::vector<int32_t> at = partNumbers(c.getPartValue(i));
    TGraphPort p;
    p.graphic_id = nextID();
    p.name = c.getPartIdent(i);
    p.input = c.isInputPart(i);
    p.dx = at.size() > 0 ? at[0] : 0;
    p.dy = at.size() > 1 ? at[1] : 0;
    (p.input ? f.inputs : f.outputs).push_back(std::move(p));
  }
  return f.graphic_id;
}

void TGraphModel::spreadPorts(TGraphFigure& f) {
  // Ports are spaced evenly, inputs on the top edge and outputs on the bottom. For width 100 and 3
  // inputs, dx is 25, 50 and 75.
  for (size_t i = 0; i < f.inputs.size(); ++i) {
    f.inputs[i].dx = f.width * static_cast<int>(i + 1) / static_cast<int>(f.inputs.size() + 1);
    f.inputs[i].dy = 0;
  }
  for (size_t i = 0; i < f.outputs.size(); ++i) {
    f.outputs[i].dx = f.width * static_cast<int>(i + 1) / static_cast<int>(f.outputs.size() + 1);
    f.outputs[i].dy = f.height;
  }
}

TGraphID TGraphModel::createCompositeBlankModule(int x, int y, int inputs, int outputs) {
  TGraphFigure& f = addFigure(kClassComposed, x, y, kComposedFigureWidth, kComposedFigureHeight);
  // The first `inputs` ports are inputs and the rest outputs, all unnamed, then spread across the
  // edges.
  for (int i = 0; i < inputs + outputs; ++i) {
    TGraphPort p;
    p.graphic_id = nextID();
    p.input = i < inputs;
    (p.input ? f.inputs : f.outputs).push_back(std::move(p));
  }
  spreadPorts(f);
  return f.graphic_id;
}

// An input node feeds the diagram (its port is a source); an output node is fed.
TGraphID TGraphModel::createModelInput(int x, int y) {
  TGraphFigure& f = addFigure(kClassInputNode, x, y, kNodeSize, kNodeSize);
  // The single port is an output at the middle of the bottom edge; an output node below gets one
  // input at the top middle.
  f.outputs.push_back({nextID(), 0, {}, {}, false, kNodeSize / 2, kNodeSize});
  return f.graphic_id;
}

TGraphID TGraphModel::createModelOutput(int x, int y) {
  TGraphFigure& f = addFigure(kClassOutputNode, x, y, kNodeSize, kNodeSize);
  f.inputs.push_back({nextID(), 0, {}, {}, true, kNodeSize / 2, 0});
  return f.graphic_id;
}

TGraphID TGraphModel::recreateModule(const TModuleProperties& p, const TClassClass* cls) {
  TGraphID id = 0;
  // Composites get as many ports as were saved, so setModuleProperties can match them by position.
  // Other classes without a class description get a bare box with no ports.
  switch (p.classID) {
    case kClassComposed:
      id = createCompositeBlankModule(p.PosX, p.PosY, static_cast<int>(p.inputs.size()),
                                      static_cast<int>(p.outputs.size()));
      break;
    case kClassInputNode: id = createModelInput(p.PosX, p.PosY); break;
    case kClassOutputNode: id = createModelOutput(p.PosX, p.PosY); break;
    default:
      id = cls ? createModule(*cls, p.classID, p.PosX, p.PosY)
               : addFigure(p.classID, p.PosX, p.PosY, p.Width, p.Height).graphic_id;
  }
  // This applies the saved identities, logic ids and geometry, renaming links and selection that
  // refer to the new ids.
  setModuleProperties(id, p);
  // A saved graphic id replaces the fresh one, so the caller gets the identity the figure now has.
  return p.graphic_id ? p.graphic_id : id;
}

bool TGraphModel::canLink(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule, TGraphID targetPort,
                          TGraphID movingLink) const {
  const TGraphPort* from = port(sourceModule, sourcePort);
  const TGraphPort* to = port(targetModule, targetPort);
  // A link must run from an output to an input, and both ports must belong to the named modules.
  if (!from || !to || from->input || !to->input || sourcePort == targetPort) return false;
  // Each output port feeds at most one link. Only the link being moved may already hold it.
  const TGraphLink* existing = linkFromPort(sourcePort);
  return !existing || existing->id == movingLink;
}

TGraphID TGraphModel::AddLink(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule,
                              TGraphID targetPort) {
  // Returns 0 when refused, with nothing noted or added.
  if (!canLink(sourceModule, sourcePort, targetModule, targetPort)) return 0;
  TGraphLink l;
  l.id = nextID();
  l.sourceModule = sourceModule;
  l.sourcePort = sourcePort;
  l.targetModule = targetModule;
  l.targetPort = targetPort;
  noteNewLink(l.id);
  links_.push_back(std::move(l));
  linkOrder_.push_back(nextOrder_++);
  // emplace does not overwrite, matching indexLinks, which keeps the first link per key.
  if (linkIndexReady_) {
    linkAt_.emplace(links_.back().id, links_.size() - 1);
    linkFromAt_.emplace(links_.back().sourcePort, links_.size() - 1);
  }
  return links_.back().id;
}

bool TGraphModel::changeLinkSource(TGraphID id, TGraphID module, TGraphID p) {
  TGraphLink* l = link(id);
  if (!l || !canLink(module, p, l->targetModule, l->targetPort, id)) return false;
  l->sourceModule = module;
  l->sourcePort = p;
  // The source port keys linkFromAt_, so the index must be rebuilt. A target change leaves every
  // index key as it was.
  linkIndexReady_ = false;
  return true;
}

bool TGraphModel::changeLinkTarget(TGraphID id, TGraphID module, TGraphID p) {
  TGraphLink* l = link(id);
  if (!l || !canLink(l->sourceModule, l->sourcePort, module, p, id)) return false;
  l->targetModule = module;
  l->targetPort = p;
  return true;
}

// ---- Deleting ------------------------------------------------------------------

void TGraphModel::deleteModule(TGraphID id) {
  // Attached links go first, so none is left pointing at a removed module.
  for (TGraphID l : getLinksDependencies({id})) deleteLink(l);
  if (const size_t i = figureIndex(id); i != std::string::npos) {
    noteFigure(i);
    figures_.erase(figures_.begin() + static_cast<std::ptrdiff_t>(i));
    figureOrder_.erase(figureOrder_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Cleared even when nothing was found, since every later index may have shifted down by one.
  figureIndexReady_ = false;
  eraseValue(selectedModules_, id);
}

void TGraphModel::deleteLink(TGraphID id) {
  if (const size_t i = linkIndex(id); i != std::string::npos) {
    noteLink(i);
    links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
    linkOrder_.erase(linkOrder_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  linkIndexReady_ = false;
  eraseValue(selectedLinks_, id);
}

// ---- Looking up ----------------------------------------------------------------

namespace {

// Adds to `added`, `changed` and `removed` the identities of T items (by
// their field id) that appeared, changed or went away from before to now.
template <typename T, typename Id>
void compareItems(const std::vector<T>& before, const std::vector<T>& now, Id id, std::vector<TGraphID>& added,
                  std::vector<TGraphID>& changed, std::vector<TGraphID>& removed) {
  // Maps keep the first item per id, so with duplicate ids later ones are compared against it. The
  // items are reported in the order of the `now` and `before` lists.
  std::unordered_map<TGraphID, const T*> former, present;
  for (const T& x : before) former.emplace(x.*id, &x);
  for (const T& x : now) present.emplace(x.*id, &x);
  for (const T& x : now) {
    const auto was = former.find(x.*id);
    if (was == former.end()) added.push_back(x.*id);
    else if (!(*was->second == x)) changed.push_back(x.*id);
  }
  for (const T& x : before)
    if (!present.count(x.*id)) removed.push_back(x.*id);
}

// Sorts the identities told by the key each was given.
void sortByKey(std::vector<std::pair<uint64_t, TGraphID>>& keyed, std::vector<TGraphID>& out) {
  // Pairs sort by key first; equal keys fall back to the identity.
  std::sort(keyed.begin(), keyed.end());
  for (const auto& [key, id] : keyed) out.push_back(id);
}

}  // namespace

// True only for a state whose mark came from this model's journal; only then can the journal
// answer for it.
bool TGraphModel::tookState(const TDiagramState& state) const { return state.mark && state.mark->of(journal_.get()); }

// Added and changed objects in the diagram's order, removed ones in the order they had.
TDiagramChanges TGraphModel::changesSince(const TDiagramState& before) const {
  TDiagramChanges c;
  // A foreign or markless state falls back to comparing its saved lists. A state from state() of
  // another model has empty lists, so everything reads as added.
  if (!tookState(before)) {
    compareItems(before.figures, figures_, &TGraphFigure::graphic_id, c.figuresAdded, c.figuresChanged, c.figuresRemoved);
    compareItems(before.links, links_, &TGraphLink::id, c.linksAdded, c.linksChanged, c.linksRemoved);
  } else {
    // Each touched object is judged by its copy from the mark against what exists now. An object
    // created and deleted since the mark appears in none of the lists, and one that was noted but
    // is still equal appears in none either.
    const auto compare = [](const auto& touched, const auto& items, const std::vector<uint64_t>& order, auto indexOf,
                            std::vector<TGraphID>& added, std::vector<TGraphID>& changed, std::vector<TGraphID>& removed) {
      std::vector<std::pair<uint64_t, TGraphID>> a, ch, r;
      for (const auto* e : touched) {
        const size_t i = indexOf(e->id);
        // A vanished object is keyed by the order it had, so removals come out in their former
        // diagram order.
        if (i == std::string::npos) {
          if (e->before) r.emplace_back(e->order, e->id);
        } else if (!e->before) {
          a.emplace_back(order[i], e->id);
        } else if (!(*e->before == items[i])) {
          ch.emplace_back(order[i], e->id);
        }
      }
      sortByKey(a, added);
      sortByKey(ch, changed);
      sortByKey(r, removed);
    };
    compare(journal_->since<TGraphFigure>(before.mark->seq()), figures_, figureOrder_,
            [this](TGraphID id) { return figureIndex(id); }, c.figuresAdded, c.figuresChanged, c.figuresRemoved);
    compare(journal_->since<TGraphLink>(before.mark->seq()), links_, linkOrder_,
            [this](TGraphID id) { return linkIndex(id); }, c.linksAdded, c.linksChanged, c.linksRemoved);
  }
  c.selectionChanged = before.selectedModules != selectedModules_ || before.selectedLinks != selectedLinks_;
  c.lookChanged = before.visibleLeyends != visibleLeyends_ || before.visibleIdLabels != visibleIdLabels_;
  return c;
}

// Duplicate keys keep the first figure.
void TGraphModel::indexFigures() const {
  figureAt_.clear();
  logicAt_.clear();
  for (size_t i = 0; i < figures_.size(); ++i) {
    figureAt_.emplace(figures_[i].graphic_id, i);
    logicAt_.emplace(logicKey(figures_[i].classID, figures_[i].logic_id), i);
  }
  figureIndexReady_ = true;
}

long long TGraphModel::logicKey(int classID, int logicID) {
  // The kind separates node classes from the rest. Logic id 7 gives 29 for an input node, 30 for
  // an output node and 28 for any other class.
  const int kind = classID == kClassInputNode ? 1 : classID == kClassOutputNode ? 2 : 0;
  return static_cast<long long>(logicID) * 4 + kind;
}

size_t TGraphModel::figureIndexByKey(long long key) const {
  // Logic identities change in place: a stale or missing entry makes the
  // index again once.
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 uses the index if ready. Logic ids can change in place without clearing the flag, so
    // each hit is checked against the figure's current key, and pass 1 rebuilds once. A miss
    // therefore costs a full rebuild every call.
    if (!figureIndexReady_ || pass == 1) indexFigures();
    auto it = logicAt_.find(key);
    if (it != logicAt_.end() && it->second < figures_.size() &&
        logicKey(figures_[it->second].classID, figures_[it->second].logic_id) == key)
      return it->second;
  }
  return std::string::npos;
}

TGraphFigure* TGraphModel::figureByKey(long long key) {
  const size_t i = figureIndexByKey(key);
  if (i == std::string::npos) return nullptr;
  noteFigure(i);
  return &figures_[i];
}

// A mutable object is noted: the caller may be about to change it.
TGraphFigure* TGraphModel::figure(TGraphID id) {
  const size_t i = figureIndex(id);
  if (i == std::string::npos) return nullptr;
  noteFigure(i);
  return &figures_[i];
}

const TGraphFigure* TGraphModel::figure(TGraphID id) const {
  const size_t i = figureIndex(id);
  return i == std::string::npos ? nullptr : &figures_[i];
}

TGraphFigure& TGraphModel::figureByLogicID(int logicID) {
  if (TGraphFigure* f = figureByKey(logicKey(kClassComposed, logicID))) return *f;
  // The key uses kind 0, so any class other than the two node classes can match.
  throw Error(getMSG("LOGIC_MODULE_ID_WRONG"));
}

TGraphFigure* TGraphModel::nodeOf(bool input, int ioID) {
  // The io id is looked up as a node's logic id.
  return figureByKey(logicKey(input ? kClassInputNode : kClassOutputNode, ioID));
}

TGraphLink* TGraphModel::link(TGraphID id) {
  const size_t i = linkIndex(id);
  if (i == std::string::npos) return nullptr;
  noteLink(i);
  return &links_[i];
}

const TGraphLink* TGraphModel::link(TGraphID id) const {
  const size_t i = linkIndex(id);
  return i == std::string::npos ? nullptr : &links_[i];
}

TGraphPort* TGraphModel::port(TGraphID fig, TGraphID p) {
  // Goes through the mutable figure(), so the figure is noted as well.
  TGraphFigure* f = figure(fig);
  if (!f) return nullptr;
  for (auto* list : {&f->inputs, &f->outputs}) {
    auto it = findID(*list, p);
    if (it != list->end()) return &*it;
  }
  return nullptr;
}

const TGraphPort* TGraphModel::port(TGraphID fig, TGraphID p) const {
  const TGraphFigure* f = figure(fig);
  if (!f) return nullptr;
  for (const auto* list : {&f->inputs, &f->outputs}) {
    auto it = findID(*list, p);
    if (it != list->end()) return &*it;
  }
  return nullptr;
}

const TGraphLink* TGraphModel::linkFromPort(TGraphID p) const {
  if (!linkIndexReady_) indexLinks();
  auto it = linkFromAt_.find(p);
  // Only links indexed by their source port are found, which canLink relies on to keep one link
  // per output.
  return it == linkFromAt_.end() ? nullptr : &links_[it->second];
}

void TGraphModel::indexLinks() const {
  linkAt_.clear();
  linkFromAt_.clear();
  for (size_t i = 0; i < links_.size(); ++i) {
    linkAt_.emplace(links_[i].id, i);
    linkFromAt_.emplace(links_[i].sourcePort, i);
  }
  linkIndexReady_ = true;
}

TPoint TGraphModel::portXY(TGraphID fig, TGraphID p) const {
  const TGraphFigure* f = figure(fig);
  const TGraphPort* at = port(fig, p);
  // A missing figure or port gives a default point.
  if (!f || !at) return {};
  return {f->x + at->dx, f->y + at->dy};
}

// ---- Properties ----------------------------------------------------------------

TModuleProperties TGraphModel::getModuleProperties(TGraphID id) const {
  TModuleProperties p;
  const TGraphFigure* f = figure(id);
  if (!f) return p;
  p.graphic_id = f->graphic_id;
  p.logic_id = f->logic_id;
  p.classID = f->classID;
  p.Height = f->height;
  p.Width = f->width;
  p.PosX = f->x;
  p.PosY = f->y;
  p.img = f->img;
  for (const TGraphPort& io : f->inputs) p.inputs.push_back({io.logic_id, io.graphic_id});
  for (const TGraphPort& io : f->outputs) p.outputs.push_back({io.logic_id, io.graphic_id});
  p.labels = f->labels;
  p.leyend = f->leyend;
  return p;
}

void TGraphModel::setModuleProperties(TGraphID id, const TModuleProperties& p) {
  TGraphFigure* f = figure(id);
  // A missing figure leaves everything unchanged.
  if (!f) return;
  // References held by links and the selection follow a change of identity.
  auto renamed = [&](TGraphID from, TGraphID to) {
    // Called before the object takes its new id. A 0 or unchanged id renames nothing.
    if (from == to || to == 0) return;
    adopt(to);
    for (size_t i = 0; i < links_.size(); ++i) {
      TGraphLink& l = links_[i];
      // Each link touching the old id is noted first, so changesSince sees its prior ends.
      if (l.sourceModule != from && l.sourcePort != from && l.targetModule != from && l.targetPort != from) continue;
      noteLink(i);
      for (TGraphID* end : {&l.sourceModule, &l.sourcePort, &l.targetModule, &l.targetPort})
        if (*end == from) *end = to;
    }
    linkIndexReady_ = false;
    std::replace(selectedModules_.begin(), selectedModules_.end(), from, to);
  };
  // The old id was noted by figure() above. The new id is noted as new, so the change reads as one
  // figure removed and another added.
  renamed(f->graphic_id, p.graphic_id);
  if (p.graphic_id && p.graphic_id != f->graphic_id) {
    noteNewFigure(p.graphic_id);
    f->graphic_id = p.graphic_id;
    figureIndexReady_ = false;
  }
  f->logic_id = p.logic_id;
  f->x = p.PosX;
  f->y = p.PosY;
  f->width = p.Width;
  f->height = p.Height;
  f->img = p.img;
  auto ports = [&](std::vector<TGraphPort>& list, const std::vector<TIOProperties>& saved) {
    // Saved ports apply by position, up to the shorter list; extra ports on either side are left
    // alone.
    for (size_t i = 0; i < list.size() && i < saved.size(); ++i) {
      renamed(list[i].graphic_id, saved[i].graphic_id);
      if (saved[i].graphic_id) list[i].graphic_id = saved[i].graphic_id;
      list[i].logic_id = saved[i].logic_id;
    }
  };
  ports(f->inputs, p.inputs);
  ports(f->outputs, p.outputs);
  // Only labels the figure already has take a saved text; unknown keys are ignored.
  for (const TLabelProperties& l : p.labels)
    for (TLabelProperties& own : f->labels)
      if (own.key == l.key) own.sLabel = l.sLabel;
  f->leyend = p.leyend;
  // A composite's width or height may have changed, and its ports sit on its edges.
  if (f->classID == kClassComposed) spreadPorts(*f);
}

TLinkProperties TGraphModel::getLinksProperties(TGraphID id) const {
  TLinkProperties p;
  if (const TGraphLink* l = link(id)) {
    p.pointList = l->points;
    p.link_id = l->id;
    p.sourceGraphIOID = l->sourcePort;
    p.targetGraphIOID = l->targetPort;
    p.sourceGraphModuleID = l->sourceModule;
    p.targetGraphModuleID = l->targetModule;
  }
  return p;
}

void TGraphModel::setLinkProperties(const TLinkProperties& p) {
  TGraphLink* l = link(p.link_id);
  if (!l) return;
  l->points = p.pointList;
  // Only a change of source port affects an index key. The new ends are not checked with canLink.
  if (l->sourcePort != p.sourceGraphIOID) linkIndexReady_ = false;
  l->sourcePort = p.sourceGraphIOID;
  l->targetPort = p.targetGraphIOID;
  l->sourceModule = p.sourceGraphModuleID;
  l->targetModule = p.targetGraphModuleID;
}

void TGraphModel::setLinkCaption(TGraphID id, const std::string& caption) {
  if (TGraphLink* l = link(id)) l->caption = caption;
}

void TGraphModel::setModuleGeometry(TGraphID id, int x, int y, int width, int height) {
  TGraphFigure* f = figure(id);
  if (!f) return;
  f->x = x;
  f->y = y;
  f->width = width;
  f->height = height;
  if (f->classID == kClassComposed) spreadPorts(*f);
}

void TGraphModel::fitCompositePorts(TGraphID id, int inputs, int outputs) {
  TGraphFigure* f = figure(id);
  if (!f) return;
  // Surplus ports are removed from the end. Links on a removed port are collected first and then
  // deleted, since deleteLink erases from links_.
  for (auto [list, n, input] : {std::tuple{&f->inputs, inputs, true}, std::tuple{&f->outputs, outputs, false}}) {
    while (static_cast<int>(list->size()) > n) {
      const TGraphID gone = list->back().graphic_id;
      list->pop_back();
      std::vector<TGraphID> dropped;
      for (const TGraphLink& l : links_)
        if (l.sourcePort == gone || l.targetPort == gone) dropped.push_back(l.id);
      for (TGraphID l : dropped) deleteLink(l);
    }
    while (static_cast<int>(list->size()) < n) {
      TGraphPort p;
      p.graphic_id = nextID();
      p.input = input;
      list->push_back(std::move(p));
    }
  }
  spreadPorts(*f);
}

// ---- Break points --------------------------------------------------------------

std::vector<TPoint> TGraphModel::polyline(const TGraphLink& l) const {
  // Position 0 is the source port, 1 to n the bend points and n+1 the target port. Point indices
  // below use these positions.
  std::vector<TPoint> out{portXY(l.sourceModule, l.sourcePort)};
  for (const auto& [x, y] : l.points) out.push_back({x, y});
  out.push_back(portXY(l.targetModule, l.targetPort));
  return out;
}

int TGraphModel::newLinkPoint(TGraphID id, TPoint at) {
  const TGraphLink* l = link(id);
  if (!l) return -1;
  // Into the segment nearest to the point.
  const std::vector<TPoint> line = polyline(*l);
  // On equal distances the first segment wins, since only a strictly nearer one replaces it.
  size_t best = 0;
  double bestDistance = -1;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double d = distanceToSegment(at, line[i], line[i + 1]);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // Segment i lies between positions i and i+1, so the point becomes position i+1. With source
  // (0,0), bend (10,0), target (10,10) and a click at (10,5), segment 1 is at distance 0. The
  // result is 2, placed after the bend.
  const int index = static_cast<int>(best) + 1;
  newLinkPointAtIndex(id, index, at);
  return index;
}

void TGraphModel::newLinkPointAtIndex(TGraphID id, int index, TPoint at) {
  TGraphLink* l = link(id);
  if (!l) return;
  // Index 1 or less goes in front of the bends; past the end it is appended.
  const int at0 = std::clamp(index - 1, 0, static_cast<int>(l->points.size()));
  l->points.insert(l->points.begin() + at0, {at.x, at.y});
}

void TGraphModel::removeLinkPoint(TGraphID id, int index) {
  TGraphLink* l = link(id);
  // Only bend positions 1 to n can be removed or moved; the ends follow their ports.
  if (l && index >= 1 && index <= static_cast<int>(l->points.size())) l->points.erase(l->points.begin() + index - 1);
}

void TGraphModel::moveLinkPointToXY(TGraphID id, int index, TPoint at) {
  TGraphLink* l = link(id);
  if (l && index >= 1 && index <= static_cast<int>(l->points.size()))
    l->points[static_cast<size_t>(index - 1)] = {at.x, at.y};
}

int TGraphModel::getLinkPointIndex(TGraphID id, TPoint at) const {
  const TGraphLink* l = link(id);
  if (!l) return -1;
  const std::vector<TPoint> line = polyline(*l);
  // The reach is a square, not a circle, and the ends count too. The first vertex in polyline
  // order wins.
  for (size_t i = 0; i < line.size(); ++i)
    if (std::abs(line[i].x - at.x) <= kPointReach && std::abs(line[i].y - at.y) <= kPointReach) return static_cast<int>(i);
  return -1;
}

TPoint TGraphModel::getLinkPointXY(TGraphID id, int index) const {
  const TGraphLink* l = link(id);
  if (!l) return {};
  const std::vector<TPoint> line = polyline(*l);
  return index >= 0 && index < static_cast<int>(line.size()) ? line[static_cast<size_t>(index)] : TPoint{};
}

THit TGraphModel::hitTest(TPoint at) const {
  const auto near = [&](TPoint p, int reach) { return std::abs(p.x - at.x) <= reach && std::abs(p.y - at.y) <= reach; };
  // Links stored last are tried first. Bends of any link come before ports, but a link's end
  // vertices count only when it is selected.
  for (auto l = links_.rbegin(); l != links_.rend(); ++l) {
    const std::vector<TPoint> line = polyline(*l);
    const bool selected = std::find(selectedLinks_.begin(), selectedLinks_.end(), l->id) != selectedLinks_.end();
    for (size_t i = selected ? 0 : 1; i < (selected ? line.size() : line.size() - 1); ++i)
      if (near(line[i], kPointReach)) return {THitKind::linkPoint, 0, 0, l->id, static_cast<int>(i)};
  }
  // Then ports, in a 10 x 10 box around each, figures stored last first.
  for (auto f = figures_.rbegin(); f != figures_.rend(); ++f)
    for (const auto* list : {&f->inputs, &f->outputs})
      for (const TGraphPort& p : *list)
        if (near({f->x + p.dx, f->y + p.dy}, kPortHalf))
          return {p.input ? THitKind::inputPort : THitKind::outputPort, f->graphic_id, p.graphic_id};
  // Then any link segment within kPointReach.
  for (auto l = links_.rbegin(); l != links_.rend(); ++l) {
    const std::vector<TPoint> line = polyline(*l);
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (distanceToSegment(at, line[i], line[i + 1]) <= kPointReach) return {THitKind::link, 0, 0, l->id};
  }
  // Finally figure boxes, edges included. The right and bottom sums use 64 bits so they cannot
  // overflow.
  for (auto f = figures_.rbegin(); f != figures_.rend(); ++f)
    if (at.x >= f->x && at.x <= int64_t{f->x} + f->width && at.y >= f->y && at.y <= int64_t{f->y} + f->height)
      return {THitKind::figure, f->graphic_id};
  return {};
}

// ---- Selection -----------------------------------------------------------------

void TGraphModel::selectModule(TGraphID id) {
  // Only existing, not yet selected figures are added, in the order given. The lookup is the
  // mutable one, so an unchanged copy is noted; changesSince later skips it as equal.
  if (figure(id) && std::find(selectedModules_.begin(), selectedModules_.end(), id) == selectedModules_.end())
    selectedModules_.push_back(id);
}

void TGraphModel::selectModules(const std::vector<TGraphID>& ids) {
  for (TGraphID id : ids) selectModule(id);
}

void TGraphModel::selectLinks(const std::vector<TGraphID>& ids) {
  for (TGraphID id : ids)
    if (link(id) && std::find(selectedLinks_.begin(), selectedLinks_.end(), id) == selectedLinks_.end())
      selectedLinks_.push_back(id);
}

void TGraphModel::unselectAll() {
  selectedModules_.clear();
  selectedLinks_.clear();
}

void TGraphModel::selectModulesByLogicID(const std::vector<int>& ids) {
  // Only kind 0 keys, as for figureByLogicID.
  for (int id : ids)
    if (const size_t i = figureIndexByKey(logicKey(kClassComposed, id)); i != std::string::npos)
      selectModule(figures_[i].graphic_id);
}

std::vector<TGraphID> TGraphModel::getLinksDependencies(const std::vector<TGraphID>& figs) const {
  std::vector<TGraphID> out;
  for (const TGraphLink& l : links_) {
    const bool attached = std::any_of(figs.begin(), figs.end(),
                                      [&](TGraphID f) { return l.sourceModule == f || l.targetModule == f; });
    if (attached) out.push_back(l.id);
  }
  return out;
}

TGraphID TGraphModel::activeLink() const {
  // 0 unless exactly one link and no module is selected.
  return selectedLinks_.size() == 1 && selectedModules_.empty() ? selectedLinks_.front() : 0;
}

std::vector<TSelectionNotice> TGraphModel::selectionEvents() const {
  using E = TSelectionEvent;
  // The unselect notice always comes first, followed by exactly one notice for the new selection.
  std::vector<TSelectionNotice> out{{E::graphObjectUnselected}};
  const size_t count = selectedModules_.size() + selectedLinks_.size();
  const TGraphFigure* one = count == 1 && !selectedModules_.empty() ? figure(selectedModules_.front()) : nullptr;
  // A single selected module that no longer exists falls through to modulesSelected.
  if (count == 0) {
    out.push_back({E::parentCompositeModuleSelected});
  } else if (count == 1 && !selectedLinks_.empty()) {
    out.push_back({E::linkSelected, selectedLinks_.front()});
  } else if (one) {
    const E event = one->classID == kClassOutputNode ? E::compositeModuleOutputSelected
                    : one->classID == kClassInputNode ? E::compositeModuleInputSelected
                    : one->classID == kClassComposed  ? E::compositeModuleSelected
                                                      : E::atomicModuleSelected;
    out.push_back({event, one->graphic_id, one->logic_id});
  } else {
    out.push_back({E::modulesSelected});
  }
  return out;
}

// ---- Pointer, menu, dragging ---------------------------------------------------

TContextMenuState TGraphModel::contextMenu(TPoint at) {
  // indexPoint_ becomes the vertex under the pointer of a sole selected link, or -1.
  lastPopup_ = at;
  indexPoint_ = -1;
  TContextMenuState on{};
  const bool any = !selectedModules_.empty() || !selectedLinks_.empty();
  // These entries are on for every menu. The rest start off and depend on the selection.
  for (int i : {kMenuNewComposite, kMenuCut, kMenuCopy, kMenuPaste, kMenuImportModule, kMenuEmbed}) on[i] = true;
  on[kMenuAddInput] = on[kMenuAddOutput] = enabledSpecialIOs_;
  on[kMenuDeleteSelected] = any;
  on[kMenuPreferences] = !any;
  // Entries for single objects need exactly one selected object.
  if (selectedModules_.size() + selectedLinks_.size() != 1) return on;
  if (!selectedLinks_.empty()) {
    on[kMenuNewPoint] = on[kMenuDeletePoint] = true;
    indexPoint_ = getLinkPointIndex(selectedLinks_.front(), at);
  } else if (const TGraphFigure* f = figure(selectedModules_.front())) {
    if (f->classID == kClassComposed) on[kMenuExportModule] = on[kMenuPreferences] = true;
    // Replacing a class is offered only for non-negative class ids.
    if (f->classID >= 0) on[kMenuReplaceClass] = true;
  }
  return on;
}

// Snaps down to the grid and keeps both coordinates at 0 or more; a negative drop lands on 0.
TPoint TGraphModel::dropPoint(TPoint at) { return {std::max(0, floorToGrid(at.x)), std::max(0, floorToGrid(at.y))}; }

std::pair<TGraphID, TGraphID> TGraphModel::proposedOutput(TPoint at) const {
  std::pair<TGraphID, TGraphID> best{0, 0};
  // The limit is inclusive, and a later port at equal distance replaces an earlier one. {0,0}
  // means no candidate.
  double bestDistance = kAutoLinkReach;
  for (const TGraphFigure& f : figures_) {
    for (const TGraphPort& p : f.outputs) {
      // Ports that already feed a link cannot take another.
      if (linkFromPort(p.graphic_id)) continue;
      const TPoint xy{f.x + p.dx, f.y + p.dy};
      // Only outputs strictly above the point qualify. From (100,200), a free output at (130,160)
      // is 50 away and within reach.
      if (xy.y >= at.y) continue;
      const double d = std::hypot(xy.x - at.x, xy.y - at.y);
      if (d <= bestDistance) {
        bestDistance = d;
        best = {f.graphic_id, p.graphic_id};
      }
    }
  }
  return best;
}

TPoint TGraphModel::placeForAutoLink(TPoint output, TPoint inputOffset, TPoint from) {
  const TPoint input{from.x + inputOffset.x, from.y + inputOffset.y};
  TPoint target{output.x, output.y + kAutoLinkBelow};
  // If the input lies at least as far sideways as vertically from the output, the figure goes
  // beside the output at its height instead of below it.
  if (std::abs(input.y - output.y) <= std::abs(input.x - output.x))
    target = {input.x < output.x ? output.x - kAutoLinkBeside : output.x + kAutoLinkBeside, output.y};
  // Turns the wanted port position into the figure's origin, kept non-negative. Output (200,100),
  // offset (25,0), origin (400,110): the input at (425,110) is beside, so the target is (320,100)
  // and the result (295,100).
  return {std::max(0, target.x - inputOffset.x), std::max(0, target.y - inputOffset.y)};
}

bool TGraphModel::reportMoveResize() {
  if (selectedModules_.empty() && selectedLinks_.empty()) return false;
  // Module and link ids are merged and sorted, so the same set in any order counts as the same
  // selection.
  std::vector<TGraphID> now = selectedModules_;
  now.insert(now.end(), selectedLinks_.begin(), selectedLinks_.end());
  std::sort(now.begin(), now.end());
  // While blocked, the same set reports nothing. A different set reports and becomes the one
  // remembered.
  if (blockedMoveResize_ && now == moveResizeIDs_) return false;
  blockedMoveResize_ = true;
  moveResizeIDs_ = std::move(now);
  return true;
}

bool TGraphModel::moveSelection(int dx, int dy) {
  // The left and top edges stop the whole selection: the delta shrinks so
  // that the objects nearest to them end on 0 (what is already beyond stays).
  const auto stop = [](int& d, int v) {
    // Only values at 0 or more limit the delta, computed in 64 bits. For x=30 and dx=-50, dx
    // becomes -30; a point already at -10 does not limit it.
    if (v >= 0 && int64_t{v} + d < 0) d = -v;
  };
  for (TGraphID id : selectedModules_)
    if (const TGraphFigure* f = figure(id)) {
      stop(dx, f->x);
      stop(dy, f->y);
    }
  for (TGraphID id : selectedLinks_)
    if (const TGraphLink* l = link(id))
      for (const auto& [x, y] : l->points) {
        stop(dx, x);
        stop(dy, y);
      }
  // Bend points only need to fit in 32 bits; figure positions must pass coordinateInRange.
  const auto point = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  bool fits = true;
  for (TGraphID id : selectedModules_)
    if (const TGraphFigure* f = figure(id))
      fits = fits && coordinateInRange(int64_t{f->x} + dx) && coordinateInRange(int64_t{f->y} + dy);
  for (TGraphID id : selectedLinks_)
    if (const TGraphLink* l = link(id))
      for (const auto& [x, y] : l->points) fits = fits && point(int64_t{x} + dx) && point(int64_t{y} + dy);
  // All or nothing: if any object would leave its range, nothing moves.
  if (!fits) {
    refusedMove_ = true;
    return false;
  }
  // Only bend points of selected links move; link ends follow their ports, and unselected links
  // keep their bends.
  for (TGraphID id : selectedModules_)
    if (TGraphFigure* f = figure(id)) {
      f->x += dx;
      f->y += dy;
    }
  for (TGraphID id : selectedLinks_)
    if (TGraphLink* l = link(id))
      for (auto& [x, y] : l->points) {
        x += dx;
        y += dy;
      }
  return true;
}

bool TGraphModel::AlineModules(int p) {
  if (p < 1) return false;
  const auto nearest = [p](int v) {
    // Snaps to the nearest multiple of p in 64 bits; an exact middle goes up. With p=10: 14 gives
    // 10, 15 gives 20, and -3 gives down -10, up 0, so 0.
    const int64_t down = int64_t{v} - ((int64_t{v} % p) + p) % p;
    const int64_t up = down + p;
    const int64_t to = v - down < up - v ? down : up;
    // A snap outside the coordinate range steps one grid back toward it.
    return static_cast<int>(coordinateInRange(to) ? to : (to > kMaxCoordinate ? to - p : to + p));
  };
  bool moved = false;
  for (TGraphID id : selectedModules_)
    if (TGraphFigure* f = figure(id)) {
      const int x = nearest(f->x), y = nearest(f->y);
      moved = moved || x != f->x || y != f->y;
      // Goes through setModuleGeometry so composites respread their ports.
      setModuleGeometry(id, x, y, f->width, f->height);
    }
  return moved;
}

bool TGraphModel::zoomBy(int step) {
  // A step that hits the clamp at the current zoom reports no change.
  const int next = std::clamp(zoom_ + step, kZoomMin, kZoomMax);
  if (next == zoom_) return false;
  zoom_ = next;
  return true;
}

}  // namespace kavrel
