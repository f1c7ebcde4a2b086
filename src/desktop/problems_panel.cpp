/*
 * Lists the followed model's problems in a three-column list inside a dock and keeps that list
 * current by observing the model. setModel moves the observer registration from the old model to
 * the new one and asks the new model to refresh its problems. The model's problemsChanged callback
 * then calls refill, which rebuilds every row and decides whether to show or hide the dock from
 * the previous count kept in shownRows_. ModelChange, received as a monitor of all models, asks
 * for a refresh only when the model is the one followed.
 */
#include "desktop/problems_panel.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "desktop/qt_text.h"

namespace kavrel {

namespace {

constexpr int kModuleRole = Qt::UserRole;

}  // namespace

TProblemsPanel::TProblemsPanel(QWidget* parent) : QDockWidget(parent), list_(new QTreeWidget) {
  setObjectName(QStringLiteral("problemsDock"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  list_->setObjectName(QStringLiteral("problemsList"));
  list_->setColumnCount(3);
  list_->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Descripción"), QStringLiteral("Módulo")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAlternatingRowColors(true);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  setWidget(list_);
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const int id = item->data(0, kModuleRole).toInt();
    // A row whose module id is negative emits nothing when activated.
    if (id >= 0) emit moduleActivated(id);
  });
  refill();
}

TProblemsPanel::~TProblemsPanel() {
  if (model_ != nullptr) model_->removeObserver(this);
}

void TProblemsPanel::setModel(TgpssModel* model) {
  if (model == model_) return;
  if (model_ != nullptr) model_->removeObserver(this);
  model_ = model;
  // Resetting the count makes refill show the dock if the new model has any problems.
  shownRows_ = 0;  // another model's problems show as new ones
  if (model_ != nullptr) {
    model_->addObserver(this);
    model_->refreshProblems();
  }
  refill();
}

void TProblemsPanel::ModelChange(TgpssModel* model) {
  if (model != nullptr && model == model_) model_->refreshProblems();
}

void TProblemsPanel::refill() {
  list_->clear();
  // With no model, the list stays empty and the title shows zero.
  const std::vector<TProblem> none;
  const std::vector<TProblem>& rows = model_ != nullptr ? model_->problems().rows() : none;
  for (const TProblem& p : rows) {
    auto* item = new QTreeWidgetItem(list_, {qs(problemKindCaption(p.kind)), qs(p.text), qs(p.path)});
    item->setData(0, kModuleRole, p.moduleID);
    item->setToolTip(1, qs(p.text));
    item->setToolTip(2, qs(p.path));
  }
  const int n = static_cast<int>(rows.size());
  setWindowTitle(QStringLiteral("Problemas (%1)").arg(n));
  // The dock opens only when the count rises from zero. For example, 0 to 3 shows it, while 3 to 4
  // leaves a dock the user closed still closed; a count of zero always hides it.
  if (n == 0) hide();
  else if (shownRows_ == 0) show();
  shownRows_ = n;
}

}  // namespace kavrel
