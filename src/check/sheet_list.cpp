/*
 * Loads the sheets of a .map file into a list, checks each record's fields while reading, and
 * looks sheets up by trimmed map number with a binary search. Read must come before
 * ReportDuplicates, Has and IndexOf. Its sort by number, then by line, puts equal numbers side by
 * side with the earliest line first. ReportDuplicates relies on that order, and IndexOf returns
 * that earliest sheet. file_ is kept from Read so that duplicates can be reported later against
 * the same file.
 */
#include "check/sheet_list.h"

#include <algorithm>

#include "check/field_rules.h"
#include "records/map_records.h"
#include "records/record_file.h"
#include "toolkit/fields.h"

namespace velmaran::check {

bool SheetList::Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  records::RecordFile<records::MapSheet> records;
  // When the file does not open, present_ stays false and the list stays empty.
  if (!records.Open(cp932Path, file.feed)) return false;
  records.Watch(file.watch);  // the judge of the file's text reads along
  present_ = true;
  file_ = &file;
  FieldRules rules(sink, file);
  using M = records::MapSheet;
  records::SheetRecord record;
  while (records.Next(record)) {
    const auto lineNumber = static_cast<int64_t>(record.line);
    // Sets the line that the findings of the field checks below name.
    rules.Record(lineNumber);
    const std::string_view number = record[M::Number];
    rules.Fields(record, M::Number, M::LowerLeftX);
    // The frame's centre stands for the sheet on the map; x is the easting (the Y fields).
    int64_t sumX = 0;
    int64_t sumY = 0;
    bool framed = true;
    MapPoint corners[4];
    // The corner fields come in pairs. An even offset, an X field, gives the point's y, and an odd
    // offset gives its x. The centre is the truncated mean of the four points, so eastings 1000,
    // 1003, 1003 and 1000 give 4006 / 4 = 1001.
    for (size_t corner = 0; corner < M::kCorners; ++corner) {
      const size_t field = M::LowerLeftX + corner;
      const std::optional<int32_t> milli = rules.Coordinate(record.fields[field], M::kFields[field].name);
      // One unreadable coordinate leaves the sheet with no centre and no frame. It is still
      // listed, so its number can be found.
      if (!milli) {
        framed = false;
      } else {
        (corner % 2 == 0 ? sumY : sumX) += *milli;
        (corner % 2 == 0 ? corners[corner / 2].y : corners[corner / 2].x) = *milli;
      }
    }
    rules.Fields(record, M::Agency, M::kFieldCount);
    // The number is trimmed here, and Has and IndexOf trim their argument the same way, so the two
    // sides compare alike.
    Sheet sheet{std::string(toolkit::TrimControls(number)), lineNumber, std::nullopt, std::nullopt};
    if (framed) {
      sheet.centre = MapPoint{static_cast<int32_t>(sumX / 4), static_cast<int32_t>(sumY / 4)};
      sheet.frame = BoxOf(corners);
    }
    sheets_.push_back(std::move(sheet));
  }
  std::sort(sheets_.begin(), sheets_.end(), [](const Sheet& a, const Sheet& b) {
    if (a.number != b.number) return a.number < b.number;
    return a.line < b.line;
  });
  records.SkipRest();  // for the watch
  return true;
}

void SheetList::ReportDuplicates(FindingSink& sink) const {
  for (size_t first = 0; first < sheets_.size();) {
    size_t next = first + 1;
    while (next < sheets_.size() && sheets_[next].number == sheets_[first].number) {
      const Sheet& again = sheets_[next];
      sink.Report(*file_, again.line, "duplicate-map-sheet", Severity::Warning, [&](Finding& finding) {
        finding.position = again.centre;
        finding.message = sink.Format("地図番号「{}」は {} 行目にもあります",
                                      {Excerpt(again.number), IntText(sheets_[first].line)});
      });
      ++next;
    }
    first = next;
  }
}

// lower_bound finds the first sheet whose number is not less than the one sought. Among duplicates
// that is the earliest line.
std::optional<uint32_t> SheetList::IndexOf(std::string_view mapNumber) const {
  mapNumber = toolkit::TrimControls(mapNumber);
  auto found =
      std::lower_bound(sheets_.begin(), sheets_.end(), mapNumber,
                       [](const Sheet& sheet, std::string_view number) { return sheet.number < number; });
  if (found == sheets_.end() || found->number != mapNumber) return std::nullopt;
  return static_cast<uint32_t>(found - sheets_.begin());
}

// The same search as IndexOf, giving only whether the number was found.
bool SheetList::Has(std::string_view mapNumber) const {
  mapNumber = toolkit::TrimControls(mapNumber);
  auto found =
      std::lower_bound(sheets_.begin(), sheets_.end(), mapNumber,
                       [](const Sheet& sheet, std::string_view number) { return sheet.number < number; });
  return found != sheets_.end() && found->number == mapNumber;
}

}  // namespace velmaran::check
