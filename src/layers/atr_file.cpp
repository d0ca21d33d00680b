#include "layers/atr_file.h"

#include <array>
#include <limits>

#include "codes/code_lists.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"
#include "toolkit/year_month.h"

namespace velmaran {
namespace {

void WriteAtrHeader(OutputFile& mif) {
  WriteMifHeader(mif, nullptr,
                 {
                     "  大字コード Integer",
                     "  小字コード Integer",
                     "  大字名称 CHAR(60)",
                     "  小字名称 CHAR(60)",
                     "  地番   CHAR(60)",
                     "  精度区分C  Smallint",
                     "  精度区分  CHAR(8)",
                     "  図解法・数値法区分C Smallint",
                     "  図解法・数値法区分 CHAR(30)",
                     "  筆状態C Smallint",
                     "  筆状態 CHAR(14)",
                     "  一筆地調査年月 Char(12)",
                     "  一筆地測図年月 Char(12)",
                     "  地目C Smallint",
                     "  地目 CHAR(18)",
                     "  地積   Float",
                     "  所有者コード Char(40)",
                     "  所有者名カナ Char(60)",
                     "  所有者 Char(60)",
                     "  郵便番号 Char(16)",
                     "  住所 Char(60)",
                     "  共有者情報の有無 SmallInt",
                     "  土地利用種目C Smallint",
                     "  土地利用種目 CHAR(20)",
                     "  土地所有形態C Smallint",
                     "  土地所有形態 CHAR(20)",
                     "  地図番号数 Integer",
                 });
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

// A code field as read and the label of its whole value; the record keeps
// the low 8 bits (300 is labelled as 300 and kept as 44).
uint8_t CodeByteWithLabel(MidRow& row, std::string_view field, const std::string& (*label)(int32_t)) {
  return static_cast<uint8_t>(CodeWithLabel(row, field, 0, label));
}

// A year-month code as the record's 16 bits hold it; a date they cannot hold
// (outside about 1573 to 2227) is kept as no date.
int16_t YearMonth16(std::string_view field) {
  const int32_t code = EncodeYearMonth(field);
  if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max()) return 0;
  return static_cast<int16_t>(code);
}

// The 21 fields of a parcel line (text after the 21st is ignored).
using ParcelFields = std::array<std::string_view, 21>;

ParcelFields SplitParcelLine(std::string_view line) {
  ParcelFields fields;
  for (std::string_view& field : fields) field = SplitField(line);
  return fields;
}

// Fills the record with everything but the lot number and the map numbers,
// storing the owner texts in the registry, and writes the Atr row. The area
// is read first, so that an area that stops the run leaves no partial row.
void ConvertParcelLine(const ParcelFields& field, ParcelRegistry& parcels, ParcelRecord& record,
                       MidRow& row) {
  const std::string_view area = field[11];
  record.AreaMilli = area.empty() ? 0 : FieldToMilli(area);

  record.OazaCode = FieldToInt(field[0], 0);
  record.KoazaCode = FieldToInt(field[1], 0);
  row.Bare(field[0]).Bare(field[1]);
  row.Text(field[2]).Text(field[3]).Text(field[4]);  // 大字名称, 小字名称, 地番
  record.PrecisionCode = CodeByteWithLabel(row, field[5], PrecisionClass);
  record.MappingMethodCode = CodeByteWithLabel(row, field[6], MappingMethod);
  record.ParcelStateCode = CodeByteWithLabel(row, field[7], ParcelState);
  record.SurveyYearMonth = YearMonth16(field[8]);
  record.MappingYearMonth = YearMonth16(field[9]);
  row.Text(field[8]).Text(field[9]);
  record.LandCategoryCode = CodeByteWithLabel(row, field[10], LandCategory);
  row.Bare(area);

  parcels.StoreOwnerText(field[12], record.OwnerCodePos, record.OwnerCodeLen);
  parcels.StoreOwnerText(field[13], record.OwnerKanaPos, record.OwnerKanaLen);
  parcels.StoreOwnerText(field[14], record.OwnerNamePos, record.OwnerNameLen);
  parcels.StoreOwnerText(field[15], record.PostCodePos, record.PostCodeLen);
  parcels.StoreOwnerText(field[16], record.AddressPos, record.AddressLen);
  for (size_t owner = 12; owner <= 16; ++owner) row.Text(field[owner]);

  record.CoOwnerFlag = static_cast<uint8_t>(FieldToInt(field[17], 0));
  row.Int(record.CoOwnerFlag);
  record.LandUseCode = CodeByteWithLabel(row, field[18], LandUse);
  record.OwnershipFormCode = CodeByteWithLabel(row, field[19], OwnershipForm);
  row.Text(field[20]);  // 地図番号数, as read
  row.End();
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

  // The parcel line is copied because reading a map-number line reuses the buffer.
  std::string parcelLine;
  std::string_view line;
  while (reader.ReadLine(line)) {
    parcelLine.assign(line);
    const ParcelFields fields = SplitParcelLine(parcelLine);
    const std::string_view lotNumber = fields[4];
    ParcelRecord record;
    MidRow row(atr.Mid);
    ConvertParcelLine(fields, parcels, record, row);
    WriteNoneObject(atr.Mif);
    const int32_t position = parcels.AddParcel(record, lotNumber);

    const int32_t mapNumbers = FieldToInt(fields[20], 0);
    for (int32_t number = 0; number < mapNumbers; ++number) {
      std::string_view mapNumber;
      if (!ReadGroupLine(reader, run, mapNumber)) break;
      // AMap keeps the line whole; the registry gets it trimmed.
      MidRow(amap.Mid).Int(record.OazaCode).Int(record.KoazaCode).Text(lotNumber).Text(mapNumber).End();
      WriteNoneObject(amap.Mif);
      parcels.AddMapNumber(position, TrimControls(mapNumber));
    }
  }
  atr.Close();
  amap.Close();
  return true;
}

void SortParcels(Session& session) { session.Parcels.SortParcels(); }

}  // namespace velmaran
