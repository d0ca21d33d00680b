/*
 * Describes the control point file's record kind for the generic readers: TcpPoint's Field
 * positions index Record::fields, kFields gives one FieldLayout per position in the same order,
 * and kForm makes SplitRecord split each line at commas, with any text after Method kept in
 * Record::rest.
 */
#pragma once
// The control point file (.tcp): one control point a record.
#include "codes/code_lists.h"
#include "records/record.h"

namespace velmaran {

struct TcpPoint {
  enum Field : size_t {
    Name,
    X,
    Y,
    Elevation,
    PointKind,
    Grade,
    Marker,
    Material,
    Surveyed,
    Method,
    kFieldCount
  };
  static constexpr LineForm kForm = LineForm::Fields;
  // Entries must follow the Field enum order, since SplitRecord fills the fields by position and
  // its static_assert checks only their count.
  static constexpr FieldLayout kFields[] = {
      TextField("図根点名称", "  図根点名称 Char(30)"),
      CoordinateField("X座標", "  X座標  Float"),
      CoordinateField("Y座標", "  Y座標  Float"),
      DecimalField("標高", "  標高   Float"),
      CodeField("図根点種別", "  図根点種別C  Smallint", "  図根点種別  CHAR(28)", codes::ControlPointKind,
                1),
      CodeField("等級又は次数", "  等級又は次数C Smallint", "  等級又は次数 CHAR(28)",
                codes::ControlPointGrade),
      CodeField("標識区分", "  標識区分C Smallint", "  標識区分 CHAR(14)", codes::MarkerKind),
      CodeField("材質区分", "  材質区分C Smallint", "  材質区分 CHAR(16)", codes::MarkerMaterial),
      YearMonthField("測量年月", "  測量年月 Char(12)"),
      CodeField("測定方式", "  測定方式C Smallint", "  測定方式 CHAR(8)", codes::ControlSurveyMethod),
  };
};
using ControlPointRecord = Record<TcpPoint>;

}  // namespace velmaran
