/*
 * Reads the district header file in two ways. ConvertHedFile writes the Hed table and sets the
 * run's zone, district name, author and coordinate system clause. ReadDistrictHeader gathers the
 * same clause, name and author without writing anything. In both, each record overwrites what the
 * one before it set, so the last record decides. The clause comes from CoordSysClause, and the
 * local system is the fallback for a zone outside 0 to 19 or for a file with no record.
 */
#include "layers/hed_file.h"

#include "layers/coord_sys_tables.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "records/column_lines.h"
#include "records/hed_records.h"
#include "records/record_file.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {
namespace {

void WriteHeader(toolkit::OutputFile& mif) {
  WriteMifHeader(mif, nullptr, records::ColumnLines(records::HedDistrict::kFields));
}

}  // namespace

bool ConvertHedFile(const run::Session& /*session*/, run::Run& run, const std::string& inputPath) {
  records::RecordFile<records::HedDistrict> file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair hed;
  hed.Open(run, "Hed");
  WriteHeader(hed.mif);

  // Any datum code other than 1 is labelled as the 2000 datum, the same split CoordSysClause uses
  // when it picks the ellipsoid.
  const std::string oldDatum = toolkit::Sjis("明治成果");
  const std::string datum2000 = toolkit::Sjis("測地成果２０００");

  using H = records::HedDistrict;
  records::DistrictRecord district;
  while (file.Next(district)) {
    toolkit::WriteNoneObject(hed.mif);
    // A field that is no integer becomes 0. A zone of 0 then selects the local system clause.
    const int32_t municipality = toolkit::FieldToInt(district[H::Municipality], 0);
    const std::string_view name = district[H::MunicipalityName];
    const int32_t zone = toolkit::FieldToInt(district[H::Zone], 0);
    const std::string_view conversion = district[H::Conversion];
    const std::string_view creator = district[H::Creator];
    const std::string_view created = district[H::Created];
    const std::string_view districtName = district[H::DistrictName];
    const std::string_view area = district[H::Area];
    const int32_t datum = toolkit::FieldToInt(district[H::Datum], 0);
    const std::string_view version = district[H::Version];

    // An empty area is written as 0, so the bare numeric column is never blank. The datum is
    // written both as its code and as its label.
    toolkit::MidRow(hed.mid)
        .Int(municipality)
        .Text(name)
        .Int(zone)
        .Bare(conversion)
        .Text(creator)
        .Text(created)
        .Text(districtName)
        .Bare(area.empty() ? std::string_view("0") : area)
        .Int(datum)
        .Text(datum == 1 ? oldDatum : datum2000)
        .Text(version)
        .End();

    run.zone = run::PlaneZone{zone, datum};
    // The survey district name wins, and an empty one falls back to the municipality name.
    run.districtName = districtName.empty() ? name : districtName;
    run.districtAuthor = creator;
    // For example, zone 9 gets an Earth Projection clause from the tables, while zone 25 has no
    // entry and takes the warning branch.
    if (auto clause = CoordSysClause(zone, datum)) {
      run.coordSysClause = *clause;
    } else {
      // No table entry: treat the data as a local system and say so.
      run.coordSysClause = kLocalCoordSys;
      run.log.AddWarning(
          toolkit::UserText::FromUtf8("座標系 ") + toolkit::UserText::FromNumber(zone) +
          toolkit::UserText::FromUtf8(" は 0 から 19 の範囲外です。ローカル座標系として変換します"));
    }
  }
  hed.Close();
  if (run.coordSysClause.empty()) {
    // Without a record the layers would declare no system at all, which no
    // reader takes.
    run.coordSysClause = kLocalCoordSys;
    run.log.AddWarning(
        toolkit::UserText::FromName(inputPath) +
        toolkit::UserText::FromUtf8(" に地区の行がありません。ローカル座標系として変換します"));
  }
  return true;
}

DistrictHeader ReadDistrictHeader(const std::string& inputPath) {
  DistrictHeader header;
  records::RecordFile<records::HedDistrict> file;
  // A file that does not open returns the defaults: the local clause, and an empty name and
  // author.
  if (!file.Open(inputPath)) return header;
  using H = records::HedDistrict;
  records::DistrictRecord district;
  while (file.Next(district)) {
    const int32_t zone = toolkit::FieldToInt(district[H::Zone], 0);
    const int32_t datum = toolkit::FieldToInt(district[H::Datum], 0);
    // Here a zone outside the tables falls back to the local clause without any warning.
    header.coordSys = CoordSysClause(zone, datum).value_or(kLocalCoordSys);
    header.name =
        district[H::DistrictName].empty() ? district[H::MunicipalityName] : district[H::DistrictName];
    header.author = district[H::Creator];
  }
  return header;
}

}  // namespace velmaran::layers
