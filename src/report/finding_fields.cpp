/*
 * Gives every report column its heading and JSON key, and reads what a finding holds in a column.
 * FieldTitle and FieldKey both look up the one switch in NameOf, so a heading and its key cannot
 * drift apart. ValueOf reads the finding, its optional parcel key, its optional details and the
 * pair's other parcel; wherever the piece a column needs is absent, the value is of Kind::None.
 * Texts keep the input's bytes. Numbers are ASCII decimals, exact decimals through DecimalText and
 * coordinates through AppendMetres.
 */
#include "report/finding_fields.h"

#include "toolkit/number_format.h"

namespace velmaran::report {
namespace {

struct FieldName {
  std::string_view title;
  std::string_view key;
};

FieldName NameOf(Field field) {
  switch (field) {
    case Field::Number: return {"番号", "number"};
    case Field::Code: return {"項目コード", "code"};
    case Field::Item: return {"項目", "name"};
    case Field::Severity: return {"重要度", "severityName"};
    case Field::File: return {"ファイル", "file"};
    case Field::Line: return {"行", "line"};
    case Field::Oaza: return {"大字コード", "oaza"};
    case Field::OazaName: return {"大字名", "oazaName"};
    case Field::Koaza: return {"小字コード", "koaza"};
    case Field::KoazaName: return {"小字名", "koazaName"};
    case Field::Lot: return {"地番", "lot"};
    case Field::MapSheet: return {"地図番号", "mapSheet"};
    case Field::Point: return {"筆界点名称", "point"};
    case Field::X: return {"X座標", "x"};
    case Field::Y: return {"Y座標", "y"};
    case Field::RegisteredArea: return {"地積", "registeredArea"};
    case Field::ComputedArea: return {"計算面積", "computedArea"};
    case Field::AreaDifference: return {"差", "areaDifference"};
    case Field::Tolerance: return {"公差", "tolerance"};
    case Field::Distance: return {"距離", "distance"};
    case Field::OtherOaza: return {"相手の大字コード", "otherOaza"};
    case Field::OtherKoaza: return {"相手の小字コード", "otherKoaza"};
    case Field::OtherLot: return {"相手の地番", "otherLot"};
    case Field::Message: return {"内容", "message"};
  }
  // Reached only for a value outside the enumerators; both names are then empty.
  return {};
}

// Text and Number only tag a string with its kind; the bytes are stored as given.
FieldValue Text(std::string_view cp932) { return {FieldValue::Kind::Text, std::string(cp932)}; }
FieldValue Number(std::string decimal) { return {FieldValue::Kind::Number, std::move(decimal)}; }

// An absent measure leaves the cell empty instead of showing 0.
FieldValue Measure(const std::optional<check::Decimal>& decimal) {
  return decimal ? Number(DecimalText(*decimal)) : FieldValue{};
}

FieldValue Metres(int64_t milli) {
  std::string text;
  AppendMetres(text, milli);
  return Number(std::move(text));
}

}  // namespace

std::string_view FieldTitle(Field field) { return NameOf(field).title; }
std::string_view FieldKey(Field field) { return NameOf(field).key; }

// Takes the digits of the magnitude and pads them with zeros so that at least one digit stands
// before the point, then inserts the point: {5, 3} becomes "5", then "0005", then "0.005", and
// {-5, 3} gets a "-" in front. Decimals of zero or less give the integer's digits unscaled, so
// {312, -1} is "312".
std::string DecimalText(check::Decimal decimal) {
  const bool negative = decimal.value < 0;
  // The magnitude as unsigned, so that the smallest value has one too.
  uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(decimal.value) : static_cast<uint64_t>(decimal.value);
  std::string digits = std::to_string(magnitude);
  const auto places = static_cast<size_t>(decimal.decimals > 0 ? decimal.decimals : 0);
  if (places > 0) {
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
  }
  if (negative && magnitude != 0) digits.insert(0, 1, '-');
  return digits;
}

FieldValue ValueOf(const check::Finding& finding, int64_t number, Field field, const ItemNames& names) {
  const check::FindingDetails* details = finding.details.get();
  // Null pointers stand for an absent parcel key, absent details or no other parcel, so each case
  // below tests one pointer.
  const check::ParcelKey* key = finding.parcel ? &*finding.parcel : nullptr;
  const check::ParcelKey* other =
      details != nullptr && details->otherParcel ? &*details->otherParcel : nullptr;
  switch (field) {
    case Field::Number: return Number(std::to_string(number));
    case Field::Code: return Text(finding.code);
    // A code the item table does not know gets an empty text, still of Kind::Text.
    case Field::Item: return Text(names.OfItem(finding.code));
    case Field::Severity: return Text(names.OfSeverity(finding.severity));
    case Field::File: return finding.file.empty() ? FieldValue{} : Text(finding.file);
    // A line of 0 or less counts as none and leaves the cell empty.
    case Field::Line: return finding.line > 0 ? Number(std::to_string(finding.line)) : FieldValue{};
    case Field::Oaza: return key ? Text(key->oaza) : FieldValue{};
    case Field::Koaza: return key ? Text(key->koaza) : FieldValue{};
    case Field::Lot: return key ? Text(key->lot) : FieldValue{};
    case Field::OazaName:
      return details && !details->oazaName.empty() ? Text(details->oazaName) : FieldValue{};
    case Field::KoazaName:
      return details && !details->koazaName.empty() ? Text(details->koazaName) : FieldValue{};
    case Field::MapSheet:
      return details && !details->mapSheet.empty() ? Text(details->mapSheet) : FieldValue{};
    case Field::Point: return finding.pointName.empty() ? FieldValue{} : Text(finding.pointName);
    // The X column is the northing, which the map point keeps in y (HtmlMap too treats a larger y
    // as further north); so X takes y and Y takes x.
    case Field::X: return finding.position ? Metres(finding.position->y) : FieldValue{};
    case Field::Y: return finding.position ? Metres(finding.position->x) : FieldValue{};
    case Field::RegisteredArea: return details ? Measure(details->registeredArea) : FieldValue{};
    case Field::ComputedArea: return details ? Measure(details->computedArea) : FieldValue{};
    case Field::AreaDifference: return details ? Measure(details->areaDifference) : FieldValue{};
    case Field::Tolerance: return details ? Measure(details->tolerance) : FieldValue{};
    case Field::Distance: return details ? Measure(details->distance) : FieldValue{};
    case Field::OtherOaza: return other ? Text(other->oaza) : FieldValue{};
    case Field::OtherKoaza: return other ? Text(other->koaza) : FieldValue{};
    case Field::OtherLot: return other ? Text(other->lot) : FieldValue{};
    // The message is always a text, even when it is empty.
    case Field::Message: return Text(finding.message.Bytes());
  }
  return {};
}

}  // namespace velmaran::report
