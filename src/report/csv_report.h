#pragma once
// The report for spreadsheets: code page 932, CR LF, one header row and one
// row a finding, as Excel reads a CSV file on a Japanese Windows.
#include <span>

#include "check/finding.h"
#include "check/finding_sink.h"
#include "toolkit/mid_row.h"
#include "toolkit/output_file.h"

namespace velmaran::report {

// Columns: 項目コード, 項目, 重要度, ファイル, 行, 大字コード, 小字コード, 地番,
// 筆界点名称, X座標, Y座標, 内容. Text columns are always quoted; 行 and the
// coordinates (metres, three decimals; X座標 the northing) are bare numbers,
// empty when the finding has none. A text that begins as a formula would
// ("=", "+", "-", "@", tab, CR, or their full-width forms) gets a "'" in
// front, so that Excel shows it instead of evaluating it. Where `found`
// (CheckResult::totals) counts more findings than the list holds, a last row
// says so (report/list_cut.h): 項目コード "list-cut", 項目 "一覧の打ち切り" and
// the note in 内容, every other column empty.
void WriteCsvReport(toolkit::OutputFile& csv, std::span<const check::Finding> findings,
                    std::span<const check::ItemTotal> found = {});

// A text cell as this report writes it: quoted with its quotes doubled,
// whole characters only, and a "'" in front of what would be a formula.
void CsvTextCell(toolkit::MidRow& row, std::string_view cp932);

}  // namespace velmaran::report
