/*
 * Converts the map sheet file into the Map layer. Each sheet gives one MID row and one four-corner
 * Region, drawn with the session's sheet-frame pen and a fixed brush. The corner fields are
 * written to the row and parsed in the same pass, and the parsed values are then reused for the
 * geometry.
 */
#include "layers/map_file.h"

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "records/column_lines.h"
#include "records/map_records.h"
#include "records/record_file.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {
namespace {

void WriteHeader(toolkit::OutputFile& mif, const toolkit::CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys, records::ColumnLines(records::MapSheet::kFields));
}

// One vertex line of the frame: the survey Y first, then the survey X.
void WriteCorner(toolkit::OutputFile& mif, double x, double y) {
  std::string& out = mif.Buffer();
  // The survey Y becomes the MIF x value and the survey X the MIF y value, so the frame lines up
  // with the other layers' axes.
  toolkit::AppendCoordinate(out, y, 13);
  out.push_back(' ');
  toolkit::AppendCoordinate(out, x, 13);
  mif.EndLine();
}

}  // namespace

bool ConvertMapFile(const run::Session& session, run::Run& run, const std::string& inputPath) {
  records::RecordFile<records::MapSheet> file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair map;
  map.Open(run, "Map");
  run.AppendMapTable("Map");
  WriteHeader(map.mif, run.CoordSys());

  std::string pen = "Pen (1,2,";
  toolkit::AppendInt(pen, session.styles.lineColours.sheetFrame);
  pen.push_back(')');

  using M = records::MapSheet;
  records::SheetRecord sheet;
  while (file.Next(sheet)) {
    toolkit::MidRow row(map.mid);
    row.Text(sheet[M::Number]);
    row.Bare(sheet[M::Scale]);
    // Corners in field order: lower left, upper left, upper right, lower right, each X then Y.
    double corners[M::kCorners];
    // CoordinateColumn both writes each corner field to the row and parses it. A field that is no
    // usable number stops the run.
    for (size_t corner = 0; corner < M::kCorners; ++corner)
      corners[corner] = CoordinateColumn(row, sheet.fields[M::LowerLeftX + corner]);
    row.Text(sheet[M::Agency]);
    CodeColumns(row, sheet, M::Source);
    row.Bare(sheet[M::Generation]);
    for (size_t yearMonth = 0; yearMonth < M::kYearMonths; ++yearMonth)
      row.Text(sheet.fields[M::Surveyed1 + yearMonth]);
    row.End();

    map.mif.Line("Region  1");
    map.mif.Line("     4");
    // corners holds X,Y pairs in field order, so corner 2 (upper right) reads entries 4 and 5.
    for (size_t corner = 0; corner < 4; ++corner)
      WriteCorner(map.mif, corners[2 * corner], corners[2 * corner + 1]);
    map.mif.Line(pen);
    map.mif.Line("Brush (1,0,16777215)");
  }
  map.Close();
  return true;
}

}  // namespace velmaran::layers
