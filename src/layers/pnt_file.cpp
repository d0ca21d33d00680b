/*
 * Converts each boundary point record into one attribute row of the layer Pnt and one Point object
 * drawn with a fixed symbol. It also enters each point's name and map coordinates into the run's
 * point registry, in record order. SortPoints sorts that registry afterward, for the lookups of
 * later layers.
 */
#include "layers/pnt_file.h"

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/point_object.h"
#include "records/column_lines.h"
#include "records/pnt_records.h"
#include "records/record_file.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {
namespace {

void WriteHeader(toolkit::OutputFile& mif, const toolkit::CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys, records::ColumnLines(records::PntPoint::kFields));
}

}  // namespace

bool ConvertPntFile(const run::Session&, run::Run& run, const std::string& inputPath) {
  records::RecordFile<records::PntPoint> file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair pnt;
  pnt.Open(run, "Pnt");
  run.AppendMapTable("Pnt");
  WriteHeader(pnt.mif, run.CoordSys());

  using P = records::PntPoint;
  records::PointRecord point;
  while (file.Next(point)) {
    toolkit::MidRow row(pnt.mid);
    const std::string_view name = point[P::Name];
    row.Text(name);
    // CoordinateColumn writes the coordinate column and returns its value as a number, which the
    // Point line and the registry entry below both reuse.
    const double x = CoordinateColumn(row, point[P::X]);
    const double y = CoordinateColumn(row, point[P::Y]);
    row.Bare(point[P::Elevation]);
    CodeColumns(row, point, P::PointKind);
    CodeColumns(row, point, P::Marker);
    CodeColumns(row, point, P::Material);
    row.Text(point[P::Surveyed]);
    CodeColumns(row, point, P::Method);
    CodeColumns(row, point, P::Acquisition);
    row.Text(point[P::SharedWith]);
    row.End();

    layers::WritePointLine(pnt.mif, x, y);
    pnt.mif.Line("    Symbol (40,0,4)");
    // The map x is the easting (Y座標), the map y the northing (X座標).
    run.points.AddPoint(name, static_cast<int32_t>(toolkit::ToMilli(y)),
                        static_cast<int32_t>(toolkit::ToMilli(x)));
  }
  pnt.Close();
  return true;
}

// Kept as a separate step, so that sorting happens once after every point has been added rather
// than on each insertion.
void SortPoints(run::Run& run) { run.points.SortPoints(); }

}  // namespace velmaran::layers
