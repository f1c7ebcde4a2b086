#pragma once

#include <QGraphicsView>

#include "desktop/logic/file_dialogs.h"
#include "gpssModel/gpss_model.h"

namespace kavrel {

// The shown diagram of the active model: its figures with their captions and
// ports, and the links with their break points. A click selects a module
// (the inspector follows), a double-click on a composed module opens it.
class TDiagramView : public QGraphicsView, public IModelMonitor, private TGPSSModelObserver {
  Q_OBJECT

 public:
  explicit TDiagramView(QWidget* parent = nullptr);
  ~TDiagramView() override;

  void ModelChange(TgpssModel* model) override;
  void MarckCodeLines(const std::vector<int>&, int) override {}

  void setModel(TgpssModel* model);
  TgpssModel* model() const { return model_; }
  // Draws the model's shown diagram anew.
  void rebuild();
  // Writes the whole diagram as a picture: SVG, or a bitmap (BMP, PNG) of
  // the diagram's own size. False when it cannot be written.
  bool exportImage(const QString& path, TFileKind kind);
  // A bitmap of the selected figures (of the whole diagram when none is).
  QImage selectionImage();

 signals:
  void selectionChanged();
  void cursorMoved(int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void marksChanged() override { rebuild(); }
  void CompositeModuleSelected(int) override { rebuild(); }
  int logicIdAt(const QPoint& at) const;

  TgpssModel* model_ = nullptr;
};

}  // namespace kavrel
