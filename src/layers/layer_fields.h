#pragma once
// Small steps the converters share when they turn fields into columns and
// read counted groups of lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "run/run_state.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {

// A code column as read, then the label of its value (the default code when
// the field is no integer) between double quotes. Gives the code.
inline int32_t CodeWithLabel(MidRow& row, std::string_view field, int32_t defaultCode,
                             const std::string& (*label)(int32_t)) {
  const int32_t code = FieldToInt(field, defaultCode);
  row.Bare(field).Text(label(code));
  return code;
}

// A coordinate column as read; its value for the geometry (stops the run when
// it is no usable number).
inline double CoordinateColumn(MidRow& row, std::string_view field) {
  row.Bare(field);
  return FieldToCoordinate(field);
}

// The next line of a counted group. When the file ends first: false, and a
// progress line that says so (the group ends there).
inline bool ReadGroupLine(RecordReader& reader, Run& run, std::string_view& line) {
  if (reader.ReadLine(line)) return true;
  run.NoteEndInsideGroup(reader.Path());
  return false;
}

}  // namespace velmaran
