#pragma once
// The district header file (.hed): one district record (the last one read
// decides the coordinate system).
#include "codes/code_lists.h"
#include "records/record.h"

namespace velmaran::records {

struct HedDistrict {
  enum Field : size_t {
    Municipality,
    MunicipalityName,
    Zone,
    Conversion,
    Creator,
    Created,
    DistrictName,
    Area,
    Datum,
    Version,
    kFieldCount
  };
  // Its lines are trimmed, and a line left empty is no record.
  static constexpr LineForm kForm = LineForm::Trimmed;
  static constexpr FieldLayout kFields[] = {
      IntegerField("市区町村コード", "  市区町村コード Integer"),
      TextField("市区町村名", "  市区町村名  Char(60)"),
      CodeRangeField("座標系", "  座標系  SmallInt", 0, 19),
      IntegerField("変換情報", "  変換情報 SmallInt"),
      TextField("作成者", "  作成者  CHAR(60)"),
      YearMonthField("作成年月", "  作成年月  CHAR(12)"),
      TextField("調査地区名", "  調査地区名 CHAR(60)"),
      DecimalField("作成面積", "  作成面積 Float"),
      CodeRangeField("測地成果", "  測地成果C Smallint", 1, 2, "  測地成果 CHAR(16)"),
      TextField("バージョン", "  バージョン Char(30)"),
  };
};
using DistrictRecord = Record<HedDistrict>;

}  // namespace velmaran::records
