#include "gui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace velmaran::gui {
namespace {

// The shortcut folders of the places bar.
QList<QUrl> PlacesBar() {
  QList<QUrl> places;
  for (QStandardPaths::StandardLocation location :
       {QStandardPaths::HomeLocation, QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation}) {
    QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QDir(folder).exists()) places.append(QUrl::fromLocalFile(folder));
  }
  places.append(QUrl::fromLocalFile(QDir::rootPath()));
  return places;
}

}  // namespace

QStringList QtNameFilters(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters;
}

PlatformFileDialog::PlatformFileDialog(QWidget* parent, Purpose purpose, const QString& objectName)
    : dialog_(new QFileDialog(parent)) {
  dialog_->setObjectName(objectName);
  // Qt's own dialog, not the desktop's: only it shows the places bar, speaks
  // Japanese with Qt's translations, and matches the filter whatever the
  // letter case of a name ("MIHON.HED"), as Windows does.
  dialog_->setOption(QFileDialog::DontUseNativeDialog);
  dialog_->setSidebarUrls(PlacesBar());
  if (purpose == Purpose::Save) {
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setFileMode(QFileDialog::AnyFile);
    // An existing workspace is overwritten without asking, as the run overwrites its files.
    dialog_->setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dialog_->setFileMode(QFileDialog::ExistingFile);
  }
}

void PlatformFileDialog::SetFilter(const QString& filter) { dialog_->setNameFilters(QtNameFilters(filter)); }

bool PlatformFileDialog::Execute() { return dialog_->exec() == QDialog::Accepted; }

QString PlatformFileDialog::FileName() const {
  QStringList files = dialog_->selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace velmaran::gui
