#pragma once
// The fields of an input file that do not fit their columns, reported as
// bad-value findings: a text longer than its column, no number in a numeric
// column, a code without a label, a date that is not a year and month. The
// conversion writes such fields as they are (or stops at a coordinate that is
// no number); the check names them and goes on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/finding_sink.h"
#include "records/record.h"

namespace velmaran::check {

// The integer value of a field as the conversion reads codes and counts;
// nullopt for a field that is no integer (the conversion then takes a default).
std::optional<int32_t> ReadInteger(std::string_view field);

// True for a year and month written YYYYMM (blanks around and full-width
// digits allowed, as the conversion reads dates), month 01 to 12, year 1868
// to 2100.
bool IsYearMonth(std::string_view field);
// The same field as the number YYYYMM; nullopt when it is no year and month.
std::optional<int32_t> ReadYearMonth(std::string_view field);

class FieldRules {
 public:
  FieldRules(FindingSink& sink, const SourceFile& file) : sink_(sink), file_(file) {}

  // The record the next fields come from; findings about them name its
  // parcel or point when one is given. The texts must stay valid while the
  // record's fields are checked.
  void Record(int64_t line);
  void AboutParcel(std::string_view oaza, std::string_view koaza, std::string_view lot);
  void AboutPoint(std::string_view name);

  // Columns are named in UTF-8 literals.
  void Text(std::string_view field, size_t widthBytes, std::string_view utf8Column);
  void Integer(std::string_view field, std::string_view utf8Column);
  void Decimal(std::string_view field, std::string_view utf8Column);
  void Code(std::string_view field, std::string_view utf8Column, const std::string& (*label)(int32_t));
  void CodeRange(std::string_view field, std::string_view utf8Column, int32_t first, int32_t last);
  void YearMonth(std::string_view field, std::string_view utf8Column);

  // A field judged as its record kind's table says (a Coordinate as below,
  // its value dropped; a field of kind Own not at all).
  void Field(const records::FieldLayout& layout, std::string_view field);
  // The fields [first, end) of a record, in order.
  template <typename Kind>
  void Fields(const velmaran::records::Record<Kind>& record, size_t first, size_t end) {
    for (size_t field = first; field < end; ++field) Field(Kind::kFields[field], record.fields[field]);
  }
  template <typename Kind>
  void Fields(const velmaran::records::Record<Kind>& record) {
    Fields(record, 0, Kind::kFieldCount);
  }

  // A coordinate the geometry needs, in thousandths of a metre. A field that
  // is no number stops the conversion, so it is an error here; nullopt then.
  std::optional<int32_t> Coordinate(std::string_view field, std::string_view utf8Column);

  // A bad value of the record in words of its own: a UTF-8 template with
  // "{}" for each value.
  void Report(Severity severity, std::string_view utf8Template,
              std::initializer_list<std::string_view> values);

  FindingSink& Sink() { return sink_; }
  const SourceFile& File() const { return file_; }
  int64_t Line() const { return line_; }

 private:
  FindingSink& sink_;
  const SourceFile& file_;
  int64_t line_ = 0;
  bool aboutParcel_ = false;
  std::string_view parcel_[3];
  std::string_view point_;
};

}  // namespace velmaran::check
