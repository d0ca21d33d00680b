/*
 * Builds the success summary of an interactive conversion. It takes the names derived from the
 * header and workspace and the check report's name, repeats each warning and adds the check's
 * counts, converting everything from code page 932 for display. It also fills in the folder and
 * report that the result buttons open.
 */
#include "window/run_result.h"

#include "run/run_state.h"
#include "toolkit/display_text.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"

namespace velmaran::window {

RunResult SummariseRun(const std::string& cp932Header, const std::string& cp932Workspace,
                       const std::vector<toolkit::UserText>& warnings, const app::CheckCounts& counts) {
  const run::RunNames names = run::DeriveRunNames(cp932Header, cp932Workspace);
  // The current folder when the workspace was named without one.
  const std::string folder = names.outputFolder.empty() ? std::string(".") : names.outputFolder;
  RunResult result;
  result.outputFolder = toolkit::NativePath(folder);
  // The report's name is appended to the output folder as it stands, with no separator added.
  // Unlike the folder above, an empty folder does not become ".".
  result.checkReport = toolkit::NativePath(names.outputFolder + app::ConversionReportName(names));
  auto shown = [](const std::string& cp932) { return toolkit::DisplayUtf8(cp932); };
  // The layer line shows the table prefix followed by ….mif and .mid rather than each layer's
  // name. The QGIS project is the workspace's name with its extension replaced by .qgs.
  result.summary = {
      "変換しました。",
      "  ワークスペース: " + shown(names.workspaceName),
      "  QGIS プロジェクト: " + shown(toolkit::ReplaceExtension(names.workspaceName, ".qgs")),
      "  レイヤ: " + shown(names.outputFolder + names.tablePrefix) + "….mif と .mid",
      "  検査結果: " + shown(names.outputFolder + app::ConversionReportName(names)) + "（エラー " +
          std::to_string(counts.errors) + " 件、警告 " + std::to_string(counts.warnings) + " 件、情報 " +
          std::to_string(counts.infos) + " 件）",
  };
  if (warnings.empty()) {
    result.summary.push_back("  変換の警告はありません。");
  } else {
    // The count line comes first and each warning follows it, indented deeper. The warnings arrive
    // without their mark.
    result.summary.push_back("  変換の警告 " + std::to_string(warnings.size()) + " 件:");
    for (const toolkit::UserText& warning : warnings)
      result.summary.push_back("    " + warning.DisplayUtf8());
  }
  return result;
}

}  // namespace velmaran::window
