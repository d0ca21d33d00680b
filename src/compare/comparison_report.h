#pragma once
// The reports of a comparison: one row a change, in the format the report's
// name asks for, and the lines a terminal shows.
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "toolkit/disk_space.h"
#include "toolkit/output_file.h"

namespace velmaran::compare {

// Writes the report: .csv, .json, .html, .htm or .xlsx by the name's extension, in
// any letter case. Another name stops with a RunError before a file is made;
// so does a failure to write, naming the file.
void WriteComparisonReport(const std::string& cp932Path, const Comparison& comparison,
                           toolkit::DiskSpace* disk = nullptr);

// Code page 932, CR LF, quoted texts; columns 番号, 変更種別, 対象, 大字コード,
// 小字コード, 地番, 筆界点名称, 項目, 旧, 新, ファイル, 旧の行, 新の行, X座標,
// Y座標, 内容. A change no request asked for begins its 内容 with "依頼外の変更: ".
void WriteComparisonCsv(toolkit::OutputFile& csv, const Comparison& comparison);
// UTF-8 JSON: both deliveries, the counts and the rows.
void WriteComparisonJson(toolkit::OutputFile& json, const Comparison& comparison);
// The page of the two deliveries on one map (comparison_report_html.cpp).
void WriteComparisonHtml(toolkit::OutputFile& html, const Comparison& comparison);
// A workbook of a sheet 変更 with the CSV's columns (keys and values as text
// cells, lines and coordinates as numbers) and a sheet 概要 of both
// deliveries and the counts of each kind (comparison_report_xlsx.cpp).
void WriteComparisonXlsx(toolkit::OutputFile& xlsx, const Comparison& comparison);

// The row's 内容: a change no request asked for begins with "依頼外の変更: ".
std::string ContentText(const Change& change);

// Code page 932 lines for a terminal: one a change, then the counts.
std::string ChangeLine(const Change& change, const Comparison& comparison);
std::vector<std::string> ComparisonSummaryLines(const Comparison& comparison);

}  // namespace velmaran::compare
