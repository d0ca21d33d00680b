/*
 * Builds the check report as a two-sheet workbook: a findings sheet made row by row as it is
 * written, and a summary sheet held whole. WriteXlsxReport summarizes the findings once, and both
 * the summary sheet and the cut-row text come from that summary. The findings source keeps
 * references to contents, names and cutText, and all three live until WriteWorkbook returns. Code
 * page 932 text from the input becomes UTF-8 cell by cell through Utf8.
 */
#include "report/xlsx_report.h"

#include "report/console_summary.h"
#include "report/finding_fields.h"
#include "report/finding_summary.h"
#include "report/finding_text.h"
#include "report/list_cut.h"
#include "report/workbook.h"
#include "toolkit/cp932.h"

namespace velmaran::report {
namespace {

// Input text at the workbook's edge: whole code page 932 characters, then UTF-8.
std::string Utf8(std::string_view cp932) { return toolkit::Cp932ToUtf8Lossy(CleanCp932(cp932, true)); }

Cell CellOf(const FieldValue& value) {
  switch (value.kind) {
    // A None value becomes an empty cell, which writes nothing. A number is passed on as text, and
    // one that is not a plain decimal is written as a text cell.
    case FieldValue::Kind::None: return {};
    case FieldValue::Kind::Text: return Cell::Text(Utf8(value.value));
    case FieldValue::Kind::Number: return Cell::Number(value.value);
  }
  return {};
}

// One row a finding, made as it is written: the list may be long. Where the
// list was cut, a last row says so.
SheetSource FindingsSheet(const ReportContents& contents, const ItemNames& names,
                          const std::string& cutText) {
  SheetSource sheet;
  sheet.name = "検査結果";
  sheet.headerRow = true;
  for (Field field : kCorrectionFields)
    sheet.maxWidths.push_back(field == Field::Message ? 90 : field == Field::Item ? 36 : 24);
  const size_t findings = contents.findings.size();
  // One header row, one row per finding, and a last row only when there is cut text: 3 findings
  // and a cut give 5 rows, with row 4 the cut row.
  sheet.rows = findings + 1 + (cutText.empty() ? 0 : 1);
  // The lambda holds references, so contents, names and cutText must outlive the source. Rows 1 to
  // findings show finding row - 1 and pass row on as its 1-based number.
  sheet.fill = [&contents, &names, &cutText, findings](size_t row, std::vector<Cell>& cells) {
    for (Field field : kCorrectionFields) {
      if (row == 0) cells.push_back(Cell::Text(std::string(FieldTitle(field))));
      else if (row > findings) cells.push_back(CellOf(ListCutValue(field, cutText)));
      else
        cells.push_back(CellOf(ValueOf(contents.findings[row - 1], static_cast<int64_t>(row), field, names)));
    }
  };
  return sheet;
}

Sheet SummarySheet(const ReportContents& contents, const FindingSummary& summary) {
  Sheet sheet;
  sheet.name = "概要";
  sheet.maxWidths = {28, 50, 14, 14, 12, 12};
  auto line = [&](std::string title, Cell value) {
    sheet.rows.push_back({Cell::Text(std::move(title)), std::move(value)});
  };
  line("調査地区名", Cell::Text(Utf8(contents.districtName)));
  line("データセット", Cell::Text(Utf8(contents.dataSetName)));
  line("作成者", Cell::Text(Utf8(contents.author)));
  line("検査日時", Cell::Text(contents.checkedAt));
  line("プログラム", Cell::Text("velmaran-convert " + std::string(ProgramVersion())));
  // An empty row writes a row element with no cells, leaving a blank line between sections.
  sheet.rows.emplace_back();

  if (!contents.inputs.empty()) {
    sheet.rows.push_back({Cell::Text("入力ファイル"), Cell::Text("状態"), Cell::Text("大きさ（バイト）"),
                          Cell::Text("読んだ記録")});
    for (const InputFileFacts& input : contents.inputs) {
      std::vector<Cell> row{Cell::Text(Utf8(input.name)),
                            Cell::Text(input.present ? "検査済" : "未検査（ファイルがありません）")};
      // A negative size or record count is shown as an empty cell.
      row.push_back(input.bytes >= 0 ? Cell::Integer(input.bytes) : Cell{});
      row.push_back(input.records >= 0 ? Cell::Integer(input.records) : Cell{});
      sheet.rows.push_back(std::move(row));
    }
    sheet.rows.emplace_back();
  }

  // Every finding found, where the check listed fewer; the sheet then says so
  // below the counts, and how many of each item the list holds.
  const bool cut = summary.listed < Total(summary.totals);
  sheet.rows.push_back({Cell::Text("項目"), Cell::Text("項目コード"), Cell::Text("エラー"),
                        Cell::Text("警告"), Cell::Text("情報"), Cell::Text("計")});
  // A cut list gives the header a seventh column, capped at 16 after the six given widths, and
  // every count row its listed number.
  if (cut) {
    sheet.maxWidths.push_back(16);
    sheet.rows.back().push_back(Cell::Text("一覧に載せた件数"));
  }
  // Each count row holds the per-severity counts in SeverityCounts order, then their total, then
  // the listed count only when the list was cut, so rows stay as wide as the header.
  auto counts = [cut](std::vector<Cell>& row, const SeverityCounts& severity, int64_t listed) {
    for (int64_t count : severity) row.push_back(Cell::Integer(count));
    row.push_back(Cell::Integer(Total(severity)));
    if (cut) row.push_back(Cell::Integer(listed));
  };
  for (const ItemCounts& item : summary.items) {
    std::vector<Cell> row{Cell::Text(std::string(item.utf8Name)), Cell::Text(Utf8(item.code))};
    counts(row, item.counts, item.listed);
    sheet.rows.push_back(std::move(row));
  }
  // The total row leaves the item-code column empty.
  std::vector<Cell> total{Cell::Text("合計"), Cell{}};
  counts(total, summary.totals, summary.listed);
  sheet.rows.push_back(std::move(total));
  if (const std::string note = ListCutNote(summary); !note.empty()) {
    sheet.rows.emplace_back();
    sheet.rows.push_back({Cell::Text(Utf8(note))});
  }
  return sheet;
}

}  // namespace

void WriteXlsxReport(toolkit::OutputFile& xlsx, const ReportContents& contents) {
  const ItemNames names;
  const FindingSummary counts = SummarizeFindings(contents.findings, contents.found);
  // The cut row's text is made only when contents.found is not empty; otherwise the findings sheet
  // has no cut row.
  const std::string cutText = contents.found.empty() ? std::string() : ListCutRowText(counts);
  const Sheet summary = SummarySheet(contents, counts);
  // summary is a local Sheet that SourceOf refers to, and it lives until WriteWorkbook returns.
  WriteWorkbook(xlsx, {FindingsSheet(contents, names, cutText), SourceOf(summary)});
}

}  // namespace velmaran::report
