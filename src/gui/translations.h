#pragma once
// Qt's own words in the window (the file dialogs' buttons and labels, the
// message boxes' buttons) in Japanese, like everything else the program says.
class QCoreApplication;

namespace velmaran::gui {

// Loads Qt's Japanese translations (Debian's qt6-translations-l10n) into the
// application, whatever the user's locale; false when they are not installed,
// and Qt's words stay English.
bool InstallJapaneseTranslations(QCoreApplication& application);

}  // namespace velmaran::gui
