#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace kavrel {

// A text box keeps every undo key while it has the focus: Qt's line edit
// claims Ctrl+Z but, on X11, not Ctrl+Y, which would then redo a model edit
// while the user is typing. Installed on the application.
class TTextRedoKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(e);
    if (edit == nullptr || key->key() != Qt::Key_Y || key->modifiers() != Qt::ControlModifier) return false;
    e->accept();
    if (e->type() == QEvent::ShortcutOverride) return false;  // the key goes on to the box
    if (!edit->isReadOnly()) edit->redo();
    return true;
  }
};

}  // namespace kavrel
