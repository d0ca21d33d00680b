/*
 * Describes a boundary point record as a field table for Record. The point's name keys it, and its
 * X and Y are the only fields the geometry needs.
 */
#pragma once
// The boundary point file (.pnt): one boundary point a record.
#include "codes/code_lists.h"
#include "records/record.h"

namespace velmaran {

struct PntPoint {
  enum Field : size_t {
    Name,
    X,
    Y,
    // A Decimal field, so it is not among the numbers the geometry needs.
    Elevation,
    // Its default is 1, so a 筆界点区分 that is no integer is taken as code 1.
    PointKind,
    Marker,
    Material,
    Surveyed,
    Method,
    // This too defaults to 1. The other code fields default to 0.
    Acquisition,
    SharedWith,
    kFieldCount
  };
  static constexpr LineForm kForm = LineForm::Fields;
  static constexpr FieldLayout kFields[] = {
      TextField("筆界点名称", "  筆界点名称 Char(30)"),
      CoordinateField("X座標", "  X座標  Float"),
      CoordinateField("Y座標", "  Y座標  Float"),
      DecimalField("標高", "  標高   Float"),
      CodeField("筆界点区分", "  筆界点区分C  Smallint", "  筆界点区分  CHAR(6)", codes::BoundaryPointKind,
                1),
      CodeField("標識区分", "  標識区分C Smallint", "  標識区分 CHAR(10)", codes::MarkerKind),
      CodeField("材質区分", "  材質区分C Smallint", "  材質区分 CHAR(14)", codes::MarkerMaterial),
      YearMonthField("測量年月", "  測量年月 Char(12)"),
      CodeField("測定方式", "  測定方式C Smallint", "  測定方式 CHAR(18)", codes::SurveyMethod),
      CodeField("数値取得方法", "  数値取得方法C Smallint", "  数値取得方法 CHAR(18)",
                codes::AcquisitionMethod, 1),
      TextField("図根点等の兼用", "  図根点等の兼用 Char(30)"),
  };
};
using PointRecord = Record<PntPoint>;

}  // namespace velmaran
