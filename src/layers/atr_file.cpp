#include "layers/atr_file.h"

#include <array>
#include <vector>

#include "layers/group_reader.h"
#include "layers/layer_pair.h"
#include "layers/parcel_columns.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

void WriteAtrHeader(OutputFile& mif) {
  std::vector<std::string_view> lines = {
      "  大字コード Integer", "  小字コード Integer", "  大字名称 CHAR(60)",
      "  小字名称 CHAR(60)",  "  地番   CHAR(60)",
  };
  const auto parcelColumns = ParcelColumnLines();
  lines.insert(lines.end(), parcelColumns.begin(), parcelColumns.end());
  WriteMifHeader(mif, nullptr, lines);
}

void WriteAMapHeader(OutputFile& mif) {
  WriteMifHeader(mif, nullptr,
                 {
                     "  大字コード Integer",
                     "  小字コード Integer",
                     "  地番   CHAR(60)",
                     "  地図番号  CHAR(30)",
                 });
}

// The fields of a parcel line that its columns use.
using ParcelFields = std::array<std::string_view, kParcelLineFields>;

ParcelFields SplitParcelLine(std::string_view line) {
  ParcelFields fields;
  for (std::string_view& field : fields) field = SplitField(line);
  return fields;
}

}  // namespace

bool ConvertAtrFile(Session& session, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!reader.Open(inputPath)) return false;
  ParcelRegistry& parcels = session.Parcels;
  parcels.ClearParcels();

  LayerPair atr;
  atr.Open(run, "Atr");
  LayerPair amap;
  amap.Open(run, "AMap");
  WriteAtrHeader(atr.Mif);
  WriteAMapHeader(amap.Mif);

  std::string_view lotNumber;
  ParcelRecord record;
  int32_t position = 0;
  ReadGroups(
      reader, run,
      [&](std::string_view parcelLine) {
        const ParcelFields fields = SplitParcelLine(parcelLine);
        lotNumber = fields[4];
        record = ParcelRecord();
        record.OazaCode = FieldToInt(fields[0], 0);
        record.KoazaCode = FieldToInt(fields[1], 0);
        MidRow row(atr.Mid);
        row.Bare(fields[0]).Bare(fields[1]).Text(fields[2]).Text(fields[3]).Text(lotNumber);
        WriteParcelColumnsFromFields(row, fields, parcels, record);
        row.End();
        WriteNoneObject(atr.Mif);
        position = parcels.AddParcel(record, lotNumber);
        return FieldToInt(fields[20], 0);
      },
      [&](std::string_view mapNumber, int32_t) {
        // AMap keeps the line whole; the registry gets it trimmed.
        MidRow(amap.Mid).Int(record.OazaCode).Int(record.KoazaCode).Text(lotNumber).Text(mapNumber).End();
        WriteNoneObject(amap.Mif);
        parcels.AddMapNumber(position, TrimControls(mapNumber));
      });
  atr.Close();
  amap.Close();
  return true;
}

void SortParcels(Session& session) { session.Parcels.SortParcels(); }

}  // namespace velmaran
