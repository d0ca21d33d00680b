/*
 * Writes the HTML report as one page with its style sheet, script and data inside. WriteHtmlReport
 * counts every finding first. It then trims the list the page carries with PageFindings and builds
 * the HtmlMap over that trimmed list, so the i-th finding of the data block and the map's i-th
 * finding are the same one. The page is written top to bottom into the file's buffer: head, header
 * with totals, summary table, an empty list table, the map section, a JSON data block, and last
 * the script. The data block and the map write the buffer out as they grow.
 */
#include "report/html_report.h"

#include "check/check_items.h"
#include "report/console_summary.h"
#include "report/finding_summary.h"
#include "report/finding_text.h"
#include "report/html_assets.h"
#include "report/html_map.h"
#include "report/html_text.h"
#include "report/json_text.h"
#include "report/page_findings.h"
#include "report/report_contents.h"
#include "toolkit/number_format.h"

namespace velmaran::report {
namespace {

constexpr JsonPlace kScript = JsonPlace::ScriptElement;

// A value of the address after "#": every byte but letters, digits and "-_.~" percent-encoded.
std::string FragmentValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Every byte outside the unreserved set becomes %HH on its own, so a code page 932 code is
  // encoded byte by byte; "A 1" becomes "A%201".
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

// A count of the summary table: a link that filters the list to it, or a grey 0.
void AppendCountCell(std::string& out, int64_t count, std::string_view code, std::string_view severity) {
  if (count == 0) {
    out.append("<td class=\"n zero\">0</td>");
    return;
  }
  std::string fragment;
  // The fragment names the code, the severity or both. An item's error cell gives
  // "code=X&severity=error" and its total cell only "code=X". The footer's cells give only a
  // severity, and the footer total gives an empty fragment, so its link is just "#".
  if (!code.empty()) fragment.append("code=").append(FragmentValue(code));
  if (!severity.empty()) {
    if (!fragment.empty()) fragment.push_back('&');
    fragment.append("severity=").append(severity);
  }
  out.append("<td class=\"n\"><a href=\"#");
  AppendHtmlText(out, fragment);
  out.append("\">");
  toolkit::AppendInt(out, count);
  out.append("</a></td>");
}

// Three severity cells in kSeverities order, then the row's total.
void AppendCountCells(std::string& out, const SeverityCounts& counts, std::string_view code) {
  for (check::Severity severity : kSeverities) {
    AppendCountCell(out, counts[SeverityIndex(severity)], code, SeverityKey(severity));
  }
  AppendCountCell(out, Total(counts), code, {});
}

void AppendHead(std::string& out, const ReportContents& contents) {
  out.append("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n");
  // Only the page's own style sheet and script, by their digests; nothing from the network, no
  // form, no other base for links.
  out.append("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src '")
      .append(kHtmlReportStyleSource)
      .append("'; script-src '")
      .append(kHtmlReportScriptSource)
      .append("'; base-uri 'none'; form-action 'none'\">\n");
  // The title carries the district name and, in parentheses, the data set name, each only when it
  // is not empty.
  out.append("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>検査結果");
  if (!contents.districtName.empty()) {
    out.append(" ");
    AppendHtmlCp932(out, contents.districtName);
  }
  if (!contents.dataSetName.empty()) {
    out.append(" (");
    AppendHtmlCp932(out, contents.dataSetName);
    out.append(")");
  }
  // The style is written inline, and the digest in the Content-Security-Policy above has to match
  // these exact bytes, or the browser will not apply the style.
  out.append("</title>\n<style>").append(kHtmlReportStyle).append("</style>\n</head>\n");
}

// What a correction request states about the check: when, by which program, whose data.
void AppendFacts(std::string& out, const ReportContents& contents) {
  out.append("<dl id=\"facts\">");
  // Empty values are skipped, so a missing date or author leaves no empty row; cp932 selects which
  // converter escapes the value.
  const auto fact = [&out](std::string_view title, std::string_view value, bool cp932) {
    if (value.empty()) return;
    out.append("<dt>").append(title).append("</dt><dd>");
    if (cp932) AppendHtmlCp932(out, value);
    else AppendHtmlText(out, value);
    out.append("</dd>");
  };
  fact("検査日時", contents.checkedAt, false);
  // This fact always has a value, so the list never comes out empty.
  fact("プログラム", "velmaran-convert " + std::string(ProgramVersion()), false);
  fact("作成者", contents.author, true);
  out.append("</dl>\n");
}

// The input files: each with its size, or 未検査 where it was not there.
void AppendInputs(std::string& out, const ReportContents& contents) {
  if (contents.inputs.empty()) return;
  out.append("<details id=\"input-files\"><summary>入力ファイル（");
  toolkit::AppendInt(out, static_cast<int64_t>(contents.inputs.size()));
  out.append("）</summary>\n");
  out.append(
      "<table id=\"inputs\">\n<thead><tr><th>入力ファイル</th><th>状態</th><th class=\"n\">大きさ（バイト）</th>"
      "<th class=\"n\">読んだ記録</th></tr></thead>\n<tbody>\n");
  for (const InputFileFacts& input : contents.inputs) {
    out.append(input.present ? "<tr><td>" : "<tr class=\"missing\"><td>");
    AppendHtmlCp932(out, input.name);
    out.append(input.present ? "</td><td>検査済</td><td class=\"n\">"
                             : "</td><td>未検査（ファイルがありません）</td><td class=\"n\">");
    // A negative size or record count means unknown and leaves the cell empty.
    if (input.bytes >= 0) toolkit::AppendInt(out, input.bytes);
    out.append("</td><td class=\"n\">");
    if (input.records >= 0) toolkit::AppendInt(out, input.records);
    out.append("</td></tr>\n");
  }
  out.append("</tbody></table>\n</details>\n");
}

void AppendHeader(std::string& out, const ReportContents& contents, const FindingSummary& summary) {
  out.append("<body>\n<header>\n<h1>検査結果");
  if (!contents.districtName.empty()) {
    out.append(": ");
    AppendHtmlCp932(out, contents.districtName);
  }
  if (!contents.dataSetName.empty()) {
    out.append("<span class=\"data-set\">");
    AppendHtmlCp932(out, contents.dataSetName);
    out.append("</span>");
  }
  out.append("</h1>\n");
  AppendFacts(out, contents);
  out.append("<p id=\"totals\">");
  for (check::Severity severity : kSeverities) {
    // Error comes first in kSeverities, so the separator goes only before the later severities.
    if (severity != check::Severity::Error) out.append("、");
    out.append(check::SeverityName(severity)).append(" <b>");
    // These are the summary's totals, which count every finding found when the check's totals were
    // given, not just those listed.
    toolkit::AppendInt(out, summary.totals[SeverityIndex(severity)]);
    out.append("</b> 件");
  }
  out.append("</p>\n</header>\n");
}

// The items with findings and their counts; the items without any in one line below.
void AppendSummary(std::string& out, const FindingSummary& summary, const ReportContents& contents) {
  out.append("<section id=\"summary-section\">\n<h2>項目別の件数</h2>\n");
  std::string clean;
  // Without any finding, one sentence replaces the table; the clean items below are still listed.
  if (Total(summary.totals) == 0) {
    out.append("<p id=\"no-findings\">検査で見つかった項目はありません。</p>\n");
  } else {
    out.append(
        "<table id=\"summary\">\n<thead><tr><th>項目</th><th>項目コード</th><th class=\"n e\">エラー</th>"
        "<th class=\"n w\">警告</th><th class=\"n i\">情報</th><th class=\"n\">計</th></tr></thead>\n<tbody>\n");
    for (const ItemCounts& item : summary.items) {
      if (Total(item.counts) == 0) continue;
      out.append("<tr><td>");
      AppendHtmlText(out, item.utf8Name);
      out.append("</td><td>");
      AppendHtmlCp932(out, item.code);
      out.append("</td>");
      AppendCountCells(out, item.counts, item.code);
      out.append("</tr>\n");
    }
    out.append("</tbody>\n<tfoot><tr><th colspan=\"2\">合計</th>");
    // No code is given here, so the footer's links filter by severity alone.
    AppendCountCells(out, summary.totals, {});
    out.append("</tr></tfoot>\n</table>\n");
  }
  for (const ItemCounts& item : summary.items) {
    if (Total(item.counts) != 0) continue;
    clean.append(clean.empty() ? "" : "、");
    // An item without a known name shows its code instead.
    if (item.utf8Name.empty()) AppendHtmlCp932(clean, item.code);
    else AppendHtmlText(clean, item.utf8Name);
  }
  // A file that was not there was not checked: its items are no clean items.
  std::string missing;
  for (const InputFileFacts& input : contents.inputs) {
    if (input.present) continue;
    if (!missing.empty()) missing.append("、");
    AppendHtmlCp932(missing, input.name);
  }
  if (!clean.empty()) {
    out.append("<p id=\"clean-items\" class=\"note\">見つからなかった項目: ").append(clean);
    // When files are missing, the clean list adds that their items were not looked at.
    if (!missing.empty()) out.append("（未検査のファイル ").append(missing).append(" の分は調べていません）");
    out.append("</p>\n");
  }
  if (!missing.empty())
    out.append("<p id=\"unchecked\" class=\"unchecked\">未検査: ")
        .append(missing)
        .append("（ファイルがありません）</p>\n");
  AppendInputs(out, contents);
  out.append("</section>\n");
}

void AppendListSection(std::string& out, const std::string& cutNote) {
  out.append("<section id=\"list-section\">\n<h2>検査結果の一覧</h2>\n");
  // Where the check or the page cut the list, the page says so (the counts above are whole).
  if (const std::string& note = cutNote; !note.empty()) {
    out.append("<p id=\"list-cut\" class=\"note\">");
    AppendHtmlCp932(out, note);
    out.append("</p>\n");
  }
  // The findings table is written with an empty body; the page's findings are held only in the
  // report-data block.
  out.append(
      "<div class=\"filters\">\n"
      "<label>項目 <select id=\"filter-code\"><option value=\"\">すべての項目</option></select></label>\n"
      "<label>重要度 <select id=\"filter-severity\"><option value=\"\">すべて</option>"
      "<option value=\"error\">エラー</option><option value=\"warning\">警告</option>"
      "<option value=\"info\">情報</option></select></label>\n"
      "<label>検索 <input type=\"search\" id=\"search\" placeholder=\"地番・筆界点名称\"></label>\n"
      "<span id=\"shown-count\"></span>\n</div>\n"
      "<button type=\"button\" id=\"from-top\" hidden>先頭から表示</button>\n"
      "<table id=\"findings\"><thead><tr>"
      "<th data-key=\"number\" class=\"n\">番号</th><th data-key=\"severity\">重要度</th>"
      "<th data-key=\"item\">項目</th><th data-key=\"file\">ファイル</th>"
      "<th data-key=\"line\" class=\"n\">行</th><th data-key=\"oaza\" title=\"大字コード\">大字</th>"
      "<th data-key=\"koaza\" title=\"小字コード\">小字</th><th data-key=\"lot\">地番</th>"
      "<th data-key=\"point\" title=\"筆界点名称\">筆界点</th><th data-key=\"x\" class=\"n\">X座標</th>"
      "<th data-key=\"y\" class=\"n\">Y座標</th><th data-key=\"message\">内容</th>"
      "</tr></thead>\n<tbody></tbody></table>\n"

      "<button type=\"button\" id=\"more\" hidden>さらに表示</button>\n"
      "<noscript><p>一覧と地図を使うには JavaScript を有効にしてください。</p></noscript>\n</section>\n");
}

void AppendMapSection(std::string& out, const HtmlMap& map) {
  out.append("<section id=\"map-section\">\n<h2>地図</h2>\n");
  // Without any vertex or place there is no canvas, only a note.
  if (!map.HasExtent()) {
    out.append("<p class=\"note\">地図に描く筆も位置のある項目もありません。</p>\n");
  } else {
    out.append(
        "<div class=\"map-tools\"><button type=\"button\" id=\"zoom-in\">拡大</button>"
        "<button type=\"button\" id=\"zoom-out\">縮小</button>"
        "<button type=\"button\" id=\"zoom-all\">全体</button><span class=\"legend\">"
        "<span class=\"e\">エラー</span><span class=\"w\">警告</span><span class=\"i\">情報</span>"
        "</span></div>\n");
    out.append("<canvas id=\"map\"></canvas>");
    out.append(
        "\n<p class=\"note\">ホイールで拡大・縮小、ドラッグで移動します。印か塗られた筆を選ぶと、その項目を示します。"
        "一覧で絞り込んだ項目だけを描きます。拡大すると地番を表示します。");
    // Written only when HtmlMap rounded the rings to whole metres.
    if (map.OutlinesRounded()) out.append("筆の数が多いため、外形は 1 m 単位に丸めて描いています。");
    out.append("</p>\n");
  }
  out.append(
      "<div id=\"detail\"><p class=\"note\">一覧の行を選ぶと、その項目を地図に示します。</p></div>\n</section>\n");
}

// The item's position in the items array of the data block, so each finding row refers to its item
// by number.
size_t ItemIndex(const FindingSummary& summary, std::string_view code) {
  for (size_t i = 0; i < summary.items.size(); ++i) {
    if (summary.items[i].code == code) return i;
  }
  return 0;  // every code of the findings is in the summary
}

// Writes the separating comma before the value, since every text follows some earlier field of its
// row.
void AppendText(std::string& out, std::string_view cp932) {
  out.push_back(',');
  AppendJsonCp932(out, cp932, kScript);
}

// Written into the file as it grows: the map and the list may be tens of megabytes.
void AppendData(toolkit::OutputFile& html, const ReportContents& contents, const FindingSummary& summary,
                const HtmlMap& map) {
  std::string& out = html.Buffer();
  // JSON inside a script element of type application/json, which the browser does not run; its
  // strings are escaped for that place. Each item is [code, name, errors, warnings, infos].
  out.append("<script type=\"application/json\" id=\"report-data\">{\"items\":[");
  for (size_t i = 0; i < summary.items.size(); ++i) {
    const ItemCounts& item = summary.items[i];
    if (i > 0) out.push_back(',');
    out.push_back('[');
    AppendJsonCp932(out, item.code, kScript);
    out.push_back(',');
    AppendJsonString(out, item.utf8Name, kScript);
    for (int64_t count : item.counts) {
      out.push_back(',');
      toolkit::AppendInt(out, count);
    }
    out.push_back(']');
  }
  out.append("],\n\"map\":");
  if (map.HasExtent()) map.AppendJson(html);
  else out.append("null");
  out.append(",\n\"findings\":[");
  // Used for a finding without a parcel, which gives three empty key texts.
  const check::ParcelKey noKey;
  for (size_t i = 0; i < contents.findings.size(); ++i) {
    const check::Finding& finding = contents.findings[i];
    const check::ParcelKey& key = finding.parcel ? *finding.parcel : noKey;
    // Each finding is one array: item index, severity index, file, line (0 for none), oaza, koaza,
    // lot, point name, X and Y, message, map place, parcel indices, oaza name, koaza name, and the
    // other parcel as "oaza,koaza,lot".
    out.append(i == 0 ? "\n[" : ",\n[");
    toolkit::AppendInt(out, static_cast<int64_t>(ItemIndex(summary, finding.code)));
    out.push_back(',');
    toolkit::AppendInt(out, static_cast<int64_t>(SeverityIndex(finding.severity)));
    AppendText(out, finding.file);
    out.push_back(',');
    toolkit::AppendInt(out, finding.line > 0 ? finding.line : 0);
    AppendText(out, key.oaza);
    AppendText(out, key.koaza);
    AppendText(out, key.lot);
    AppendText(out, finding.pointName);
    if (finding.position) {
      // Coordinates are JSON strings that hold the metres text, with X taken from y as the
      // northing; both are empty strings when the finding has no position.
      out.append(",\"");
      AppendMetres(out, finding.position->y);
      out.append("\",\"");
      AppendMetres(out, finding.position->x);
      out.push_back('"');
    } else {
      out.append(",\"\",\"\"");
    }
    AppendText(out, finding.message.Bytes());
    out.push_back(',');
    // Index i serves the map as well, because the map was built over this same list.
    map.AppendJsonPlace(out, i);
    out.push_back(',');
    map.AppendJsonShapes(out, i);
    const check::FindingDetails* details = finding.details.get();
    AppendText(out, details ? std::string_view(details->oazaName) : std::string_view());
    AppendText(out, details ? std::string_view(details->koazaName) : std::string_view());
    const check::ParcelKey* other = details && details->otherParcel ? &*details->otherParcel : nullptr;
    // An empty string when the finding names no other parcel.
    AppendText(out, other ? other->oaza + "," + other->koaza + "," + other->lot : std::string());
    out.push_back(']');
    // Each finding may write the buffer out, so a long list goes to the file as it grows.
    html.WriteOutIfFull();
  }
  out.append("]}</script>\n");
}

}  // namespace

void WriteHtmlReport(toolkit::OutputFile& html, const ReportContents& whole) {
  // Counted over every finding, or from the check's totals when they are present, before the page
  // trims its list.
  const FindingSummary summary = SummarizeFindings(whole.findings, whole.found);
  // The page lists fewer findings than the CSV and the workbook carry; its counts stay whole.
  const PageFindings page(whole.findings);
  ReportContents contents = whole;
  // Only the page's copy is trimmed; whole stays as given.
  contents.findings = page.Listed();
  // The page's own cut wins; otherwise ListCutNote states a cut made by the check, and an empty
  // note means no cut.
  const std::string cutNote = page.Cut() ? PageCutNote(Total(summary.totals), summary.listed,
                                                       static_cast<int64_t>(contents.findings.size()))
                                         : ListCutNote(summary);
  const HtmlMap map(contents.outline, contents.findings);
  std::string& out = html.Buffer();
  AppendHead(out, contents);
  AppendHeader(out, contents, summary);
  out.append("<main>\n<div id=\"reading\">\n");
  AppendSummary(out, summary, contents);
  AppendListSection(out, cutNote);
  out.append("</div>\n");
  AppendMapSection(out, map);
  out.append("</main>\n");
  // Takes the file, not just the buffer, so the data can be written out as it grows.
  AppendData(html, contents, summary, map);
  // The script comes after the data block, so that block is already in the page when the script
  // runs.
  out.append("<script>").append(kHtmlReportScript).append("</script>\n</body>\n</html>");
  html.EndLine();
}

}  // namespace velmaran::report
