/*
 * Writes a Comparison as a report file in the format the path's extension names, or as lines for a
 * terminal. WriteComparisonReport picks the format, creates the output file and hands it to the
 * CSV, JSON, HTML or XLSX writer. The CSV and JSON writers emit one row per change, in the list's
 * order and numbered from 1, with the file name from FileNameOf and 内容 from ContentText.
 * ChangeLine and ComparisonSummaryLines build code page 932 text for a terminal.
 */
#include "compare/comparison_report.h"

#include <map>

#include "report/csv_report.h"
#include "report/finding_text.h"
#include "report/json_text.h"
#include "report/report_file.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/run_error.h"

namespace velmaran::compare {
// Only the unrequested flag decides the prefix, so an unrequested change with empty content still
// gets it.
std::string ContentText(const Change& change) {
  return change.unrequested ? toolkit::Sjis("依頼外の変更: ") + change.content : change.content;
}

void WriteComparisonReport(const std::string& cp932Path, const Comparison& comparison,
                           toolkit::DiskSpace* disk) {
  // The format is found before Create, so an unknown extension throws without making a file.
  const std::optional<report::ReportFormat> format = report::ReportFormatOf(cp932Path);
  if (!format) {
    throw toolkit::RunError(
        toolkit::UserText::FromName(cp932Path) +
        toolkit::UserText::FromUtf8(": 比較結果のファイルの形式が分かりません。拡張子を .csv、.json、.html、"
                                    ".xlsx のどれかにしてください"));
  }
  toolkit::OutputFile file;
  file.Create(cp932Path, disk);
  switch (*format) {
    case report::ReportFormat::Csv: WriteComparisonCsv(file, comparison); break;
    case report::ReportFormat::Json: WriteComparisonJson(file, comparison); break;
    case report::ReportFormat::Html: WriteComparisonHtml(file, comparison); break;
    case report::ReportFormat::Xlsx: WriteComparisonXlsx(file, comparison); break;
  }
  file.Close();
}

void WriteComparisonCsv(toolkit::OutputFile& csv, const Comparison& comparison) {
  {
    // Its own scope ends the header's MidRow before any change row's MidRow is made on the same
    // file.
    toolkit::MidRow header(csv);
    for (const char* column :
         {"番号", "変更種別", "対象", "大字コード", "小字コード", "地番", "筆界点名称", "項目", "旧", "新",
          "ファイル", "旧の行", "新の行", "X座標", "Y座標", "内容"}) {
      header.Text(toolkit::Sjis(column));
    }
    header.End();
  }
  int64_t number = 0;
  for (const Change& change : comparison.changes) {
    toolkit::MidRow row(csv);
    // Numbers start at 1 and follow the changes' order, like the JSON's number.
    row.Int(++number);
    report::CsvTextCell(row, ChangeKindName(change.kind));
    report::CsvTextCell(row, TargetName(change.target));
    for (const std::string* text : {&change.key.oaza, &change.key.koaza, &change.key.lot, &change.pointName,
                                    &change.field, &change.oldValue, &change.newValue})
      report::CsvTextCell(row, *text);
    report::CsvTextCell(row, FileNameOf(change, comparison));
    // A line of 0 means the delivery has no such record, and it gives an empty cell rather than 0.
    for (uint32_t line : {change.oldLine, change.newLine}) {
      if (line > 0) row.Int(line);
      else row.Bare({});
    }
    // X座標 takes the place's y and Y座標 its x. Without a place both cells stay empty, so 内容 keeps
    // its column.
    if (change.place) row.Milli(change.place->y, 0).Milli(change.place->x, 0);
    else row.Bare({}).Bare({});
    report::CsvTextCell(row, ContentText(change));
    row.End();
  }
}

void WriteComparisonJson(toolkit::OutputFile& json, const Comparison& comparison) {
  using report::AppendJsonCp932;
  constexpr report::JsonPlace kFile = report::JsonPlace::File;
  std::string& out = json.Buffer();
  // Writes one delivery's object on its own line, ending with a comma because more members follow.
  auto delivery = [&](const char* name, const std::string& district, const std::string& dataSet) {
    out.append("  \"").append(name).append("\": {\"district\": ");
    AppendJsonCp932(out, district, kFile);
    out.append(", \"dataSet\": ");
    AppendJsonCp932(out, dataSet, kFile);
    out.append("},");
    json.EndLine();
  };
  json.Line("{");
  delivery("old", comparison.oldName, comparison.oldDataSet);
  delivery("new", comparison.newName, comparison.newDataSet);
  // changes counts only the data-change rows (dataChanges), not every entry of rows. unrequested
  // appears only when a request was given.
  out.append("  \"changes\": ");
  toolkit::AppendInt(out, static_cast<int64_t>(comparison.dataChanges));
  if (comparison.hadRequest) {
    out.append(",");
    json.EndLine();
    out.append("  \"unrequested\": ");
    toolkit::AppendInt(out, static_cast<int64_t>(comparison.unrequested));
  }
  out.append(",");
  json.EndLine();
  out.append("  \"rows\": [");
  // With no changes the array closes on the same line. Otherwise the rows follow, and the closing
  // bracket gets a line of its own after them.
  if (comparison.changes.empty()) out.append("]");
  json.EndLine();
  int64_t number = 0;
  for (const Change& change : comparison.changes) {
    out.append("    {\"number\": ");
    toolkit::AppendInt(out, ++number);
    out.append(", \"kind\": \"").append(ChangeKindKey(change.kind)).append("\", \"kindName\": ");
    AppendJsonCp932(out, ChangeKindName(change.kind), kFile);
    out.append(", \"target\": \"").append(TargetKey(change.target)).append("\", \"targetName\": ");
    AppendJsonCp932(out, TargetName(change.target), kFile);
    const std::pair<const char*, const std::string*> texts[] = {
        {"oaza", &change.key.oaza},   {"koaza", &change.key.koaza}, {"lot", &change.key.lot},
        {"point", &change.pointName}, {"field", &change.field},     {"old", &change.oldValue},
        {"new", &change.newValue}};
    for (const auto& [name, text] : texts) {
      out.append(", \"").append(name).append("\": ");
      AppendJsonCp932(out, *text, kFile);
    }
    out.append(", \"file\": ");
    AppendJsonCp932(out, FileNameOf(change, comparison), kFile);
    for (const auto& [name, line] :
         {std::pair{"oldLine", change.oldLine}, std::pair{"newLine", change.newLine}}) {
      out.append(", \"").append(name).append("\": ");
      if (line > 0) toolkit::AppendInt(out, line);
      else out.append("null");
    }
    out.append(", \"x\": ");
    // As in the CSV, the JSON's x is the place's y and its y is the place's x; a change with no
    // place gives null for both.
    if (change.place) report::AppendMetres(out, change.place->y);
    else out.append("null");
    out.append(", \"y\": ");
    if (change.place) report::AppendMetres(out, change.place->x);
    else out.append("null");
    out.append(", \"content\": ");
    AppendJsonCp932(out, change.content, kFile);
    if (change.beyondTolerance) out.append(", \"beyondTolerance\": true");
    // requested is written only for data-change rows of a comparison that had a request, and it is
    // true unless the row is marked unrequested.
    if (comparison.hadRequest && IsDataChange(change))
      out.append(", \"requested\": ").append(change.unrequested ? "false" : "true");
    // number already counts this row, so only the last row ends without a comma.
    out.append(static_cast<size_t>(number) < comparison.changes.size() ? "}," : "}");
    json.EndLine();
  }
  if (!comparison.changes.empty()) json.Line("  ]");
  json.Line("}");
}

std::string ChangeLine(const Change& change, const Comparison& comparison) {
  std::string line = ChangeKindName(change.kind) + " " + TargetName(change.target);
  const std::string file = FileNameOf(change, comparison);
  // The key is shown when its lot or oaza is set. For example, oaza "1", an empty koaza and lot
  // "23" append " 1,,23".
  if (!change.key.lot.empty() || !change.key.oaza.empty())
    line += " " + change.key.oaza + "," + change.key.koaza + "," + change.key.lot;
  if (!change.pointName.empty()) line += " " + change.pointName;
  if (!change.field.empty()) line += " " + change.field;
  // The arrow is shown when either value is set, so a value that only appears reads with an empty
  // left side.
  if (!change.oldValue.empty() || !change.newValue.empty())
    line += ": " + change.oldValue + toolkit::Sjis(" → ") + change.newValue;
  if (!file.empty()) {
    line += " (" + file;
    // Each line number is shown only when it is not 0, so a removed record shows only 旧.
    if (change.oldLine) line += toolkit::Sjis(" 旧 ") + std::to_string(change.oldLine);
    if (change.newLine) line += toolkit::Sjis(" 新 ") + std::to_string(change.newLine);
    line += ")";
  }
  if (!change.content.empty() || change.unrequested) line += " " + ContentText(change);
  return report::TerminalText(line);
}

std::vector<std::string> ComparisonSummaryLines(const Comparison& comparison) {
  // The map orders the counts by Target, then ChangeKind, in their enums' declaration order. It
  // counts every row, findings and requests included, while the total below counts data changes
  // only.
  std::map<std::pair<Target, ChangeKind>, size_t> counts;
  for (const Change& change : comparison.changes) ++counts[{change.target, change.kind}];
  std::vector<std::string> lines;
  lines.push_back(toolkit::Sjis("種別ごとの件数:"));
  for (const auto& [key, count] : counts)
    lines.push_back("  " + TargetName(key.first) + " " + ChangeKindName(key.second) + ": " +
                    std::to_string(count) + toolkit::Sjis(" 件"));
  std::string total = toolkit::Sjis("変更: ") + std::to_string(comparison.dataChanges) + toolkit::Sjis(" 件");
  // The unrequested count is added only when a request was given, as in the JSON.
  if (comparison.hadRequest)
    total += toolkit::Sjis("（うち依頼外の変更 ") + std::to_string(comparison.unrequested) +
             toolkit::Sjis(" 件）");
  lines.push_back(total);
  return lines;
}

}  // namespace velmaran::compare
