#include "app/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "app/ini_file.h"
#include "toolkit/cp932.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

constexpr std::string_view kFileSection = "ファイル";
constexpr std::string_view kHeaderNameKey = "地籍フォーマット２０００名";
constexpr std::string_view kWorkspaceNameKey = "ＭａｐＩｎｆｏワーク名";
constexpr std::string_view kStyleSection = "初期化";

constexpr std::string_view kDefaultFontName = "chiseki";
constexpr int32_t kDefaultSize = 9;
constexpr size_t kFontNameLimit = 20;

// The keys of one symbol style. They are irregular on purpose: several kinds
// take their colour and font keys from another kind's name, and the dot
// between 2 and 5 in kind 10 is the half-width "･".
struct SymbolStyleKeys {
  std::string_view symbolNumber;
  int16_t defaultSymbolNumber;
  std::string_view colour;
  int32_t defaultColour;
  std::string_view fontName;
  std::string_view size;
};

constexpr SymbolStyleKeys kSymbolStyleKeys[kSymbolStyleCount] = {
    {"不明シンボル番号", 45, "不明シンボル色", 0, "不明シンボル名", "不明シンボル高さ"},
    {"基本三角点シンボル番号", 33, "基本三角点シンボル色", 255, "基本三角点シンボル名",
     "基本三角点シンボル高さ"},
    {"四等三角点シンボル番号", 33, "四等三角点シンボル色", 0, "四等三角点シンボル名",
     "四等三角点シンボル高さ"},
    {"標定点シンボル番号", 43, "基準多角点シンボル色", 0, "基準多角点シンボル名", "標定点シンボル高さ"},
    {"地籍図根三角点シンボル番号", 34, "地籍図根三角点シンボル色", 0, "地籍図根三角点シンボル名",
     "地籍図根三角点シンボル高さ"},
    {"地籍図根多角点シンボル番号", 37, "地籍図根多角点シンボル色", 0, "地籍図根多角点シンボル名",
     "地籍図根多角点シンボル高さ"},
    {"細部図根点シンボル番号", 38, "数値図根点シンボル色", 255, "数値図根点シンボル名",
     "細部図根点シンボル高さ"},
    {"その他の図根点シンボル番号", 38, "その他の図根点シンボル色", 0, "その他の数値図根点シンボル名",
     "その他の図根点シンボル高さ"},
    {"航測図根点シンボル番号", 35, "航測図根点シンボル色", 0, "航測図根点シンボル名",
     "航測図根点シンボル高さ"},
    {"図解図根点シンボル番号", 39, "図解図根点シンボル色", 0, "図解図根点シンボル名",
     "図解図根点シンボル高さ"},
    {"19条2･5項の認証・指定点シンボル番号", 34, "19条2･5項の認証・指定点シンボル色", 0,
     "19条2･5項の認証・指定点シンボル名", "19条2･5項の認証・指定点シンボル高さ"},
    {"11シンボル番号", 45, "11シンボル色", 0, "11シンボル名", "11シンボル高さ"},
    {"12シンボル番号", 45, "12シンボル色", 0, "12シンボル名", "12シンボル高さ"},
    {"13シンボル番号", 45, "13シンボル色", 0, "13シンボル名", "13シンボル高さ"},
    {"14シンボル番号", 45, "14シンボル色", 0, "14シンボル名", "14シンボル高さ"},
};

// The 大字 boundary's key has no 色.
struct LineColourKey {
  int32_t LineColourTable::*member;
  std::string_view key;
  int32_t defaultColour;
};

constexpr LineColourKey kLineColourKeys[] = {
    {&LineColourTable::ProvisionalKoazaBoundary, "仮小字界線色", 65535},
    {&LineColourTable::ProvisionalOazaBoundary, "仮大字界線色", 8421376},
    {&LineColourTable::ProvisionalMunicipalBoundary, "仮市区町村界線色", 65280},
    {&LineColourTable::SheetFrame, "図郭線色", 32896},
    {&LineColourTable::ParcelBoundary, "筆界線色", 0},
    {&LineColourTable::AzaBoundary, "字界線色", 65535},
    {&LineColourTable::OazaBoundary, "大字界線", 8421376},
    {&LineColourTable::MunicipalBoundary, "市区町村界線色", 65280},
    {&LineColourTable::DividingLine, "区切線色", 32896},
    {&LineColourTable::ChainLine, "鎖線色", 16776960},
};

FileNames ReadNames(const IniFile& ini) {
  std::string section = Sjis(kFileSection);
  return {ini.ReadString(section, Sjis(kHeaderNameKey), ""),
          ini.ReadString(section, Sjis(kWorkspaceNameKey), "")};
}

MapStyles ReadStyles(const IniFile& ini) {
  std::string section = Sjis(kStyleSection);
  MapStyles styles;
  for (size_t kind = 0; kind < kSymbolStyleCount; ++kind) {
    const SymbolStyleKeys& keys = kSymbolStyleKeys[kind];
    TSymbolStyle& style = styles.SymbolStyles[kind];
    // A number outside 16 bits keeps its low 16 bits.
    style.SymbolNumber =
        static_cast<int16_t>(ini.ReadInteger(section, Sjis(keys.symbolNumber), keys.defaultSymbolNumber));
    style.Colour = ini.ReadInteger(section, Sjis(keys.colour), keys.defaultColour);
    style.FontName = ini.ReadString(section, Sjis(keys.fontName), kDefaultFontName).substr(0, kFontNameLimit);
    style.Size = ini.ReadInteger(section, Sjis(keys.size), kDefaultSize);
  }
  for (const LineColourKey& colour : kLineColourKeys) {
    styles.LineColours.*colour.member = ini.ReadInteger(section, Sjis(colour.key), colour.defaultColour);
  }
  return styles;
}

bool IsWritableFolder(const std::filesystem::path& folder) {
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

}  // namespace

MapStyles::MapStyles() {
  for (size_t kind = 0; kind < kSymbolStyleCount; ++kind) {
    const SymbolStyleKeys& keys = kSymbolStyleKeys[kind];
    SymbolStyles[kind] = {keys.defaultSymbolNumber, keys.defaultColour, std::string(kDefaultFontName),
                          kDefaultSize};
  }
  for (const LineColourKey& colour : kLineColourKeys) LineColours.*colour.member = colour.defaultColour;
}

LoadedSettings LoadSettings(const std::string& settingsPath) {
  IniFile ini(settingsPath);
  return {ReadNames(ini), ReadStyles(ini)};
}

FileNames ReadFileNames(const std::string& settingsPath) { return ReadNames(IniFile(settingsPath)); }

void SaveFileNames(const std::string& settingsPath, const std::string& headerName,
                   const std::string& workspaceName) {
  std::error_code ignored;  // a folder that cannot be made shows as a failed write
  std::filesystem::path folder = std::filesystem::path(NativePath(settingsPath)).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);

  IniFile ini(settingsPath);
  std::string section = Sjis(kFileSection);
  if (!ini.WriteString(section, Sjis(kHeaderNameKey), headerName) ||
      !ini.WriteString(section, Sjis(kWorkspaceNameKey), workspaceName)) {
    throw RunError(settingsPath + Sjis(" に書き込めません"));
  }
}

std::filesystem::path ChooseSettingsFile(const SettingsPlace& place) {
  if (place.BesideProgramUsable) return place.BesideProgram;
  std::filesystem::path configHome = place.ConfigHome;
  if (!configHome.is_absolute()) {
    if (place.Home.empty()) return place.BesideProgram;
    configHome = std::filesystem::path(place.Home) / ".config";
  }
  return configHome / "velmaran" / "velmaran.Ini";
}

std::filesystem::path SettingsFileName(const std::filesystem::path& programPath) {
  SettingsPlace place;
  // Both front ends share one file, so its name is fixed, not the program's.
  place.BesideProgram = programPath.parent_path() / "velmaran.Ini";
  std::error_code ignored;
  place.BesideProgramUsable =
      std::filesystem::exists(place.BesideProgram, ignored) || IsWritableFolder(programPath.parent_path());
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  place.ConfigHome = configHome ? configHome : "";
  place.Home = home ? home : "";
  return ChooseSettingsFile(place);
}

}  // namespace velmaran
