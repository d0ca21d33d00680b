#include "layers/map_file.h"

#include "codes/code_lists.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

void WriteHeader(OutputFile& mif, const CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys,
                 {
                     "  地図番号 Char(30)",    "  縮尺  Integer",
                     "  図郭左下X座標  Float", "  図郭左下Y座標  Float",
                     "  図郭左上X座標  Float", "  図郭左上Y座標  Float",
                     "  図郭右上Ｘ座標 Float", "  図郭右上Ｙ座標 Float",
                     "  図郭右下Ｘ座標 Float", "  図郭右下Ｙ座標 Float",
                     "  実施機関名 Char(60)",  "  実施区分C Smallint",
                     "  実施区分 CHAR(30)",    "  地図番号の新旧区分C Smallint",
                     "  調査年月1 Char(12)",   "  測図年月1 Char(12)",
                     "  調査年月2 Char(12)",   "  測図年月2 Char(12)",
                     "  調査年月3 Char(12)",   "  測図年月3 Char(12)",
                     "  調査年月4 Char(12)",   "  測図年月4 Char(12)",
                     "  調査年月5 Char(12)",   "  測図年月5 Char(12)",
                     "  調査年月6 Char(12)",   "  測図年月6 Char(12)",
                     "  調査年月7 Char(12)",   "  測図年月7 Char(12)",
                     "  調査年月8 Char(12)",   "  測図年月8 Char(12)",
                 });
}

// One vertex line of the frame: the survey Y first, then the survey X.
void WriteCorner(OutputFile& mif, double x, double y) {
  std::string& out = mif.Buffer();
  AppendCoordinate(out, y, 13);
  out.push_back(' ');
  AppendCoordinate(out, x, 13);
  mif.EndLine();
}

}  // namespace

bool ConvertMapFile(const Session& session, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!OpenInput(reader, run, inputPath)) return false;

  LayerPair map;
  map.Open(run, "Map");
  run.AppendMapTable("Map");
  WriteHeader(map.Mif, run.CoordSys());

  std::string pen = "Pen (1,2,";
  AppendInt(pen, session.Styles.LineColours.SheetFrame);
  pen.push_back(')');

  std::string_view line;
  while (reader.ReadLine(line)) {
    MidRow row(map.Mid);
    row.Text(SplitField(line));  // 地図番号
    row.Bare(SplitField(line));  // 縮尺
    // Corners in field order: lower left, upper left, upper right, lower right, each X then Y.
    double corners[8];
    for (double& corner : corners) corner = CoordinateColumn(row, SplitField(line));
    row.Text(SplitField(line));  // 実施機関名
    CodeWithLabel(row, SplitField(line), 0, MapSource);
    row.Bare(SplitField(line));  // 地図番号の新旧区分C
    for (int yearMonth = 0; yearMonth < 16; ++yearMonth) row.Text(SplitField(line));
    row.End();

    map.Mif.Line("Region  1");
    map.Mif.Line("     4");
    for (size_t corner = 0; corner < 4; ++corner)
      WriteCorner(map.Mif, corners[2 * corner], corners[2 * corner + 1]);
    map.Mif.Line(pen);
    map.Mif.Line("Brush (1,0,16777215)");
  }
  map.Close();
  return true;
}

}  // namespace velmaran
