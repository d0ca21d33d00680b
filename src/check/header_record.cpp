/*
 * Judges the four key fields of the district header and returns their faults in a fixed order:
 * municipality, zone (with a warning when it is 0), datum, then year and month. Each field is
 * trimmed of control characters first. An empty one gets the shared kEmpty template. A non-empty
 * one that fails its own test gets a template that also quotes the trimmed text.
 */
#include "check/header_record.h"

#include "check/field_rules.h"
#include "toolkit/fields.h"

namespace velmaran::check {
namespace {

constexpr std::string_view kEmpty = "{}が空です";

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::vector<HeaderFault> JudgeHeaderFields(const HeaderFields& fields) {
  std::vector<HeaderFault> faults;
  const auto judge = [&](std::string_view field, std::string_view column, auto&& valid,
                         std::string_view invalidTemplate) {
    const std::string_view trimmed = toolkit::TrimControls(field);
    if (trimmed.empty()) {
      // The field of this fault is empty, so the reader formats the template with the column
      // alone.
      faults.push_back({Severity::Error, column, kEmpty, trimmed});
    } else if (!valid(trimmed)) {
      faults.push_back({Severity::Error, column, invalidTemplate, trimmed});
    }
  };
  judge(
      fields.municipality, "市区町村コード",
      [](std::string_view t) {
        // Example: "1234" fails on length; "012345" passes; the all-zero codes of either length
        // are refused.
        return AllDigits(t) && (t.size() == 5 || t.size() == 6) && t != "00000" && t != "000000";
      },
      "{}「{}」は 5 桁か 6 桁の市区町村コードではありません");
  judge(
      fields.zone, "座標系",
      [](std::string_view t) {
        const auto zone = ReadInteger(t);
        // 0 is accepted here so that a zone of 0 is not an error; "20" or "a" fails.
        return zone && *zone >= 0 && *zone <= 19;
      },
      "{}「{}」は 1 から 19 の平面直角座標系の番号ではありません");
  // The zone is trimmed and read a second time, apart from the judge. A zone of 0 passes the judge
  // above, so it draws only this warning, which quotes the trimmed text.
  if (const auto zone = ReadInteger(toolkit::TrimControls(fields.zone)); zone && *zone == 0) {
    faults.push_back({Severity::Warning, "座標系",
                      "{}が「{}」（任意の座標系）で、レイヤーは地球上の位置を持ちません",
                      toolkit::TrimControls(fields.zone)});
  }
  judge(
      fields.datum, "測地成果",
      [](std::string_view t) {
        const auto datum = ReadInteger(t);
        return datum && (*datum == 1 || *datum == 2);
      },
      "{}「{}」は 1（日本測地系）か 2（世界測地系）ではありません");
  judge(
      fields.created, "作成年月", [](std::string_view t) { return IsYearMonth(t); },
      "{}「{}」は年月（YYYYMM）ではありません");
  return faults;
}

}  // namespace velmaran::check
