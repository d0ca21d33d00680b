#include "check/figure_places.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "toolkit/numbers.h"

namespace velmaran::check {
namespace {

struct JoinKey {
  int32_t oaza = 0;
  int32_t koaza = 0;
  std::string_view lot;

  auto Tied() const { return std::tie(oaza, koaza, lot); }
};

bool NeedsPlace(const Finding& finding) { return finding.parcel && !finding.position; }

// A figure found by its key: its place in the table.
struct FigureEntry {
  JoinKey key;
  uint32_t figure;
};

}  // namespace

void PlaceOnFigures(const FigureTable& figures, std::vector<Finding>& findings) {
  if (std::none_of(findings.begin(), findings.end(), NeedsPlace)) return;
  std::vector<FigureEntry> index;
  for (uint32_t i = 0; i < figures.figures.size(); ++i) {
    const Figure& figure = figures.figures[i];
    if (figure.Is(Figure::kNotAFigure)) continue;
    index.push_back({{figure.oazaCode, figure.koazaCode, figures.keyTexts.Lot(figure.key)}, i});
  }
  // In key order, the figures of one key in file order: the first one answers.
  std::stable_sort(index.begin(), index.end(),
                   [](const FigureEntry& a, const FigureEntry& b) { return a.key.Tied() < b.key.Tied(); });
  for (Finding& finding : findings) {
    if (!NeedsPlace(finding)) continue;
    const ParcelKey& parcel = *finding.parcel;
    const JoinKey key{toolkit::FieldToInt(parcel.oaza, 0), toolkit::FieldToInt(parcel.koaza, 0), parcel.lot};
    const auto found = std::lower_bound(
        index.begin(), index.end(), key,
        [](const FigureEntry& entry, const JoinKey& k) { return entry.key.Tied() < k.Tied(); });
    if (found == index.end() || found->key.Tied() != key.Tied()) continue;
    finding.figurePlace = figures.PlaceOf(figures.figures[found->figure]);
  }
}

}  // namespace velmaran::check
