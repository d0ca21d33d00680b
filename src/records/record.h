#pragma once
// One record of an input file, split into the fields of its kind: views of
// the field texts, the whole line, and the line's number in its file. A kind
// is a struct with an enum Field of its positions (ending in kFieldCount),
// the table kFields of their FieldLayouts and the LineForm of its lines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/field_layout.h"
#include "toolkit/fields.h"

namespace velmaran::records {

// How a line of a kind becomes its fields.
enum class LineForm {
  Fields,   // split at every comma; text after the last field is kept apart (Record::rest)
  Trimmed,  // blanks and control characters cut at both ends first; a line empty then is no record
  Quoted,   // one enclosing double quote removed at the start and one at the end first
  Whole,    // the one field is the whole line, commas and all
};

// One enclosing double quote is removed at the start, then one at the end.
inline std::string_view WithoutEnclosingQuotes(std::string_view line) {
  if (!line.empty() && line.front() == '"') line.remove_prefix(1);
  if (!line.empty() && line.back() == '"') line.remove_suffix(1);
  return line;
}

template <typename Kind>
struct Record {
  using Field = typename Kind::Field;
  static constexpr size_t kFieldCount = Kind::kFieldCount;

  std::array<std::string_view, kFieldCount> fields{};
  std::string_view text;  // the line as read
  std::string_view
      rest;  // what follows the kind's last field and its comma: no layer reads it, a comparison does
  uint64_t line = 0;  // from 1

  std::string_view operator[](Field field) const { return fields[field]; }
};

// The fields of a line of the kind (a Trimmed line is cut first). The views
// point into `line`.
template <typename Kind>
void SplitRecord(std::string_view line, Record<Kind>& record) {
  static_assert(std::size(Kind::kFields) == Kind::kFieldCount, "one FieldLayout per field");
  record.text = line;
  record.rest = {};
  if constexpr (Kind::kForm == LineForm::Whole) {
    record.fields[0] = line;
    return;
  }
  if constexpr (Kind::kForm == LineForm::Trimmed) line = toolkit::TrimControls(line);
  if constexpr (Kind::kForm == LineForm::Quoted) line = WithoutEnclosingQuotes(line);
  for (std::string_view& field : record.fields) field = toolkit::SplitField(line);
  record.rest = line;
}

// One field of a line of the kind, the fields after it left unsplit: for a
// reader that needs a record's key or name and nothing else.
template <typename Kind>
std::string_view FieldOfLine(std::string_view line, typename Kind::Field field) {
  if constexpr (Kind::kForm == LineForm::Whole) return line;
  if constexpr (Kind::kForm == LineForm::Trimmed) line = toolkit::TrimControls(line);
  if constexpr (Kind::kForm == LineForm::Quoted) line = WithoutEnclosingQuotes(line);
  for (size_t i = 0; i < field; ++i) toolkit::SplitField(line);
  return toolkit::SplitField(line);
}

// A record of the kind made of one line's text (for a line read elsewhere).
template <typename Kind>
Record<Kind> RecordOf(std::string_view line, uint64_t lineNumber = 0) {
  Record<Kind> record;
  SplitRecord(line, record);
  record.line = lineNumber;
  return record;
}

}  // namespace velmaran::records
