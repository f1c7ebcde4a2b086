#pragma once

#include <QWidget>
#include <vector>

#include "gpssModel/gpss_model.h"

class QHBoxLayout;
class QToolButton;

namespace kavrel {

class TDiagramView;
class TTreeViewInspector;

// The breadcrumb above the diagram: the modules from the main one down to
// the one whose diagram is shown, one button each, named as the model tree
// names them. A button of a module above the shown one shows that module's
// diagram. It follows the view: another diagram shown, a module renamed.
class TDiagramPathBar : public QWidget {
  Q_OBJECT

 public:
  TDiagramPathBar(TDiagramView* view, const TTreeViewInspector* tree, QWidget* parent = nullptr);
  // The buttons, the main module's first; empty with no model.
  const std::vector<QToolButton*>& steps() const { return steps_; }
  // Reads the path of the shown diagram again.
  void refresh();

 private:
  void clear();

  TDiagramView* view_;
  const TTreeViewInspector* tree_;
  QHBoxLayout* layout_;
  std::vector<QToolButton*> steps_;
  std::vector<TDiagramPathStep> path_;  // named as the tree shows them
};

}  // namespace kavrel
