#include "layers/parcel_columns.h"

#include <array>
#include <cstdint>
#include <limits>

#include "toolkit/numbers.h"
#include "toolkit/year_month.h"

namespace velmaran::layers {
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

struct ParcelColumn {
  ColumnKind kind;
  records::AtrParcel::Field field;                       // the field of the parcel line it comes from
  uint8_t registry::ParcelRecord::*code = nullptr;       // Code and Label
  int16_t registry::ParcelRecord::*yearMonth = nullptr;  // YearMonth
  int32_t registry::ParcelRecord::*textPos = nullptr;    // OwnerText
  int16_t registry::ParcelRecord::*textLen = nullptr;    // OwnerText

  // The label of a code of a Code or Label column.
  const std::string& Label(int32_t value) const { return records::AtrParcel::kFields[field].codes(value); }
};

using A = records::AtrParcel;
using K = ColumnKind;
using R = registry::ParcelRecord;

constexpr ParcelColumn kColumns[] = {
    {K::Code, A::Precision, &R::precisionCode},
    {K::Label, A::Precision, &R::precisionCode},
    {K::Code, A::MappingMethod, &R::mappingMethodCode},
    {K::Label, A::MappingMethod, &R::mappingMethodCode},
    {K::Code, A::State, &R::parcelStateCode},
    {K::Label, A::State, &R::parcelStateCode},
    {K::YearMonth, A::Surveyed, nullptr, &R::surveyYearMonth},
    {K::YearMonth, A::Mapped, nullptr, &R::mappingYearMonth},
    {K::Code, A::LandCategory, &R::landCategoryCode},
    {K::Label, A::LandCategory, &R::landCategoryCode},
    {K::Area, A::Area},
    {K::OwnerText, A::OwnerCode, nullptr, nullptr, &R::ownerCodePos, &R::ownerCodeLen},
    {K::OwnerText, A::OwnerKana, nullptr, nullptr, &R::ownerKanaPos, &R::ownerKanaLen},
    {K::OwnerText, A::OwnerName, nullptr, nullptr, &R::ownerNamePos, &R::ownerNameLen},
    {K::OwnerText, A::PostCode, nullptr, nullptr, &R::postCodePos, &R::postCodeLen},
    {K::OwnerText, A::Address, nullptr, nullptr, &R::addressPos, &R::addressLen},
    {K::CoOwnerFlag, A::CoOwnerFlag},
    {K::Code, A::LandUse, &R::landUseCode},
    {K::Label, A::LandUse, &R::landUseCode},
    {K::Code, A::OwnershipForm, &R::ownershipFormCode},
    {K::Label, A::OwnershipForm, &R::ownershipFormCode},
    {K::MapNumberCount, A::MapNumbers},
};

// The header lines, from the parcel line's table: each attribute's column,
// and after a code's column that of its label.
constexpr std::array<std::string_view, std::size(kColumns)> AttributeColumnLines() {
  std::array<std::string_view, std::size(kColumns)> lines{};
  size_t line = 0;
  for (size_t field = records::AtrParcel::kFirstAttribute; field < records::AtrParcel::kFieldCount; ++field) {
    const records::FieldLayout& layout = records::AtrParcel::kFields[field];
    if (!layout.column.empty()) lines.at(line++) = layout.column;
    if (!layout.labelColumn.empty()) lines.at(line++) = layout.labelColumn;
  }
  return lines;
}
constexpr auto kLines = AttributeColumnLines();

// A year-month code as the record's 16 bits hold it; a date they cannot hold
// (outside about 1573 to 2227) is kept as no date.
int16_t YearMonth16(std::string_view field) {
  const int32_t code = toolkit::EncodeYearMonth(field);
  if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max()) return 0;
  return static_cast<int16_t>(code);
}

}  // namespace

std::span<const std::string_view> ParcelColumnLines() { return kLines; }

void WriteParcelColumnsFromFields(toolkit::MidRow& row, const records::ParcelLineRecord& parcel,
                                  registry::ParcelRegistry& parcels, registry::ParcelRecord& record) {
  int32_t code = 0;  // of the last Code column, which its Label column follows
  for (const ParcelColumn& column : kColumns) {
    const std::string_view field = parcel.fields[column.field];
    switch (column.kind) {
      case K::Code:
        code = toolkit::FieldToInt(field, 0);
        // The label is of the whole value (300 is labelled as 300 and kept as 44).
        record.*column.code = static_cast<uint8_t>(code);
        row.Bare(field);
        break;
      case K::Label: row.Text(column.Label(code)); break;
      case K::YearMonth:
        record.*column.yearMonth = YearMonth16(field);
        row.Text(field);
        break;
      case K::Area:
        record.areaMilli = field.empty() ? 0 : toolkit::FieldToMilli(field);
        row.Bare(field);
        break;
      case K::OwnerText:
        parcels.StoreOwnerText(field, record.*column.textPos, record.*column.textLen);
        row.Text(field);
        break;
      case K::CoOwnerFlag:
        record.coOwnerFlag = static_cast<uint8_t>(toolkit::FieldToInt(field, 0));
        row.Int(record.coOwnerFlag);
        break;
      case K::MapNumberCount:  // as read, between quotes
        row.Text(field);
        break;
    }
  }
}

void WriteParcelColumnsFromRecord(toolkit::MidRow& row, const registry::ParcelRegistry& parcels,
                                  const registry::ParcelRecord& record) {
  for (const ParcelColumn& column : kColumns) {
    switch (column.kind) {
      case K::Code: row.Int(record.*column.code); break;
      case K::Label: row.Text(column.Label(record.*column.code)); break;
      case K::YearMonth: row.Text(toolkit::DecodeYearMonth(record.*column.yearMonth)); break;
      case K::Area: row.Milli(record.areaMilli, 13); break;
      case K::OwnerText:
        row.Text(parcels.FetchOwnerText(record.*column.textPos, record.*column.textLen));
        break;
      case K::CoOwnerFlag: row.Int(record.coOwnerFlag); break;
      case K::MapNumberCount: row.Int(record.mapNumberCount); break;
    }
  }
}

void WriteMissingParcelColumns(toolkit::MidRow& row) {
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

}  // namespace velmaran::layers
