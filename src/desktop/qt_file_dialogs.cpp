/*
 * Runs Qt file dialogs for opening or saving a kind of file. The filters, the preselected filter
 * and the default suffix come from the shared file-kind tables, and QSettings remembers the
 * folders used.
 */
#include "desktop/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>

#include "desktop/qt_text.h"

namespace kavrel {

std::optional<std::string> TQtFileDialogs::openFile(TFileKind kind) { return run(false, kind, {}); }

std::optional<std::string> TQtFileDialogs::saveFile(TFileKind kind, const std::string& proposed) {
  return run(true, kind, proposed);
}

std::optional<std::string> TQtFileDialogs::run(bool save, TFileKind kind, const std::string& proposed) {
  // Each kind of file starts in the folder last used for that kind, else in
  // the last folder used for any.
  QSettings settings;
  const QString anyKey = QStringLiteral("dialogs/lastFolder");
  const QString kindKey = QStringLiteral("dialogs/lastFolders/") + qs(DefaultSuffix(kind));
  // The start folder is looked up by the kind's own key first, then by the shared key, then falls
  // back to the home folder.
  const QString folder = settings.value(kindKey, settings.value(anyKey, QDir::homePath())).toString();
  QFileDialog dialog(parent_, save ? QStringLiteral("Guardar como") : QStringLiteral("Abrir"), folder);
  QStringList filters;
  for (const TFileFilter& f : FileFilters(kind)) filters << qs(f.caption);
  dialog.setNameFilters(filters);
  // value() gives an empty string when the preselected index is outside the filter list.
  dialog.selectNameFilter(filters.value(PreselectedFilter(kind)));
  dialog.setDefaultSuffix(qs(DefaultSuffix(kind)));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !proposed.empty()) dialog.selectFile(qs(proposed));
  // A cancelled dialog, or one with no file selected, returns nullopt and leaves both remembered
  // folders unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().first();
  // Both keys are updated, so other kinds with no folder of their own start here next time.
  settings.setValue(anyKey, QFileInfo(chosen).absolutePath());
  settings.setValue(kindKey, QFileInfo(chosen).absolutePath());
  return ss(chosen);
}

}  // namespace kavrel
