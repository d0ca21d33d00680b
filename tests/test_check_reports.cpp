// The integrity check's reports for spreadsheets, scripts and terminals, and
// the choice of format by file name. Findings are made by hand here: the
// reports must carry any text the input files hold, damaged bytes and
// control characters included, without a broken row, an invalid document or
// an escape sequence reaching a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/check_data_set.h"
#include "check/check_items.h"
#include "report/console_summary.h"
#include "report/csv_report.h"
#include "report/finding_text.h"
#include "report/report_file.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/random_findings.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"
#include "toolkit/text_width.h"

namespace velmaran::report {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Builds a finding with only its item code, severity and message set, the message taken as code
// page 932 bytes. Every other field keeps the Finding default, which the reports show as absent:
// an empty quoted text or an empty number in the CSV, and null in the JSON.
check::Finding MakeFinding(std::string_view code, check::Severity severity, std::string cp932Message) {
  check::Finding finding;
  finding.code = code;
  finding.severity = severity;
  finding.message = toolkit::UserText::FromCp932(cp932Message);
  return finding;
}

// A finding with every field, as the check gives one for a parcel's vertex.
check::Finding FullFinding() {
  // The position pair is in thousandths. The reports print its second value, -35130149, as X座標 /
  // "x" -35130.149, and its first value, -5190000, as Y座標 / "y" -5190.000.
  check::Finding finding =
      MakeFinding("unknown-point", check::Severity::Error, toolkit::Sjis("筆界点 P999 が .pnt にありません"));
  finding.file = "MIHON.pol";
  finding.line = 12;
  // The three parts come back in the JSON as "oaza" 1, "koaza" 2 and "lot" 3-1, and in the console
  // line as 筆 1,2,3-1.
  finding.parcel = check::ParcelKey{"1", "2", toolkit::Sjis("3-1")};
  finding.pointName = "P999";
  finding.position = check::MapPoint{-5190000, -35130149};
  return finding;
}

// A finding that has nothing but its item and message.
check::Finding BareFinding() {
  // With no file, line, parcel, point or position, its CSV row has only the item, severity,
  // message and 番号 filled.
  return MakeFinding("bad-value", check::Severity::Warning, toolkit::Sjis("値がありません"));
}

// --- texts ---------------------------------------------------------------------------------

TEST(ReportText, CleaningKeepsCharactersAndMarksDamage) {
  // `in` holds raw code page 932 bytes and `utf8Out` is what the cleaned bytes read as.
  // `keepLineBreaks` decides whether CR, LF and tab survive or each become one space: "a\r\nb\tc"
  // becomes "a  b c", with two spaces for CR LF.
  struct Case {
    std::string in;
    bool keepLineBreaks;
    std::string utf8Out;
  } const cases[] = {
      {toolkit::Sjis("筆界点ﾃｽﾄ A-1"), false, "筆界点ﾃｽﾄ A-1"},
      {"P\x81", false, "P〓"},                  // a lead byte at the end
      {"\x81\"", false, "〓\""},                // a lead byte before a quote does not take it
      {"\x83\x5C", false, "ソ"},                // a trail byte that is a backslash
      {"a\x80 \xA0 \xFF", false, "a〓 〓 〓"},  // bytes that are no character
      {"A\x85\x40!", false, "A〓!"},            // a pair the code page leaves unassigned
      {std::string("a\0b\x1B[31m", 8), false, "a〓b〓[31m"},
      {"a\r\nb\tc", true, "a\r\nb\tc"},
      {"a\r\nb\tc", false, "a  b c"},
  };
  // Two checks are made on each case. The lossy conversion must give the expected text, and the
  // strict conversion must also succeed, so the 〓 marks are real characters in the cleaned text
  // and not the converter's fallback.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8Out);
    const std::string clean = CleanCp932(c.in, c.keepLineBreaks);
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(clean), c.utf8Out);
    EXPECT_TRUE(toolkit::TryCp932ToUtf8(clean).has_value()) << "the cleaned text is valid code page 932";
  }
}

// CutToBytes keeps as many whole characters as fit in the byte limit. With limit 6, A (1 byte)
// plus 筆 and 界 (2 each) make 5 bytes, and 点 would reach 7. With limit 4 only A and 筆 fit, in 3
// bytes. With limit 2, 筆 would end at byte 3, so only A is kept.
TEST(ReportText, CuttingNeverSplitsADoubleByteCharacter) {
  const std::string text = toolkit::Sjis("A筆界点");  // 1 + 3 * 2 bytes
  EXPECT_EQ(CutToBytes(text, 7), text);
  EXPECT_EQ(CutToBytes(text, 6), toolkit::Sjis("A筆界"));
  EXPECT_EQ(CutToBytes(text, 4), toolkit::Sjis("A筆"));
  EXPECT_EQ(CutToBytes(text, 2), "A");
  EXPECT_EQ(CutToBytes(text, 0), "");
}

// Bytes that a terminal could act on come out as the four printable characters \xNN. That covers
// ESC, BEL, and a lead byte that has no trail byte. The rest of the text stays as it was, so
// "]0;x" and "1m" are left in place.
TEST(ReportText, TerminalTextEscapesControlAndDamagedBytes) {
  EXPECT_EQ(TerminalText("P1\x1B]0;x\x07"), "P1\\x1B]0;x\\x07");
  EXPECT_EQ(TerminalText("a\x81"), "a\\x81");
  EXPECT_EQ(TerminalText("\x9B"
                         "1m"),
            "\\x9B1m");  // a lead byte without its trail byte
  // Full-width and half-width characters that are whole and printable pass through byte for byte.
  EXPECT_EQ(TerminalText(toolkit::Sjis("Ｋ１ ﾃ")), toolkit::Sjis("Ｋ１ ﾃ"));
}

// --- CSV -----------------------------------------------------------------------------------

// Splits CSV as a spreadsheet reading code page 932 does: a lead byte always
// takes the byte after it, so a damaged text that ends in one would swallow
// the quote or comma behind it.
std::vector<std::vector<std::string>> ParseCsv(std::string_view bytes) {
  // Starts with one empty row so that the first field has a row to join. The row left empty by a
  // final CR LF is dropped at the end.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  // `quoted` remembers that the current field opened with a quote, so a second quote in the same
  // field is kept as text. `inQuotes` is true only between the opening quote and the closing
  // quote.
  bool quoted = false;
  bool inQuotes = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // A lead byte is checked before quotes and commas, inside quotes too. A text that ends in a
    // lone lead byte would therefore eat its closing quote and run the row on. The writer must not
    // let this happen. A lead byte that is the very last byte falls through and is kept alone.
    if (toolkit::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < bytes.size()) {
      field.append(bytes.substr(i, 2));
      ++i;
    } else if (inQuotes) {
      // Inside quotes, a doubled quote stands for one literal quote. A single quote closes the
      // field, and a CR LF here stays part of the value.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        field.push_back(c);
      }
    } else if (c == '"' && field.empty() && !quoted) {
      inQuotes = quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
      quoted = false;
    } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      rows.back().push_back(field);
      field.clear();
      quoted = false;
      rows.emplace_back();
      ++i;
    } else {
      field.push_back(c);
    }
  }
  // For example, "a,b\r\n" first gives [["a","b"], []], and the empty second row is removed here.
  if (rows.back().empty() && field.empty()) rows.pop_back();
  return rows;
}

// Writes the findings as CSV to report.csv in `dir` and returns the file's bytes, still code page
// 932. Callers parse them or search them as raw bytes.
std::string WriteCsv(const TempDir& dir, const std::vector<check::Finding>& findings) {
  toolkit::OutputFile csv;
  csv.Create(dir.Name("report.csv"));
  WriteCsvReport(csv, findings);
  csv.Close();
  return testing::ReadFile(dir.Path() / "report.csv");
}

// Converts each field so that a row can be compared with UTF-8 literals.
std::vector<std::string> Utf8(const std::vector<std::string>& cp932Fields) {
  std::vector<std::string> fields;
  for (const std::string& field : cp932Fields) fields.push_back(toolkit::Cp932ToUtf8Lossy(field));
  return fields;
}

// The header row has 24 columns. The 番号 column is the finding's place in the list, counting from
// 1. The item name (項目) and the severity name (重要度) come from the code and the severity.
TEST(CsvReport, HasAHeaderRowAndOneRowAFinding) {
  TempDir dir;
  const std::string bytes = WriteCsv(dir, {FullFinding(), BareFinding()});
  const auto rows = ParseCsv(bytes);
  // One header row plus one row for each of the two findings.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Utf8(rows[0]),
            (std::vector<std::string>{"項目コード", "項目", "重要度", "ファイル", "行", "大字コード",
                                      "小字コード", "地番", "筆界点名称", "X座標", "Y座標", "内容",
                                      // Added after the first twelve, which scripts may read by place.
                                      "番号", "大字名", "小字名", "地図番号", "地積", "計算面積", "差",
                                      "公差", "距離", "相手の大字コード", "相手の小字コード", "相手の地番"}));
  // X座標 is the northing, Y座標 the easting.
  EXPECT_EQ(Utf8(rows[1]), (std::vector<std::string>{"unknown-point",
                                                     "存在しない筆界点",
                                                     "エラー",
                                                     "MIHON.pol",
                                                     "12",
                                                     "1",
                                                     "2",
                                                     "3-1",
                                                     "P999",
                                                     "-35130.149",
                                                     "-5190.000",
                                                     "筆界点 P999 が .pnt にありません",
                                                     "1",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     ""}));
  // The bare finding has empty fields wherever it holds nothing, and 番号 2.
  EXPECT_EQ(Utf8(rows[2]),
            (std::vector<std::string>{
                "bad-value", "不正な値", "警告", "", "", "", "", "", "", "", "", "値がありません",
                "2",         "",         "",     "", "", "", "", "", "", "", "", ""}));
  // Texts quoted, numbers bare, nothing where a finding has no line or position; CR LF ends.
  const std::string secondRow = bytes.substr(bytes.find("\r\n\"bad-value\"") + 2);
  // ParseCsv reads a quoted empty text and an empty number both as "". So this row is compared as
  // bytes: file, oaza, koaza, lot and point are written as "", while line, X and Y are written as
  // nothing. The eleven empty fields after 番号 bring the row to 24.
  EXPECT_EQ(
      toolkit::Cp932ToUtf8Lossy(secondRow),
      "\"bad-value\",\"不正な値\",\"警告\",\"\",,\"\",\"\",\"\",\"\",,,\"値がありません\",2,,,,,,,,,,,\r\n");
  // Coordinates are written bare, with three decimals.
  EXPECT_NE(bytes.find(",\"P999\",-35130.149,-5190.000,"), std::string::npos);
}

TEST(CsvReport, DamagedAndHostileTextsNeverBreakARow) {
  // Each text goes into every text field of one finding: file, oaza, koaza, lot, point name and
  // message.
  const std::vector<std::string> texts = {
      "P\x81",              // a lead byte at the end, before the closing quote
      "a\x81,b",            // a lead byte before a comma
      "say \"hi\", twice",  // quotes and a comma
      "two\r\nlines",       // a line break inside a value
      std::string("nul\0esc\x1B", 8),
      "\x80\xA0\xFD\xFE\xFF",
  };
  std::vector<check::Finding> findings;
  for (const std::string& text : texts) {
    check::Finding finding = MakeFinding("bad-value", check::Severity::Warning, text);
    finding.file = text;
    finding.line = 3;
    finding.parcel = check::ParcelKey{text, text, text};
    finding.pointName = text;
    findings.push_back(std::move(finding));
  }
  TempDir dir;
  const auto rows = ParseCsv(WriteCsv(dir, findings));
  // Commas, quotes, CR LF and damaged bytes inside values must still give exactly one row per
  // finding, plus the header.
  ASSERT_EQ(rows.size(), texts.size() + 1);
  const std::vector<std::string> expected = {
      "P〓", "a〓,b", "say \"hi\", twice", "two\r\nlines", "nul〓esc〓", "〓〓〓〓〓",
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    ASSERT_EQ(rows[i + 1].size(), 24u);
    // Columns 3 and 5–8 are file, oaza, koaza, lot and point name. There, damaged and control
    // bytes read as 〓, while a CR LF inside the quoted value is kept.
    for (size_t column : {3, 5, 6, 7, 8})
      EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(rows[i + 1][column]), expected[i]);
    // A message never ends inside a character: its lone lead byte is "?" already.
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(rows[i + 1][11]), i == 0 ? "P?" : expected[i]);
    // The line column stays "3" whatever the text fields beside it hold.
    EXPECT_EQ(rows[i + 1][4], "3");
  }
}

// A text that begins with =, +, -, @, a tab, or the full-width ＝ or － gets a leading apostrophe. A
// - or = further in is left alone, and an empty text stays empty.
TEST(CsvReport, TextsThatLookLikeFormulasAreShownNotEvaluated) {
  struct Case {
    std::string utf8Text;
    std::string utf8Shown;
  } const cases[] = {
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+81", "'+81"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"＝１＋１", "'＝１＋１"},
      {"－３", "'－３"},
      {"1-2", "1-2"},
      {"a=b", "a=b"},
      {"", ""},
  };
  std::vector<check::Finding> findings;
  for (const Case& c : cases) {
    check::Finding finding = MakeFinding("bad-value", check::Severity::Warning, toolkit::Sjis(c.utf8Text));
    // Only the lot is set, so the lot column (7) and the message column (11) both carry the case's
    // text.
    finding.parcel = check::ParcelKey{"", "", toolkit::Sjis(c.utf8Text)};
    findings.push_back(std::move(finding));
  }
  // A negative coordinate is a number, not a text: it stays bare.
  findings.push_back(FullFinding());
  TempDir dir;
  const std::string bytes = WriteCsv(dir, findings);
  const auto rows = ParseCsv(bytes);
  // The cases, plus the header row, plus the full finding.
  ASSERT_EQ(rows.size(), std::size(cases) + 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(rows[i + 1][7]), cases[i].utf8Shown);
    EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(rows[i + 1][11]), cases[i].utf8Shown);
  }
  // The negative coordinates carry no apostrophe: the prefix applies to text fields only.
  EXPECT_NE(bytes.find(",-35130.149,-5190.000,"), std::string::npos);
}

// --- JSON ----------------------------------------------------------------------------------

// What an independent JSON reader (Python's, which refuses raw control
// characters in strings) makes of the file: one line a value.
std::string ReadJsonWithPython(const fs::path& file) {
  const char* script =
      "import json, sys\n"
      "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "print(d['district'], d['dataSet'])\n"
      "print(json.dumps(d['summary']['total'], sort_keys=True))\n"
      "for item in d['summary']['items']:\n"
      "    if item['error'] + item['warning'] + item['info']: print(json.dumps(item, ensure_ascii=False, sort_keys=True))\n"
      "print(len(d['summary']['items']))\n"
      "added = ['number', 'oazaName', 'koazaName', 'mapSheet', 'registeredArea', 'computedArea',\n"
      "         'areaDifference', 'tolerance', 'distance', 'otherOaza', 'otherKoaza', 'otherLot']\n"
      "for f in d['findings']: print(json.dumps({k: v for k, v in f.items() if k not in added}, sort_keys=True))\n"
      "for f in d['findings']: print(json.dumps([f[k] for k in added], ensure_ascii=False))\n";
  // The script sits beside the report and runs with that directory as its working directory, so it
  // opens the report by its shell-quoted file name.
  testing::WriteFile(file.parent_path() / "read.py", script);
  auto result =
      testing::RunCommand("/usr/bin/python3 read.py " + testing::ShellQuote(file.filename().string()),
                          file.parent_path().string());
  // A nonzero exit means json.load refused the file. Its stderr is shown.
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return result.out;
}

TEST(JsonReport, AnIndependentReaderGetsEveryFieldBack) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3 to read the JSON with";
  // Its point name mixes an ESC sequence, a NUL and a lone lead byte. Its message mixes </script>,
  // a quote, a backslash, a tab and DEL.
  check::Finding hostile = BareFinding();
  hostile.code = "duplicate-point";
  hostile.severity = check::Severity::Info;
  hostile.pointName = std::string("P\x1B[2J\0\x81", 8);
  hostile.message = toolkit::UserText::FromCp932("</script>\"\\\t\x7F");
  auto details = std::make_shared<check::FindingDetails>();
  // In the expected output, Decimal{-5, 3} reads -0.005 and Decimal{31200, 2} reads 312.0. The
  // second number gives the digits after the point.
  details->distance = check::Decimal{-5, 3};
  details->registeredArea = check::Decimal{31200, 2};
  details->otherParcel = check::ParcelKey{"1", "2", toolkit::Sjis("6-1")};
  details->oazaName = toolkit::Sjis("見本");
  hostile.details = details;
  const std::vector<check::Finding> findings = {FullFinding(), BareFinding(), hostile};
  TempDir dir;
  // The first two values come back as the JSON's "district" and "dataSet".
  ReportContents contents{toolkit::Sjis("見本地区"), "MIHON", findings, nullptr, {}, {}, {}, {}};
  WriteReportFile(dir.Name("report.json"), contents);
  const std::string read = ReadJsonWithPython(dir.Path() / "report.json");
  // The summary items come in the order of the summary's item list, not in finding order.
  // bad-value, found second, is printed last.
  const std::string expected =
      "見本地区 MIHON\n"
      "{\"error\": 1, \"info\": 1, \"warning\": 1}\n"
      "{\"code\": \"unknown-point\", \"error\": 1, \"info\": 0, \"listed\": 1, \"name\": \"存在しない筆界点\", \"warning\": 0}\n"
      "{\"code\": \"duplicate-point\", \"error\": 0, \"info\": 1, \"listed\": 1, \"name\": \"筆界点名称の重複\", \"warning\": 0}\n"
      "{\"code\": \"bad-value\", \"error\": 0, \"info\": 0, \"listed\": 1, \"name\": \"不正な値\", \"warning\": 1}\n" +
      // The summary lists every item, found or not.
      std::to_string(std::size(check::kCheckItems)) +
      "\n"
      "{\"code\": \"unknown-point\", \"file\": \"MIHON.pol\", \"koaza\": \"2\", \"line\": 12, \"lot\": \"3-1\", "
      "\"message\": \"\\u7b46\\u754c\\u70b9 P999 \\u304c .pnt \\u306b\\u3042\\u308a\\u307e\\u305b\\u3093\", "
      "\"name\": \"\\u5b58\\u5728\\u3057\\u306a\\u3044\\u7b46\\u754c\\u70b9\", \"oaza\": \"1\", \"point\": \"P999\", "
      "\"severity\": \"error\", \"severityName\": \"\\u30a8\\u30e9\\u30fc\", \"x\": -35130.149, \"y\": -5190.0}\n"
      "{\"code\": \"bad-value\", \"file\": null, \"koaza\": null, \"line\": null, \"lot\": null, "
      "\"message\": \"\\u5024\\u304c\\u3042\\u308a\\u307e\\u305b\\u3093\", \"name\": \"\\u4e0d\\u6b63\\u306a\\u5024\", "
      "\"oaza\": null, \"point\": null, \"severity\": \"warning\", \"severityName\": \"\\u8b66\\u544a\", \"x\": null, "
      "\"y\": null}\n"
      // Bytes that are no code page 932 become U+FFFD; control characters survive as escapes.
      "{\"code\": \"duplicate-point\", \"file\": null, \"koaza\": null, \"line\": null, \"lot\": null, "
      "\"message\": \"</script>\\\"\\\\\\t\\u007f\", \"name\": \"\\u7b46\\u754c\\u70b9\\u540d\\u79f0\\u306e\\u91cd\\u8907\", "
      "\"oaza\": null, \"point\": \"P\\u001b[2J\\u0000\\ufffd\", \"severity\": \"info\", "
      "\"severityName\": \"\\u60c5\\u5831\", \"x\": null, \"y\": null}\n"
      // The keys added after the first ones: numbers as numbers, the other parcel's key as text.
      "[1, null, null, null, null, null, null, null, null, null, null, null]\n"
      "[2, null, null, null, null, null, null, null, null, null, null, null]\n"
      "[3, \"見本\", null, null, 312.0, null, null, null, -0.005, \"1\", \"2\", \"6-1\"]\n";
  EXPECT_EQ(read, expected);
}

// --- a list the check cut ------------------------------------------------------------------

// The sample district of one fault of each kind, checked with room for `listed` findings.
check::CheckResult CheckFaultsDistrict(size_t listed) {
  check::CheckOptions options;
  options.maxListed = listed;
  options.wantOutline = false;
  return check::CheckDataSet((testing::SourceDir() / "examples/faults/FAULTS").string(), options);
}

TEST(ListCut, TheCsvEndsWithARowThatSaysWhereTheListWasCut) {
  // The faults district has 22 findings in all, so room for 20 forces a cut.
  const check::CheckResult cut = CheckFaultsDistrict(20);
  ASSERT_EQ(cut.findings.size(), 20u);
  TempDir dir;
  WriteReportFile(dir.Name("cut.csv"),
                  ReportContents{"", "FAULTS", cut.findings, nullptr, cut.totals, {}, {}, {}});
  const auto rows = ParseCsv(testing::ReadFile(dir.Path() / "cut.csv"));
  // The header, the 20 listed findings, and one list-cut row.
  ASSERT_EQ(rows.size(), 1 + 20 + 1u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 24u) << "the columns stay";
  for (size_t row = 1; row <= 20; ++row) EXPECT_NE(rows[row][0], "list-cut");
  // Every column empty but the code, its name and the note, which names each item left out.
  std::vector<std::string> last = Utf8(rows.back());
  // The note reports 22 found and 20 listed, and it names unused-point as the item with 2 findings
  // left out.
  EXPECT_EQ(last[0], "list-cut");
  EXPECT_EQ(last[1], "一覧の打ち切り");
  EXPECT_EQ(
      last[11],
      "一覧には見つかった 22 件のうち 20 件を載せています（項目ごとに最初のものから）。残りは、載せたものを"
      "直して検査し直すと示されます。載せていないもの: 使われていない筆界点 (unused-point) 2 件");
  // Blanking the three filled columns must leave 24 empty fields.
  last[0] = last[1] = last[11] = "";
  EXPECT_EQ(last, std::vector<std::string>(24)) << "nothing else in the row";
  // Texts quoted, numbers bare, as in a finding's row.
  const std::string csv = testing::ReadFile(dir.Path() / "cut.csv");
  // rfind locates the last row, and the +2 skips the CR LF before it.
  const std::string lastLine = toolkit::Cp932ToUtf8Lossy(csv.substr(csv.rfind("\r\n\"list-cut\"") + 2));
  EXPECT_TRUE(
      lastLine.starts_with("\"list-cut\",\"一覧の打ち切り\",\"\",\"\",,\"\",\"\",\"\",\"\",,,\"一覧には"))
      << lastLine;
  // After the note come twelve empty number-style fields, ending at column 24.
  EXPECT_TRUE(lastLine.ends_with("件\",,,,,,,,,,,,\r\n")) << lastLine;

  // A list the check did not cut ends with its last finding.
  const check::CheckResult whole = CheckFaultsDistrict(100000);
  WriteReportFile(dir.Name("whole.csv"),
                  ReportContents{"", "FAULTS", whole.findings, nullptr, whole.totals, {}, {}, {}});
  const auto wholeRows = ParseCsv(testing::ReadFile(dir.Path() / "whole.csv"));
  ASSERT_EQ(wholeRows.size(), whole.findings.size() + 1);
  EXPECT_NE(wholeRows.back()[0], "list-cut");
}

TEST(ListCut, TheJsonSaysHowManyOfEachItemItLists) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3 to read the JSON with";
  TempDir dir;
  // Both runs reuse one directory and overwrite report.json and read.py.
  for (const size_t room : {size_t{20}, size_t{100000}}) {
    const check::CheckResult result = CheckFaultsDistrict(room);
    WriteReportFile(dir.Name("report.json"),
                    ReportContents{"", "FAULTS", result.findings, nullptr, result.totals, {}, {}, {}});
    // The script asserts that each item's `listed` equals that item's findings in the list. It
    // prints found, listed, list length and `truncated`, then every item listed short.
    testing::WriteFile(dir.Path() / "read.py",
                       "import json\n"
                       "s = json.load(open('report.json', encoding='utf-8'))\n"
                       "f = json.load(open('report.json', encoding='utf-8'))['findings']\n"
                       "s = s['summary']\n"
                       "found = sum(s['total'].values())\n"
                       "print(found, s['listed'], len(f), s['truncated'])\n"
                       "for i in s['items']:\n"
                       "    n = i['error'] + i['warning'] + i['info']\n"
                       "    assert i['listed'] == sum(1 for x in f if x['code'] == i['code']), i\n"
                       "    if i['listed'] < n: print(i['code'], n, i['listed'])\n");
    const auto read = testing::RunCommand("/usr/bin/python3 read.py", dir.Path().string());
    EXPECT_EQ(read.exitStatus, 0) << read.err;
    // With room 20, unused-point found 4 but listed only 2, which matches the cut row's note.
    EXPECT_EQ(read.out, room == 20 ? "22 20 20 True\nunused-point 4 2\n" : "22 22 22 False\n");
  }
}

// --- terminal lines ------------------------------------------------------------------------

TEST(ConsoleReport, OneLineAFindingWithWhatItHas) {
  check::Finding pointOnly = BareFinding();
  pointOnly.code = "unused-point";
  pointOnly.severity = check::Severity::Info;
  pointOnly.file = "MIHON.pnt";
  pointOnly.line = 7;
  pointOnly.pointName = "P\x1B[31m";
  // The message comes from UTF-8 and ends in BEL, to show that escaping applies to the message as
  // well.
  pointOnly.message = toolkit::UserText::FromUtf8("使われていません\a");
  check::Finding fileOnly = BareFinding();
  fileOnly.file = "MIHON.hed";
  struct Case {
    check::Finding finding;
    std::string utf8Line;
  } const cases[] = {
      {FullFinding(),
       "MIHON.pol:12: エラー unknown-point 筆 1,2,3-1 筆界点 P999: 筆界点 P999 が .pnt にありません"},
      {BareFinding(), "警告 bad-value: 値がありません"},
      {fileOnly, "MIHON.hed: 警告 bad-value: 値がありません"},
      {pointOnly, "MIHON.pnt:7: 情報 unused-point 筆界点 P\\x1B[31m: 使われていません\\x07"},
  };
  for (const Case& c : cases) EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(FindingLine(c.finding)), c.utf8Line);
}

TEST(ConsoleReport, SummaryCountsByItemAndSeverity) {
  check::Finding info = FullFinding();
  info.code = "duplicate-point";
  info.severity = check::Severity::Info;
  check::Finding unknownCode = BareFinding();
  unknownCode.code = "new-item";
  // Two errors and two infos under known items, plus one warning under a code that no item has.
  const std::vector<check::Finding> findings = {FullFinding(), info, FullFinding(), info, unknownCode};
  std::vector<std::string> lines;
  for (const std::string& line : SummaryLines(findings)) lines.push_back(toolkit::Cp932ToUtf8Lossy(line));
  // An item unknown to the list is shown by its code alone. Each item line names only the
  // severities it has.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "項目別の件数:",
                       "  存在しない筆界点 (unknown-point): エラー 2 件",
                       "  筆界点名称の重複 (duplicate-point): 情報 2 件",
                       "  new-item: 警告 1 件",
                       "合計: エラー 2 件、警告 1 件、情報 2 件",
                   }));
  // The run line gives the same totals, followed by the report file name in parentheses.
  EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(RunSummaryLine(findings, "MIHONCheck.csv").Bytes()),
            "検査: エラー 2 件、警告 1 件、情報 2 件 (MIHONCheck.csv)");
  EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(RunSummaryLine({}, "MIHONCheck.csv").Bytes()),
            "検査: エラー 0 件、警告 0 件、情報 0 件 (MIHONCheck.csv)");
  // Without findings, only the total line remains, with every count at zero.
  EXPECT_EQ(SummaryLines({}).size(), 1u);
  EXPECT_EQ(toolkit::Cp932ToUtf8Lossy(SummaryLines({}).back()), "合計: エラー 0 件、警告 0 件、情報 0 件");
}

// --- any bytes ---------------------------------------------------------------------------

size_t Count(const std::string& text, const std::string& part) {
  // Counts occurrences that do not overlap, since the search moves past each match.
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}

TEST(AnyBytes, EveryReportKeepsItsShape) {
  const std::vector<check::Finding> findings = testing::RandomFindings(300);
  TempDir dir;

  const auto rows = ParseCsv(WriteCsv(dir, findings));
  ASSERT_EQ(rows.size(), findings.size() + 1);
  // Every row keeps its 24 columns, whatever bytes the random findings hold.
  for (const auto& row : rows) EXPECT_EQ(row.size(), 24u);

  for (const check::Finding& finding : findings) {
    const std::string shown = toolkit::Cp932ToUtf8Lossy(FindingLine(finding));
    for (size_t i = 0; i < shown.size(); ++i) {
      const auto byte = static_cast<unsigned char>(shown[i]);
      // In UTF-8, any byte below 0x20 or equal to 0x7F is a C0 control or DEL.
      ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << "a control byte reaches the terminal: " << shown;
      // C1 controls U+0080–U+009F are encoded as 0xC2 followed by a byte below 0xA0.
      ASSERT_FALSE(byte == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xA0)
          << "a C1 control reaches the terminal: " << shown;
    }
  }

  // A fixed seed makes the random district and data set names the same on every run.
  std::mt19937 random(7);
  WriteReportFile(
      dir.Name("report.html"),
      ReportContents{
          testing::RandomText(random), testing::RandomText(random), findings, nullptr, {}, {}, {}, {}});
  const std::string html = testing::ReadFile(dir.Path() / "report.html");
  // Exactly two opening and two closing script tags, so no random text added one.
  EXPECT_EQ(Count(html, "<script"), 2u);
  EXPECT_EQ(Count(html, "</script"), 2u);
  const size_t data = html.find("id=\"report-data\">");
  // The first < after the data element's start must be its closing </script>, so the embedded data
  // holds no < at all.
  EXPECT_EQ(html.find('<', data), html.find("</script>", data)) << "a < inside the data";

  // The HTML checks above run without Python; only the JSON count needs it.
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3 to read the JSON with";
  WriteReportFile(dir.Name("report.json"), ReportContents{"", "", findings, nullptr, {}, {}, {}, {}});
  testing::WriteFile(
      dir.Path() / "count.py",
      "import json\nprint(len(json.load(open('report.json', encoding='utf-8'))['findings']))\n");
  const auto counted = testing::RunCommand("/usr/bin/python3 count.py", dir.Path().string());
  EXPECT_EQ(counted.exitStatus, 0) << counted.err;
  // json.load must read the file, and it must find all 300 findings.
  EXPECT_EQ(counted.out, std::to_string(findings.size()) + "\n");
}

// --- file names ----------------------------------------------------------------------------

TEST(ReportFile, TheExtensionChoosesTheFormat) {
  struct Case {
    std::string name;
    // nullopt means the name has no report format.
    std::optional<ReportFormat> format;
  } const cases[] = {
      {"a/report.csv", ReportFormat::Csv},
      {"REPORT.CSV", ReportFormat::Csv},
      {"r.Json", ReportFormat::Json},
      {"r.html", ReportFormat::Html},
      {"r.HTM", ReportFormat::Html},
      {"r.xlsx", ReportFormat::Xlsx},
      {"R.XLSX", ReportFormat::Xlsx},
      {"r.xls", std::nullopt},
      {"r.txt", std::nullopt},
      {"csv", std::nullopt},
      {"dir.csv/report", std::nullopt},
      {"r.csv.bak", std::nullopt},
      {toolkit::Sjis("検査.csv"), ReportFormat::Csv},
  };
  // Only the last extension of the last path component counts, and case is ignored. So "r.csv.bak"
  // and "dir.csv/report" have none, while .htm and .html both give Html.
  for (const Case& c : cases) EXPECT_EQ(ReportFormatOf(c.name), c.format) << c.name;
}

TEST(ReportFile, AnotherExtensionIsAClearErrorAndWritesNothing) {
  TempDir dir;
  const std::vector<check::Finding> findings = {FullFinding()};
  try {
    // An .xls name has no report format, so the call is expected to throw.
    WriteReportFile(dir.Name("report.xls"), ReportContents{"", "", findings, nullptr, {}, {}, {}, {}});
    FAIL() << "no error";
  } catch (const toolkit::RunError& error) {
    // The message is code page 932, so it is converted before searching for Japanese text.
    const std::string message = toolkit::Cp932ToUtf8Lossy(error.what());
    EXPECT_NE(message.find("report.xls"), std::string::npos) << message;
    EXPECT_NE(message.find("拡張子を .csv、.json、.html、.xlsx のどれかにしてください"), std::string::npos)
        << message;
  }
  // The unsupported name creates no file in the directory.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(ReportFile, AFileThatCannotBeWrittenStopsWithItsName) {
  TempDir dir;
  // The "missing" subdirectory is never created, so the file cannot be opened.
  const std::string path = dir.Name("missing/report.html");
  try {
    WriteReportFile(path, ReportContents{});
    FAIL() << "no error";
  } catch (const toolkit::RunError& error) {
    // The error text must contain the full path as it was given.
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace velmaran::report
