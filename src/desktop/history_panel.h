#pragma once

#include <QDockWidget>
#include <functional>

#include "gpssModel/gpss_model.h"

class QListWidget;

namespace kavrel {

// The dock "Historial": the edits of the shown diagram that can be undone
// and redone, oldest first, below a first row for the state before them.
// The row of the present state is current; the rows after it (what can be
// redone) are greyed. Clicking a row undoes or redoes up to it. It follows
// the command processor of the model it is given, without polling.
class THistoryPanel : public QDockWidget, private ICommandProcessorListener {
  Q_OBJECT

 public:
  explicit THistoryPanel(QWidget* parent = nullptr);
  ~THistoryPanel() override;

  void setModel(TgpssModel* model);
  TgpssModel* model() const { return model_; }
  QListWidget* list() const { return list_; }
  // Where the results of undoing and redoing from here go (the window shows errors).
  void setResultHandler(std::function<void(const TEditResult&)> handler) { onResult_ = std::move(handler); }
  // Undoes or redoes until `row` rows after the first are done.
  void goTo(int row);

 private:
  void undoHistoryChanged(const TCommandProcessor& processor) override { refill(processor.history()); }
  void refill(const TCommandProcessor::THistory& history);

  TgpssModel* model_ = nullptr;
  QListWidget* list_;
  std::function<void(const TEditResult&)> onResult_;
};

}  // namespace kavrel
