/*
 * Turns a finished comparison into the log lines and button targets the window shows. Every name
 * and line from the comparison is in code page 932 and passes through DisplayUtf8 before it joins
 * the summary. The report and its folder are converted to file-system names only when a report was
 * asked for.
 */
#include "window/comparison_result.h"

#include <algorithm>

#include "compare/comparison_report.h"
#include "toolkit/display_text.h"
#include "toolkit/file_name_text.h"
#include "toolkit/file_names.h"

namespace velmaran::window {

ComparisonResult SummariseComparison(const app::DeliveryComparisonFiles& files,
                                     const compare::Comparison& comparison) {
  ComparisonResult result;
  result.dataChanges = comparison.dataChanges;
  auto shown = [](const std::string& cp932) { return toolkit::DisplayUtf8(cp932); };
  std::vector<std::string>& lines = result.summary;
  // Zero changes give the no-change line; otherwise the count is spelled out, so 3 changes give
  // 変更が 3 件あります.
  lines.push_back(comparison.dataChanges == 0
                      ? "比べました。変更はありません。"
                      : "比べました。変更が " + std::to_string(comparison.dataChanges) + " 件あります。");
  lines.push_back("  先の納品: " + shown(files.oldHeader));
  lines.push_back("  直した納品: " + shown(files.newHeader));
  if (!files.requestedFile.empty()) lines.push_back("  補正指示: " + shown(files.requestedFile));
  if (files.reportName.empty()) {
    // Without a report the log is where the changes are read.
    const size_t listed = std::min(comparison.changes.size(), kChangesListedInLog);
    for (size_t i = 0; i < listed; ++i)
      lines.push_back("  " + shown(compare::ChangeLine(comparison.changes[i], comparison)));
    if (listed < comparison.changes.size()) {
      lines.push_back("  ほか " + std::to_string(comparison.changes.size() - listed) +
                      " 行（すべては報告書に書けます）");
    }
  }
  // The comparison's own summary lines come after any listed changes and before the report's name,
  // whether or not a report was written.
  for (const std::string& line : compare::ComparisonSummaryLines(comparison))
    lines.push_back("  " + shown(line));
  if (!files.reportName.empty()) {
    lines.push_back("  報告書: " + shown(files.reportName));
    const std::string folder = toolkit::FolderPart(files.reportName);
    // The current folder when the report was named without one.
    result.reportFolder = toolkit::NativePath(folder.empty() ? std::string(".") : folder);
    result.report = toolkit::NativePath(files.reportName);
  }
  return result;
}

}  // namespace velmaran::window
