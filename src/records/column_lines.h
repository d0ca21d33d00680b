#pragma once
// The MIF column lines of a record kind's fields, in field order: each
// field's column, and after a code's column the column of its label.
#include <span>
#include <string_view>
#include <vector>

#include "records/field_layout.h"

namespace velmaran::records {

std::vector<std::string_view> ColumnLines(std::span<const FieldLayout> fields);

// Appends the column lines of the fields to `lines`.
void AppendColumnLines(std::vector<std::string_view>& lines, std::span<const FieldLayout> fields);

}  // namespace velmaran::records
