/*
 * Converts an Atr input of parcel groups into two MIF/MID layer pairs, Atr and AMap, and fills the
 * run's parcel registry. Each group's head record becomes one Atr row with a none object. Each
 * member map-number record after it becomes one AMap row that repeats the head's oaza and koaza
 * codes and its lot. Each parcel is added to the registry, and its map numbers are attached at the
 * position AddParcel returned.
 */
#include "layers/atr_file.h"

#include <vector>

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/parcel_columns.h"
#include "records/atr_records.h"
#include "records/column_lines.h"
#include "records/record_file.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {
namespace {

using A = records::AtrParcel;

void WriteAtrHeader(toolkit::OutputFile& mif) {
  WriteMifHeader(mif, nullptr, records::ColumnLines(A::kFields));
}

void WriteAMapHeader(toolkit::OutputFile& mif) {
  // The columns follow the order in which each AMap row writes its values: oaza, koaza, lot, then
  // map number.
  const records::FieldLayout fields[] = {A::kFields[A::Oaza], A::kFields[A::Koaza], A::kFields[A::Lot],
                                         records::AtrMapNumber::kFields[records::AtrMapNumber::MapNumber]};
  WriteMifHeader(mif, nullptr, records::ColumnLines(fields));
}

}  // namespace

bool ConvertAtrFile(const run::Session&, run::Run& run, const std::string& inputPath) {
  records::GroupFile<records::AtrParcel, records::AtrMapNumber> file(&run.recordsRead);
  // When the input cannot be opened, the function returns before the registry is touched or any
  // layer is opened.
  if (!OpenInput(file, run, inputPath)) return false;
  registry::ParcelRegistry& parcels = run.parcels;
  // Emptied before the first AddParcel, so the registry holds only this file's parcels.
  parcels.ClearParcels();

  LayerPair atr;
  atr.Open(run, "Atr");
  LayerPair amap;
  amap.Open(run, "AMap");
  WriteAtrHeader(atr.mif);
  WriteAMapHeader(amap.mif);

  records::MapNumberRecord mapNumber;
  while (file.NextGroup()) {
    const records::ParcelLineRecord& parcel = file.HeadRecord();
    const std::string_view lotNumber = parcel[A::Lot];
    registry::ParcelRecord record;
    // The codes are kept as integers for the registry and for the AMap rows, while the Atr row
    // writes the raw fields.
    record.oazaCode = toolkit::FieldToInt(parcel[A::Oaza], 0);
    record.koazaCode = toolkit::FieldToInt(parcel[A::Koaza], 0);
    toolkit::MidRow row(atr.mid);
    row.Bare(parcel[A::Oaza]).Bare(parcel[A::Koaza]).Text(parcel[A::OazaName]).Text(parcel[A::KoazaName]);
    row.Text(lotNumber);
    layers::WriteParcelColumnsFromFields(row, parcel, parcels, record);
    row.End();
    toolkit::WriteNoneObject(atr.mif);
    // The returned position ties the map numbers read next to this parcel.
    const int32_t position = parcels.AddParcel(record, lotNumber);

    // A single mapNumber record is reused for every member of every group.
    while (file.NextMember(mapNumber)) {
      // AMap keeps the line whole; the registry gets it trimmed.
      const std::string_view text = mapNumber[records::AtrMapNumber::MapNumber];
      toolkit::MidRow(amap.mid).Int(record.oazaCode).Int(record.koazaCode).Text(lotNumber).Text(text).End();
      WriteNoneObject(amap.mif);
      parcels.AddMapNumber(position, toolkit::TrimControls(text));
    }
    NoteIfEndedInside(file, run);
  }
  atr.Close();
  amap.Close();
  return true;
}

// Kept apart from ConvertAtrFile: map numbers are attached by the positions AddParcel returned,
// before any sorting.
void SortParcels(run::Run& run) { run.parcels.SortParcels(); }

}  // namespace velmaran::layers
