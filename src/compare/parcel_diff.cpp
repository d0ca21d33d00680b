/*
 * Compares the parcels of two deliveries and appends each difference to a ChangeList.
 * ParcelDiff::Run first pairs parcels by key. It then pairs leftover parcels whose figures share a
 * centre and an area as re-keyed, and records the rest as removed or added. Next it compares each
 * pair's records and map numbers, then the figures and the co-owner groups, with old keys
 * translated through the re-key map. The later steps read rekeyed_, removed_ and added_, so they
 * must run after those are filled. LargestDisplacement measures how far a boundary moved, vertex
 * against segment, or by same-named vertices when the rings are very large.
 */
#include "compare/parcel_diff.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <unordered_map>

#include "compare/keyed_match.h"
#include "compare/record_fields.h"
#include "records/atr_records.h"
#include "records/cos_records.h"
#include "records/pol_records.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::compare {
namespace {

using check::MapPoint;

// The three key parts are joined with hyphens, e.g. oaza "12", koaza "3", lot "45" gives
// "12-3-45"; a Rekeyed row uses this for its old and new values.
std::string KeyText(const check::ParcelKey& key) { return key.oaza + "-" + key.koaza + "-" + key.lot; }

// Distance from p to the segment ab, in thousandths.
double SegmentDistance(MapPoint p, MapPoint a, MapPoint b) {
  // Coordinates are converted to double before subtracting, so the differences are taken in
  // floating point, not in the integer type.
  const double abx = static_cast<double>(b.x) - a.x, aby = static_cast<double>(b.y) - a.y;
  const double apx = static_cast<double>(p.x) - a.x, apy = static_cast<double>(p.y) - a.y;
  const double length = abx * abx + aby * aby;
  // t is where p projects onto ab, as a fraction of ab. A zero-length segment gives t = 0, so the
  // result is |p − a|. Clamping keeps the foot on the segment: for a=(0,0), b=(1000,0),
  // p=(1500,300), t goes from 1.5 to 1 and the distance is hypot(500,300) ≈ 583.
  double t = length > 0 ? (apx * abx + apy * aby) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = apx - t * abx, dy = apy - t * aby;
  return std::sqrt(dx * dx + dy * dy);
}

// Largest distance from a vertex of `from` to the ring `to`, and the vertex.
std::pair<double, MapPoint> FarthestVertex(const std::vector<RingVertex>& from,
                                           const std::vector<RingVertex>& to) {
  // from must be non-empty and every vertex of both rings must have a place; LargestDisplacement
  // checks both before calling. Starting at 0 means a ring lying on the other reports 0 at from's
  // first vertex.
  std::pair<double, MapPoint> farthest{0, from.front().place.value()};
  for (const RingVertex& vertex : from) {
    double nearest = INFINITY;
    // The ring is closed: segment i runs from vertex i to vertex (i+1) mod size, so the last
    // vertex joins the first. A one-vertex ring gives a degenerate segment, and the distance is to
    // that point.
    for (size_t i = 0; i < to.size(); ++i) {
      nearest =
          std::min(nearest, SegmentDistance(*vertex.place, *to[i].place, *to[(i + 1) % to.size()].place));
    }
    // Strict comparison keeps the earliest vertex among equal distances.
    if (nearest > farthest.first) farthest = {nearest, *vertex.place};
  }
  return farthest;
}

// 4 << 20 is 4,194,304 vertex-segment pairs. Two rings of 2048 vertices each reach it exactly and
// are still measured in full; one more vertex switches to SameNameDisplacement.
constexpr size_t kLargestRingProduct = size_t{4} << 20;

// Uses only the vertices whose name occurs in both rings, and returns the largest straight move of
// such a vertex, placed at its new position. news must be non-empty with all places set. With no
// shared name the result is 0, which DiffShape treats as no movement.
Displacement SameNameDisplacement(const std::vector<RingVertex>& olds, const std::vector<RingVertex>& news) {
  std::unordered_map<std::string_view, MapPoint> oldPlaces;
  // emplace keeps the first old vertex of a repeated name. The string_view keys point into olds'
  // names, which outlive the map.
  for (const RingVertex& vertex : olds) oldPlaces.emplace(vertex.name, *vertex.place);
  Displacement largest{0, *news.front().place};
  for (const RingVertex& vertex : news) {
    auto found = oldPlaces.find(vertex.name);
    if (found == oldPlaces.end()) continue;
    const double distance = std::hypot(static_cast<double>(found->second.x) - vertex.place->x,
                                       static_cast<double>(found->second.y) - vertex.place->y);
    // The comparison is made after rounding to whole thousandths, so a move under half a
    // thousandth counts as none; ties keep the earlier vertex.
    if (std::llround(distance) > largest.milli) largest = {std::llround(distance), *vertex.place};
  }
  return largest;
}

// Where a figure lies and how large it is: what a re-keyed parcel keeps.
struct Shape {
  MapPoint centre;
  double area;
};

// Indexes into the old and new deliveries' parcels. rekeyed marks a pair found by MatchRekeyed, so
// DiffRecords also lists its key fields.
struct ParcelPair {
  uint32_t oldParcel;
  uint32_t newParcel;
  bool rekeyed;
};

// Holds references to both indexes, the moved names and the output list, and must not outlive
// them. Run is meant to be called once, since pairs_, rekeyed_, removed_ and added_ only
// accumulate.
class ParcelDiff {
 public:
  ParcelDiff(const DeliveryIndex& olds, const DeliveryIndex& news, const MovedNames& moved,
             ChangeList& changes)
      : olds_(olds), news_(news), moved_(moved), changes_(changes) {}

  void Run() {
    std::vector<uint32_t> onlyOld, onlyNew;
    // Parcels with equal keys pair at once; the rest gather in onlyOld and onlyNew for the re-key
    // search.
    MatchSorted(
        olds_.parcelsByKey, news_.parcelsByKey,
        [&](uint32_t o, uint32_t n) {
          pairs_.push_back({o, n, false});
        },
        [&](uint32_t o) { onlyOld.push_back(o); }, [&](uint32_t n) { onlyNew.push_back(n); });
    // MatchRekeyed overwrites matched entries with kTaken rather than erasing them, so the two
    // loops below skip those entries.
    MatchRekeyed(onlyOld, onlyNew);
    for (uint32_t o : onlyOld) {
      if (o == kTaken) continue;
      const Group& parcel = OldDelivery().parcels[o];
      const ParcelKeyView key = KeyOfLine<records::AtrParcel>(parcel.head.Text());
      // Sorted after both loops so WasRemoved and WasAdded can binary_search. The figure and
      // co-owner steps use them so that a parcel removed or added as a whole does not also get a
      // row per figure or owner.
      removed_.push_back(key);
      Change& change =
          changes_.Add(ChangeKind::Removed, Target::Parcel, FileKind::Atr, parcel.head.number, 0);
      change.key = KeyTextsOfLine<records::AtrParcel>(parcel.head.Text());
      change.place = olds_.PlaceOfParcel(key);
    }
    for (uint32_t n : onlyNew) {
      if (n == kTaken) continue;
      const Group& parcel = NewDelivery().parcels[n];
      const ParcelKeyView key = KeyOfLine<records::AtrParcel>(parcel.head.Text());
      added_.push_back(key);
      Change& change = changes_.Add(ChangeKind::Added, Target::Parcel, FileKind::Atr, 0, parcel.head.number);
      change.key = KeyTextsOfLine<records::AtrParcel>(parcel.head.Text());
      change.place = news_.PlaceOfParcel(key);
    }
    std::sort(removed_.begin(), removed_.end());
    std::sort(added_.begin(), added_.end());
    // This runs after MatchRekeyed, so the re-keyed pairs it appended to pairs_ are compared as
    // well.
    for (const ParcelPair& pair : pairs_) DiffRecords(pair);
    // Figures and co-owners come last because TranslatedKeys needs rekeyed_ complete and the
    // filters need removed_ and added_ sorted.
    DiffFigures();
    DiffCoOwners();
  }

 private:
  // Marker written over an onlyOld or onlyNew entry once a re-key match has claimed it.
  static constexpr uint32_t kTaken = UINT32_MAX;

  const Delivery& OldDelivery() const { return olds_.delivery; }
  const Delivery& NewDelivery() const { return news_.delivery; }

  // The old key as the new delivery knows it: a re-keyed parcel's new key.
  ParcelKeyView Translated(const ParcelKeyView& oldKey) const {
    // A key that was not re-keyed maps to itself.
    auto found = rekeyed_.find(oldKey);
    return found == rekeyed_.end() ? oldKey : found->second;
  }

  // Parcels whose keys differ but whose figures lie in one place with one
  // area: the same parcel under another key. A grid of 1 m cells over the
  // old figures' centres finds each new figure's candidates.
  void MatchRekeyed(std::vector<uint32_t>& onlyOld, std::vector<uint32_t>& onlyNew) {
    // Gives nullopt when the parcel has no figure, its ring has no area, or the figure has no
    // place; such parcels can never be matched as re-keyed.
    auto shapeOf = [](const DeliveryIndex& index, const Group& parcel) -> std::optional<Shape> {
      const std::optional<uint32_t> figure =
          index.FindFigure(KeyOfLine<records::AtrParcel>(parcel.head.Text()));
      if (!figure) return std::nullopt;
      const std::optional<double> area = RingArea(index.Ring(*figure));
      const std::optional<MapPoint> centre = index.PlaceOfFigure(*figure);
      if (!area || !centre) return std::nullopt;
      return Shape{*centre, *area};
    };
    // Integer division by 1000 gives the 1 m cell. Adding 1 << 30 makes negative cell numbers
    // positive before the cast. x fills the high 32 bits and y the low, e.g. centre (2500, -1500)
    // lands in cells 2 and -1.
    auto cellOf = [](int64_t x, int64_t y) {
      return (static_cast<uint64_t>(x / 1000 + (1 << 30)) << 32) ^
             static_cast<uint64_t>(y / 1000 + (1 << 30));
    };
    // Several old centres may share a cell. Each value keeps its position in onlyOld, so a match
    // can mark that position as taken.
    std::unordered_multimap<uint64_t, std::pair<size_t, Shape>> cells;
    for (size_t i = 0; i < onlyOld.size(); ++i) {
      if (auto shape = shapeOf(olds_, OldDelivery().parcels[onlyOld[i]]))
        cells.emplace(cellOf(shape->centre.x, shape->centre.y), std::pair{i, *shape});
    }
    // With no old parcel having a shape, no new parcel can match.
    if (cells.empty()) return;
    for (uint32_t& n : onlyNew) {
      const Group& parcel = NewDelivery().parcels[n];
      const std::optional<Shape> shape = shapeOf(news_, parcel);
      if (!shape) continue;
      size_t best = SIZE_MAX;
      double bestDistance = 0;
      // The 3×3 block of cells around the new centre holds every old centre within 500 on each
      // axis, because cells are at least 1000 wide.
      for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto [first, last] =
              cells.equal_range(cellOf(shape->centre.x + dx * 1000, shape->centre.y + dy * 1000));
          for (auto at = first; at != last; ++at) {
            const size_t i = at->second.first;
            const Shape& candidate = at->second.second;
            // An old parcel claimed by an earlier new parcel is skipped. Matching is greedy in
            // onlyNew order, so a later new parcel may lose a closer candidate.
            if (onlyOld[i] == kTaken) continue;
            const double distance = std::hypot(static_cast<double>(candidate.centre.x) - shape->centre.x,
                                               static_cast<double>(candidate.centre.y) - shape->centre.y);
            // Within 0.5 m and 1 % (and 0.01 ㎡) of its area: a figure redrawn a little is still itself.
            if (distance > 500 || std::fabs(candidate.area - shape->area) > 0.01 + 0.01 * shape->area)
              continue;
            // The nearest acceptable centre wins, and the first one found wins a tie. For example,
            // an area of 200 allows a difference up to 0.01 + 2 = 2.01.
            if (best == SIZE_MAX || distance < bestDistance) {
              best = i;
              bestDistance = distance;
            }
          }
        }
      }
      if (best == SIZE_MAX) continue;
      const Group& oldParcel = OldDelivery().parcels[onlyOld[best]];
      rekeyed_.emplace(KeyOfLine<records::AtrParcel>(oldParcel.head.Text()),
                       KeyOfLine<records::AtrParcel>(parcel.head.Text()));
      // The Rekeyed row carries both line numbers, and its old and new values are the
      // hyphen-joined keys.
      Change& change = changes_.Add(ChangeKind::Rekeyed, Target::Parcel, FileKind::Atr, oldParcel.head.number,
                                    parcel.head.number);
      change.key = KeyTextsOfLine<records::AtrParcel>(parcel.head.Text());
      change.field = toolkit::Sjis("大字コード-小字コード-地番");
      change.oldKey = KeyTextsOfLine<records::AtrParcel>(oldParcel.head.Text());
      change.oldValue = KeyText(*change.oldKey);
      change.newValue = KeyText(change.key);
      change.place = shape->centre;
      // The pair goes to pairs_ with rekeyed set, so its records are compared. Marking both
      // entries kTaken keeps Run from listing them as removed or added.
      pairs_.push_back({onlyOld[best], n, true});
      onlyOld[best] = kTaken;
      n = kTaken;
    }
  }

  // Whether two groups have the same lines, the most of them do: nothing to list.
  static bool SameLines(const Group& a, const Lines& aMembers, const Group& b, const Lines& bMembers) {
    // The count, the head and each member line are compared in order. A mere reordering of map
    // numbers fails here, and then the set comparison in DiffRecords finds no row to add.
    if (a.count != b.count || !a.head.SameText(b.head)) return false;
    for (uint32_t i = 0; i < a.count; ++i) {
      if (!aMembers[a.first + i].SameText(bMembers[b.first + i])) return false;
    }
    return true;
  }

  // base is copied into every row this emits. Its place is looked up lazily, only once a row is
  // actually emitted.
  void DiffRecords(const ParcelPair& pair) {
    const Group& oldParcel = OldDelivery().parcels[pair.oldParcel];
    const Group& newParcel = NewDelivery().parcels[pair.newParcel];
    if (SameLines(oldParcel, OldDelivery().mapNumbers, newParcel, NewDelivery().mapNumbers)) return;
    Change base = ChangeOfRecord(Target::Parcel, FileKind::Atr, oldParcel.head.number, newParcel.head.number);
    base.key = KeyTextsOfLine<records::AtrParcel>(newParcel.head.Text());
    bool placed = false;
    auto place = [&]() {
      if (!placed) base.place = news_.PlaceOfParcel(KeyOfLine<records::AtrParcel>(newParcel.head.Text()));
      placed = true;
    };
    // Only a changed head gives field rows; the map-number rows below do not depend on it.
    if (!oldParcel.head.SameText(newParcel.head)) {
      place();
      // 地図番号数 follows the map numbers, which are listed one by one; a re-keyed parcel's key is one row.
      if (pair.rekeyed)
        changes_.AddFieldChanges<records::AtrParcel>(
            base, oldParcel.head.Text(), newParcel.head.Text(),
            {records::AtrParcel::Oaza, records::AtrParcel::Koaza, records::AtrParcel::Lot,
             records::AtrParcel::MapNumbers});
      else
        changes_.AddFieldChanges<records::AtrParcel>(base, oldParcel.head.Text(), newParcel.head.Text(),
                                                     {records::AtrParcel::MapNumbers});
    }
    // Map numbers as a set: each one added or removed.
    auto numbers = [](const Delivery& delivery, const Group& parcel) {
      std::vector<const Line*> lines;
      for (uint32_t i = 0; i < parcel.count; ++i) lines.push_back(&delivery.mapNumbers[parcel.first + i]);
      std::sort(lines.begin(), lines.end(),
                [](const Line* a, const Line* b) { return a->Text() < b->Text(); });
      return lines;
    };
    // Both parcels have no map numbers, so there is nothing to merge.
    if (oldParcel.count == 0 && newParcel.count == 0) return;
    const auto olds = numbers(OldDelivery(), oldParcel);
    const auto news = numbers(NewDelivery(), newParcel);
    size_t i = 0, j = 0;
    // Merges two text-sorted lists; equal texts pass silently. For old {A,C} and new {B,C}: A is
    // removed, B is added and C is skipped. Repeated numbers pair one to one.
    while (i < olds.size() || j < news.size()) {
      if (j == news.size() || (i < olds.size() && olds[i]->Text() < news[j]->Text())) {
        place();
        Change& change = changes_.rows.emplace_back(base);
        change.kind = ChangeKind::MapNumberRemoved;
        change.oldLine = olds[i]->number;
        change.newLine = 0;
        change.field = toolkit::Sjis("地図番号");
        change.oldValue = olds[i++]->Text();
      } else if (i == olds.size() || news[j]->Text() < olds[i]->Text()) {
        place();
        Change& change = changes_.rows.emplace_back(base);
        change.kind = ChangeKind::MapNumberAdded;
        change.oldLine = 0;
        change.newLine = news[j]->number;
        change.field = toolkit::Sjis("地図番号");
        change.newValue = news[j++]->Text();
      } else {
        ++i;
        ++j;
      }
    }
  }

  // Relies on removed_ being sorted, which Run does before DiffFigures.
  bool WasRemoved(const ParcelKeyView& key) const {
    return std::binary_search(removed_.begin(), removed_.end(), key);
  }
  bool WasAdded(const ParcelKeyView& key) const {
    return std::binary_search(added_.begin(), added_.end(), key);
  }

  // Old groups keyed as the new delivery knows their parcels.
  KeyedList<ParcelKeyView> TranslatedKeys(const SortedList<ParcelKeyView>& olds) const {
    KeyedList<ParcelKeyView> list;
    list.reserve(olds.size());
    for (size_t i = 0; i < olds.size(); ++i) list.push_back({Translated(olds.KeyAt(i)), olds.IndexAt(i)});
    if (!rekeyed_.empty()) SortByKey(list);
    return list;
  }

  // Figures are matched through translated keys. A figure whose whole parcel was removed or added
  // gets no row of its own.
  void DiffFigures() {
    MatchSorted(
        TranslatedKeys(olds_.figuresByKey), news_.figuresByKey,
        [&](uint32_t o, uint32_t n) { DiffFigure(o, n); },
        [&](uint32_t o) {
          const Group& figure = OldDelivery().figures[o];
          const ParcelKeyView key = KeyOfLine<records::PolFigure>(figure.head.Text());
          if (WasRemoved(key)) return;  // the parcel's removal says it
          Change& change =
              changes_.Add(ChangeKind::FigureRemoved, Target::Parcel, FileKind::Pol, figure.head.number, 0);
          change.key = KeyTextsOfLine<records::PolFigure>(figure.head.Text());
          change.place = olds_.PlaceOfFigure(o);
        },
        [&](uint32_t n) {
          const Group& figure = NewDelivery().figures[n];
          const ParcelKeyView key = KeyOfLine<records::PolFigure>(figure.head.Text());
          // The parcel's addition already reports this figure.
          if (WasAdded(key)) return;
          Change& change =
              changes_.Add(ChangeKind::FigureAdded, Target::Parcel, FileKind::Pol, 0, figure.head.number);
          change.key = KeyTextsOfLine<records::PolFigure>(figure.head.Text());
          change.place = news_.PlaceOfFigure(n);
        });
  }

  // Whether the figure's records or any of its points changed.
  bool FigureMayDiffer(const Group& oldFigure, const Group& newFigure) const {
    const Delivery& od = OldDelivery();
    const Delivery& nd = NewDelivery();
    if (oldFigure.count != newFigure.count) return true;
    for (uint32_t i = 0; i < oldFigure.count; ++i) {
      const Line& a = od.vertices[oldFigure.first + i];
      if (!a.SameText(nd.vertices[newFigure.first + i])) return true;
      if (!moved_.empty() && moved_.count(records::FieldOfLine<records::PolVertex>(
                                 a.Text(), records::PolVertex::PointName)) != 0)
        return true;
    }
    return false;
  }

  void DiffFigure(uint32_t o, uint32_t n) {
    const Group& oldFigure = OldDelivery().figures[o];
    const Group& newFigure = NewDelivery().figures[n];
    const bool headChanged = !oldFigure.head.SameText(newFigure.head);
    // Unchanged heads and vertices with no moved point: nothing to report.
    if (!headChanged && !FigureMayDiffer(oldFigure, newFigure)) return;
    const std::vector<RingVertex> oldRing = olds_.Ring(o);
    const std::vector<RingVertex> newRing = news_.Ring(n);
    Change base = ChangeOfRecord(Target::Parcel, FileKind::Pol, oldFigure.head.number, newFigure.head.number);
    base.key = KeyTextsOfLine<records::PolFigure>(newFigure.head.Text());
    base.place = news_.PlaceOfFigure(n);
    const ParcelKeyView oldKey = KeyOfLine<records::PolFigure>(oldFigure.head.Text());
    // The figure is re-keyed when translating its old key gives a different key.
    const bool rekeyed = !(Translated(oldKey) == oldKey);
    // The key follows the parcel's; the count follows the vertices.
    if (headChanged) {
      if (rekeyed)
        changes_.AddFieldChanges<records::PolFigure>(
            base, oldFigure.head.Text(), newFigure.head.Text(),
            {records::PolFigure::Oaza, records::PolFigure::Koaza, records::PolFigure::Lot,
             records::PolFigure::VertexRecords});
      else
        changes_.AddFieldChanges<records::PolFigure>(base, oldFigure.head.Text(), newFigure.head.Text(),
                                                     {records::PolFigure::VertexRecords});
    }
    DiffVertices(base, oldRing, newRing);
    DiffShape(base, oldRing, newRing);
  }

  // Vertices are matched by name. The stable sort keeps ring order among equal names. A matched
  // pair whose kind differs gives a FieldChanged row. Unmatched names are then paired by place as
  // renames.
  void DiffVertices(const Change& base, const std::vector<RingVertex>& oldRing,
                    const std::vector<RingVertex>& newRing) {
    auto byName = [](const std::vector<RingVertex>& ring) {
      std::vector<const RingVertex*> list;
      for (const RingVertex& vertex : ring) list.push_back(&vertex);
      std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->name < b->name; });
      return list;
    };
    const auto olds = byName(oldRing);
    const auto news = byName(newRing);
    std::vector<const RingVertex*> removed, added;
    size_t i = 0, j = 0;
    while (i < olds.size() || j < news.size()) {
      if (j == news.size() || (i < olds.size() && olds[i]->name < news[j]->name)) {
        removed.push_back(olds[i++]);
      } else if (i == olds.size() || news[j]->name < olds[i]->name) {
        added.push_back(news[j++]);
      } else {
        if (olds[i]->kind != news[j]->kind) {
          Change& change = changes_.rows.emplace_back(base);
          change.kind = ChangeKind::FieldChanged;
          change.oldLine = olds[i]->line;
          change.newLine = news[j]->line;
          change.pointName = news[j]->name;
          change.field = toolkit::Sjis("線分種別");
          change.oldValue = std::to_string(olds[i]->kind);
          change.newValue = std::to_string(news[j]->kind);
          change.place = news[j]->place;
        }
        ++i;
        ++j;
      }
    }
    // A vertex gone whose place a new vertex has: renamed.
    std::vector<bool> used(added.size(), false);
    for (const RingVertex* gone : removed) {
      size_t match = added.size();
      for (size_t k = 0; gone->place && k < added.size(); ++k) {
        if (!used[k] && added[k]->place && added[k]->place->x == gone->place->x &&
            added[k]->place->y == gone->place->y) {
          match = k;
          break;
        }
      }
      Change& change = changes_.rows.emplace_back(base);
      change.oldLine = gone->line;
      change.place = gone->place;
      change.field = toolkit::Sjis("筆界点名称");
      change.oldValue = gone->name;
      if (match < added.size()) {
        used[match] = true;
        change.kind = ChangeKind::VertexRenamed;
        change.newLine = added[match]->line;
        change.pointName = added[match]->name;
        change.newValue = added[match]->name;
      } else {
        change.kind = ChangeKind::VertexRemoved;
        change.newLine = 0;
        change.pointName = gone->name;
      }
    }
    // Added vertices not used by a rename are reported as new.
    for (size_t k = 0; k < added.size(); ++k) {
      if (used[k]) continue;
      Change& change = changes_.rows.emplace_back(base);
      change.kind = ChangeKind::VertexAdded;
      change.oldLine = 0;
      change.newLine = added[k]->line;
      change.pointName = added[k]->name;
      change.field = toolkit::Sjis("筆界点名称");
      change.newValue = added[k]->name;
      change.place = added[k]->place;
    }
  }

  // No row is added when the displacement is unknown or rounds to 0. The kind is chosen by
  // comparing the formatted areas, so an area change below the printed precision counts only as a
  // boundary move.
  void DiffShape(const Change& base, const std::vector<RingVertex>& oldRing,
                 const std::vector<RingVertex>& newRing) {
    const std::optional<Displacement> displacement = LargestDisplacement(oldRing, newRing);
    if (!displacement || displacement->milli == 0) return;
    const std::optional<double> oldArea = RingArea(oldRing);
    const std::optional<double> newArea = RingArea(newRing);
    Change& change = changes_.rows.emplace_back(base);
    change.place = displacement->place;
    change.content = toolkit::Sjis("境界の最大変位 ") + MetresText(displacement->milli) + " m";
    const std::string oldText = oldArea ? SquareMetresText(*oldArea) : std::string();
    const std::string newText = newArea ? SquareMetresText(*newArea) : std::string();
    change.field = toolkit::Sjis("面積（㎡）");
    change.oldValue = oldText;
    change.newValue = newText;
    change.kind = oldText != newText ? ChangeKind::AreaChanged : ChangeKind::BoundaryMoved;
  }

  // Co-owner groups are matched through translated keys. A group of a parcel that was wholly
  // removed or added is skipped; an unmatched group otherwise lists every owner as removed or
  // added.
  void DiffCoOwners() {
    MatchSorted(
        TranslatedKeys(olds_.coOwnersByKey), news_.coOwnersByKey,
        [&](uint32_t o, uint32_t n) {
          const Group& oldGroup = OldDelivery().coOwners[o];
          const Group& newGroup = NewDelivery().coOwners[n];
          DiffOwners(newGroup, OwnersOf(OldDelivery(), oldGroup), OwnersOf(NewDelivery(), newGroup));
        },
        [&](uint32_t o) {
          const Group& oldGroup = OldDelivery().coOwners[o];
          if (!WasRemoved(KeyOfLine<records::CosParcel>(oldGroup.head.Text())))
            DiffOwners(oldGroup, OwnersOf(OldDelivery(), oldGroup), {});
        },
        [&](uint32_t n) {
          const Group& newGroup = NewDelivery().coOwners[n];
          if (!WasAdded(KeyOfLine<records::CosParcel>(newGroup.head.Text())))
            DiffOwners(newGroup, {}, OwnersOf(NewDelivery(), newGroup));
        });
  }

  // A view into delivery.owners that is valid while the delivery lives; it holds group.count lines
  // from group.first.
  static std::span<const Line> OwnersOf(const Delivery& delivery, const Group& group) {
    return std::span<const Line>(delivery.owners).subspan(group.first, group.count);
  }

  // Owners by their place in the group: the first with the first, and so on.
  // The group `keyed` names the parcel: the new one when there is one.
  void DiffOwners(const Group& keyed, std::span<const Line> oldOwners, std::span<const Line> newOwners) {
    Change base;
    base.target = Target::Parcel;
    base.file = FileKind::Cos;
    base.hasFile = true;
    base.key = KeyTextsOfLine<records::CosParcel>(keyed.head.Text());
    // The place always comes from the new index through the translated key, even for a group found
    // only in the old delivery.
    base.place = news_.PlaceOfParcel(Translated(KeyOfLine<records::CosParcel>(keyed.head.Text())));
    // Owners are compared by position. For old [A,B,C] and new [A,C]: position 2 changes from B to
    // C, and position 3 (C) is removed.
    for (size_t i = 0; i < std::max(oldOwners.size(), newOwners.size()); ++i) {
      const Line* oldOwner = i < oldOwners.size() ? &oldOwners[i] : nullptr;
      const Line* newOwner = i < newOwners.size() ? &newOwners[i] : nullptr;
      if (oldOwner && newOwner && oldOwner->SameText(*newOwner)) continue;
      Change& change = changes_.rows.emplace_back(base);
      change.oldLine = oldOwner ? oldOwner->number : 0;
      change.newLine = newOwner ? newOwner->number : 0;
      // The field name carries the position counted from 1.
      change.field = toolkit::Sjis("共有者") + std::to_string(i + 1);
      if (oldOwner) change.oldValue = oldOwner->Text();
      if (newOwner) change.newValue = newOwner->Text();
      change.kind = !oldOwner   ? ChangeKind::CoOwnerAdded
                    : !newOwner ? ChangeKind::CoOwnerRemoved
                                : ChangeKind::CoOwnerChanged;
    }
  }

  const DeliveryIndex& olds_;
  const DeliveryIndex& news_;
  const MovedNames& moved_;
  ChangeList& changes_;
  std::vector<ParcelPair> pairs_;
  // Filled only by MatchRekeyed.
  std::map<ParcelKeyView, ParcelKeyView> rekeyed_;  // old key → new key
  std::vector<ParcelKeyView> removed_;              // keys of parcels removed, sorted
  std::vector<ParcelKeyView> added_;
};

}  // namespace

void DiffParcels(const DeliveryIndex& olds, const DeliveryIndex& news, const MovedNames& moved,
                 ChangeList& changes) {
  // The diff object lives only for this call, and its results stay in changes.
  ParcelDiff(olds, news, moved, changes).Run();
}

std::optional<Displacement> LargestDisplacement(const std::vector<RingVertex>& olds,
                                                const std::vector<RingVertex>& news) {
  if (olds.empty() || news.empty()) return std::nullopt;
  auto placed = [](const std::vector<RingVertex>& ring) {
    return std::all_of(ring.begin(), ring.end(), [](const RingVertex& v) { return v.place.has_value(); });
  };
  if (!placed(olds) || !placed(news)) return std::nullopt;
  const bool same =
      olds.size() == news.size() &&
      std::equal(olds.begin(), olds.end(), news.begin(), [](const RingVertex& a, const RingVertex& b) {
        return a.place->x == b.place->x && a.place->y == b.place->y;
      });
  // Identical places in the same order give 0 without the quadratic pass.
  if (same) return Displacement{0, *news.front().place};
  // Every vertex against every segment of the other ring; a ring too large
  // for that (no parcel has one) is measured by its vertices of one name.
  if (olds.size() * news.size() > kLargestRingProduct) return SameNameDisplacement(olds, news);
  // Measured in both directions, because one ring's vertices can all lie on the other while the
  // other has a vertex far out.
  const auto [fromOld, oldPlace] = FarthestVertex(olds, news);
  const auto [fromNew, newPlace] = FarthestVertex(news, olds);
  const double largest = std::max(fromOld, fromNew);
  // The place comes from the direction with the larger distance, and from the new ring on a tie.
  return Displacement{std::llround(largest), fromNew >= fromOld ? newPlace : oldPlace};
}

}  // namespace velmaran::compare
