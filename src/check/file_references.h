#pragma once
// What one file of a data set says about another: a boundary point used as a
// control point names a point of the .tcp file at the same place, a 大字コード
// has one name, dates follow each other, and the constituents of a parcel of
// undetermined boundary have no figure of their own.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding_sink.h"

namespace velmaran::check {

// A point of the .tcp file.
struct ControlPoint {
  std::string name;
  std::optional<MapPoint> place;
};

// A boundary point whose 図根点等の兼用 names a control point.
struct ControlUse {
  int64_t line = 0;
  std::string pointName;
  std::string controlName;
  std::optional<MapPoint> place;
};

// Uses whose control point the .tcp lacks, or lies elsewhere: warnings.
void CheckControlPointUses(std::span<const ControlPoint> controls, std::span<const ControlUse> uses,
                           const SourceFile& pointFile, FindingSink& sink);

// Names of 大字 and 小字 by their codes, as the .atr lines give them: the
// first line of each other name a code gets is a warning. Each name is
// looked up in the names its code had, so a code given a new name on every
// line costs the logarithm of their number, not their number.
class PlaceNames {
 public:
  PlaceNames(FindingSink& sink, const SourceFile& file) : sink_(sink), file_(file) {}
  // The key fields as the line gives them (for a finding), the codes as read, the names trimmed.
  void Add(int64_t line, std::string_view oazaField, std::string_view koazaField, std::string_view lotField,
           int32_t oaza, int32_t koaza, std::string_view oazaName, std::string_view koazaName);

 private:
  struct Names {
    std::string first;
    std::set<std::string, std::less<>> all;
  };
  // True when the name is another than the code had before (and not empty).
  static bool IsFurther(Names& names, std::string_view name);
  FindingSink& sink_;
  const SourceFile& file_;
  std::map<int32_t, Names> oazaNames_;
  std::map<std::pair<int32_t, int32_t>, Names> koazaNames_;
  // The codes and names of the line before: most lines repeat them.
  bool anyBefore_ = false;
  int32_t oazaBefore_ = 0;
  int32_t koazaBefore_ = 0;
  std::string oazaNameBefore_;
  std::string koazaNameBefore_;
};

// What is wrong with the order of a parcel's dates (YYYYMM, 0 for none):
// surveyed or mapped after the header's 作成年月, or mapped before surveyed.
enum class DateFault { None, SurveyAfterCreation, MappingAfterCreation, MappingBeforeSurvey };
DateFault JudgeParcelDates(int32_t surveyMonth, int32_t mappingMonth, int32_t createdMonth);

// A constituent of an undetermined parcel, as the .und file lists it.
struct Constituent {
  int64_t line = 0;
  int32_t oaza = 0;
  int32_t koaza = 0;
  std::string lot;
  ParcelKey key;
};

}  // namespace velmaran::check
