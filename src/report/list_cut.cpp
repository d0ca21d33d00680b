/*
 * Builds the text and the column values of the CSV and workbook row that marks a cut list, naming
 * each item that has findings left out and how many.
 */
#include "report/list_cut.h"

#include "report/console_summary.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::report {

std::string ListCutRowText(const FindingSummary& summary) {
  std::string text = ListCutNote(summary);
  if (text.empty()) return text;
  text.append(toolkit::Sjis("。載せていないもの: "));
  bool first = true;
  for (const ItemCounts& item : summary.items) {
    // The count left out is found minus listed: an item with 12 found and 12 listed is skipped,
    // and one with 195100 found and 100 listed adds 195000.
    const int64_t left = Total(item.counts) - item.listed;
    if (left <= 0) continue;
    if (!first) text.append(toolkit::Sjis("、"));
    first = false;
    // An item without a name shows only its code.
    if (!item.utf8Name.empty()) text.append(toolkit::Sjis(item.utf8Name)).append(" (");
    text.append(item.code);
    if (!item.utf8Name.empty()) text.push_back(')');
    text.push_back(' ');
    toolkit::AppendInt(text, left);
    text.append(toolkit::Sjis(" 件"));
  }
  return text;
}

FieldValue ListCutValue(Field field, const std::string& cp932Text) {
  switch (field) {
    case Field::Code: return {FieldValue::Kind::Text, std::string(kListCutCode)};
    case Field::Item: return {FieldValue::Kind::Text, toolkit::Sjis(kListCutItemName)};
    case Field::Message: return {FieldValue::Kind::Text, cp932Text};
    default: return {};
  }
}

}  // namespace velmaran::report
