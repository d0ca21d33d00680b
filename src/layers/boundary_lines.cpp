/*
 * Writes the PLin layer. Each boundary segment becomes one MID row, holding its kind and label,
 * and one MIF Line object followed by its pen. The pen lines are built once in the constructor
 * from the session's line colours. Open must run before WriteHeader and Write, and Close runs
 * last.
 */
#include "layers/boundary_lines.h"

#include <iterator>

#include "records/column_lines.h"
#include "records/pol_records.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"

namespace velmaran::layers {
namespace {

// The label of a kind; the empty text for the unlabelled ones.
const std::string& KindLabel(int kind) {
  // Indexed by kind, so a kind outside 0 to 6 falls back to entry 0. Kinds 7 to 9 have pens but no
  // label, so their rows carry the empty text.
  static const std::string labels[] = {
      "",                             // 0
      toolkit::Sjis("筆界線"),        // 1
      toolkit::Sjis("字界線"),        // 2
      toolkit::Sjis("大字界線"),      // 3
      toolkit::Sjis("市区町村界線"),  // 4
      toolkit::Sjis("区切線"),        // 5
      toolkit::Sjis("鎖線"),          // 6
  };
  constexpr int labelled = static_cast<int>(std::size(labels));
  return kind >= 0 && kind < labelled ? labels[kind] : labels[0];
}

void AppendEnd(std::string& out, int32_t x, int32_t y) {
  toolkit::AppendMilli(out, x, 11);
  out.push_back(' ');
  toolkit::AppendMilli(out, y, 11);
}

}  // namespace

BoundaryLineLayer::BoundaryLineLayer(const run::LineColourTable& colours) {
  // Kinds 7 to 9 have fixed colours, not taken from the settings.
  const int32_t kindColours[kTypedKinds] = {
      0,
      colours.parcelBoundary,
      colours.azaBoundary,
      colours.oazaBoundary,
      colours.municipalBoundary,
      colours.dividingLine,
      colours.chainLine,
      65535,
      8421376,
      32896,
  };
  // For example, kind 8 gets "   Pen (2,2,8421376)". penLines_[0] ends in ",0)" and also serves
  // every kind outside 0 to 9.
  for (int kind = 0; kind < kTypedKinds; ++kind) {
    std::string& line = penLines_[static_cast<size_t>(kind)];
    line = "   Pen (2,2,";
    toolkit::AppendInt(line, kindColours[kind]);
    line.push_back(')');
  }
}

void BoundaryLineLayer::Open(run::Run& run) { pair_.Open(run, "PLin"); }

void BoundaryLineLayer::WriteHeader(const toolkit::CoordSysLine& coordSys) {
  // The table has a single column, the segment kind, whose layout is taken from the polygon vertex
  // record.
  const records::FieldLayout kind[] = {records::PolVertex::kFields[records::PolVertex::SegmentKind]};
  toolkit::WriteMifHeader(pair_.mif, &coordSys, records::ColumnLines(kind));
}

void BoundaryLineLayer::Write(std::span<const BoundarySegment> segments) {
  for (const BoundarySegment& segment : segments) {
    // For example, kind 65535 arrives as -1 in 16 bits, so its row gets -1 and the empty label.
    toolkit::MidRow(pair_.mid).Int(segment.kind).Text(KindLabel(segment.kind)).End();

    std::string& out = pair_.mif.Buffer();
    out.append("Line ");
    AppendEnd(out, segment.x1, segment.y1);
    out.push_back(' ');
    AppendEnd(out, segment.x2, segment.y2);
    pair_.mif.EndLine();
    // A negative kind, or one of 10 or more, takes the kind-0 pen, just as KindLabel gives it the
    // unlabelled entry.
    const bool typed = segment.kind >= 0 && segment.kind < kTypedKinds;
    pair_.mif.Line(penLines_[typed ? static_cast<size_t>(segment.kind) : 0]);
  }
}

void BoundaryLineLayer::Close() { pair_.Close(); }

}  // namespace velmaran::layers
