#pragma once
// The settings file: the last two file names (section "ファイル") and the map
// styles the layers draw with (section "初期化"). The program writes only the
// names; the styles are edited by hand and each has a built-in default.
// Names of files given here are code page 932; so are the values.
#include <string>
#include <string_view>
#include <vector>

#include "check/check_rules.h"
#include "run/map_styles.h"
#include "toolkit/user_text.h"

namespace velmaran::app {

// The two names the window shows and the settings file remembers.
struct FileNames {
  std::string headerName;     // "地籍フォーマット２０００名"
  std::string workspaceName;  // "ＭａｐＩｎｆｏワーク名"
};

struct LoadedSettings {
  FileNames names;
  run::MapStyles styles;
  // What the person who wrote the file should know (code page 932): a file
  // that is not Shift-JIS text, whose Japanese keys are then never found.
  std::vector<toolkit::UserText> warnings;
  // The integrity check's thresholds and severities (section "検査").
  check::CheckRules checkRules;
};

// Reads the names and all styles; a missing file or key gives the defaults
// (empty names). Never fails.
LoadedSettings LoadSettings(const std::string& settingsPath);

// The warning for a settings file's bytes that are not Shift-JIS text; empty
// when they are.
toolkit::UserText SettingsEncodingWarning(const std::string& settingsPath, std::string_view bytes);

// Reads only the two names (the unattended run's settings file).
FileNames ReadFileNames(const std::string& settingsPath);

// A settings file a person names (--settings): as LoadSettings, but a file
// that is missing, not a regular file, larger than a settings file is
// (kIniFileLimit) or unreadable stops with a RunError that says so.
LoadedSettings LoadNamedSettingsFile(const std::string& settingsPath);

// The two names of the unattended run's settings file (-M), or a RunError
// that says what is wrong: the file missing, not a regular file, too large or
// unreadable; its text not Shift-JIS (saved as UTF-8, for one); a key of
// section "ファイル" missing or empty; a name holding a control character.
FileNames ReadRunNames(const std::string& settingsPath);

// A RunError when a symbol style's font name could end its place in the
// Symbol clause of a MIF file, where it stands between double quotes (a
// double quote, a control character, bytes that are no code page 932); the
// message names the key of the settings file and the character.
void CheckFontNames(const run::MapStyles& styles);

// Writes the two names and nothing else, creating the file and its folder when
// missing. A RunError "<file> に書き込めません" when the file cannot be written.
void SaveFileNames(const std::string& settingsPath, const std::string& headerName,
                   const std::string& workspaceName);

// What decides where the settings file lives. Names are UTF-8.
struct SettingsPlace {
  std::string besideProgram;         // velmaran.Ini in the program's folder
  bool besideProgramUsable = false;  // that file exists or its folder is writable
  std::string userConfigFolder;      // where the user's settings go; empty when unknown
};

// The file beside the program when usable, else velmaran/velmaran.Ini in the
// user's configuration folder; beside the program when that is not known.
std::string ChooseSettingsFile(const SettingsPlace& place);

// The settings file of the program whose file is programPath, shared by both
// front ends. Names are UTF-8.
std::string SettingsFileName(const std::string& programPath);

// The settings file of this program (UTF-8); empty when the system does not
// tell where the program is.
std::string ProgramSettingsFile();

}  // namespace velmaran::app
