/*
 * Builds the breadcrumb row from the model's diagram path each time the scene shows a diagram or
 * renames a module. refresh reads the path, renames each step with the model tree's caption, and
 * rebuilds the buttons only when the named path or the button count changed. Buttons and
 * separators are inserted before a trailing stretch that stays in the layout, so the row stays
 * left aligned and clear removes everything but it.
 */
#include "desktop/diagram_path_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "common/error.h"
#include "desktop/diagram_scene.h"
#include "desktop/diagram_view.h"
#include "desktop/model_tree.h"
#include "desktop/qt_text.h"

namespace kavrel {

TDiagramPathBar::TDiagramPathBar(TDiagramView* view, const TTreeViewInspector* tree, QWidget* parent)
    : QWidget(parent), view_(view), tree_(tree), layout_(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("diagramPath"));
  layout_->setContentsMargins(4, 1, 4, 1);
  layout_->setSpacing(0);
  layout_->addStretch(1);
  TDiagramScene* scene = view_->diagramScene();
  connect(scene, &TDiagramScene::diagramShown, this, &TDiagramPathBar::refresh);
  connect(scene, &TDiagramScene::moduleRenamed, this, &TDiagramPathBar::refresh);
  refresh();
}

void TDiagramPathBar::clear() {
  // Everything but the closing stretch.
  while (layout_->count() > 1) {
    QLayoutItem* item = layout_->takeAt(0);
    delete item->widget();
    delete item;
  }
  steps_.clear();
}

void TDiagramPathBar::refresh() {
  TgpssModel* m = view_->model();
  std::vector<TDiagramPathStep> path;
  // With no model, or when the model throws Error, the path stays empty, so the renaming loop
  // below never reads *m.
  if (m != nullptr) try {
      path = m->diagramPath();
    } catch (const Error&) {
      // A model between two states shows no path until its diagram is shown again.
    }
  for (TDiagramPathStep& step : path) step.name = ss(tree_->captionOf(*m, step.logicID));
  if (path == path_ && static_cast<int>(steps_.size()) == static_cast<int>(path.size())) return;
  path_ = path;
  clear();
  for (size_t i = 0; i < path_.size(); ++i) {
    // Only the last step is the shown diagram: it is bold and not clickable.
    const bool shown = i + 1 == path_.size();
    if (i > 0) {
      auto* sep = new QLabel(QStringLiteral(" › "));
      sep->setEnabled(false);
      layout_->insertWidget(layout_->count() - 1, sep);
    }
    auto* step = new QToolButton;
    step->setObjectName(QStringLiteral("pathStep%1").arg(i));
    step->setText(qs(path_[i].name));
    step->setAutoRaise(true);
    step->setFocusPolicy(Qt::NoFocus);
    if (shown) {
      QFont f = step->font();
      f.setBold(true);
      step->setFont(f);
    } else {
      const int id = path_[i].logicID;
      step->setToolTip(QStringLiteral("Ver el diagrama de %1").arg(step->text()));
      step->setCursor(Qt::PointingHandCursor);
      // The lambda asks the view for its model at click time instead of keeping the one read here.
      connect(step, &QToolButton::clicked, this, [this, id] {
        if (TgpssModel* model = view_->model()) model->treeViewNodeSelected(id);
      });
    }
    layout_->insertWidget(layout_->count() - 1, step);
    steps_.push_back(step);
  }
}

}  // namespace kavrel
