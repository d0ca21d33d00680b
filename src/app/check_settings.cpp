/*
 * Reads the check section of the settings file into CheckRules: seven near-point distances, the
 * short-edge length, the gap area and per-item severities. Each keeps its default unless the file
 * holds a valid value. Keys and values are matched in code page 932, with UTF-8 key names
 * converted by Sjis. Every rejected value and every key that nothing reads adds a warning naming
 * the file and key, and for values the default that is kept.
 */
#include "app/check_settings.h"

#include <optional>

#include "check/check_items.h"
#include "toolkit/cp932.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"

namespace velmaran::app {
namespace {

using toolkit::UserText;

// In thousandths of a metre; the area limit below is in millionths of a square metre, so 1 km² is
// 1,000,000 m² or 10^12.
constexpr int64_t kLargestDistanceMilli = 1'000'000;      // 1 km: no tolerance is larger
constexpr int64_t kLargestAreaMicro = 1'000'000'000'000;  // 1 km²

// FieldToMilli's RunError becomes an empty result, so a malformed value gives a warning rather
// than stopping the run.
std::optional<int64_t> Thousandths(const std::string& value) {
  try {
    return toolkit::FieldToMilli(value);
  } catch (const toolkit::RunError&) {
    return std::nullopt;
  }
}

std::string MilliText(int64_t milli) {
  // For non-negative values: 1500 gives "1" and fraction "500", trimmed to "5", so "1.5"; 250
  // gives "0.25"; 2000 gives "2".
  std::string text = std::to_string(milli / 1000);
  if (milli % 1000 != 0) {
    std::string fraction = std::to_string(1000 + milli % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

bool IsKnownKey(const std::string& cp932Key) {
  for (const char* key : kNearPointKeys) {
    if (cp932Key == toolkit::Sjis(key)) return true;
  }
  if (cp932Key == toolkit::Sjis(kShortEdgeKey) || cp932Key == toolkit::Sjis(kGapInfoKey)) return true;
  const std::string prefix = toolkit::Sjis(kSeverityKeyPrefix);
  // A severity key is known only when the text after the prefix is the code of a check item.
  return cp932Key.starts_with(prefix) && check::FindCheckItem(cp932Key.substr(prefix.size())) != nullptr;
}

std::optional<check::Severity> SeverityNamed(const std::string& cp932) {
  for (check::Severity severity : {check::Severity::Error, check::Severity::Warning, check::Severity::Info}) {
    if (cp932 == toolkit::Sjis(check::SeverityName(severity))) return severity;
  }
  return std::nullopt;
}

class SectionReader {
 public:
  SectionReader(const IniFile& ini, std::vector<UserText>& warnings)
      : ini_(ini), warnings_(warnings), section_(toolkit::Sjis(kCheckSection)) {}

  std::optional<std::string> Value(std::string_view utf8Key) const {
    std::optional<std::string> value = FindIniValue(ini_.Text(), section_, toolkit::Sjis(utf8Key));
    // An empty value counts as absent, so the default stays and no warning is given.
    if (value && value->empty()) return std::nullopt;
    return value;
  }

  // "<file>: 設定ファイルの［検査］のキー「<key>」" and the rest of the warning.
  void Warn(const UserText& key, const UserText& rest) {
    warnings_.push_back(UserText::FromName(ini_.Path()) +
                        UserText::FromUtf8(": 設定ファイルの［検査］のキー「") + key +
                        UserText::FromUtf8("」") + rest);
  }
  void WarnValue(std::string_view utf8Key, const std::string& value, std::string_view utf8What,
                 const std::string& defaultText) {
    Warn(UserText::FromUtf8(utf8Key),
         UserText::FromUtf8("の値「") + UserText::FromCp932(value) + UserText::FromUtf8("」は") +
             UserText::FromUtf8(utf8What) + UserText::FromUtf8("ではありません。既定の ") +
             UserText::FromCp932(defaultText) + UserText::FromUtf8(" を使います"));
  }

  // A length in metres, more than 0 and at most 1 km; in thousandths.
  void Metres(std::string_view utf8Key, int32_t& milli) {
    const std::optional<std::string> value = Value(utf8Key);
    if (!value) return;
    const std::optional<int64_t> read = Thousandths(*value);
    // Zero is refused, but exactly 1000 m (1,000,000 thousandths) is accepted.
    if (!read || *read <= 0 || *read > kLargestDistanceMilli) {
      WarnValue(utf8Key, *value, " 0 より大きく 1000 以下の長さ（m）", MilliText(milli) + " m");
      return;
    }
    milli = static_cast<int32_t>(*read);
  }

  // An area in square metres, at least 0 and at most 1 km²; in millionths.
  void SquareMetres(std::string_view utf8Key, int64_t& micro) {
    const std::optional<std::string> value = Value(utf8Key);
    if (!value) return;
    const std::optional<int64_t> milli = Thousandths(*value);
    // The value is read in thousandths of a square metre and capped at 1,000,000,000 of them
    // before scaling by 1000; "2.5" becomes 2500, then 2,500,000.
    if (!milli || *milli < 0 || *milli > kLargestAreaMicro / 1000) {
      WarnValue(utf8Key, *value, " 0 以上 1000000 以下の面積（㎡）",
                MilliText(micro / 1000) + toolkit::Sjis(" ㎡"));
      return;
    }
    micro = *milli * 1000;
  }

  // A key of the section that none of the above reads (a misspelt key, an
  // item code that is none) would be passed over in silence.
  void UnknownKeys() {
    for (const std::string& key : IniKeys(ini_.Text(), section_)) {
      if (!IsKnownKey(key))
        Warn(UserText::FromCp932(key), UserText::FromUtf8("は知らないキーです。読みません"));
    }
  }

  // Every key "重要度_<code>" of the section, in the order of the items.
  void Severities(std::vector<std::pair<std::string, check::Severity>>& severities) {
    // Results follow the order of kCheckItems, not the file; a value that names no severity adds
    // nothing, so the item keeps its own severity.
    for (const check::CheckItem& item : check::kCheckItems) {
      const std::string key = std::string(kSeverityKeyPrefix) + std::string(item.code);
      const std::optional<std::string> value = Value(key);
      if (!value) continue;
      if (const auto severity = SeverityNamed(*value)) {
        severities.emplace_back(std::string(item.code), *severity);
      } else {
        Warn(
            UserText::FromUtf8(key),
            UserText::FromUtf8("の値「") + UserText::FromCp932(*value) +
                UserText::FromUtf8("」はエラー、警告、情報のどれでもありません。項目の重要度のままにします"));
      }
    }
  }

 private:
  const IniFile& ini_;
  std::vector<UserText>& warnings_;
  std::string section_;
};

}  // namespace

check::CheckRules ReadCheckRules(const IniFile& ini, std::vector<toolkit::UserText>& warnings) {
  // A default-built CheckRules is the starting point; each reader call overwrites a field only for
  // a valid value.
  check::CheckRules rules;
  SectionReader reader(ini, warnings);
  // Key i sets the distance of precision class i, for classes 0 to 6.
  for (int precisionClass = 0; precisionClass < 7; ++precisionClass)
    reader.Metres(kNearPointKeys[precisionClass], rules.nearPointMilli[precisionClass]);
  reader.Metres(kShortEdgeKey, rules.shortEdgeMilli);
  reader.SquareMetres(kGapInfoKey, rules.gapInfoMicro);
  reader.Severities(rules.severities);
  // Unknown-key warnings come after all warnings about values.
  reader.UnknownKeys();
  return rules;
}

}  // namespace velmaran::app
