// The constituents of a parcel of undetermined boundary share one figure,
// drawn under the provisional key; a figure under a constituent's own key
// draws a boundary the survey could not settle.
#include <set>
#include <tuple>

#include "check/figure_table.h"

namespace velmaran::check {

void ReportConstituentFigures(std::span<const Constituent> constituents, const FigureTable& figures,
                              const SourceFile& undeterminedFile, FindingSink& sink) {
  if (constituents.empty() || !figures.Present()) return;
  using Key = std::tuple<int32_t, int32_t, std::string_view>;
  std::set<Key> drawn;  // the constituents' keys that a figure has
  std::set<Key> wanted;
  for (const Constituent& each : constituents) wanted.emplace(each.oaza, each.koaza, each.lot);
  for (const Figure& figure : figures.figures) {
    if (figure.Is(Figure::kNotAFigure)) continue;
    const auto found = wanted.find(Key{figure.oazaCode, figure.koazaCode, figures.keyTexts.Lot(figure.key)});
    if (found != wanted.end()) drawn.insert(*found);
  }
  for (const Constituent& each : constituents) {
    if (drawn.count(Key{each.oaza, each.koaza, each.lot}) == 0) continue;
    sink.Report(undeterminedFile, each.line, "undetermined-constituent", Severity::Warning,
                [&](Finding& finding) {
                  finding.parcel = each.key;
                  finding.message = sink.Format("筆界未定地の構成筆 {} に図形があります",
                                                {KeyText(each.key.oaza, each.key.koaza, each.key.lot)});
                });
  }
}

}  // namespace velmaran::check
