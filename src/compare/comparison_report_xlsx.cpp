// The comparison as a workbook: a sheet of the changes with the CSV's
// columns, and a sheet of both deliveries and the counts of each kind.
#include <map>

#include "compare/comparison_report.h"
#include "report/finding_text.h"
#include "report/report_contents.h"
#include "report/workbook.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::compare {
namespace {

using report::Cell;
using report::Sheet;

// Input text at the workbook's edge: whole code page 932 characters, then
// UTF-8; no text, no cell, as the filter lists blanks.
Cell TextCell(std::string_view cp932) {
  if (cp932.empty()) return {};
  return Cell::Text(toolkit::Cp932ToUtf8Lossy(report::CleanCp932(cp932, true)));
}

// Makes a number cell from the decimal text that AppendMilli writes for the value in thousandths.
Cell MetresCell(int32_t milli) {
  std::string text;
  toolkit::AppendMilli(text, milli, 0);
  return Cell::Number(std::move(text));
}

Sheet ChangesSheet(const Comparison& comparison) {
  Sheet sheet;
  sheet.name = "変更";
  sheet.headerRow = true;
  // One width limit for each of the 16 columns of the header below.
  sheet.maxWidths = {8, 16, 12, 12, 12, 16, 16, 24, 40, 40, 14, 8, 8, 14, 14, 60};
  sheet.rows.reserve(comparison.changes.size() + 1);
  auto& header = sheet.rows.emplace_back();
  for (const char* column : {"番号", "変更種別", "対象", "大字コード", "小字コード", "地番", "筆界点名称",
                             "項目", "旧", "新", "ファイル", "旧の行", "新の行", "X座標", "Y座標", "内容"})
    header.push_back(Cell::Text(column));
  const size_t columns = header.size();
  int64_t number = 0;
  for (const Change& change : comparison.changes) {
    auto& row = sheet.rows.emplace_back();
    row.reserve(columns);
    // Numbered from 1 in the order of comparison.changes, like the HTML page's rows.
    row.push_back(Cell::Integer(++number));
    row.push_back(TextCell(ChangeKindName(change.kind)));
    row.push_back(TextCell(TargetName(change.target)));
    // Keys and values stay text whatever they look like: 地番 6-1 is no date, 0012 keeps its zeros.
    for (const std::string* text : {&change.key.oaza, &change.key.koaza, &change.key.lot, &change.pointName,
                                    &change.field, &change.oldValue, &change.newValue})
      row.push_back(TextCell(*text));
    row.push_back(TextCell(FileNameOf(change, comparison)));
    for (uint32_t line : {change.oldLine, change.newLine})
      row.push_back(line > 0 ? Cell::Integer(line) : Cell{});
    if (change.place) {
      // As on the HTML page, X座標 is place->y and Y座標 is place->x.
      row.push_back(MetresCell(change.place->y));
      row.push_back(MetresCell(change.place->x));
    } else {
      // Two empty cells keep 内容 in the last column.
      row.insert(row.end(), 2, Cell{});
    }
    row.push_back(TextCell(ContentText(change)));
  }
  return sheet;
}

Sheet SummarySheet(const Comparison& comparison) {
  Sheet sheet;
  sheet.name = "概要";
  sheet.maxWidths = {20, 30, 30};
  sheet.rows.push_back({Cell{}, Cell::Text("旧（先の納品）"), Cell::Text("新（直した納品）")});
  auto both = [&](const char* title, const std::string& olds, const std::string& news) {
    sheet.rows.push_back({Cell::Text(title), TextCell(olds), TextCell(news)});
  };
  both("調査地区名", comparison.oldName, comparison.newName);
  both("データセット", comparison.oldDataSet, comparison.newDataSet);
  both("作成年月", comparison.oldCreated, comparison.newCreated);
  sheet.rows.push_back({Cell::Text("比較日時"), Cell::Text(comparison.comparedAt)});
  sheet.rows.push_back(
      {Cell::Text("プログラム"), Cell::Text("velmaran-convert " + std::string(report::ProgramVersion()))});
  sheet.rows.emplace_back();

  // Ordered by target, then kind, in enum order. Only pairs that occur get a row, and every change
  // is counted, not only data changes.
  std::map<std::pair<Target, ChangeKind>, int64_t> counts;
  for (const Change& change : comparison.changes) ++counts[{change.target, change.kind}];
  sheet.rows.push_back({Cell::Text("対象"), Cell::Text("変更種別"), Cell::Text("件数")});
  for (const auto& [key, count] : counts)
    sheet.rows.push_back(
        {TextCell(TargetName(key.first)), TextCell(ChangeKindName(key.second)), Cell::Integer(count)});
  // This total is comparison.dataChanges, which can be less than the sum of the counts above.
  sheet.rows.push_back(
      {Cell::Text("データの変更"), Cell{}, Cell::Integer(static_cast<int64_t>(comparison.dataChanges))});
  if (comparison.hadRequest)
    sheet.rows.push_back({Cell::Text("うち依頼外の変更"), Cell{},
                          Cell::Integer(static_cast<int64_t>(comparison.unrequested))});
  return sheet;
}

}  // namespace

void WriteComparisonXlsx(toolkit::OutputFile& xlsx, const Comparison& comparison) {
  // The changes sheet comes first, then the summary.
  report::WriteWorkbook(xlsx, {ChangesSheet(comparison), SummarySheet(comparison)});
}

}  // namespace velmaran::compare
