#pragma once
// The columns a correction request needs of a finding, in one table that the
// CSV, JSON and workbook reports share: what each column is called and what
// a finding holds in it, as a text (code page 932) or an exact number.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "report/finding_text.h"

namespace velmaran::report {

enum class Field {
  Number,  // 番号: the finding's place in the report, from 1
  Code,
  Item,
  Severity,
  File,
  Line,
  Oaza,
  OazaName,
  Koaza,
  KoazaName,
  Lot,
  MapSheet,
  Point,
  X,  // 座標 X: the northing
  Y,
  RegisteredArea,
  ComputedArea,
  AreaDifference,
  Tolerance,
  Distance,
  OtherOaza,
  OtherKoaza,
  OtherLot,
  Message,
};

// Every column in the order a correction request lists them (the workbook's).
inline constexpr Field kCorrectionFields[] = {
    Field::Number,
    Field::Code,
    Field::Item,
    Field::Severity,
    Field::File,
    Field::Line,
    Field::Oaza,
    Field::OazaName,
    Field::Koaza,
    Field::KoazaName,
    Field::Lot,
    Field::MapSheet,
    Field::Point,
    Field::X,
    Field::Y,
    Field::RegisteredArea,
    Field::ComputedArea,
    Field::AreaDifference,
    Field::Tolerance,
    Field::Distance,
    Field::OtherOaza,
    Field::OtherKoaza,
    Field::OtherLot,
    Field::Message,
};

// The columns the CSV and JSON reports added to their first twelve, in order.
inline constexpr Field kAddedFields[] = {
    Field::Number,         Field::OazaName,     Field::KoazaName,      Field::MapSheet,
    Field::RegisteredArea, Field::ComputedArea, Field::AreaDifference, Field::Tolerance,
    Field::Distance,       Field::OtherOaza,    Field::OtherKoaza,     Field::OtherLot,
};

// The column's heading, UTF-8 ("地積").
std::string_view FieldTitle(Field field);
// The key of the field in the JSON report ("registeredArea").
std::string_view FieldKey(Field field);

struct FieldValue {
  enum class Kind { None, Text, Number };
  Kind kind = Kind::None;
  std::string value;  // Text: code page 932 as the input has it; Number: an ASCII decimal
};

// What the finding, the number-th of its report, holds in the column.
FieldValue ValueOf(const check::Finding& finding, int64_t number, Field field, const ItemNames& names);

// An exact decimal as text: {31200, 2} is "312.00".
std::string DecimalText(check::Decimal decimal);

}  // namespace velmaran::report
