#include "check/sheet_list.h"

#include <algorithm>

#include "check/field_rules.h"
#include "codes/code_lists.h"
#include "toolkit/fields.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {

bool SheetList::Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink) {
  RecordReader reader;
  if (!reader.Open(cp932Path)) return false;
  present_ = true;
  file_ = &file;
  FieldRules rules(sink, file);
  static constexpr std::string_view kCorners[8] = {
      "図郭左下X座標",  "図郭左下Y座標",  "図郭左上X座標",  "図郭左上Y座標",
      "図郭右上Ｘ座標", "図郭右上Ｙ座標", "図郭右下Ｘ座標", "図郭右下Ｙ座標",
  };
  static constexpr std::string_view kYearMonths[2] = {"調査年月", "測図年月"};
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    rules.Record(++lineNumber);
    const std::string_view number = SplitField(line);
    rules.Text(number, 30, "地図番号");
    rules.Integer(SplitField(line), "縮尺");
    // The frame's centre stands for the sheet on the map; x is the easting (the Y fields).
    int64_t sumX = 0;
    int64_t sumY = 0;
    bool framed = true;
    MapPoint corners[4];
    for (size_t corner = 0; corner < 8; ++corner) {
      const std::optional<int32_t> milli = rules.Coordinate(SplitField(line), kCorners[corner]);
      if (!milli) {
        framed = false;
      } else {
        (corner % 2 == 0 ? sumY : sumX) += *milli;
        (corner % 2 == 0 ? corners[corner / 2].y : corners[corner / 2].x) = *milli;
      }
    }
    rules.Text(SplitField(line), 60, "実施機関名");
    rules.Code(SplitField(line), "実施区分", MapSource);
    rules.Integer(SplitField(line), "地図番号の新旧区分");
    for (int yearMonth = 0; yearMonth < 16; ++yearMonth) {
      rules.YearMonth(SplitField(line), kYearMonths[yearMonth % 2]);
    }
    Sheet sheet{std::string(TrimControls(number)), lineNumber, std::nullopt, std::nullopt};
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

std::optional<uint32_t> SheetList::IndexOf(std::string_view mapNumber) const {
  mapNumber = TrimControls(mapNumber);
  auto found =
      std::lower_bound(sheets_.begin(), sheets_.end(), mapNumber,
                       [](const Sheet& sheet, std::string_view number) { return sheet.number < number; });
  if (found == sheets_.end() || found->number != mapNumber) return std::nullopt;
  return static_cast<uint32_t>(found - sheets_.begin());
}

bool SheetList::Has(std::string_view mapNumber) const {
  mapNumber = TrimControls(mapNumber);
  auto found =
      std::lower_bound(sheets_.begin(), sheets_.end(), mapNumber,
                       [](const Sheet& sheet, std::string_view number) { return sheet.number < number; });
  return found != sheets_.end() && found->number == mapNumber;
}

}  // namespace velmaran::check
