#pragma once
// The provisional administrative boundary file (.lin): groups of a boundary
// record (its kind and the number of its vertices, perhaps enclosed in double
// quotes) and one record a vertex, the whole line a point name.
#include <string>
#include <string_view>

#include "records/record.h"

namespace velmaran::records {

struct LinBoundary {
  enum Field : size_t { BoundaryKind, Vertices, kFieldCount };
  static constexpr LineForm kForm = LineForm::Quoted;
  static constexpr Field kCountField = Vertices;
  static constexpr FieldLayout kFields[] = {
      CodeRangeField("仮行政界線", "  仮行政界線C SmallInt", 1, 3, "  仮行政界線 CHAR(14)"),
      IntegerField("折れ点数", "  折れ点数 Integer"),
  };
};
using BoundaryRecord = Record<LinBoundary>;

struct LinVertex {
  enum Field : size_t { PointName, kFieldCount };
  static constexpr LineForm kForm = LineForm::Whole;
  static constexpr FieldLayout kFields[] = {OwnField("筆界点名称")};
};
using BoundaryVertexRecord = Record<LinVertex>;

// The name a vertex is looked up by: one written only in single-byte
// characters names a point that the boundary point file gives in full width
// (held in `fullWidth`).
std::string_view BoundaryVertexLookupName(std::string_view name, std::string& fullWidth);

}  // namespace velmaran::records
