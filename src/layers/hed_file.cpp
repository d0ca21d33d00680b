#include "layers/hed_file.h"

#include "layers/coord_sys_tables.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "toolkit/cp932.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

void WriteHeader(OutputFile& mif) {
  WriteMifHeader(mif, nullptr,
                 {
                     "  市区町村コード Integer",
                     "  市区町村名  Char(60)",
                     "  座標系  SmallInt",
                     "  変換情報 SmallInt",
                     "  作成者  CHAR(60)",
                     "  作成年月  CHAR(12)",
                     "  調査地区名 CHAR(60)",
                     "  作成面積 Float",
                     "  測地成果C Smallint",
                     "  測地成果 CHAR(16)",
                     "  バージョン Char(30)",
                 });
}

}  // namespace

bool ConvertHedFile(Session& /*session*/, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!OpenInput(reader, run, inputPath)) return false;

  LayerPair hed;
  hed.Open(run, "Hed");
  WriteHeader(hed.Mif);

  const std::string oldDatum = Sjis("明治成果");
  const std::string datum2000 = Sjis("測地成果２０００");

  std::string_view line;
  while (reader.ReadLine(line)) {
    line = TrimControls(line);
    if (line.empty()) continue;

    WriteNoneObject(hed.Mif);
    const int32_t municipality = FieldToInt(SplitField(line), 0);
    const std::string_view name = SplitField(line);
    const int32_t zone = FieldToInt(SplitField(line), 0);
    const std::string_view conversion = SplitField(line);
    const std::string_view creator = SplitField(line);
    const std::string_view created = SplitField(line);
    const std::string_view district = SplitField(line);
    const std::string_view area = SplitField(line);
    const int32_t datum = FieldToInt(SplitField(line), 0);
    const std::string_view version = SplitField(line);

    MidRow(hed.Mid)
        .Int(municipality)
        .Text(name)
        .Int(zone)
        .Bare(conversion)
        .Text(creator)
        .Text(created)
        .Text(district)
        .Bare(area.empty() ? std::string_view("0") : area)
        .Int(datum)
        .Text(datum == 1 ? oldDatum : datum2000)
        .Text(version)
        .End();

    run.Zone = PlaneZone{zone, datum};
    if (auto clause = CoordSysClause(zone, datum)) {
      run.CoordSysClause = *clause;
    } else {
      // No table entry: treat the data as a local system and say so.
      run.CoordSysClause = kLocalCoordSys;
      std::string note = Sjis("座標系 ");
      AppendInt(note, zone);
      note += Sjis(" は 0 から 19 の範囲外です。ローカル座標系として変換します");
      run.Log.AddWarning(note);
    }
  }
  hed.Close();
  if (run.CoordSysClause.empty()) {
    // Without a record the layers would declare no system at all, which no
    // reader takes.
    run.CoordSysClause = kLocalCoordSys;
    run.Log.AddWarning(inputPath + Sjis(" に地区の行がありません。ローカル座標系として変換します"));
  }
  return true;
}

DistrictHeader ReadDistrictHeader(const std::string& inputPath) {
  DistrictHeader header;
  RecordReader reader;
  if (!reader.Open(inputPath)) return header;
  std::string_view line;
  while (reader.ReadLine(line)) {
    line = TrimControls(line);
    if (line.empty()) continue;
    SplitField(line);
    const std::string_view municipality = SplitField(line);
    const int32_t zone = FieldToInt(SplitField(line), 0);
    SplitField(line);
    const std::string_view creator = SplitField(line);
    SplitField(line);
    const std::string_view district = SplitField(line);
    SplitField(line);
    const int32_t datum = FieldToInt(SplitField(line), 0);
    header.coordSys = CoordSysClause(zone, datum).value_or(kLocalCoordSys);
    header.name = district.empty() ? municipality : district;
    header.author = creator;
  }
  return header;
}

}  // namespace velmaran
