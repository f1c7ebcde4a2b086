#pragma once

#include <QGraphicsView>
#include <functional>
#include <vector>

#include "desktop/logic/file_dialogs.h"
#include "gpssModel/gpss_model.h"

class QMenu;
class QMimeData;

namespace kavrel {

class TDiagramScene;

// The shown diagram of the active model, edited with the mouse and the
// keyboard. Every gesture goes to the model facade, so that every edit is an
// undoable command: selection (click, rubber band), moving the selection
// (one move command per drag), the link hook from an output port to an
// input port, re-attaching an end of the selected link, double-clicks
// (open a composed module, go up, add or remove a break point), dropping a
// class from a class list, the context menu, zoom and middle-button pan.
class TDiagramView : public QGraphicsView, public IModelMonitor {
  Q_OBJECT

 public:
  explicit TDiagramView(QWidget* parent = nullptr);
  ~TDiagramView() override;

  void ModelChange(TgpssModel* model) override;
  void MarckCodeLines(const std::vector<int>&, int) override {}

  void setModel(TgpssModel* model);
  TgpssModel* model() const;
  TDiagramScene* diagramScene() const { return scene_; }
  // Draws the model's shown diagram anew.
  void rebuild();
  // The items show the selection the diagram model has now.
  void selectionFromModel();
  // Where the results of the edits made here go (the window shows errors).
  void setResultHandler(std::function<void(const TEditResult&)> handler) { onResult_ = std::move(handler); }

  // Writes the whole diagram as a picture of that kind. False when it cannot be written.
  bool exportImage(const QString& path, TFileKind kind);
  // A bitmap of the selected figures (of the whole diagram when none is).
  QImage selectionImage();

  // Zoom of the diagram shown, in steps of 10 points between 10 % and 500 %.
  void zoomIn();
  void zoomOut();
  void zoomCancel();
  // The largest zoom step at which every object fits in the view.
  void zoomToFit();

  // The context menu, its items in the order of DiagramContextMenu().
  QMenu* contextMenu() const { return menu_; }
  // Enables the menu's items as the diagram says for a menu opened at the
  // view point `at`, which the diagram keeps.
  void prepareContextMenu(const QPoint& at);

 signals:
  void selectionChanged();
  void cursorMoved(int x, int y);
  // A context-menu item the window carries out (cut, copy, paste, export,
  // import, embed, replace the class, preferences), by its id in the menu table.
  void menuCommand(const QString& id);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  // Delete deletes the selection, the arrows move it by the grid (one move
  // each), Enter opens the one composed module selected, Backspace goes up,
  // F zooms to fit; Tab and Shift+Tab select the next or previous figure.
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void drawForeground(QPainter* p, const QRectF& rect) override;

 private:
  // What a left-button drag under way does.
  enum class Gesture { None, Hook, Reattach, Move, Pan };

  int shownModule() const;
  TPoint scenePoint(const QPoint& viewPoint) const;
  QGraphicsItem* itemUnder(const QPoint& viewPoint, int type) const;
  void applyZoom();
  void showResult(const TEditResult& r);
  void runMenuItem(int index);
  bool acceptsDrag(const QMimeData* data, QString* name) const;
  // Ends the link hook or a re-attachment over the port at `at`, if any.
  void finishHook(Gesture gesture, const QPoint& at);
  void moveSelectionTo(const QPoint& at);
  void exploreParent();
  void nudge(int dx, int dy);

  TDiagramScene* scene_;
  QMenu* menu_;
  std::vector<QAction*> menuItems_;
  std::function<void(const TEditResult&)> onResult_;

  Gesture gesture_ = Gesture::None;
  TGraphID hookFigure_ = 0, hookPort_ = 0;  // the hook's fixed end
  TGraphID reattachLink_ = 0;
  bool reattachSource_ = false;
  QPointF lineFrom_, lineTo_;  // the line drawn while hooking or re-attaching
  QPointF pressScene_;
  QPoint applied_;  // how far the selection moved in this drag
  bool moveStarted_ = false;
  QPoint panFrom_;
  bool linkJustCreated_ = false;
};

}  // namespace kavrel
