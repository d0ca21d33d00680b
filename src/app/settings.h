#pragma once
// The settings file: the last two file names (section "ファイル") and the map
// styles the layers draw with (section "初期化"). The program writes only the
// names; the styles are edited by hand and each has a built-in default.
// Names of files given here are code page 932; so are the values.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace velmaran {

// How the control points of one kind are drawn.
struct TSymbolStyle {
  int16_t SymbolNumber = 0;
  int32_t Colour = 0;    // red * 65536 + green * 256 + blue
  std::string FontName;  // at most 20 bytes
  int32_t Size = 0;
};

// The pen colours of the line kinds.
struct LineColourTable {
  int32_t ProvisionalKoazaBoundary = 0;      // 仮小字界線
  int32_t ProvisionalOazaBoundary = 0;       // 仮大字界線
  int32_t ProvisionalMunicipalBoundary = 0;  // 仮市区町村界線
  int32_t SheetFrame = 0;                    // 図郭線
  int32_t ParcelBoundary = 0;                // 筆界線
  int32_t AzaBoundary = 0;                   // 字界線
  int32_t OazaBoundary = 0;                  // 大字界線
  int32_t MunicipalBoundary = 0;             // 市区町村界線
  int32_t DividingLine = 0;                  // 区切線
  int32_t ChainLine = 0;                     // 鎖線
};

constexpr size_t kSymbolStyleCount = 15;

// Default-constructed: the built-in defaults, as with no settings file.
struct MapStyles {
  MapStyles();

  // Indexed by the control point kind code, 0 to 14.
  std::array<TSymbolStyle, kSymbolStyleCount> SymbolStyles;
  LineColourTable LineColours;
};

// The two names the window shows and the settings file remembers.
struct FileNames {
  std::string HeaderName;     // "地籍フォーマット２０００名"
  std::string WorkspaceName;  // "ＭａｐＩｎｆｏワーク名"
};

struct LoadedSettings {
  FileNames Names;
  MapStyles Styles;
};

// Reads the names and all styles; a missing file or key gives the defaults
// (empty names). Never fails.
LoadedSettings LoadSettings(const std::string& settingsPath);

// Reads only the two names (the unattended run's settings file).
FileNames ReadFileNames(const std::string& settingsPath);

// Writes the two names and nothing else, creating the file and its folder when
// missing. A RunError "<file> に書き込めません" when the file cannot be written.
void SaveFileNames(const std::string& settingsPath, const std::string& headerName,
                   const std::string& workspaceName);

// What decides where the settings file lives.
struct SettingsPlace {
  std::filesystem::path BesideProgram;  // velmaran.Ini in the program's folder
  bool BesideProgramUsable = false;     // that file exists or its folder is writable
  std::string ConfigHome;               // $XDG_CONFIG_HOME, empty when unset
  std::string Home;                     // $HOME, empty when unset
};

// The file beside the program when usable, else velmaran/velmaran.Ini in the
// user's configuration folder ($XDG_CONFIG_HOME when it is an absolute name,
// else $HOME/.config); beside the program when neither is known.
std::filesystem::path ChooseSettingsFile(const SettingsPlace& place);

// The settings file of the program whose file is programPath, shared by both
// front ends. A name in the file system's encoding.
std::filesystem::path SettingsFileName(const std::filesystem::path& programPath);

}  // namespace velmaran
