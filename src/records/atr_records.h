#pragma once
// The parcel attribute file (.atr): groups of a parcel record and the map
// number records its 地図番号数 announces.
#include "codes/code_lists.h"
#include "records/record.h"

namespace velmaran {

struct AtrParcel {
  enum Field : size_t {
    Oaza,
    Koaza,
    OazaName,
    KoazaName,
    Lot,
    Precision,
    MappingMethod,
    State,
    Surveyed,
    Mapped,
    LandCategory,
    Area,
    OwnerCode,
    OwnerKana,
    OwnerName,
    PostCode,
    Address,
    CoOwnerFlag,
    LandUse,
    OwnershipForm,
    MapNumbers,
    kFieldCount
  };
  static constexpr LineForm kForm = LineForm::Fields;
  static constexpr Field kCountField = MapNumbers;
  // The attributes of the parcel after its key: the columns the polygon layer carries too.
  static constexpr size_t kFirstAttribute = Precision;
  static constexpr FieldLayout kFields[] = {
      IntegerField("大字コード", "  大字コード Integer"),
      IntegerField("小字コード", "  小字コード Integer"),
      TextField("大字名称", "  大字名称 CHAR(60)"),
      TextField("小字名称", "  小字名称 CHAR(60)"),
      TextField("地番", "  地番   CHAR(60)"),
      CodeField("精度区分", "  精度区分C  Smallint", "  精度区分  CHAR(8)", codes::PrecisionClass),
      CodeField("図解法・数値法区分", "  図解法・数値法区分C Smallint", "  図解法・数値法区分 CHAR(30)",
                codes::MappingMethod),
      CodeField("筆状態", "  筆状態C Smallint", "  筆状態 CHAR(14)", codes::ParcelState),
      YearMonthField("一筆地調査年月", "  一筆地調査年月 Char(12)"),
      YearMonthField("一筆地測図年月", "  一筆地測図年月 Char(12)"),
      CodeField("地目", "  地目C Smallint", "  地目 CHAR(18)", codes::LandCategory),
      OwnField("地積", "  地積   Float"),  // read exactly by the check, against the figure's area
      TextField("所有者コード", "  所有者コード Char(40)"),
      TextField("所有者名カナ", "  所有者名カナ Char(60)"),
      TextField("所有者", "  所有者 Char(60)"),
      TextField("郵便番号", "  郵便番号 Char(16)"),
      TextField("住所", "  住所 Char(60)"),
      CodeRangeField("共有者情報の有無", "  共有者情報の有無 SmallInt", 0, 1),
      CodeField("土地利用種目", "  土地利用種目C Smallint", "  土地利用種目 CHAR(20)", codes::LandUse),
      CodeField("土地所有形態", "  土地所有形態C Smallint", "  土地所有形態 CHAR(20)", codes::OwnershipForm),
      IntegerField("地図番号数", "  地図番号数 Integer"),
  };
};
using ParcelLineRecord = Record<AtrParcel>;

// A map number line: the whole line (the layer AMap keeps it as read; the
// registry and the check take it trimmed).
struct AtrMapNumber {
  enum Field : size_t { MapNumber, kFieldCount };
  static constexpr LineForm kForm = LineForm::Whole;
  static constexpr FieldLayout kFields[] = {
      OwnField("地図番号", "  地図番号  CHAR(30)"),
  };
};
using MapNumberRecord = Record<AtrMapNumber>;

}  // namespace velmaran
