#pragma once

#include <QDockWidget>

#include "gpssModel/gpss_model.h"

class QTreeWidget;

namespace kavrel {

// The dock "Problemas (n)" below the diagram: the active model's problems,
// one row each with its kind, text and module path. It shows itself when
// the model it follows comes to have problems and hides when it has none;
// the user may close it meanwhile. Activating a row (double-click, Enter)
// asks for its module to be shown. As a monitor of every open model it has
// the active one's program made again after each change, so that what
// generation finds is listed at once.
class TProblemsPanel : public QDockWidget, public IModelMonitor, private TGPSSModelObserver {
  Q_OBJECT

 public:
  explicit TProblemsPanel(QWidget* parent = nullptr);
  ~TProblemsPanel() override;

  // The model whose problems are listed (nullptr: none).
  void setModel(TgpssModel* model);
  TgpssModel* model() const { return model_; }
  QTreeWidget* list() const { return list_; }
  // Lists the rows anew and shows or hides the dock by them.
  void refill();

  void ModelChange(TgpssModel* model) override;
  void MarckCodeLines(const std::vector<int>&, int) override {}

 signals:
  void moduleActivated(int id);

 private:
  void problemsChanged() override { refill(); }

  TgpssModel* model_ = nullptr;
  QTreeWidget* list_;
  int shownRows_ = 0;
};

}  // namespace kavrel
