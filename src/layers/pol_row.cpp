#include "layers/pol_row.h"

#include "codes/code_lists.h"
#include "toolkit/mid_row.h"
#include "toolkit/year_month.h"

namespace velmaran {
namespace {

constexpr int kMapNumberColumns = 9;

// Columns 7 to 37 of a parcel the registry holds.
void WriteParcelValues(MidRow& row, ParcelRegistry& parcels, int32_t position, const ParcelRecord& parcel) {
  row.Int(parcel.PrecisionCode).Text(PrecisionClass(parcel.PrecisionCode));
  row.Int(parcel.MappingMethodCode).Text(MappingMethod(parcel.MappingMethodCode));
  row.Int(parcel.ParcelStateCode).Text(ParcelState(parcel.ParcelStateCode));
  row.Text(DecodeYearMonth(parcel.SurveyYearMonth)).Text(DecodeYearMonth(parcel.MappingYearMonth));
  row.Int(parcel.LandCategoryCode).Text(LandCategory(parcel.LandCategoryCode));
  row.Milli(parcel.AreaMilli, 13);
  row.Text(parcels.FetchOwnerText(parcel.OwnerCodePos, parcel.OwnerCodeLen));
  row.Text(parcels.FetchOwnerText(parcel.OwnerKanaPos, parcel.OwnerKanaLen));
  row.Text(parcels.FetchOwnerText(parcel.OwnerNamePos, parcel.OwnerNameLen));
  row.Text(parcels.FetchOwnerText(parcel.PostCodePos, parcel.PostCodeLen));
  row.Text(parcels.FetchOwnerText(parcel.AddressPos, parcel.AddressLen));
  row.Int(parcel.CoOwnerFlag);
  row.Int(parcel.LandUseCode).Text(LandUse(parcel.LandUseCode));
  row.Int(parcel.OwnershipFormCode).Text(OwnershipForm(parcel.OwnershipFormCode));
  row.Int(parcel.MapNumberCount);

  // Map numbers past the ninth are counted in 地図番号数 but have no column.
  int written = 0;
  std::string_view mapNumber;
  for (bool more = parcels.FirstMapNumber(position, mapNumber); more;
       more = parcels.NextMapNumber(position, mapNumber)) {
    if (written < kMapNumberColumns) row.Text(mapNumber);
    ++written;
  }
  for (; written < kMapNumberColumns; ++written) row.Text({});
}

// Columns 7 to 37 of a parcel the registry lacks: empty numbers and texts.
void WriteMissingParcelValues(MidRow& row) {
  for (int code = 0; code < 3; ++code) row.Bare({}).Text({});  // 精度区分, 図解法・数値法区分, 筆状態
  row.Text({}).Text({});                                       // year-months
  row.Bare({}).Text({});                                       // 地目
  row.Bare({});                                                // 地積
  for (int owner = 0; owner < 5; ++owner) row.Text({});
  row.Bare({});                             // 共有者情報の有無
  row.Bare({}).Text({}).Bare({}).Text({});  // 土地利用種目, 土地所有形態
  row.Int(0);                               // 地図番号数
  for (int column = 0; column < kMapNumberColumns; ++column) row.Text({});
}

}  // namespace

void WritePolHeader(OutputFile& mif, const CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys,
                 {
                     "  大字コード Integer",
                     "  小字コード Integer",
                     "  大字名称  CHAR(60)",
                     "  小字名称  CHAR(60)",
                     "  地番 CHAR(60)",
                     "  筆界点数 Integer",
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
                     "  地図番号１ Char(20)",
                     "  地図番号２ Char(20)",
                     "  地図番号３ Char(20)",
                     "  地図番号４ Char(20)",
                     "  地図番号５ Char(20)",
                     "  地図番号６ Char(20)",
                     "  地図番号７ Char(20)",
                     "  地図番号８ Char(20)",
                     "  地図番号９ Char(20)",
                 });
}

void WritePolRow(OutputFile& mid, const FigureHeader& figure, ParcelRegistry& parcels, int32_t position,
                 const ParcelRecord* record) {
  MidRow row(mid);
  row.Bare(figure.OazaField).Bare(figure.KoazaField);
  row.Text(figure.OazaName).Text(figure.KoazaName).Text(figure.LotNumber);
  row.Int(static_cast<int64_t>(figure.VertexRecords) - 1);  // 筆界点数: -1 when N is 0
  if (record != nullptr) {
    WriteParcelValues(row, parcels, position, *record);
  } else {
    WriteMissingParcelValues(row);
  }
  row.End();
}

}  // namespace velmaran
