/*
 * Writes the findings as a MapInfo layer pair: the .mif gets the header with the coordinate system
 * and eleven columns, then one point and one symbol line per finding that has a place, while the
 * .mid gets the matching data row. Findings are numbered by their position in the whole list, so
 * skipped findings still use up a number and the layer's numbers match the reports. Each text is
 * cleaned and cut to its column's byte width before it is written. Both files are closed together
 * once every finding has been seen.
 */
#include "report/check_layer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "check/check_items.h"
#include "report/finding_text.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/output_file.h"

namespace velmaran::report {
namespace {

void WriteHeader(toolkit::OutputFile& mif, const toolkit::CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys,
                 {
                     "  番号 Integer",
                     "  項目コード Char(32)",
                     "  項目 Char(60)",
                     "  重要度 Char(6)",
                     "  ファイル Char(254)",
                     "  行 Integer",
                     "  大字コード Char(10)",
                     "  小字コード Char(10)",
                     "  地番 Char(60)",
                     "  筆界点名称 Char(30)",
                     "  内容 Char(254)",
                 });
}

// Cleaning happens before the cut, so the width limits the bytes actually written rather than the
// bytes of the input.
void FittedText(toolkit::MidRow& row, std::string_view cp932, size_t width) {
  const std::string clean = CleanCp932(cp932, false);
  row.Text(CutToBytes(clean, width));
}

// As the boundary point layer writes its points: easting first, three
// decimals right-aligned in 13 characters, a blank kept between the two.
void WritePoint(toolkit::OutputFile& mif, check::MapPoint position) {
  // The two numbers are appended straight into the file's buffer, so the first number's end is
  // known as an offset before the second is added.
  std::string& out = mif.Buffer();
  out.append("Point ");
  toolkit::AppendMilli(out, position.x, 13);
  const size_t secondStart = out.size();
  toolkit::AppendMilli(out, position.y, 13);
  // A coordinate that fills all 13 characters has no leading blank: for example -12345678.901 is
  // exactly 13 characters, so a blank is inserted here to keep the two numbers apart.
  if (out[secondStart] != ' ') out.insert(secondStart, 1, ' ');
  mif.EndLine();
}

// Filled circles: red errors, orange warnings, blue notes.
constexpr std::string_view kSymbols[] = {"    Symbol (34,16711680,12)", "    Symbol (34,16744448,12)",
                                         "    Symbol (34,255,12)"};

}  // namespace

void WriteCheckLayer(std::string_view folder, std::string_view prefix, const toolkit::CoordSysLine& coordSys,
                     std::span<const check::Finding> findings, toolkit::DiskSpace* disk) {
  toolkit::OutputFile mif;
  toolkit::OutputFile mid;
  mif.Create(toolkit::LayerFileName(folder, prefix, "Check", ".mif"), disk);
  mid.Create(toolkit::LayerFileName(folder, prefix, "Check", ".mid"), disk);
  WriteHeader(mif, coordSys);
  const check::ParcelKey noKey;
  const ItemNames names;
  int64_t number = 0;
  for (const check::Finding& finding : findings) {
    ++number;  // as the reports number the findings, those without a place among them
    // A finding's own position wins over the point inside its parcel; a finding with neither is
    // left out of the layer but has still been counted.
    const std::optional<check::MapPoint>& place = finding.position ? finding.position : finding.figurePlace;
    if (!place) continue;
    const check::ParcelKey& key = finding.parcel ? *finding.parcel : noKey;
    toolkit::MidRow row(mid);
    row.Int(number);
    FittedText(row, finding.code, 32);
    FittedText(row, names.OfItem(finding.code), 60);
    row.Text(names.OfSeverity(finding.severity));
    FittedText(row, finding.file, 254);
    // The column is Integer, so the line is clamped into the 32-bit range; a negative line becomes
    // 0, the same as no line.
    row.Int(std::clamp<int64_t>(finding.line, 0, INT32_MAX));
    FittedText(row, key.oaza, 10);
    FittedText(row, key.koaza, 10);
    FittedText(row, key.lot, 60);
    FittedText(row, finding.pointName, 30);
    FittedText(row, finding.message.Bytes(), 254);
    row.End();
    WritePoint(mif, *place);
    mif.Line(kSymbols[SeverityIndex(finding.severity)]);
  }
  // Both files are closed only after the loop, so the .mif points and the .mid rows stay paired
  // one to one.
  toolkit::CloseTogether(mif, mid);
}

}  // namespace velmaran::report
