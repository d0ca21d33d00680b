#include "app/settings.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "app/check_settings.h"
#include "app/ini_file.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "toolkit/cp932.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "toolkit/script_names.h"
#include "toolkit/small_file.h"
#include "toolkit/text_width.h"

namespace velmaran::app {

using toolkit::UserText;

namespace {

constexpr std::string_view kFileSection = "ファイル";
constexpr std::string_view kHeaderNameKey = "地籍フォーマット２０００名";
constexpr std::string_view kWorkspaceNameKey = "ＭａｐＩｎｆｏワーク名";
constexpr std::string_view kStyleSection = "初期化";

constexpr size_t kFontNameLimit = 20;

// The keys of one symbol style. They are irregular on purpose: several kinds
// take their colour and font keys from another kind's name, and the dot
// between 2 and 5 in kind 10 is the half-width "･".
struct SymbolStyleKeys {
  std::string_view symbolNumber;
  std::string_view colour;
  std::string_view fontName;
  std::string_view size;
};

constexpr SymbolStyleKeys kSymbolStyleKeys[run::kSymbolStyleCount] = {
    {"不明シンボル番号", "不明シンボル色", "不明シンボル名", "不明シンボル高さ"},
    {"基本三角点シンボル番号", "基本三角点シンボル色", "基本三角点シンボル名", "基本三角点シンボル高さ"},
    {"四等三角点シンボル番号", "四等三角点シンボル色", "四等三角点シンボル名", "四等三角点シンボル高さ"},
    {"標定点シンボル番号", "基準多角点シンボル色", "基準多角点シンボル名", "標定点シンボル高さ"},
    {"地籍図根三角点シンボル番号", "地籍図根三角点シンボル色", "地籍図根三角点シンボル名",
     "地籍図根三角点シンボル高さ"},
    {"地籍図根多角点シンボル番号", "地籍図根多角点シンボル色", "地籍図根多角点シンボル名",
     "地籍図根多角点シンボル高さ"},
    {"細部図根点シンボル番号", "数値図根点シンボル色", "数値図根点シンボル名", "細部図根点シンボル高さ"},
    {"その他の図根点シンボル番号", "その他の図根点シンボル色", "その他の数値図根点シンボル名",
     "その他の図根点シンボル高さ"},
    {"航測図根点シンボル番号", "航測図根点シンボル色", "航測図根点シンボル名", "航測図根点シンボル高さ"},
    {"図解図根点シンボル番号", "図解図根点シンボル色", "図解図根点シンボル名", "図解図根点シンボル高さ"},
    {"19条2･5項の認証・指定点シンボル番号", "19条2･5項の認証・指定点シンボル色",
     "19条2･5項の認証・指定点シンボル名", "19条2･5項の認証・指定点シンボル高さ"},
    {"11シンボル番号", "11シンボル色", "11シンボル名", "11シンボル高さ"},
    {"12シンボル番号", "12シンボル色", "12シンボル名", "12シンボル高さ"},
    {"13シンボル番号", "13シンボル色", "13シンボル名", "13シンボル高さ"},
    {"14シンボル番号", "14シンボル色", "14シンボル名", "14シンボル高さ"},
};

// The 大字 boundary's key has no 色.
struct LineColourKey {
  int32_t run::LineColourTable::*member;
  std::string_view key;
};

constexpr LineColourKey kLineColourKeys[] = {
    {&run::LineColourTable::provisionalKoazaBoundary, "仮小字界線色"},
    {&run::LineColourTable::provisionalOazaBoundary, "仮大字界線色"},
    {&run::LineColourTable::provisionalMunicipalBoundary, "仮市区町村界線色"},
    {&run::LineColourTable::sheetFrame, "図郭線色"},
    {&run::LineColourTable::parcelBoundary, "筆界線色"},
    {&run::LineColourTable::azaBoundary, "字界線色"},
    {&run::LineColourTable::oazaBoundary, "大字界線"},
    {&run::LineColourTable::municipalBoundary, "市区町村界線色"},
    {&run::LineColourTable::dividingLine, "区切線色"},
    {&run::LineColourTable::chainLine, "鎖線色"},
};

// The first 20 bytes of a font name, or 19 where the 20th would be the first
// byte of a double-byte character: a name cut in the middle of a character
// would end in a lead byte that takes the closing quote for its second byte.
std::string CutFontName(const std::string& name) {
  size_t end = 0;
  for (size_t at = 0; at < name.size() && at < kFontNameLimit;) {
    const size_t length = toolkit::IsCp932LeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
    if (at + length > kFontNameLimit) break;
    at += length;
    end = std::min(at, name.size());
  }
  return name.substr(0, end);
}

// What is wrong with the text of a settings file, which is Shift-JIS: a
// UTF-8 byte-order mark, bytes that are no Shift-JIS, or text that reads as
// UTF-8 (it may read as Shift-JIS too, but then its keys are not found).
UserText SettingsTextProblem(const std::string& text) {
  constexpr std::string_view kUtf8Hint =
      "UTF-8 で保存されているようです。Shift-JIS (コードページ 932) で保存してください";
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    return UserText::FromUtf8("先頭に UTF-8 の BOM があります。") + UserText::FromUtf8(kUtf8Hint);
  const bool beyondAscii = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
  if (beyondAscii && toolkit::TryUtf8ToCp932(text)) return UserText::FromUtf8(kUtf8Hint);
  // The names of folders outside code page 932 are stored with their marks.
  if (!toolkit::IsNameText(text))
    return UserText::FromUtf8("Shift-JIS (コードページ 932) として読めないバイトがあります");
  return {};
}

// How a message names the first control character of a value (code page 932
// text); empty when it holds none.
UserText ControlCharacterIn(const std::string& value) {
  for (const char c : value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return toolkit::CharacterName(byte);
  }
  return {};
}

FileNames ReadNames(const IniFile& ini) {
  std::string section = toolkit::Sjis(kFileSection);
  return {ini.ReadString(section, toolkit::Sjis(kHeaderNameKey), ""),
          ini.ReadString(section, toolkit::Sjis(kWorkspaceNameKey), "")};
}

run::MapStyles ReadStyles(const IniFile& ini) {
  std::string section = toolkit::Sjis(kStyleSection);
  run::MapStyles styles;
  for (size_t kind = 0; kind < run::kSymbolStyleCount; ++kind) {
    const SymbolStyleKeys& keys = kSymbolStyleKeys[kind];
    run::TSymbolStyle& style = styles.symbolStyles[kind];
    // A number outside 16 bits keeps its low 16 bits.
    style.symbolNumber =
        static_cast<int16_t>(ini.ReadInteger(section, toolkit::Sjis(keys.symbolNumber), style.symbolNumber));
    style.colour = ini.ReadInteger(section, toolkit::Sjis(keys.colour), style.colour);
    style.fontName = CutFontName(ini.ReadString(section, toolkit::Sjis(keys.fontName), style.fontName));
    style.size = ini.ReadInteger(section, toolkit::Sjis(keys.size), style.size);
  }
  for (const LineColourKey& colour : kLineColourKeys) {
    int32_t& value = styles.lineColours.*colour.member;
    value = ini.ReadInteger(section, toolkit::Sjis(colour.key), value);
  }
  return styles;
}

}  // namespace

UserText SettingsEncodingWarning(const std::string& settingsPath, std::string_view bytes) {
  // Every key is Japanese: in another encoding none is found and every style
  // keeps its default, without another sign.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  constexpr std::string_view kWholeFile =
      "。Shift-JIS で書かれていないキーは読めないので、すべて既定の値を使います。Shift-JIS で保存し直してください";
  const UserText warning = UserText::FromName(settingsPath) + UserText::FromUtf8(": 設定ファイルが ");
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    return warning + UserText::FromUtf8("UTF-8（BOM 付き）で書かれています") + UserText::FromUtf8(kWholeFile);
  }
  if (toolkit::TryCp932ToUtf8(bytes)) return {};
  if (toolkit::TryUtf8ToCp932(bytes))
    return warning + UserText::FromUtf8("UTF-8 で書かれています") + UserText::FromUtf8(kWholeFile);
  return UserText::FromName(settingsPath) +
         UserText::FromUtf8(
             ": 設定ファイルに Shift-JIS として読めないバイトがあります。そのバイトを含む"
             "キーや値は正しく読めません。Shift-JIS で保存し直してください");
}

namespace {

LoadedSettings LoadFrom(const std::string& settingsPath, const IniFile& ini) {
  LoadedSettings loaded{ReadNames(ini), ReadStyles(ini), {}, {}};
  loaded.checkRules = ReadCheckRules(ini, loaded.warnings);
  if (UserText warning = SettingsEncodingWarning(settingsPath, ini.Text()); !warning.empty()) {
    loaded.warnings.push_back(std::move(warning));
  }
  return loaded;
}

}  // namespace

LoadedSettings LoadSettings(const std::string& settingsPath) {
  return LoadFrom(settingsPath, IniFile(settingsPath));
}

FileNames ReadFileNames(const std::string& settingsPath) { return ReadNames(IniFile(settingsPath)); }

LoadedSettings LoadNamedSettingsFile(const std::string& settingsPath) {
  return LoadFrom(settingsPath, IniFile(settingsPath, toolkit::ReadSmallFile(settingsPath, kIniFileLimit)));
}

FileNames ReadRunNames(const std::string& settingsPath) {
  const IniFile ini(settingsPath, toolkit::ReadSmallFile(settingsPath, kIniFileLimit));
  const UserText textProblem = SettingsTextProblem(ini.Text());
  const std::string section = toolkit::Sjis(kFileSection);
  FileNames names;
  for (const auto& [key, name] :
       {std::pair{kHeaderNameKey, &names.headerName}, std::pair{kWorkspaceNameKey, &names.workspaceName}}) {
    const std::optional<std::string> value = FindIniValue(ini.Text(), section, toolkit::Sjis(key));
    UserText problem;
    if (!value) {
      problem = UserText::FromUtf8("［") + UserText::FromCp932(section) + UserText::FromUtf8("］にキー「") +
                UserText::FromUtf8(key) + UserText::FromUtf8("」がありません");
    } else if (value->empty()) {
      problem = UserText::FromUtf8("キー「") + UserText::FromUtf8(key) + UserText::FromUtf8("」の値が空です");
    } else if (const UserText control = ControlCharacterIn(*value); !control.empty()) {
      problem = UserText::FromUtf8("キー「") + UserText::FromUtf8(key) +
                UserText::FromUtf8("」の値に制御文字 ") + control + UserText::FromUtf8(" があります");
    }
    if (!problem.empty()) {
      // Text in another encoding is the likelier cause of a key not found.
      throw toolkit::RunError(UserText::FromName(settingsPath) + UserText::FromUtf8(": ") +
                              (textProblem.empty() ? problem : textProblem));
    }
    *name = *value;
  }
  if (!textProblem.empty())
    throw toolkit::RunError(UserText::FromName(settingsPath) + UserText::FromUtf8(": ") + textProblem);
  return names;
}

void CheckFontNames(const run::MapStyles& styles) {
  for (size_t kind = 0; kind < run::kSymbolStyleCount; ++kind) {
    const std::string& font = styles.symbolStyles[kind].fontName;
    if (const UserText problem = toolkit::QuotedNameProblem(font); !problem.empty()) {
      throw toolkit::RunError(UserText::FromUtf8("設定ファイルの［初期化］のキー「") +
                              UserText::FromUtf8(kSymbolStyleKeys[kind].fontName) +
                              UserText::FromUtf8("」のフォント名に") + problem +
                              UserText::FromUtf8("（レイヤーのファイルに書かれる名前です）"));
    }
  }
}

void SaveFileNames(const std::string& settingsPath, const std::string& headerName,
                   const std::string& workspaceName) {
  platform::SystemError ignored;  // a folder that cannot be made shows as a failed write
  const std::string folder = platform::FolderOfPath(toolkit::NativePath(settingsPath));
  if (!folder.empty()) platform::MakeFolders(folder, ignored);

  IniFile ini(settingsPath);
  std::string section = toolkit::Sjis(kFileSection);
  if (!ini.WriteString(section, toolkit::Sjis(kHeaderNameKey), headerName) ||
      !ini.WriteString(section, toolkit::Sjis(kWorkspaceNameKey), workspaceName)) {
    throw toolkit::RunError(UserText::FromName(settingsPath) + UserText::FromUtf8(" に書き込めません"));
  }
}

std::string ChooseSettingsFile(const SettingsPlace& place) {
  if (place.besideProgramUsable || place.userConfigFolder.empty()) return place.besideProgram;
  return platform::JoinPath(platform::JoinPath(place.userConfigFolder, "velmaran"), "velmaran.Ini");
}

std::string SettingsFileName(const std::string& programPath) {
  SettingsPlace place;
  // Both front ends share one file, so its name is fixed, not the program's.
  const std::string programFolder = platform::FolderOfPath(programPath);
  place.besideProgram = platform::JoinPath(programFolder, "velmaran.Ini");
  place.besideProgramUsable = platform::KindOfPath(place.besideProgram) != platform::PathKind::Missing ||
                              platform::IsWritableFolder(programFolder);
  place.userConfigFolder = platform::UserConfigFolder();
  return ChooseSettingsFile(place);
}

std::string ProgramSettingsFile() {
  const std::string program = platform::ProgramPath();
  return program.empty() ? std::string() : SettingsFileName(program);
}

}  // namespace velmaran::app
