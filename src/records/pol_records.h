#pragma once
// The parcel and strip figure file (.pol): groups of a figure record (its
// parcel's key and N) and N vertex records, the last of which closes the ring.
#include "records/record.h"

namespace velmaran::records {

struct PolFigure {
  enum Field : size_t { Oaza, Koaza, OazaName, KoazaName, Lot, VertexRecords, kFieldCount };
  static constexpr LineForm kForm = LineForm::Fields;
  static constexpr Field kCountField = VertexRecords;
  static constexpr FieldLayout kFields[] = {
      IntegerField("大字コード", "  大字コード Integer"),
      IntegerField("小字コード", "  小字コード Integer"),
      TextField("大字名称", "  大字名称  CHAR(60)"),
      TextField("小字名称", "  小字名称  CHAR(60)"),
      TextField("地番", "  地番 CHAR(60)"),
      IntegerField("頂点数", "  筆界点数 Integer"),  // the column holds N - 1, the points of the ring
  };
};
using FigureRecord = Record<PolFigure>;

struct PolVertex {
  enum Field : size_t { PointName, SegmentKind, kFieldCount };
  static constexpr LineForm kForm = LineForm::Fields;
  static constexpr FieldLayout kFields[] = {
      OwnField("筆界点名称"),
      // Of the edge from this vertex to the next; the closing record has none. PLin's columns.
      CodeRangeField("線分種別", "  線分種別C SmallInt", 1, 9, "  線分種別 CHAR(12)"),
  };
};
using VertexRecord = Record<PolVertex>;

}  // namespace velmaran::records
