/*
 * Builds code page 932 text lines for the terminal: one line per finding, per-item and total
 * counts, a note when the list was cut, and the line that ends a run. Counts come from
 * SummarizeFindings, which uses the given totals instead of counting the listed findings. Text
 * taken from the input goes through TerminalText, while fixed Japanese text is converted with
 * Sjis.
 */
#include "report/console_summary.h"

#include "check/check_items.h"
#include "report/finding_summary.h"
#include "report/finding_text.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::report {
namespace {

// "エラー 3 件、警告 1 件"; severities without findings are left out unless all are wanted.
std::string CountsText(const SeverityCounts& counts, bool all) {
  std::string text;
  for (check::Severity severity : kSeverities) {
    const int64_t count = counts[SeverityIndex(severity)];
    if (count == 0 && !all) continue;
    // The separator goes only between entries: errors 3, warnings 0 and notes 2 with all false
    // give "エラー 3 件、情報 2 件".
    if (!text.empty()) text.append(toolkit::Sjis("、"));
    text.append(SeverityNameCp932(severity)).push_back(' ');
    toolkit::AppendInt(text, count);
    text.append(toolkit::Sjis(" 件"));
  }
  return text;
}

}  // namespace

std::string FindingLine(const check::Finding& finding) {
  std::string line;
  if (!finding.file.empty()) {
    line.append(TerminalText(finding.file));
    // A line of 0 or less is left out, which gives "file: " with no number.
    if (finding.line > 0) {
      line.push_back(':');
      toolkit::AppendInt(line, finding.line);
    }
    line.append(": ");
  }
  line.append(toolkit::Sjis(check::SeverityName(finding.severity))).push_back(' ');
  line.append(TerminalText(finding.code));
  if (finding.parcel) {
    line.append(toolkit::Sjis(" 筆 ")).append(TerminalText(finding.parcel->oaza)).push_back(',');
    line.append(TerminalText(finding.parcel->koaza)).push_back(',');
    line.append(TerminalText(finding.parcel->lot));
  }
  if (!finding.pointName.empty())
    line.append(toolkit::Sjis(" 筆界点 ")).append(TerminalText(finding.pointName));
  line.append(": ").append(TerminalText(finding.message.Bytes()));
  return line;
}

std::string ListCutNote(const FindingSummary& summary) {
  const int64_t found = Total(summary.totals);
  // The note is empty when nothing was left out, and SummaryLines tests for that empty string.
  if (summary.listed >= found) return {};
  return toolkit::Sjis("一覧には見つかった ") + std::to_string(found) + toolkit::Sjis(" 件のうち ") +
         std::to_string(summary.listed) +
         toolkit::Sjis(
             " 件を載せています（項目ごとに最初のものから）。残りは、載せたものを直して検査し直すと示されます");
}

std::vector<std::string> SummaryLines(std::span<const check::Finding> findings,
                                      std::span<const check::ItemTotal> found) {
  const FindingSummary summary = SummarizeFindings(findings, found);
  std::vector<std::string> lines;
  // The heading appears only when something was found, but the total line is always pushed, so an
  // empty run still shows zero counts.
  if (Total(summary.totals) > 0) lines.push_back(toolkit::Sjis("項目別の件数:"));
  for (const ItemCounts& item : summary.items) {
    if (Total(item.counts) == 0) continue;
    std::string line = "  ";
    // An item with a name shows as "name (code)"; one without a name shows only its code.
    if (!item.utf8Name.empty()) line.append(toolkit::Sjis(item.utf8Name)).append(" (");
    line.append(TerminalText(item.code));
    if (!item.utf8Name.empty()) line.push_back(')');
    line.append(": ").append(CountsText(item.counts, false));
    lines.push_back(std::move(line));
  }
  lines.push_back(toolkit::Sjis("合計: ") + CountsText(summary.totals, true));
  if (std::string note = ListCutNote(summary); !note.empty()) lines.push_back(std::move(note));
  return lines;
}

toolkit::UserText RunSummaryLine(std::span<const check::Finding> findings, std::string_view cp932ReportName,
                                 std::span<const check::ItemTotal> found) {
  const FindingSummary summary = SummarizeFindings(findings, found);
  std::string line = toolkit::Sjis("検査: ") + CountsText(summary.totals, true);
  if (!cp932ReportName.empty()) line.append(" (").append(TerminalText(cp932ReportName)).push_back(')');
  return toolkit::UserText::FromCp932(line);
}

}  // namespace velmaran::report
