#pragma once
// Findings as lines for a terminal or a run's progress, in code page 932 (the
// front end converts them for display). Control bytes of the input are
// written as "\xHH", so an escape sequence in a point name never reaches the
// terminal.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/finding_sink.h"
#include "report/finding_summary.h"
#include "toolkit/user_text.h"

namespace velmaran::report {

// "<file>:<line>: <重要度> <項目コード> 筆 <大字>,<小字>,<地番> 筆界点 <名称>: <内容>";
// the place, the key and the point are left out where the finding has none.
std::string FindingLine(const check::Finding& finding);

// "項目別の件数:" and a line for each item with findings ("  地積と計算面積の
// 不一致 (area-mismatch): エラー 2 件"), then "合計: エラー 3 件、警告 1 件、
// 情報 2 件" (the total alone when nothing was found), and where the list was
// cut a line that says so. The counts are `found` (CheckResult::totals) when given.
std::vector<std::string> SummaryLines(std::span<const check::Finding> findings,
                                      std::span<const check::ItemTotal> found = {});

// The line that ends a conversion's progress:
// "検査: エラー 3 件、警告 1 件、情報 2 件 (MIHONCheck.csv)".
toolkit::UserText RunSummaryLine(std::span<const check::Finding> findings, std::string_view cp932ReportName,
                                 std::span<const check::ItemTotal> found = {});

// Where the list was cut: "一覧には見つかった 1360000 件のうち 100000 件を
// 載せています（項目ごとに最初のものから）…"; empty when nothing was left out.
std::string ListCutNote(const FindingSummary& summary);

}  // namespace velmaran::report
