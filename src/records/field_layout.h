#pragma once
// What a field of an input record is: its name, what its text holds, the
// width of its column and the code list of its values, and the MIF column
// lines it becomes in its layer. Each record kind states its fields once, in
// a table of these; the layers take their column lines from it and the check
// judges the fields by it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmaran::records {

using CodeList = const std::string& (*)(int32_t code);

enum class FieldKind {
  Text,        // a text; longer than its column's width it is cut by readers
  Integer,     // an integer, or a default
  Decimal,     // a number
  Coordinate,  // a number the geometry needs: no number stops a conversion
  Code,        // an integer of a code list, written with its label
  CodeRange,   // an integer code from `first` to `last`
  YearMonth,   // a year and month, YYYYMM
  Own,         // judged by the reader of its record in words of its own
};

// The width of a column line's text type ("  地番 CHAR(60)" gives 60); 0
// for a column without one.
constexpr size_t ColumnWidth(std::string_view column) {
  const size_t open = column.find('(');
  if (open == std::string_view::npos) return 0;
  size_t width = 0;
  for (size_t i = open + 1; i < column.size() && column[i] >= '0' && column[i] <= '9'; ++i) {
    width = width * 10 + static_cast<size_t>(column[i] - '0');
  }
  return width;
}

struct FieldLayout {
  std::string_view name;  // UTF-8, as findings name the field
  FieldKind kind = FieldKind::Text;
  std::string_view column;       // its MIF column line (UTF-8); empty when it becomes none
  std::string_view labelColumn;  // a Code's second column, of its label
  CodeList codes = nullptr;      // Code
  int32_t defaultCode = 0;       // the value of a Code that is no integer
  int32_t first = 0;             // CodeRange
  int32_t last = 0;

  // The bytes its column holds: of a Text, a YearMonth.
  constexpr size_t Width() const { return ColumnWidth(column); }
};

// The kinds of field, each with what it needs.
constexpr FieldLayout TextField(std::string_view name, std::string_view column) {
  return {name, FieldKind::Text, column, {}, nullptr, 0, 0, 0};
}
constexpr FieldLayout IntegerField(std::string_view name, std::string_view column) {
  return {name, FieldKind::Integer, column, {}, nullptr, 0, 0, 0};
}
constexpr FieldLayout DecimalField(std::string_view name, std::string_view column) {
  return {name, FieldKind::Decimal, column, {}, nullptr, 0, 0, 0};
}
constexpr FieldLayout CoordinateField(std::string_view name, std::string_view column) {
  return {name, FieldKind::Coordinate, column, {}, nullptr, 0, 0, 0};
}
constexpr FieldLayout CodeField(std::string_view name, std::string_view column, std::string_view labelColumn,
                                CodeList codes, int32_t defaultCode = 0) {
  return {name, FieldKind::Code, column, labelColumn, codes, defaultCode, 0, 0};
}
constexpr FieldLayout CodeRangeField(std::string_view name, std::string_view column, int32_t first,
                                     int32_t last, std::string_view labelColumn = {}) {
  return {name, FieldKind::CodeRange, column, labelColumn, nullptr, 0, first, last};
}
constexpr FieldLayout YearMonthField(std::string_view name, std::string_view column) {
  return {name, FieldKind::YearMonth, column, {}, nullptr, 0, 0, 0};
}
constexpr FieldLayout OwnField(std::string_view name, std::string_view column = {}) {
  return {name, FieldKind::Own, column, {}, nullptr, 0, 0, 0};
}

}  // namespace velmaran::records
