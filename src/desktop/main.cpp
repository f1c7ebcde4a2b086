#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <iostream>

#include "desktop/main_window.h"
#include "workspace/user_data.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Kavrel"));
  QApplication::setOrganizationName(QStringLiteral("Kavrel"));
  const kavrel::TDataFiles files = kavrel::TDataFiles::standard();
  kavrel::TfPrincipal window(files);
  // The system classes the desktop adds and deletes are the user's own copy:
  // the shipped store is never written.
  const auto user = kavrel::PrepareUserClasses(files.findShipped("gClasses.xml"), files.userDir());
  if (!user.store.empty()) window.desk().workspace().overrideClassesPath(user.store.string());
  else std::cerr << "kavrel: se usan las clases del sistema instaladas, sin poder cambiarlas: " << user.error << "\n";
  if (const std::string notice = kavrel::UserClassesNotice(user); !notice.empty())
    window.desk().workspace().addNotice(notice);
  window.useSettings();
  window.show();
  // Models named on the command line open once every window exists.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  QTimer::singleShot(0, &window, [&window, args] {
    if (!window.startUp()) return;
    // Minutes between autosaves; 0 turns autosave off.
    const int minutes = QSettings().value(QStringLiteral("autosave/minutes"), 5).toInt();
    window.startAutosave(kavrel::TAutosaveStore::standardFolder(), minutes);
    window.openFromCommandLine(args);
  });
  return QApplication::exec();
}
