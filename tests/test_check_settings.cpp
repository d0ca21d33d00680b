#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion_run.h"
#include "app/settings.h"
#include "test_support/files.h"
#include "test_support/recording_progress.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran {
namespace {

using check::CheckRules;
using check::Severity;
using testing::CrLfLines;
using testing::TempDir;
using testing::WriteFile;

// The [検査] section of a settings file holding the lines, as the program loads it.
app::LoadedSettings LoadCheckSection(const TempDir& dir, const std::vector<std::string>& utf8Lines) {
  std::vector<std::string> lines = {"[検査]"};
  lines.insert(lines.end(), utf8Lines.begin(), utf8Lines.end());
  lines.push_back("[ファイル]");
  lines.push_back("近接距離_甲一=9");  // another section's key of the same name is not read
  WriteFile(dir.Path() / "s.Ini", CrLfLines(lines));
  return app::LoadSettings(dir.Name("s.Ini"));
}

TEST(CheckSettingsTest, ReadsEachKeyOrWarnsNamingItAndTheDefault) {
  using Field = std::function<int64_t(const CheckRules&)>;
  const Field nearKou1 = [](const CheckRules& r) { return r.nearPointMilli[1]; };
  const Field nearKou3 = [](const CheckRules& r) { return r.nearPointMilli[3]; };
  const Field nearOtsu3 = [](const CheckRules& r) { return r.nearPointMilli[6]; };
  const Field nearNone = [](const CheckRules& r) { return r.nearPointMilli[0]; };
  const Field shortEdge = [](const CheckRules& r) { return r.shortEdgeMilli; };
  const Field gapInfo = [](const CheckRules& r) { return r.gapInfoMicro; };
  const Field severities = [](const CheckRules& r) { return static_cast<int64_t>(r.severities.size()); };
  struct Case {
    const char* line;
    Field field;
    int64_t expected;
    const char* warning;  // after "<file>: 設定ファイルの［検査］のキー"; empty for none
  };
  const Case cases[] = {
      // Good values, in metres and square metres.
      {"近接距離_甲三=0.10", nearKou3, 100, ""},
      {"近接距離_乙三 = 2.5 ", nearOtsu3, 2500, ""},
      {"近接距離_精度区分なし=0.03", nearNone, 30, ""},
      {"短い辺=0.005", shortEdge, 5, ""},
      {"隙間を情報とする面積=50", gapInfo, 50'000'000, ""},
      {"隙間を情報とする面積=0", gapInfo, 0, ""},
      {"短い辺=", shortEdge, 10, ""},  // empty: the default, without a word
      // Bad values keep the default and say which.
      {"近接距離_甲一=abc", nearKou1, 20,
       "「近接距離_甲一」の値「abc」は 0 より大きく 1000 以下の長さ（m）ではありません。既定の 0.02 m を使います"},
      {"短い辺=0", shortEdge, 10,
       "「短い辺」の値「0」は 0 より大きく 1000 以下の長さ（m）ではありません。既定の 0.01 m を使います"},
      {"近接距離_乙三=1000.001", nearOtsu3, 1000,
       "「近接距離_乙三」の値「1000.001」は 0 より大きく 1000 以下の長さ（m）ではありません。既定の 1 m を使います"},
      {"隙間を情報とする面積=-1", gapInfo, 100'000'000,
       "「隙間を情報とする面積」の値「-1」は 0 以上 1000000 以下の面積（㎡）ではありません。既定の 100 ㎡ を使います"},
      {"隙間を情報とする面積=1e300", gapInfo, 100'000'000,
       "「隙間を情報とする面積」の値「1e300」は 0 以上 1000000 以下の面積（㎡）ではありません。既定の 100 ㎡ "
       "を使います"},
      // Severities by an item's code.
      {"重要度_date-order=情報", severities, 1, ""},
      {"重要度_gap=重大", severities, 0,
       "「重要度_gap」の値「重大」はエラー、警告、情報のどれでもありません。項目の重要度のままにします"},
      // Keys that are none of the section's.
      {"重要度_no-such-item=警告", severities, 0, "「重要度_no-such-item」は知らないキーです。読みません"},
      {"近接距離_甲四=1", nearKou1, 20, "「近接距離_甲四」は知らないキーです。読みません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    const app::LoadedSettings loaded = LoadCheckSection(dir, {c.line});
    EXPECT_EQ(c.field(loaded.checkRules), c.expected);
    std::vector<std::string> expected;
    if (*c.warning != '\0')
      expected.push_back(toolkit::Cp932ToUtf8Lossy(dir.Name("s.Ini")) + ": 設定ファイルの［検査］のキー" +
                         c.warning);
    std::vector<std::string> warnings;
    for (const toolkit::UserText& warning : loaded.warnings)
      warnings.push_back(toolkit::Cp932ToUtf8Lossy(warning.Bytes()));
    EXPECT_EQ(warnings, expected);
  }

  TempDir dir;
  const CheckRules rules =
      LoadCheckSection(dir, {"重要度_sheet-mismatch=警告", "重要度_date-order=エラー"}).checkRules;
  const std::vector<std::pair<std::string, Severity>> expected = {{"date-order", Severity::Error},
                                                                  {"sheet-mismatch", Severity::Warning}};
  EXPECT_EQ(rules.severities, expected);  // in the order of the items
}

// The section is the conversion's as much as --check's: the check beside a
// conversion counts an item at the severity it sets.
TEST(CheckSettingsTest, TheConversionsCheckTakesTheSection) {
  const auto convert = [](const CheckRules& rules) {
    TempDir dir;
    testing::CopySampleDistrict(dir.Path());
    run::Session session;
    testing::RecordingProgress progress;
    return app::RunConversion(session, dir.Name("D.hed"), dir.Name("w"), progress, rules);
  };
  const app::CheckCounts own = convert({});
  TempDir dir;
  const app::CheckCounts set = convert(LoadCheckSection(dir, {"重要度_area-mismatch=情報"}).checkRules);
  ASSERT_GT(own.errors, 0);
  const int64_t mismatches = own.errors - set.errors;
  EXPECT_EQ(mismatches, 3);  // the sample's three 地積 rounded, not cut
  EXPECT_EQ(set.infos, own.infos + mismatches);
  EXPECT_EQ(set.warnings, own.warnings);
}

}  // namespace
}  // namespace velmaran
