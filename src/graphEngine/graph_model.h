#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphEngine/graph_records.h"
#include "logicEngine/classes/class_class.h"

// The diagram of one composed module as data: figures with ports, the nodes
// of the module's own inputs and outputs, links with break points, the
// selection and the graphic identities. The editing commands work on it; a
// desktop scene only draws it and reports what the user did.
namespace kavrel {

using TGraphID = uint32_t;

// classID of the figures that are not instances of a class.
inline constexpr int kClassComposed = -1;
inline constexpr int kClassInputNode = -2;   // an input of the module shown
inline constexpr int kClassOutputNode = -3;  // an output of the module shown

inline constexpr int kGridSize = 4;
inline constexpr int kNodeSize = 35;
inline constexpr int kComposedFigureWidth = 100;
inline constexpr int kComposedFigureHeight = 50;
// Zoom in percent: steps of 10 points, never below 10 % nor above 500 % (at 0 %
// the view would vanish and scene coordinates would be undefined).
inline constexpr int kZoomStep = 10;
inline constexpr int kZoomMin = 10;
inline constexpr int kZoomMax = 500;

struct TIOProperties {
  int logic_id = 0;
  TGraphID graphic_id = 0;
};

struct TLabelProperties {
  std::string key;
  std::string sLabel;
  bool operator==(const TLabelProperties&) const = default;
};

// What a figure is, as the commands save it and write it back: a figure
// created again takes its former identities from this record.
struct TModuleProperties {
  TGraphID graphic_id = 0;
  int logic_id = 0;
  int classID = 0;
  int Height = 0, Width = 0, PosX = 0, PosY = 0;
  std::string img;
  std::vector<TIOProperties> inputs, outputs;
  std::vector<TLabelProperties> labels;
  std::string leyend;
};

struct TLinkProperties {
  TBreakPoints pointList;
  TGraphID link_id = 0;
  TGraphID sourceGraphIOID = 0, targetGraphIOID = 0;
  TGraphID sourceGraphModuleID = 0, targetGraphModuleID = 0;
};

struct TGraphPort {
  TGraphID graphic_id = 0;
  int logic_id = 0;
  std::string name;  // the logic input or output it stands for
  std::string hint;
  bool input = false;
  int dx = 0, dy = 0;  // place inside the figure
  bool operator==(const TGraphPort&) const = default;
};

struct TGraphFigure {
  TGraphID graphic_id = 0;
  int logic_id = 0;
  int classID = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string img, hint, caption, leyend;
  std::vector<TGraphPort> inputs, outputs;
  std::vector<TLabelProperties> labels;  // keys name module properties
  bool isNode() const { return classID == kClassInputNode || classID == kClassOutputNode; }
  bool operator==(const TGraphFigure&) const = default;
};

struct TGraphLink {
  TGraphID id = 0;
  TGraphID sourceModule = 0, sourcePort = 0, targetModule = 0, targetPort = 0;
  TBreakPoints points;
  std::string caption;
  bool operator==(const TGraphLink&) const = default;
};

struct TPoint {
  int x = 0, y = 0;
  bool operator==(const TPoint&) const = default;
};

class TDiagramJournal;

// Kept by a TDiagramState: while one lives, its diagram notes each figure and
// link as it was before it first changes, so that telling what changed looks
// only at what was touched, never at a copy of the whole diagram.
class TDiagramMark {
 public:
  TDiagramMark(std::weak_ptr<TDiagramJournal> journal, uint64_t seq) : journal_(std::move(journal)), seq_(seq) {}
  TDiagramMark(const TDiagramMark&) = delete;
  TDiagramMark& operator=(const TDiagramMark&) = delete;
  ~TDiagramMark();
  uint64_t seq() const { return seq_; }
  bool of(const TDiagramJournal* journal) const { return !journal_.expired() && journal_.lock().get() == journal; }

 private:
  std::weak_ptr<TDiagramJournal> journal_;
  uint64_t seq_;
};

// A diagram at one moment, to tell afterwards what changed: its selection
// and look as they were, and a mark from which its objects' changes are noted.
struct TDiagramState {
  std::shared_ptr<const TDiagramMark> mark;
  // Copies of every object, kept only by a snapshot: what a diagram made
  // again in its place is compared with.
  std::vector<TGraphFigure> figures;
  std::vector<TGraphLink> links;
  std::vector<TGraphID> selectedModules, selectedLinks;
  bool visibleLeyends = false, visibleIdLabels = false;
};

// What one step changed on a diagram, by graphic identity, so that a scene
// updates only those items. Each list is in the diagram's order (removed
// ones in the order they had).
struct TDiagramChanges {
  std::vector<TGraphID> figuresAdded, figuresRemoved, figuresChanged;
  std::vector<TGraphID> linksAdded, linksRemoved, linksChanged;
  bool selectionChanged = false;
  // Legends or identifier labels were shown or hidden on every figure (a
  // legend's new text comes as a changed figure).
  bool lookChanged = false;
  bool empty() const {
    return figuresAdded.empty() && figuresRemoved.empty() && figuresChanged.empty() && linksAdded.empty() &&
           linksRemoved.empty() && linksChanged.empty() && !selectionChanged && !lookChanged;
  }
  bool operator==(const TDiagramChanges&) const = default;
};

// What the diagram tells its observer after its selection changed.
enum class TSelectionEvent {
  graphObjectUnselected,  // always first
  parentCompositeModuleSelected,  // nothing selected: the module shown
  linkSelected,
  compositeModuleOutputSelected,  // one figure, by its classID
  compositeModuleInputSelected,
  compositeModuleSelected,
  atomicModuleSelected,
  modulesSelected,  // anything else
};

struct TSelectionNotice {
  TSelectionEvent event = TSelectionEvent::graphObjectUnselected;
  TGraphID graphicID = 0;  // the one link or figure selected
  int logicID = 0;         // the one figure's
  bool operator==(const TSelectionNotice&) const = default;
};

// What lies under a point of the diagram.
enum class THitKind { none, figure, inputPort, outputPort, link, linkPoint };

struct THit {
  THitKind kind = THitKind::none;
  TGraphID figure = 0, port = 0;  // figure: also for a port, its owner
  TGraphID link = 0;
  int pointIndex = -1;  // linkPoint: counted as the break point operations count
  bool operator==(const THit&) const = default;
};

// Items of the diagram's context menu, by their number in the menu.
enum TContextMenuItem : int {
  kMenuNewComposite = 0, kMenuAddInput = 1, kMenuAddOutput = 2, kMenuNewPoint = 4, kMenuDeletePoint = 5,
  kMenuDeleteSelected = 7, kMenuCut = 9, kMenuCopy = 10, kMenuPaste = 11, kMenuExportModule = 13,
  kMenuImportModule = 14, kMenuEmbed = 15, kMenuReplaceClass = 17, kMenuPreferences = 19,
  kMenuItemCount = 20
};
using TContextMenuState = std::array<bool, kMenuItemCount>;

// Graphic identities are unique in one diagram and never reused, except that
// a figure created again is given its former identities back.
class TGraphModel {
 public:
  // The diagram of the composed module modelLogicID; inputs and outputs of
  // the module may be added only when enabledSpecialIOs (not in the main one).
  TGraphModel(int modelLogicID, bool enabledSpecialIOs);

  int getLogicModelID() const { return modelLogicID_; }
  bool specialIOsEnabled() const { return enabledSpecialIOs_; }
  const std::string& getCaption() const { return caption_; }
  void setCaption(std::string c) { caption_ = std::move(c); }
  // Where the module's records live, so that commands can stash and put
  // back the records of composed modules they delete; may be none.
  void setRecordStore(TGraphRecordStore* store) { records_ = store; }
  TGraphRecordStore* recordStore() const { return records_; }

  // --- Creating ---
  // A figure of the class: ports from its Input and Output parts, labels
  // from its Text parts.
  TGraphID createModule(const TClassClass& c, int classID, int x, int y);
  TGraphID createCompositeBlankModule(int x, int y, int inputs, int outputs);
  TGraphID createModelInput(int x, int y);
  TGraphID createModelOutput(int x, int y);
  // A figure from a saved record, with its former identities; cls is needed
  // for the figure of an atomic module. A record without graphic_id gets new
  // identities.
  TGraphID recreateModule(const TModuleProperties& p, const TClassClass* cls);
  // A link from an output port to an input port of another figure; 0 when
  // the rules refuse it (an output carries at most one link).
  TGraphID AddLink(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule, TGraphID targetPort);
  bool canLink(TGraphID sourceModule, TGraphID sourcePort, TGraphID targetModule, TGraphID targetPort,
               TGraphID movingLink = 0) const;
  // Moves one end of a link to another port (the rules apply); false when refused.
  bool changeLinkSource(TGraphID link, TGraphID module, TGraphID port);
  bool changeLinkTarget(TGraphID link, TGraphID module, TGraphID port);

  // --- Deleting ---
  void deleteModule(TGraphID id);  // with its links
  void deleteLink(TGraphID id);

  // Costs the selection's size, not the diagram's: from now until the state
  // is gone, each object is noted once before it first changes.
  TDiagramState state() const;
  // A state with copies of every object, for telling what a diagram made
  // again from the records changed from this one.
  TDiagramState snapshot() const;
  // Looks only at the objects changed since `before` was taken of this
  // diagram; a snapshot of another diagram is compared object by object.
  TDiagramChanges changesSince(const TDiagramState& before) const;
  // Whether `state` was taken of this diagram (and not of one gone since).
  bool tookState(const TDiagramState& state) const;

  // --- Looking up ---
  const std::vector<TGraphFigure>& figures() const { return figures_; }
  const std::vector<TGraphLink>& links() const { return links_; }
  TGraphFigure* figure(TGraphID id);
  const TGraphFigure* figure(TGraphID id) const;
  // The figure of a child module (not a node); throws kavrel::Error with the
  // text of "LOGIC_MODULE_ID_WRONG" when none.
  TGraphFigure& figureByLogicID(int logicID);
  // The node of the module's input (output) ioID, none when missing.
  TGraphFigure* nodeOf(bool input, int ioID);
  TGraphLink* link(TGraphID id);
  const TGraphLink* link(TGraphID id) const;
  const TGraphPort* port(TGraphID figure, TGraphID port) const;
  TGraphPort* port(TGraphID figure, TGraphID port);
  // The link leaving an output port, none when it has none.
  const TGraphLink* linkFromPort(TGraphID port) const;
  TPoint portXY(TGraphID figure, TGraphID port) const;

  // --- Properties ---
  TModuleProperties getModuleProperties(TGraphID id) const;
  // Writes identities (figure and ports by position), place, size, labels,
  // picture and legend back onto the figure id.
  void setModuleProperties(TGraphID id, const TModuleProperties& p);
  TLinkProperties getLinksProperties(TGraphID id) const;
  // Ends and break points of the link p.link_id.
  void setLinkProperties(const TLinkProperties& p);
  void setLinkCaption(TGraphID id, const std::string& caption);
  void setModuleGeometry(TGraphID id, int x, int y, int width, int height);
  // A composed module's figure gets one port per input and output of its
  // module: ports beyond the counts go (with their links), new ones get
  // fresh identities.
  void fitCompositePorts(TGraphID id, int inputs, int outputs);

  // --- Break points: indexes count the link's points from its source end
  // (0), the break points 1..n, then the target end ---
  int newLinkPoint(TGraphID link, TPoint at);  // answers the index
  void newLinkPointAtIndex(TGraphID link, int index, TPoint at);
  void removeLinkPoint(TGraphID link, int index);
  void moveLinkPointToXY(TGraphID link, int index, TPoint at);
  // The point of the link within reach of `at`, -1 when none.
  int getLinkPointIndex(TGraphID link, TPoint at) const;
  TPoint getLinkPointXY(TGraphID link, int index) const;

  // What lies at `at` (model coordinates) as a view draws the diagram:
  // figures in their order, links over them, the handles of break points
  // (and of a selected link's ends) over all. Looked for in this order, the
  // last drawn first within each: handles (4 units each way), ports (a
  // 10 x 10 box centred on portXY; a link's end lies on its port, so the
  // port wins over the link's line), link lines (within 4 units of a
  // segment), figure bodies (edges included).
  THit hitTest(TPoint at) const;

  // --- Selection, in the order objects were selected ---
  void selectModule(TGraphID id);
  void selectModules(const std::vector<TGraphID>& ids);
  void selectLinks(const std::vector<TGraphID>& ids);
  void unselectAll();
  const std::vector<TGraphID>& getSelectedModules() const { return selectedModules_; }
  const std::vector<TGraphID>& getSelectedLinks() const { return selectedLinks_; }
  void selectModulesByLogicID(const std::vector<int>& ids);
  // The links attached to any of the figures.
  std::vector<TGraphID> getLinksDependencies(const std::vector<TGraphID>& figures) const;
  // The one selected link when exactly a link and nothing else is selected, else 0.
  TGraphID activeLink() const;
  // The reports of the selection as it is now: graphObjectUnselected, then
  // what one link, one figure, nothing or several objects selected give.
  std::vector<TSelectionNotice> selectionEvents() const;

  // --- Look: whether each figure's legend (TGraphFigure::leyend) and its
  // logic identifier are shown; hidden in a new diagram, never saved ---
  bool hasVisibleLeyends() const { return visibleLeyends_; }
  void setLeyendsVisible(bool visible) { visibleLeyends_ = visible; }
  bool idLabelsVisible() const { return visibleIdLabels_; }
  void setIdLabelsVisible(bool visible) { visibleIdLabels_ = visible; }

  // --- Pointer, menu, dragging ---
  void mouseMove(TPoint at) { cursor_ = at; }
  TPoint cursorPos() const { return cursor_; }
  TPoint lastPopupPos() const { return lastPopup_; }
  // Opens the context menu at `at`: keeps the point (and the link point
  // under it) and answers which items are enabled.
  TContextMenuState contextMenu(TPoint at);
  int popupLinkPointIndex() const { return indexPoint_; }
  // A drop point rounded down to the grid, never left of or above 0.
  static TPoint dropPoint(TPoint at);
  // The free output port, higher than `at` and nearest within 100 units,
  // proposed for an automatic link while a class is dragged: {figure, port},
  // {0, 0} when none.
  std::pair<TGraphID, TGraphID> proposedOutput(TPoint at) const;
  // Where a new figure goes so that its input port `input` (offset inside
  // the figure) lines up with the output port at `output`, coming from `from`
  // (the figure's place as dropped); never left of or above 0.
  static TPoint placeForAutoLink(TPoint output, TPoint inputOffset, TPoint from);
  // Whether a move or resize of the selection now starting must be recorded:
  // once per drag and selection, never with nothing selected.
  bool reportMoveResize();
  // A new drag (or an arrow key) allows the next report.
  void newDrag() {
    blockedMoveResize_ = false;
    refusedMove_ = false;
  }
  // Moves every selected figure and the break points of every selected link
  // together; a move past the left or top edge stops there (the selection
  // goes only as far as its leftmost and topmost objects reach 0). Moves
  // nothing and answers false when a figure would pass kMaxCoordinate or a
  // point the int range (moveRefused() then tells the end of the drag).
  bool moveSelection(int dx, int dy);
  bool moveRefused() const { return refusedMove_; }
  // Puts every selected figure at the nearest multiple of `p` in each
  // coordinate (halves go up; a multiple past kMaxCoordinate goes down
  // instead). Answers whether any figure moved; p < 1 moves nothing.
  bool AlineModules(int p);

  // --- Zoom, in percent ---
  int zoom() const { return zoom_; }
  // One step in or out; false, changing nothing, at the bound.
  bool zoomIn() { return zoomBy(kZoomStep); }
  bool zoomOut() { return zoomBy(-kZoomStep); }
  void zoomClear() { zoom_ = 100; }

 private:
  bool zoomBy(int step);
  TGraphID nextID() { return ++UIDs_; }
  void adopt(TGraphID id) { UIDs_ = std::max(UIDs_, id); }
  TGraphFigure& addFigure(int classID, int x, int y, int width, int height);
  // Figures by graphic identity, and by logic identity apart for modules,
  // input nodes and output nodes; made again after a removal or a change of
  // identity.
  void indexFigures() const;
  static long long logicKey(int classID, int logicID);
  TGraphFigure* figureByKey(long long key);
  size_t figureIndexByKey(long long key) const;  // npos when none
  // Positions in figures_ and links_, npos when missing; never noted.
  size_t figureIndex(TGraphID id) const;
  size_t linkIndex(TGraphID id) const;
  // Before the object at `index` (or a new one with the identity) changes.
  void noteFigure(size_t index);
  void noteNewFigure(TGraphID id);
  void noteLink(size_t index);
  void noteNewLink(TGraphID id);
  // Links by identity and by the port they leave, made again after a removal
  // or a change of ends.
  void indexLinks() const;
  static void spreadPorts(TGraphFigure& f);
  std::vector<TPoint> polyline(const TGraphLink& l) const;

  int modelLogicID_;
  bool enabledSpecialIOs_;
  std::string caption_;
  TGraphRecordStore* records_ = nullptr;
  TGraphID UIDs_ = 0;
  std::vector<TGraphFigure> figures_;
  std::vector<TGraphLink> links_;
  // Each object's place in the order objects were added (their order in
  // figures_ and links_), so that removed ones are told in the order they had.
  std::vector<uint64_t> figureOrder_, linkOrder_;
  uint64_t nextOrder_ = 0;
  std::shared_ptr<TDiagramJournal> journal_;
  mutable std::unordered_map<TGraphID, size_t> figureAt_;
  mutable std::unordered_map<long long, size_t> logicAt_;
  mutable bool figureIndexReady_ = false;
  mutable std::unordered_map<TGraphID, size_t> linkAt_, linkFromAt_;
  mutable bool linkIndexReady_ = false;
  std::vector<TGraphID> selectedModules_;
  std::vector<TGraphID> selectedLinks_;
  TPoint cursor_, lastPopup_;
  int indexPoint_ = -1;
  bool blockedMoveResize_ = false;
  bool refusedMove_ = false;
  std::vector<TGraphID> moveResizeIDs_;
  bool visibleLeyends_ = false, visibleIdLabels_ = false;
  int zoom_ = 100;
};

}  // namespace kavrel
