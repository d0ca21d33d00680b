// The comparison's workbook (.xlsx), read back by an independent reader,
// Python's openpyxl: every row of the CSV report is a row of the sheet 変更,
// keys and values stay text (地番 6-1 is no date, 0012 keeps its zeros, a
// formula is no formula), lines and coordinates are numbers, the header row
// is frozen and filtered; the sheet 概要 names both deliveries and counts
// each kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compare/comparison_report.h"
#include "report/report_contents.h"
#include "test_support/files.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::compare {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

Change Row(ChangeKind kind, Target target, std::string lot, const std::string& field, std::string oldValue,
           std::string newValue) {
  Change change;
  change.kind = kind;
  change.target = target;
  change.key = check::ParcelKey{"001", "02", std::move(lot)};
  change.field = toolkit::Sjis(field);
  change.oldValue = std::move(oldValue);
  change.newValue = std::move(newValue);
  change.file = FileKind::Atr;
  change.hasFile = true;
  change.oldLine = 4;
  change.newLine = 5;
  return change;
}

TEST(CompareWorkbook, OpenpyxlReadsEveryRowOfTheCsvWithItsTypes) {
  if (!fs::exists(kPython)) GTEST_SKIP() << "no " << kPython;
  Comparison comparison;
  comparison.oldName = toolkit::Sjis("見本地区");
  comparison.newName = toolkit::Sjis("見本地区");
  comparison.oldDataSet = "MIHON";
  comparison.newDataSet = "MIHON2";
  comparison.oldCreated = "202401";
  comparison.newCreated = "202403";
  comparison.comparedAt = "2026-12-17 09:30";
  comparison.oldFiles[static_cast<size_t>(FileKind::Atr)] = "MIHON.atr";
  comparison.newFiles[static_cast<size_t>(FileKind::Atr)] = "MIHON2.atr";
  comparison.hadRequest = true;
  Change category = Row(ChangeKind::FieldChanged, Target::Parcel, "6-1", "地目", "1", "2");
  category.place = check::MapPoint{-5190000, -35130149};
  Change formula = Row(ChangeKind::FieldChanged, Target::Parcel, "0012", "所有者", "=HYPERLINK(\"http://x\")",
                       std::string("\x1B[2J\0<t>\x81", 9));
  formula.unrequested = true;
  Change added = Row(ChangeKind::Added, Target::Parcel, "1E5", "", "", "+1-2");
  added.oldLine = 0;
  Change finding;
  finding.kind = ChangeKind::FindingRemaining;
  finding.target = Target::Finding;
  finding.field = "area-mismatch";
  comparison.changes = {category, formula, added, finding};
  comparison.dataChanges = 3;
  comparison.unrequested = 1;

  testing::TempDir dir;
  WriteComparisonReport(dir.Name("report.xlsx"), comparison);
  WriteComparisonReport(dir.Name("report.csv"), comparison);
  testing::WriteFile(
      dir.Path() / "read.py",
      "import csv, openpyxl\n"
      "wb = openpyxl.load_workbook('report.xlsx')\n"
      "print(wb.sheetnames)\n"
      "ws = wb['変更']\n"
      "print(ws.freeze_panes, ws.auto_filter.ref)\n"
      "head = [c.value for c in ws[1]]\n"
      "rows = [dict(zip(head, r)) for r in ws.iter_rows(min_row=2)]\n"
      "with open('report.csv', encoding='cp932', newline='') as f: lines = list(csv.DictReader(f))\n"
      "print(head == list(lines[0].keys()), len(rows), len(lines))\n"
      "for row, line in zip(rows, lines):\n"
      "    for key in ('変更種別', '対象', '大字コード', '小字コード', '地番', '項目', '旧', '新', 'ファイル', '内容'):\n"
      "        value = row[key].value or ''\n"
      // The CSV's quote before a text a spreadsheet would take for a formula; a text cell needs none.
      "        expected = line[key][1:] if line[key][:2] in (\"'=\", \"'+\", \"'-\", \"'@\") else line[key]\n"
      "        assert value == expected, (key, value, line[key])\n"
      "        assert value == '' or row[key].data_type == 's', key\n"
      "    for key in ('番号', '旧の行', '新の行', 'X座標', 'Y座標'):\n"
      "        assert (row[key].value is None and line[key] == '') or row[key].data_type == 'n', key\n"
      "first = rows[0]\n"
      "print([(k, first[k].value) for k in ('番号', '地番', '旧の行', '新の行', 'X座標', 'Y座標')])\n"
      "print([(r['地番'].value, r['旧'].value, r['新'].value, r['内容'].value) for r in rows[1:3]])\n"
      "print([[c for c in r if c is not None] for r in wb['概要'].iter_rows(values_only=True) if any(r)])\n");
  const auto result = testing::RunCommand(std::string(kPython) + " read.py", dir.Path().string());
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(
      result.out,
      "['変更', '概要']\n"
      "A2 A1:P5\n"
      "True 4 4\n"
      "[('番号', 1), ('地番', '6-1'), ('旧の行', 4), ('新の行', 5), ('X座標', -35130.149), ('Y座標', "
      "-5190.0)]\n"
      // A formula stays text; a control or damaged byte is shown as 〓, as in the CSV.
      "[('0012', '=HYPERLINK(\"http://x\")', '〓[2J〓<t>〓', '依頼外の変更: '), ('1E5', None, '+1-2', None)]\n"
      "[['旧（先の納品）', '新（直した納品）'], ['調査地区名', '見本地区', '見本地区'], ['データセット', "
      "'MIHON', 'MIHON2'], ['作成年月', '202401', '202403'], ['比較日時', '2026-12-17 09:30'], "
      "['プログラム', 'velmaran-convert " +
          std::string(report::ProgramVersion()) +
          "'], ['対象', '変更種別', '件数'], ['筆', '追加', 1], ['筆', '属性の変更', 2], ['検査', '残存', "
          "1], ['データの変更', 3], ['うち依頼外の変更', 1]]\n");
}

}  // namespace
}  // namespace velmaran::compare
