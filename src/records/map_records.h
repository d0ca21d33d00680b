/*
 * Describes a map sheet record as a table of 29 fields, which Record reads from separated fields.
 */
#pragma once
// The map sheet file (.map): one sheet a record, its frame given by four
// corners (lower left, upper left, upper right, lower right, each X then Y).
#include "codes/code_lists.h"
#include "records/record.h"

namespace velmaran {

struct MapSheet {
  enum Field : size_t {
    // A text field of 30 bytes, not an integer.
    Number,
    Scale,
    // Only the eight frame coordinates are Coordinate fields, so a corner that is no number stops
    // the conversion.
    LowerLeftX,
    LowerLeftY,
    UpperLeftX,
    UpperLeftY,
    UpperRightX,
    UpperRightY,
    LowerRightX,
    LowerRightY,
    Agency,
    Source,
    // Its column has no label column, unlike Source's.
    Generation,
    // Eight survey and mapping pairs follow, each named without its number; only the column lines
    // carry 1 to 8.
    Surveyed1,
    Mapped1,
    Surveyed2,
    Mapped2,
    Surveyed3,
    Mapped3,
    Surveyed4,
    Mapped4,
    Surveyed5,
    Mapped5,
    Surveyed6,
    Mapped6,
    Surveyed7,
    Mapped7,
    Surveyed8,
    Mapped8,
    kFieldCount
  };
  static constexpr LineForm kForm = LineForm::Fields;
  // The corners run from index 2 (LowerLeftX) to index 9 (LowerRightY).
  static constexpr size_t kCorners = 8;      // the coordinate fields from LowerLeftX on
  // These are indices 13 (Surveyed1) to 28 (Mapped8), the last fields of the record.
  static constexpr size_t kYearMonths = 16;  // from Surveyed1 on
  static constexpr FieldLayout kFields[] = {
      TextField("地図番号", "  地図番号 Char(30)"),
      IntegerField("縮尺", "  縮尺  Integer"),
      CoordinateField("図郭左下X座標", "  図郭左下X座標  Float"),
      CoordinateField("図郭左下Y座標", "  図郭左下Y座標  Float"),
      CoordinateField("図郭左上X座標", "  図郭左上X座標  Float"),
      CoordinateField("図郭左上Y座標", "  図郭左上Y座標  Float"),
      CoordinateField("図郭右上Ｘ座標", "  図郭右上Ｘ座標 Float"),
      CoordinateField("図郭右上Ｙ座標", "  図郭右上Ｙ座標 Float"),
      CoordinateField("図郭右下Ｘ座標", "  図郭右下Ｘ座標 Float"),
      CoordinateField("図郭右下Ｙ座標", "  図郭右下Ｙ座標 Float"),
      TextField("実施機関名", "  実施機関名 Char(60)"),
      CodeField("実施区分", "  実施区分C Smallint", "  実施区分 CHAR(30)", codes::MapSource),
      IntegerField("地図番号の新旧区分", "  地図番号の新旧区分C Smallint"),
      YearMonthField("調査年月", "  調査年月1 Char(12)"),
      YearMonthField("測図年月", "  測図年月1 Char(12)"),
      YearMonthField("調査年月", "  調査年月2 Char(12)"),
      YearMonthField("測図年月", "  測図年月2 Char(12)"),
      YearMonthField("調査年月", "  調査年月3 Char(12)"),
      YearMonthField("測図年月", "  測図年月3 Char(12)"),
      YearMonthField("調査年月", "  調査年月4 Char(12)"),
      YearMonthField("測図年月", "  測図年月4 Char(12)"),
      YearMonthField("調査年月", "  調査年月5 Char(12)"),
      YearMonthField("測図年月", "  測図年月5 Char(12)"),
      YearMonthField("調査年月", "  調査年月6 Char(12)"),
      YearMonthField("測図年月", "  測図年月6 Char(12)"),
      YearMonthField("調査年月", "  調査年月7 Char(12)"),
      YearMonthField("測図年月", "  測図年月7 Char(12)"),
      YearMonthField("調査年月", "  調査年月8 Char(12)"),
      YearMonthField("測図年月", "  測図年月8 Char(12)"),
  };
};
using SheetRecord = Record<MapSheet>;

}  // namespace velmaran
