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

// A finding to place, by the key it names.
struct Sought {
  JoinKey key;
  uint32_t finding;
};

}  // namespace

void PlaceOnFigures(const FigureTable& figures, std::vector<Finding>& findings) {
  // The keys the findings name, sorted; the figures, walked in file order,
  // answer them, the first figure of a key for all its findings. One entry a
  // finding (the list's size), not one a figure (a broken file's millions).
  std::vector<Sought> sought;
  for (size_t i = 0; i < findings.size(); ++i) {
    if (!NeedsPlace(findings[i])) continue;
    const ParcelKey& parcel = *findings[i].parcel;
    sought.push_back({{toolkit::FieldToInt(parcel.oaza, 0), toolkit::FieldToInt(parcel.koaza, 0), parcel.lot},
                      static_cast<uint32_t>(i)});
  }
  if (sought.empty()) return;
  std::sort(sought.begin(), sought.end(),
            [](const Sought& a, const Sought& b) { return a.key.Tied() < b.key.Tied(); });
  std::vector<bool> answered(sought.size(), false);  // by the first entry of a key
  for (const Figure& figure : figures.figures) {
    if (figure.Is(Figure::kNotAFigure)) continue;
    const JoinKey key{figure.oazaCode, figure.koazaCode, figures.keyTexts.Lot(figure.key)};
    auto entry =
        std::lower_bound(sought.begin(), sought.end(), key,
                         [](const Sought& each, const JoinKey& k) { return each.key.Tied() < k.Tied(); });
    if (entry == sought.end() || entry->key.Tied() != key.Tied()) continue;
    const auto first = static_cast<size_t>(entry - sought.begin());
    if (answered[first]) continue;
    answered[first] = true;
    const std::optional<MapPoint> place = figures.PlaceOf(figure);
    for (; entry != sought.end() && entry->key.Tied() == key.Tied(); ++entry)
      findings[entry->finding].figurePlace = place;
  }
}

}  // namespace velmaran::check
