#include "report/csv_report.h"

#include "report/finding_fields.h"
#include "report/finding_summary.h"
#include "report/finding_text.h"
#include "report/list_cut.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"

namespace velmaran::report {
namespace {

// Beginnings that make a spreadsheet read a cell as a formula.
bool StartsLikeFormula(std::string_view text) {
  static const std::string_view kAscii = "=+-@\t\r";
  if (!text.empty() && kAscii.find(text[0]) != std::string_view::npos) return true;
  for (std::string_view fullWidth : {"\x81\x81", "\x81\x7B", "\x81\x7C", "\x81\x97"}) {  // ＝＋－＠
    if (text.starts_with(fullWidth)) return true;
  }
  return false;
}

void WriteHeaderRow(toolkit::OutputFile& csv) {
  toolkit::MidRow row(csv);
  for (const char* column : {"項目コード", "項目", "重要度", "ファイル", "行", "大字コード", "小字コード",
                             "地番", "筆界点名称", "X座標", "Y座標", "内容"}) {
    row.Text(toolkit::Sjis(column));
  }
  for (Field field : kAddedFields) row.Text(toolkit::Sjis(FieldTitle(field)));
  row.End();
}

// The row below the last finding where the list was cut: text columns quoted
// and empty, number columns empty, as a finding without them has.
void WriteListCutRow(toolkit::OutputFile& csv, const std::string& cp932Text) {
  toolkit::MidRow row(csv);
  CsvTextCell(row, kListCutCode);
  CsvTextCell(row, toolkit::Sjis(kListCutItemName));
  for (int text = 0; text < 2; ++text) CsvTextCell(row, {});  // 重要度, ファイル
  row.Bare({});                                               // 行
  for (int text = 0; text < 4; ++text) CsvTextCell(row, {});  // the key and the point
  row.Bare({}).Bare({});                                      // the coordinates
  CsvTextCell(row, cp932Text);
  for (size_t added = 0; added < std::size(kAddedFields); ++added) row.Bare({});
  row.End();
}

}  // namespace

void CsvTextCell(toolkit::MidRow& row, std::string_view cp932) {
  std::string clean = CleanCp932(cp932, true);
  if (StartsLikeFormula(clean)) clean.insert(0, 1, '\'');
  row.Text(clean);
}

void WriteCsvReport(toolkit::OutputFile& csv, std::span<const check::Finding> findings,
                    std::span<const check::ItemTotal> found) {
  WriteHeaderRow(csv);
  const ItemNames names;
  const check::ParcelKey noKey;
  int64_t number = 0;
  for (const check::Finding& finding : findings) {
    ++number;
    toolkit::MidRow row(csv);
    for (std::string_view text : {finding.code, names.OfItem(finding.code),
                                  names.OfSeverity(finding.severity), std::string_view(finding.file)}) {
      CsvTextCell(row, text);
    }
    if (finding.line > 0) row.Int(finding.line);
    else row.Bare({});
    const check::ParcelKey& key = finding.parcel ? *finding.parcel : noKey;
    for (const std::string* text : {&key.oaza, &key.koaza, &key.lot, &finding.pointName})
      CsvTextCell(row, *text);
    // Three decimals, no padding (a width of 0).
    if (finding.position) row.Milli(finding.position->y, 0).Milli(finding.position->x, 0);
    else row.Bare({}).Bare({});
    CsvTextCell(row, finding.message.Bytes());
    // The columns added later, after the first twelve that scripts may read by place.
    for (Field field : kAddedFields) {
      const FieldValue value = ValueOf(finding, number, field, names);
      switch (value.kind) {
        case FieldValue::Kind::None: row.Bare({}); break;
        case FieldValue::Kind::Text: CsvTextCell(row, value.value); break;
        case FieldValue::Kind::Number: row.Bare(value.value); break;
      }
    }
    row.End();
  }
  if (found.empty()) return;  // the list is all there is
  if (const std::string cut = ListCutRowText(SummarizeFindings(findings, found)); !cut.empty())
    WriteListCutRow(csv, cut);
}

}  // namespace velmaran::report
