/*
 * Writes the JSON report into the output file's buffer, a line at a time: the district and data
 * set names, then the summary of counts by item and severity, then one object per listed finding.
 * Code page 932 fields become UTF-8 JSON strings as they are appended, and each element ends its
 * own line through EndLine, with a comma after every element but the last.
 */
#include "report/json_report.h"

#include "check/check_items.h"
#include "report/finding_fields.h"
#include "report/finding_summary.h"
#include "report/finding_text.h"
#include "report/json_text.h"
#include "toolkit/number_format.h"

namespace velmaran::report {
namespace {

// Every string here goes into a .json file of its own, so none needs the extra escaping of a
// script element.
constexpr JsonPlace kFile = JsonPlace::File;

void AppendCounts(std::string& out, const SeverityCounts& counts) {
  for (check::Severity severity : kSeverities) {
    // No comma comes before the Error entry, so the counts are well formed with Error first in
    // kSeverities, as in "error": 2, "warning": 0, "info": 5; an item's line appends its own ", "
    // before them.
    if (severity != check::Severity::Error) out.append(", ");
    out.push_back('"');
    out.append(SeverityKey(severity)).append("\": ");
    toolkit::AppendInt(out, counts[SeverityIndex(severity)]);
  }
}

// Writes the key with its leading comma; an absent value is null rather than an empty string, so a
// script can tell the two apart.
void AppendTextOrNull(std::string& out, std::string_view key, std::string_view cp932, bool present) {
  out.append(", \"").append(key).append("\": ");
  if (present) AppendJsonCp932(out, cp932, kFile);
  else out.append("null");
}

void WriteSummary(toolkit::OutputFile& json, const FindingSummary& summary) {
  std::string& out = json.Buffer();
  out.append("  \"summary\": {\"total\": {");
  AppendCounts(out, summary.totals);
  out.append("}, \"items\": [");
  json.EndLine();
  for (size_t i = 0; i < summary.items.size(); ++i) {
    const ItemCounts& item = summary.items[i];
    out.append("    {\"code\": ");
    AppendJsonCp932(out, item.code, kFile);
    out.append(", \"name\": ");
    AppendJsonString(out, item.utf8Name, kFile);
    out.append(", ");
    AppendCounts(out, item.counts);
    out.append(", \"listed\": ");
    toolkit::AppendInt(out, item.listed);
    out.append(i + 1 < summary.items.size() ? "}," : "}");
    json.EndLine();
  }
  out.append("  ], \"listed\": ");
  toolkit::AppendInt(out, summary.listed);
  // The listed count is compared with every finding found: 100000 listed of 195012 found gives
  // true, and all listed gives false.
  out.append(", \"truncated\": ")
      .append(summary.listed < Total(summary.totals) ? "true" : "false")
      .append("},");
  json.EndLine();
}

void WriteFinding(std::string& out, const check::Finding& finding, int64_t number, const ItemNames& names) {
  const check::CheckItem* item = check::FindCheckItem(finding.code);
  out.append("    {\"code\": ");
  AppendJsonCp932(out, finding.code, kFile);
  out.append(", \"name\": ");
  AppendJsonString(out, item == nullptr ? std::string_view() : item->utf8Name, kFile);
  out.append(", \"severity\": \"").append(SeverityKey(finding.severity)).append("\", \"severityName\": ");
  AppendJsonString(out, check::SeverityName(finding.severity), kFile);
  AppendTextOrNull(out, "file", finding.file, !finding.file.empty());
  out.append(", \"line\": ");
  if (finding.line > 0) toolkit::AppendInt(out, finding.line);
  else out.append("null");
  const bool hasKey = finding.parcel.has_value();
  AppendTextOrNull(out, "oaza", hasKey ? finding.parcel->oaza : "", hasKey);
  AppendTextOrNull(out, "koaza", hasKey ? finding.parcel->koaza : "", hasKey);
  AppendTextOrNull(out, "lot", hasKey ? finding.parcel->lot : "", hasKey);
  AppendTextOrNull(out, "point", finding.pointName, !finding.pointName.empty());
  // The JSON "x" is written from position->y and the JSON "y" from position->x.
  if (finding.position) {
    out.append(", \"x\": ");
    AppendMetres(out, finding.position->y);
    out.append(", \"y\": ");
    AppendMetres(out, finding.position->x);
  } else {
    out.append(", \"x\": null, \"y\": null");
  }
  out.append(", \"message\": ");
  AppendJsonCp932(out, finding.message.Bytes(), kFile);
  // The keys added later, after those scripts may already read.
  for (Field field : kAddedFields) {
    // ValueOf gives each added field a kind: None writes null, Text is code page 932 made into a
    // JSON string, and Number is appended as it stands, already formatted.
    const FieldValue value = ValueOf(finding, number, field, names);
    out.append(", \"").append(FieldKey(field)).append("\": ");
    switch (value.kind) {
      case FieldValue::Kind::None: out.append("null"); break;
      case FieldValue::Kind::Text: AppendJsonCp932(out, value.value, kFile); break;
      case FieldValue::Kind::Number: out.append(value.value); break;
    }
  }
  out.push_back('}');
}

}  // namespace

void WriteJsonReport(toolkit::OutputFile& json, const ReportContents& contents) {
  std::string& out = json.Buffer();
  json.Line("{");
  out.append("  \"district\": ");
  AppendJsonCp932(out, contents.districtName, kFile);
  out.append(",");
  json.EndLine();
  out.append("  \"dataSet\": ");
  AppendJsonCp932(out, contents.dataSetName, kFile);
  out.append(",");
  json.EndLine();
  // When contents.found is not empty it gives the counts of every finding found, so the summary
  // stays whole where the list of findings was cut.
  WriteSummary(json, SummarizeFindings(contents.findings, contents.found));
  json.Line("  \"findings\": [");
  // One ItemNames serves every finding's added fields; findings are numbered from 1 in list order.
  const ItemNames names;
  for (size_t i = 0; i < contents.findings.size(); ++i) {
    WriteFinding(out, contents.findings[i], static_cast<int64_t>(i + 1), names);
    if (i + 1 < contents.findings.size()) out.push_back(',');
    json.EndLine();
  }
  json.Line("  ]");
  json.Line("}");
}

}  // namespace velmaran::report
