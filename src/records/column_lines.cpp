/*
 * Collects the MIF column lines of a field table in field order, skipping empty columns. A field
 * with a label column adds it right after its own.
 */
#include "records/column_lines.h"

namespace velmaran::records {

void AppendColumnLines(std::vector<std::string_view>& lines, std::span<const FieldLayout> fields) {
  for (const FieldLayout& field : fields) {
    if (!field.column.empty()) lines.push_back(field.column);
    if (!field.labelColumn.empty()) lines.push_back(field.labelColumn);
  }
}

std::vector<std::string_view> ColumnLines(std::span<const FieldLayout> fields) {
  std::vector<std::string_view> lines;
  AppendColumnLines(lines, fields);
  return lines;
}

}  // namespace velmaran::records
