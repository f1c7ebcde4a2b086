#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "graphEngine/graph_model.h"
#include "logicEngine/classes/classes_storage.h"
#include "logicEngine/model/logic_model.h"

// Diagrams made from the logic model and the figure records, and written
// back into the records, so that a model saved after editing keeps what the
// diagram shows.
namespace kavrel {

// A link end as the logic model sees it.
struct TLogicEnd {
  int module = 0;
  int io = 0;
  bool operator==(const TLogicEnd&) const = default;
};

class TGraphModelFactory {
 public:
  // The diagram of composed module moduleID: one node per input and output
  // of the module, one figure per child, the links at this level with their
  // captions and break points. A child without a record gets one (placed on
  // the grid). Throws kavrel::Error for a module that is not composed.
  static std::unique_ptr<TGraphModel> getModuleView(const TlogicModel& logic, const TClassesStorage& classes,
                                                    TGraphRecordStore& records, int moduleID);
  // The texts a figure shows, from its module: hint, caption, labels, legend
  // and the ports' logic identities (matched by name) and hints.
  static void refreshModuleProperties(TGraphModel& view, TGraphID figure, const TlogicModel& logic);
  // Port hints of the nodes and every link's caption (its source output's).
  static void refreshLinksAndNodes(TGraphModel& view, const TlogicModel& logic);
  // Draws every link of the logic model at this level that the diagram does
  // not show yet, answering each with its logic source.
  static std::vector<std::pair<TLogicEnd, TGraphID>> drawMissingLinks(TGraphModel& view, const TlogicModel& logic);
  // Places, sizes, nodes and links (with break points) into the records of
  // the module shown and of its children; the records of children that are
  // no longer there, and of everything below them, are dropped.
  static void saveModuleView(const TGraphModel& view, const TlogicModel& logic, TGraphRecordStore& records);
  // Writes back only the figures `changes` names, when that is all that
  // changed (moves, resizes, pictures, legends) and each has its record in
  // the diagram; otherwise writes nothing and answers false: the whole view
  // must be saved.
  static bool saveFigureChanges(const TGraphModel& view, const TDiagramChanges& changes, TGraphRecordStore& records);

  // The logic end behind a figure's port: a node stands for the shown
  // module's own input or output.
  static TLogicEnd logicEnd(const TGraphModel& view, TGraphID figure, TGraphID port);
};

}  // namespace kavrel
