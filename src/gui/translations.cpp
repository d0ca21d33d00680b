/*
 * Installs Qt's Japanese translations into the application, whatever locale the user runs with.
 */
#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmaran::gui {

bool InstallJapaneseTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Deleted here, or the application would keep owning an unused translator.
    delete translator;
    return false;
  }
  return true;
}

}  // namespace velmaran::gui
