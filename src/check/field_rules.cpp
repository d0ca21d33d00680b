/*
 * Checks each field of a record against its column and reports values that do not fit as bad-value
 * findings. Record starts a line and clears what the findings are about; AboutParcel and
 * AboutPoint, called after it, tag every later report on that line. Field picks the check from the
 * layout's kind. Every check except Coordinate lets an empty field pass.
 */
#include "check/field_rules.h"

#include <limits>

#include "toolkit/fields.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"
#include "toolkit/text_width.h"

namespace velmaran::check {

std::optional<int32_t> ReadInteger(std::string_view field) {
  // A field that is no integer gives the default back, so only the smallest
  // value needs a second look with another default.
  constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
  const int32_t value = toolkit::FieldToInt(field, kSmallest);
  // A real minimum reads as kSmallest under both defaults, while a field that is no integer gives
  // kSmallest and then 0; for example, "abc" yields nullopt.
  if (value == kSmallest && toolkit::FieldToInt(field, 0) != kSmallest) return std::nullopt;
  return value;
}

bool IsYearMonth(std::string_view field) { return ReadYearMonth(field).has_value(); }

// Field values that pass are returned as year times 100 plus month, so they keep the YYYYMM order;
// a month outside 1 to 12 or a year outside 1868 to 2100 gives nullopt.
std::optional<int32_t> ReadYearMonth(std::string_view field) {
  field = toolkit::TrimControls(field);
  // Owns the converted text, so the view in field stays valid until the function returns.
  std::string halfWidth;
  for (char c : field) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      halfWidth = toolkit::ToHalfWidth(field);
      field = halfWidth;
      break;
    }
  }
  if (field.size() != 6) return std::nullopt;
  int value[6];
  for (size_t i = 0; i < 6; ++i) {
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    value[i] = field[i] - '0';
  }
  const int year = value[0] * 1000 + value[1] * 100 + value[2] * 10 + value[3];
  const int month = value[4] * 10 + value[5];
  if (year < 1868 || year > 2100 || month < 1 || month > 12) return std::nullopt;
  return year * 100 + month;
}

void FieldRules::Record(int64_t line) {
  // Clears the parcel and point so that tags from the previous line never reach this line's
  // findings.
  line_ = line;
  aboutParcel_ = false;
  point_ = {};
}

void FieldRules::AboutParcel(std::string_view oaza, std::string_view koaza, std::string_view lot) {
  aboutParcel_ = true;
  parcel_[0] = oaza;
  parcel_[1] = koaza;
  parcel_[2] = lot;
}

void FieldRules::AboutPoint(std::string_view name) { point_ = name; }

void FieldRules::Report(Severity severity, std::string_view utf8Template,
                        std::initializer_list<std::string_view> values) {
  // The parcel key is built only when AboutParcel was called since Record; the point name is
  // always set, and is empty if AboutPoint was not called.
  sink_.Report(file_, line_, "bad-value", severity, [&](Finding& finding) {
    if (aboutParcel_) {
      finding.parcel = ParcelKey{std::string(parcel_[0]), std::string(parcel_[1]), std::string(parcel_[2])};
    }
    finding.pointName = point_;
    finding.message = sink_.Format(utf8Template, values);
  });
}

void FieldRules::Text(std::string_view field, size_t widthBytes, std::string_view utf8Column) {
  // Counts bytes, not characters: for a width of 10, a field of 10 bytes passes and one of 12
  // bytes is reported.
  if (field.size() <= widthBytes) return;
  Report(Severity::Warning, "{}「{}」は {} バイトで、列の幅 {} バイトを超えます",
         {sink_.Text(utf8Column), Excerpt(field), IntText(static_cast<int64_t>(field.size())),
          IntText(static_cast<int64_t>(widthBytes))});
}

void FieldRules::Integer(std::string_view field, std::string_view utf8Column) {
  if (field.empty() || ReadInteger(field)) return;
  Report(Severity::Warning, "{}「{}」は整数ではありません", {sink_.Text(utf8Column), Excerpt(field)});
}

void FieldRules::Decimal(std::string_view field, std::string_view utf8Column) {
  if (field.empty()) return;
  // Only whether the conversion throws matters; the value itself is discarded.
  try {
    toolkit::FieldToFloat(field);
  } catch (const toolkit::NumberError&) {
    Report(Severity::Warning, "{}「{}」は数値ではありません", {sink_.Text(utf8Column), Excerpt(field)});
  }
}

void FieldRules::Code(std::string_view field, std::string_view utf8Column,
                      const std::string& (*label)(int32_t)) {
  if (field.empty()) return;
  const std::optional<int32_t> code = ReadInteger(field);
  if (!code) {
    Report(Severity::Warning, "{}「{}」は整数ではありません", {sink_.Text(utf8Column), Excerpt(field)});
  } else if (label(*code).empty()) {
    Report(Severity::Warning, "{}「{}」は名称のないコードです", {sink_.Text(utf8Column), Excerpt(field)});
  }
}

void FieldRules::CodeRange(std::string_view field, std::string_view utf8Column, int32_t first, int32_t last) {
  if (field.empty()) return;
  const std::optional<int32_t> code = ReadInteger(field);
  if (!code) {
    Report(Severity::Warning, "{}「{}」は整数ではありません", {sink_.Text(utf8Column), Excerpt(field)});
  } else if (*code < first || *code > last) {
    Report(Severity::Warning, "{}「{}」は {} から {} までのコードではありません",
           {sink_.Text(utf8Column), Excerpt(field), IntText(first), IntText(last)});
  }
}

void FieldRules::YearMonth(std::string_view field, std::string_view utf8Column) {
  constexpr size_t kWidth = 12;  // every year-month column is Char(12)
  if (field.empty()) return;
  if (!IsYearMonth(field)) {
    Report(Severity::Warning, "{}「{}」は年月（YYYYMM）ではありません",
           {sink_.Text(utf8Column), Excerpt(field)});
  } else {
    // The raw field is measured, not the trimmed half-width form, so full-width digits that read
    // as a year-month can still exceed 12 bytes.
    Text(field, kWidth, utf8Column);
  }
}

void FieldRules::Field(const records::FieldLayout& layout, std::string_view field) {
  switch (layout.kind) {
    case records::FieldKind::Text: Text(field, layout.Width(), layout.name); break;
    case records::FieldKind::Integer: Integer(field, layout.name); break;
    case records::FieldKind::Decimal: Decimal(field, layout.name); break;
    case records::FieldKind::Coordinate: Coordinate(field, layout.name); break;
    case records::FieldKind::Code: Code(field, layout.name, layout.codes); break;
    case records::FieldKind::CodeRange: CodeRange(field, layout.name, layout.first, layout.last); break;
    case records::FieldKind::YearMonth: YearMonth(field, layout.name); break;
    // Own fields get no check here, and the value from Coordinate is dropped.
    case records::FieldKind::Own: break;
  }
}

std::optional<int32_t> FieldRules::Coordinate(std::string_view field, std::string_view utf8Column) {
  try {
    // Unlike the other checks this one reports an Error, and it returns nullopt so the caller
    // knows no coordinate was read.
    return static_cast<int32_t>(toolkit::ToMilli(toolkit::FieldToCoordinate(field)));
  } catch (const toolkit::NumberError&) {
    Report(Severity::Error, "{}「{}」は座標の数値ではありません（変換はこの行で止まります）",
           {sink_.Text(utf8Column), Excerpt(field)});
    return std::nullopt;
  }
}

}  // namespace velmaran::check
