#include "layers/parcel_columns.h"

#include <array>
#include <cstdint>
#include <limits>

#include "codes/code_lists.h"
#include "toolkit/numbers.h"
#include "toolkit/year_month.h"

namespace velmaran {
namespace {

// What a column holds, which decides how each writer writes it.
enum class ColumnKind {
  Code,            // a code as read; the record keeps its low 8 bits
  Label,           // the label of the code of the column before it
  YearMonth,       // a year and month, as read; the record keeps its code
  Area,            // 地積 in square metres
  OwnerText,       // one of the five owner texts
  CoOwnerFlag,     // 共有者情報の有無
  MapNumberCount,  // 地図番号数
};

using LabelOf = const std::string& (*)(int32_t);

struct ParcelColumn {
  std::string_view utf8Line;  // the column line of the MIF header
  ColumnKind kind;
  size_t field;                                // the field of the parcel line it comes from
  LabelOf label = nullptr;                     // Code and Label
  uint8_t ParcelRecord::*code = nullptr;       // Code and Label
  int16_t ParcelRecord::*yearMonth = nullptr;  // YearMonth
  int32_t ParcelRecord::*textPos = nullptr;    // OwnerText
  int16_t ParcelRecord::*textLen = nullptr;    // OwnerText
};

using K = ColumnKind;
using R = ParcelRecord;

constexpr ParcelColumn kColumns[] = {
    {"  精度区分C  Smallint", K::Code, 5, PrecisionClass, &R::PrecisionCode},
    {"  精度区分  CHAR(8)", K::Label, 5, PrecisionClass, &R::PrecisionCode},
    {"  図解法・数値法区分C Smallint", K::Code, 6, MappingMethod, &R::MappingMethodCode},
    {"  図解法・数値法区分 CHAR(30)", K::Label, 6, MappingMethod, &R::MappingMethodCode},
    {"  筆状態C Smallint", K::Code, 7, ParcelState, &R::ParcelStateCode},
    {"  筆状態 CHAR(14)", K::Label, 7, ParcelState, &R::ParcelStateCode},
    {"  一筆地調査年月 Char(12)", K::YearMonth, 8, nullptr, nullptr, &R::SurveyYearMonth},
    {"  一筆地測図年月 Char(12)", K::YearMonth, 9, nullptr, nullptr, &R::MappingYearMonth},
    {"  地目C Smallint", K::Code, 10, LandCategory, &R::LandCategoryCode},
    {"  地目 CHAR(18)", K::Label, 10, LandCategory, &R::LandCategoryCode},
    {"  地積   Float", K::Area, 11},
    {"  所有者コード Char(40)", K::OwnerText, 12, nullptr, nullptr, nullptr, &R::OwnerCodePos,
     &R::OwnerCodeLen},
    {"  所有者名カナ Char(60)", K::OwnerText, 13, nullptr, nullptr, nullptr, &R::OwnerKanaPos,
     &R::OwnerKanaLen},
    {"  所有者 Char(60)", K::OwnerText, 14, nullptr, nullptr, nullptr, &R::OwnerNamePos, &R::OwnerNameLen},
    {"  郵便番号 Char(16)", K::OwnerText, 15, nullptr, nullptr, nullptr, &R::PostCodePos, &R::PostCodeLen},
    {"  住所 Char(60)", K::OwnerText, 16, nullptr, nullptr, nullptr, &R::AddressPos, &R::AddressLen},
    {"  共有者情報の有無 SmallInt", K::CoOwnerFlag, 17},
    {"  土地利用種目C Smallint", K::Code, 18, LandUse, &R::LandUseCode},
    {"  土地利用種目 CHAR(20)", K::Label, 18, LandUse, &R::LandUseCode},
    {"  土地所有形態C Smallint", K::Code, 19, OwnershipForm, &R::OwnershipFormCode},
    {"  土地所有形態 CHAR(20)", K::Label, 19, OwnershipForm, &R::OwnershipFormCode},
    {"  地図番号数 Integer", K::MapNumberCount, 20},
};

// The header lines alone, for the header writers.
constexpr std::array<std::string_view, std::size(kColumns)> ColumnLines() {
  std::array<std::string_view, std::size(kColumns)> lines{};
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = kColumns[i].utf8Line;
  return lines;
}
constexpr auto kLines = ColumnLines();

// A year-month code as the record's 16 bits hold it; a date they cannot hold
// (outside about 1573 to 2227) is kept as no date.
int16_t YearMonth16(std::string_view field) {
  const int32_t code = EncodeYearMonth(field);
  if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max()) return 0;
  return static_cast<int16_t>(code);
}

}  // namespace

std::span<const std::string_view> ParcelColumnLines() { return kLines; }

void WriteParcelColumnsFromFields(MidRow& row, ParcelLineFields fields, ParcelRegistry& parcels,
                                  ParcelRecord& record) {
  int32_t code = 0;  // of the last Code column, which its Label column follows
  for (const ParcelColumn& column : kColumns) {
    const std::string_view field = fields[column.field];
    switch (column.kind) {
      case K::Code:
        code = FieldToInt(field, 0);
        // The label is of the whole value (300 is labelled as 300 and kept as 44).
        record.*column.code = static_cast<uint8_t>(code);
        row.Bare(field);
        break;
      case K::Label: row.Text(column.label(code)); break;
      case K::YearMonth:
        record.*column.yearMonth = YearMonth16(field);
        row.Text(field);
        break;
      case K::Area:
        record.AreaMilli = field.empty() ? 0 : FieldToMilli(field);
        row.Bare(field);
        break;
      case K::OwnerText:
        parcels.StoreOwnerText(field, record.*column.textPos, record.*column.textLen);
        row.Text(field);
        break;
      case K::CoOwnerFlag:
        record.CoOwnerFlag = static_cast<uint8_t>(FieldToInt(field, 0));
        row.Int(record.CoOwnerFlag);
        break;
      case K::MapNumberCount:  // as read, between quotes
        row.Text(field);
        break;
    }
  }
}

void WriteParcelColumnsFromRecord(MidRow& row, const ParcelRegistry& parcels, const ParcelRecord& record) {
  for (const ParcelColumn& column : kColumns) {
    switch (column.kind) {
      case K::Code: row.Int(record.*column.code); break;
      case K::Label: row.Text(column.label(record.*column.code)); break;
      case K::YearMonth: row.Text(DecodeYearMonth(record.*column.yearMonth)); break;
      case K::Area: row.Milli(record.AreaMilli, 13); break;
      case K::OwnerText:
        row.Text(parcels.FetchOwnerText(record.*column.textPos, record.*column.textLen));
        break;
      case K::CoOwnerFlag: row.Int(record.CoOwnerFlag); break;
      case K::MapNumberCount: row.Int(record.MapNumberCount); break;
    }
  }
}

void WriteMissingParcelColumns(MidRow& row) {
  for (const ParcelColumn& column : kColumns) {
    switch (column.kind) {
      case K::Code:
      case K::Area:
      case K::CoOwnerFlag: row.Bare({}); break;
      case K::Label:
      case K::YearMonth:
      case K::OwnerText: row.Text({}); break;
      case K::MapNumberCount: row.Int(0); break;
    }
  }
}

}  // namespace velmaran
