#pragma once
// Where the check listed fewer findings than it found, the lists say so where
// they end: the CSV and the workbook's sheet of findings in a last row of their
// own. Its 項目コード "list-cut" is no item's, so that a spreadsheet or GDAL
// reading the list keeps its columns, a user sees the note below the last
// finding, and a script drops the row by its code.
#include <string>
#include <string_view>

#include "report/finding_fields.h"
#include "report/finding_summary.h"

namespace velmaran::report {

inline constexpr std::string_view kListCutCode = "list-cut";
inline constexpr std::string_view kListCutItemName = "一覧の打ち切り";  // UTF-8

// The row's 内容, code page 932: the note that says where the list was cut
// and how to see the rest (ListCutNote), then what each item left out:
// "…。載せていないもの: 不正な値 (bad-value) 195000 件、筆の重なり (overlap) 12 件".
// Empty when nothing was left out.
std::string ListCutRowText(const FindingSummary& summary);

// What the row holds in a column: its code, its name and the text; nothing else.
FieldValue ListCutValue(Field field, const std::string& cp932Text);

}  // namespace velmaran::report
