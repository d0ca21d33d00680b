/*
 * Checks what one file says about another. Control point uses are looked up by name among the .tcp
 * points and compared by exact coordinates. PlaceNames takes the .atr lines in order and keeps,
 * for each 大字コード and each 大字・小字 pair, the first name and every name seen, warning once for each
 * further name. JudgeParcelDates only classifies a parcel's dates; the caller reports the fault.
 */
#include "check/file_references.h"

#include <algorithm>
#include <unordered_map>

namespace velmaran::check {
namespace {

// Labels follow the registry: X is the northing (y) and Y the easting (x).
std::string PlaceText(const MapPoint& place) {
  return "X=" + MilliText(place.y) + " Y=" + MilliText(place.x);
}

}  // namespace

void CheckControlPointUses(std::span<const ControlPoint> controls, std::span<const ControlUse> uses,
                           const SourceFile& pointFile, FindingSink& sink) {
  if (uses.empty()) return;
  // The first control point of a name, as a reader looking it up would take it.
  std::unordered_map<std::string_view, const ControlPoint*> byName;
  // emplace does not replace an existing key, so with duplicate names the first control point
  // wins. The keys view the controls' strings, which outlive the map.
  for (const ControlPoint& control : controls) byName.emplace(control.name, &control);
  for (const ControlUse& use : uses) {
    const auto found = byName.find(use.controlName);
    if (found == byName.end()) {
      sink.Report(pointFile, use.line, "control-point-reference", Severity::Warning, [&](Finding& finding) {
        finding.pointName = use.pointName;
        finding.position = use.place;
        finding.message = sink.Format("筆界点 {} の図根点等の兼用「{}」が図根点ファイルにありません",
                                      {Excerpt(use.pointName), Excerpt(use.controlName)});
      });
      continue;
    }
    const ControlPoint& control = *found->second;
    // Without coordinates on either side there is nothing to compare, so no finding.
    if (!use.place || !control.place) continue;
    if (use.place->x == control.place->x && use.place->y == control.place->y) continue;
    sink.Report(pointFile, use.line, "control-point-reference", Severity::Warning, [&](Finding& finding) {
      finding.pointName = use.pointName;
      finding.position = use.place;
      finding.message = sink.Format("筆界点 {}（{}）と図根点 {}（{}）の座標が違います",
                                    {Excerpt(use.pointName), PlaceText(*use.place), Excerpt(use.controlName),
                                     PlaceText(*control.place)});
    });
  }
}

// A name already in `all` fails to emplace, so each other name warns only once. Names A, B, B, A
// give false, true, false, false.
bool PlaceNames::IsFurther(Names& names, std::string_view name) {
  if (name.empty()) return false;
  if (names.first.empty()) {
    names.first = name;
    names.all.emplace(name);
    return false;
  }
  return names.all.emplace(name).second;
}

void PlaceNames::Add(int64_t line, std::string_view oazaField, std::string_view koazaField,
                     std::string_view lotField, int32_t oaza, int32_t koaza, std::string_view oazaName,
                     std::string_view koazaName) {
  // A line repeating the previous codes and names would change nothing, so the map lookups are
  // skipped.
  if (anyBefore_ && oaza == oazaBefore_ && koaza == koazaBefore_ && oazaName == oazaNameBefore_ &&
      koazaName == koazaNameBefore_)
    return;
  anyBefore_ = true;
  oazaBefore_ = oaza;
  koazaBefore_ = koaza;
  oazaNameBefore_.assign(oazaName);
  koazaNameBefore_.assign(koazaName);
  const auto report = [&](const Names& names, std::string_view name, std::string_view utf8What,
                          const std::string& code) {
    sink_.Report(file_, line, "name-mismatch", Severity::Warning, [&](Finding& finding) {
      finding.parcel = ParcelKey{std::string(oazaField), std::string(koazaField), std::string(lotField)};
      finding.message = sink_.Format("{} {} の名称「{}」が、先の行の「{}」と違います",
                                     {sink_.Text(utf8What), code, Excerpt(name), Excerpt(names.first)});
    });
  };
  if (Names& names = oazaNames_[oaza]; IsFurther(names, oazaName))
    report(names, oazaName, "大字コード", IntText(oaza));
  // Keyed by the pair, so the same 小字コード under two 大字 keeps separate names.
  if (Names& names = koazaNames_[{oaza, koaza}]; IsFurther(names, koazaName))
    report(names, koazaName, "大字コード・小字コード", IntText(oaza) + "," + IntText(koaza));
}

// YYYYMM months compare as integers, and 0 never exceeds a real month. The creation checks go
// first, so survey 202005, mapping 201912, created 202001 gives SurveyAfterCreation rather than
// MappingBeforeSurvey.
DateFault JudgeParcelDates(int32_t surveyMonth, int32_t mappingMonth, int32_t createdMonth) {
  if (createdMonth != 0 && surveyMonth > createdMonth) return DateFault::SurveyAfterCreation;
  if (createdMonth != 0 && mappingMonth > createdMonth) return DateFault::MappingAfterCreation;
  if (surveyMonth != 0 && mappingMonth != 0 && mappingMonth < surveyMonth)
    return DateFault::MappingBeforeSurvey;
  return DateFault::None;
}

}  // namespace velmaran::check
