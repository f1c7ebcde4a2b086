/*
 * Builds a modal message dialog from the result of the shared layoutMessageDialog function: a
 * title, an optional icon, a word-wrapped and selectable message, and a centred row of buttons.
 * Each button's click stores that button's result and accepts the dialog. showGDlg returns the
 * stored result, or kDialogEscape when the dialog is closed in any other way.
 */
#include "desktop/qt_message_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// The return after the switch covers values outside the listed enumerators.
QStyle::StandardPixmap IconOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return QStyle::SP_MessageBoxWarning;
    case DialogKind::Error: return QStyle::SP_MessageBoxCritical;
    case DialogKind::Information: return QStyle::SP_MessageBoxInformation;
    case DialogKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

// The message as Qt shows it: CR LF pairs are single line breaks.
QString MessageText(const std::string& message) {
  QString m = qs(message);
  // Only CR LF pairs are joined; a lone CR is left as it is.
  m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return m;
}

}  // namespace

int TQtMessageDialog::showGDlg(const std::string& caption, const std::string& message, DialogKind kind,
                               DialogButtons buttons, DialogButton defaultButton) {
  QDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("messageDialog"));
  auto* text = new QLabel(MessageText(message));
  text->setObjectName(QStringLiteral("message"));
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  const int width = 420;
  text->setMinimumWidth(width);
  // The wrapped text is measured at the fixed width within a tall bound, so the layout function
  // can size the dialog from its real height.
  const int textHeight =
      text->fontMetrics().boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text->text()).height();
  const MessageDialogLayout layout =
      layoutMessageDialog(caption, message, kind, buttons, defaultButton, width, textHeight);
  dialog.setWindowTitle(qs(layout.title));

  auto* body = new QHBoxLayout;
  if (layout.hasIcon) {
    auto* icon = new QLabel;
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(dialog.style()->standardIcon(IconOf(layout.kind)).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    body->addWidget(icon);
  }
  body->addWidget(text, 1);

  auto* bar = new QHBoxLayout;
  bar->addStretch();
  int answer = kDialogEscape;
  QPushButton* focused = nullptr;
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const PlacedDialogButton& b = layout.buttons[i];
    auto* button = new QPushButton(qs(b.caption));
    // Each button's object name is built from its enum value, for example "button2".
    button->setObjectName(QStringLiteral("button%1").arg(static_cast<int>(b.button)));
    const int result = b.result;
    // The lambda captures locals by reference, which holds only because exec runs to its end
    // inside this function.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &answer, result] {
      answer = result;
      dialog.accept();
    });
    bar->addWidget(button);
    // A focusIndex outside the button list leaves no button as the default.
    if (static_cast<int>(i) == layout.focusIndex) focused = button;
  }
  bar->addStretch();

  auto* all = new QVBoxLayout(&dialog);
  // The top margin comes from the layout's messageTop value, and the other margins are fixed.
  all->setContentsMargins(16, layout.messageTop, 16, 12);
  all->addLayout(body, 1);
  all->addSpacing(12);
  all->addLayout(bar);
  dialog.setMinimumHeight(layout.height);
  if (focused != nullptr) {
    focused->setDefault(true);
    focused->setFocus();
  }
  dialog.exec();  // Escape rejects: the answer stays kDialogEscape
  return answer;
}

}  // namespace kavrel
