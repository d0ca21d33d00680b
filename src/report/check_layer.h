#pragma once
// The findings as a MapInfo point layer, <prefix>Check.mif/.mid, to open
// over the parcels: one point a finding that has a place, its position or a
// point inside the parcel it is about; the others are only in the reports.
#include <span>
#include <string_view>

#include "check/finding.h"
#include "toolkit/disk_space.h"
#include "toolkit/layer_files.h"

namespace velmaran::report {

// Columns 番号 Integer (the finding's number in the reports), 項目コード
// Char(32), 項目 Char(60), 重要度 Char(6), ファイル Char(254), 行 Integer (0:
// none), 大字コード Char(10), 小字コード Char(10), 地番 Char(60), 筆界点名称
// Char(30), 内容 Char(254).
// A text longer than its column is cut at a character boundary; bytes that
// are no character become "〓" and line breaks blanks, so every row stays one
// line. Each point's symbol is coloured by severity (red, orange, blue).
void WriteCheckLayer(std::string_view folder, std::string_view prefix, const toolkit::CoordSysLine& coordSys,
                     std::span<const check::Finding> findings, toolkit::DiskSpace* disk = nullptr);

}  // namespace velmaran::report
