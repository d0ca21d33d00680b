// The check's workbook (.xlsx), read back by an independent reader, Python's
// openpyxl: every finding of the CSV report is a row, keys stay text (地番
// 6-1 is no date), measures and coordinates are numbers, the header row is
// frozen and filtered, and no input text becomes a formula or breaks the XML.
// Also the container alone: a stored zip that Python's zipfile checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "report/crc32.h"
#include "report/report_file.h"
#include "report/stored_zip.h"
#include "report/workbook.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"
#include "toolkit/output_file.h"

namespace velmaran::report {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A fixed interpreter path, not looked up on PATH. The tests that run Python skip when this file
// is absent; the CRC and XML escaping tests run without it.
constexpr const char* kPython = "/usr/bin/python3";

// Writes the script as read.py in the folder and runs it there, so names like 't.zip' or
// 'report.xlsx' resolve to the files the test wrote. A failed assert in the script gives a nonzero
// exit, which fails the test with Python's stderr. The returned stdout is compared exactly.
std::string RunPython(const fs::path& folder, const std::string& script) {
  testing::WriteFile(folder / "read.py", script);
  const auto result = testing::RunCommand(std::string(kPython) + " read.py", folder.string());
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return result.out;
}

check::Finding Parcel(std::string_view code, check::Severity severity, std::string lot, std::string message) {
  check::Finding finding;
  finding.code = code;
  finding.severity = severity;
  finding.file = "MIHON.atr";
  finding.line = 4;
  finding.parcel = check::ParcelKey{"001", "02", std::move(lot)};
  finding.message = toolkit::UserText::FromCp932(message);
  return finding;
}

// The second argument of Crc32 continues a CRC from bytes already seen. Crc32Joined instead
// combines two CRCs computed apart, given the length of the second piece: 5 for "56789".
TEST(Crc32, KnownValues) {
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u) << "continued over two pieces";
  EXPECT_EQ(Crc32Joined(Crc32("1234"), Crc32("56789"), 5), 0xCBF43926u) << "joined from two pieces";
}

// Cuts at 0 and at bytes.size() leave one piece empty, so Crc32Joined must also hold when the
// second length is 0. The cut is printed on failure to show which one broke.
TEST(Crc32, JoinedPiecesOfEveryLengthGiveTheWholesCrc) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) >> 3));
  for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{4096}, bytes.size()}) {
    const std::string_view first = std::string_view(bytes).substr(0, cut);
    const std::string_view second = std::string_view(bytes).substr(cut);
    EXPECT_EQ(Crc32Joined(Crc32(first), Crc32(second), second.size()), Crc32(bytes)) << cut;
  }
}

// A member written in pieces is opened with Begin, which takes its CRC and length 4 in advance, so
// the following Writes must add up to exactly those four bytes. The explicit lengths are needed
// because the data starts with a NUL. Finish ends the archive before the file is closed. In the
// output, testzip prints None when every CRC matches, and compress_type 0 means stored.
TEST(StoredZip, PythonsZipfileReadsEveryMemberWithItsCrc) {
  if (!fs::exists(kPython)) GTEST_SKIP() << "no " << kPython;
  TempDir dir;
  toolkit::OutputFile file;
  file.Create((dir.Path() / "t.zip").string());
  StoredZip zip(file);
  zip.Add("a.txt", "first");
  zip.Add("dir/empty", "");
  zip.Begin("dir/bytes", Crc32(std::string("\0\xFF\x81\n", 4)), 4);
  zip.Write(std::string("\0\xFF", 2));
  zip.Write("\x81\n");
  zip.End();
  zip.Finish();
  file.Close();
  EXPECT_EQ(RunPython(dir.Path(),
                      "import zipfile\n"
                      "z = zipfile.ZipFile('t.zip')\n"
                      "print(z.testzip())\n"
                      "for i in z.infolist(): print(i.filename, i.compress_type, i.date_time, z.read(i))\n"),
            "None\n"
            "a.txt 0 (1980, 1, 1, 0, 0, 0) b'first'\n"
            "dir/empty 0 (1980, 1, 1, 0, 0, 0) b''\n"
            "dir/bytes 0 (1980, 1, 1, 0, 0, 0) b'\\x00\\xff\\x81\\n'\n");
}

// A CR becomes &#13; because an XML reader turns a literal CR into LF. NUL and ESC each become
// U+FFFD (EF BF BD), while DEL stays. Invalid UTF-8 is replaced byte by byte: the three-byte
// surrogate gives three replacements and the overlong form two. The U+FFFE sequence gives one.
TEST(Workbook, TextIsEscapedAndWhatXmlForbidsIsReplaced) {
  struct Case {
    std::string in;
    std::string out;
  } const cases[] = {
      {"<b>&\"", "&lt;b&gt;&amp;&quot;"},
      {"a\tb\nc\rd", "a\tb\nc&#13;d"},
      {std::string("\0\x1B\x7F", 3), "\xEF\xBF\xBD\xEF\xBF\xBD\x7F"},  // DEL is allowed in XML 1.0
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},                                // U+FFFE
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},        // a surrogate, byte by byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                        // an overlong "/"
      {"\xE5\x9C\xB0", "\xE5\x9C\xB0"},                                // 地
  };
  for (const Case& c : cases) EXPECT_EQ(XmlText(c.in), c.out) << c.in;
}

// The first finding has a position and details, so every numeric column gets a value. Decimals are
// digits with a scale: {30548, 2} is 305.48 and {-652, 2} is -6.52. The position is in thousandths
// and goes into the columns crosswise: its second value -35130149 becomes X座標 -35130.149, and its
// first becomes Y座標 -5190.0.
TEST(XlsxReport, OpenpyxlReadsEveryFindingOfTheCsvWithItsTypes) {
  if (!fs::exists(kPython)) GTEST_SKIP() << "no " << kPython;
  auto area = Parcel("area-mismatch", check::Severity::Error, "6-1",
                     toolkit::Sjis("地積 312 ㎡ と計算面積 305 ㎡ が違います"));
  area.position = check::MapPoint{-5190000, -35130149};
  auto details = std::make_shared<check::FindingDetails>();
  details->oazaName = toolkit::Sjis("見本");
  details->registeredArea = check::Decimal{31200, 2};
  details->computedArea = check::Decimal{30548, 2};
  details->areaDifference = check::Decimal{-652, 2};
  details->otherParcel = check::ParcelKey{"001", "02", "15-1"};
  area.details = details;
  // Texts a spreadsheet would take for a date, a number or a formula, and bytes XML forbids.
  std::vector<check::Finding> findings = {
      area,
      Parcel("duplicate-parcel", check::Severity::Warning, "15-1", "=HYPERLINK(\"http://x\")"),
      Parcel("bad-value", check::Severity::Warning, "0012", std::string("\x1B[2J\0<t>\x81", 9)),
      Parcel("bad-value", check::Severity::Info, "1E5", "+1-2"),
  };
  TempDir dir;
  // The last list describes the input files. MIHON.hed is present, with 71 bytes and 1 record
  // read. MIHON.cos is absent, with -1 for both numbers, and these come out in the summary sheet
  // as no cells.
  const ReportContents contents{toolkit::Sjis("見本地区"),
                                "MIHON",
                                findings,
                                nullptr,
                                {},
                                toolkit::Sjis("見本測量"),
                                "2026-12-17 09:30",
                                {{"MIHON.hed", true, 71, 1}, {"MIHON.cos", false, -1, -1}}};
  WriteReportFile(dir.Name("report.xlsx"), contents);
  WriteReportFile(dir.Name("report.csv"), contents);
  // Workbook rows become dicts keyed by the header cells and are paired in order with the CSV
  // rows, which are read as cp932. The key columns must be strings equal to the CSV text, so 6-1,
  // 0012 and 1E5 never become a date or a number. The 行 column must be numeric.
  const std::string read = RunPython(
      dir.Path(),
      "import csv, openpyxl\n"
      "wb = openpyxl.load_workbook('report.xlsx')\n"
      "print(wb.sheetnames)\n"
      "ws = wb['検査結果']\n"
      "print(ws.freeze_panes, ws.auto_filter.ref)\n"
      "head = [c.value for c in ws[1]]\n"
      "rows = [dict(zip(head, r)) for r in ws.iter_rows(min_row=2)]\n"
      "with open('report.csv', encoding='cp932', newline='') as f: lines = list(csv.DictReader(f))\n"
      "print(len(rows), len(lines))\n"
      "for row, line in zip(rows, lines):\n"
      "    for key in ('項目コード', '地番', '大字コード', '小字コード'):\n"
      "        assert row[key].data_type == 's' and row[key].value == line[key], (key, row[key].value, line[key])\n"
      "    assert row['行'].data_type == 'n' and str(row['行'].value) == line['行']\n"
      "first = rows[0]\n"
      "print([(k, first[k].value, first[k].data_type) for k in ('番号', '地番', '大字名', 'X座標', 'Y座標', '地積', "
      "'計算面積', '差', '相手の地番')])\n"
      "print([(r['内容'].value, r['内容'].data_type) for r in rows[1:]])\n"
      "print([ws.column_dimensions[c].width for c in 'AKX'])\n"
      "print([[c for c in r if c is not None] for r in wb['概要'].iter_rows(values_only=True) if any(r)][:9])\n");
  // A2 freezes the header row. A1:X5 filters the header plus four findings across 24 columns. On
  // the summary sheet, empty cells are dropped, so the missing file's row has two cells.
  EXPECT_EQ(
      read,
      "['検査結果', '概要']\n"
      "A2 A1:X5\n"
      "4 4\n"
      "[('番号', 1, 'n'), ('地番', '6-1', 's'), ('大字名', '見本', 's'), ('X座標', -35130.149, 'n'), "
      "('Y座標', -5190.0, 'n'), ('地積', 312.0, 'n'), ('計算面積', 305.48, 'n'), ('差', -6.52, 'n'), "
      "('相手の地番', '15-1', 's')]\n"
      // A formula stays text; a control byte is shown as 〓, as in the CSV (the
      // message's lone lead byte at its end is "?" already).
      "[('=HYPERLINK(\"http://x\")', 's'), ('〓[2J〓<t>?', 's'), ('+1-2', 's')]\n"
      "[7.0, 7.0, 43.0]\n"
      "[['調査地区名', '見本地区'], ['データセット', 'MIHON'], ['作成者', '見本測量'], ['検査日時', "
      "'2026-12-17 09:30'], ['プログラム', 'velmaran-convert " +
          std::string(ProgramVersion()) +
          "'], ['入力ファイル', '状態', '大きさ（バイト）', '読んだ記録'], ['MIHON.hed', '検査済', 71, 1], "
          "['MIHON.cos', '未検査（ファイルがありません）'], ['項目', '項目コード', 'エラー', '警告', '情報', "
          "'計']]\n");
}

// Each ItemTotal gives the count found and the count listed. The summary therefore reports 250000
// bad values while the list holds 2 of them, and the totals are 250001 found and 3 listed. The
// list has 5 rows: the header, three findings and a list-cut row. That last row names what was
// left out: 250000 - 2 = 249998.
TEST(XlsxReport, TheSummaryCountsEveryFindingAndSaysWhereTheListWasCut) {
  if (!fs::exists(kPython)) GTEST_SKIP() << "no " << kPython;
  const std::vector<check::Finding> findings = {Parcel("bad-value", check::Severity::Warning, "1", "a"),
                                                Parcel("bad-value", check::Severity::Warning, "2", "b"),
                                                Parcel("overlap", check::Severity::Error, "3", "c")};
  const std::vector<check::ItemTotal> found = {{"overlap", check::Severity::Error, 1, 1},
                                               {"bad-value", check::Severity::Warning, 250000, 2}};
  TempDir dir;
  WriteReportFile(dir.Name("report.xlsx"), ReportContents{"", "D", findings, nullptr, found, {}, {}, {}});
  // The summary says how many of each item the list holds; the list ends with
  // a row that says where it was cut, its columns otherwise empty.
  EXPECT_EQ(
      RunPython(
          dir.Path(),
          "import openpyxl\n"
          "book = openpyxl.load_workbook('report.xlsx')\n"
          "rows = [[c for c in r if c is not None] for r in "
          "book['概要'].iter_rows(values_only=True) if any(r)]\n"
          "for row in rows:\n"
          "    if row[0] in ('項目', '不正な値', '筆の重なり', '合計') or row[0].startswith('一覧'): print(row)\n"
          "listed = list(book['検査結果'].iter_rows(values_only=True))\n"
          "print(len(listed), [c for c in listed[-2] if c is not None][:2])\n"
          "print([(listed[0][i], c) for i, c in enumerate(listed[-1]) if c is not None])\n"),
      "['項目', '項目コード', 'エラー', '警告', '情報', '計', '一覧に載せた件数']\n"
      "['筆の重なり', 'overlap', 1, 0, 0, 1, 1]\n"
      "['不正な値', 'bad-value', 0, 250000, 0, 250000, 2]\n"
      "['合計', 1, 250000, 0, 250001, 3]\n"
      "['一覧には見つかった 250001 件のうち 3 件を載せています（項目ごとに最初のものから）。残りは、載せたものを"
      "直して検査し直すと示されます']\n"
      "5 [3, 'overlap']\n"
      "[('項目コード', 'list-cut'), ('項目', '一覧の打ち切り'), ('内容', '一覧には見つかった 250001 件のうち 3 件を"
      "載せています（項目ごとに最初のものから）。残りは、載せたものを直して検査し直すと示されます。載せていないもの: "
      "不正な値 (bad-value) 249998 件')]\n");
}

}  // namespace
}  // namespace velmaran::report
