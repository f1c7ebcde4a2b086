/*
 * A help window that looks up help/<topic>.htm through the data files, shows it with its links and
 * brings the window to the front.
 */
#include "desktop/help_window.h"

#include <QUrl>

#include "desktop/logic/main_commands.h"
#include "desktop/qt_text.h"

namespace kavrel {

THelpWindow::THelpWindow(TDataFiles files, QWidget* parent) : QTextBrowser(parent), files_(std::move(files)) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Ayuda de Kavrel"));
  setOpenExternalLinks(true);
  resize(760, 600);
}

bool THelpWindow::showContext(int context) { return showTopic(HelpTopic(context)); }

bool THelpWindow::showTopic(std::string_view topic) {
  // A missing page answers false without showing or raising the window.
  const std::filesystem::path page = files_.find("help/" + std::string(topic) + ".htm");
  if (!std::filesystem::is_regular_file(page)) return false;
  // The path is made absolute before becoming a file URL, so links inside the page resolve from
  // its folder.
  setSource(QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(page).string())));
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace kavrel
