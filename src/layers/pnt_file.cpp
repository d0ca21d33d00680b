#include "layers/pnt_file.h"

#include "codes/code_lists.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/point_object.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

void WriteHeader(OutputFile& mif, const CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys,
                 {
                     "  筆界点名称 Char(30)",
                     "  X座標  Float",
                     "  Y座標  Float",
                     "  標高   Float",
                     "  筆界点区分C  Smallint",
                     "  筆界点区分  CHAR(6)",
                     "  標識区分C Smallint",
                     "  標識区分 CHAR(10)",
                     "  材質区分C Smallint",
                     "  材質区分 CHAR(14)",
                     "  測量年月 Char(12)",
                     "  測定方式C Smallint",
                     "  測定方式 CHAR(18)",
                     "  数値取得方法C Smallint",
                     "  数値取得方法 CHAR(18)",
                     "  図根点等の兼用 Char(30)",
                 });
}

}  // namespace

bool ConvertPntFile(Session& session, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!OpenInput(reader, run, inputPath)) return false;
  session.Points.ClearPoints();

  LayerPair pnt;
  pnt.Open(run, "Pnt");
  run.AppendMapTable("Pnt");
  WriteHeader(pnt.Mif, run.CoordSys());

  std::string_view line;
  while (reader.ReadLine(line)) {
    MidRow row(pnt.Mid);
    const std::string_view name = SplitField(line);
    row.Text(name);
    const double x = CoordinateColumn(row, SplitField(line));
    const double y = CoordinateColumn(row, SplitField(line));
    row.Bare(SplitField(line));  // 標高
    CodeWithLabel(row, SplitField(line), 1, BoundaryPointKind);
    CodeWithLabel(row, SplitField(line), 0, MarkerKind);
    CodeWithLabel(row, SplitField(line), 0, MarkerMaterial);
    row.Text(SplitField(line));  // 測量年月
    CodeWithLabel(row, SplitField(line), 0, SurveyMethod);
    CodeWithLabel(row, SplitField(line), 1, AcquisitionMethod);
    row.Text(SplitField(line));  // 図根点等の兼用
    row.End();

    WritePointLine(pnt.Mif, x, y);
    pnt.Mif.Line("    Symbol (40,0,4)");
    // The map x is the easting (Y座標), the map y the northing (X座標).
    session.Points.AddPoint(name, static_cast<int32_t>(ToMilli(y)), static_cast<int32_t>(ToMilli(x)));
  }
  pnt.Close();
  return true;
}

void SortPoints(Session& session) { session.Points.SortPoints(); }

}  // namespace velmaran
