#pragma once
// The boundary points of the .pnt file, found through the registry the layers
// search, so that a vertex name finds the same point the layers use (of two
// points with one name, the one the registry's bisection reaches first).
// Beside each point, by its addition to the registry, the check keeps its
// line and whether a figure or a boundary line uses it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_rules.h"
#include "check/file_references.h"
#include "check/finding_sink.h"
#include "check/flat_list.h"
#include "check/near_points.h"
#include "registry/point_registry.h"

namespace velmaran::check {

class PointTable {
 public:
  // Registers the points in `filling`, an empty registry of the caller's,
  // and sorts it once the file is read.
  explicit PointTable(registry::PointRegistry& filling) : registry_(filling), filling_(&filling) {}
  // Looks the points up in a registry the conversion filled from the same
  // file and sorted; the check keeps only its own data beside them.
  struct Filled {
    const registry::PointRegistry& registry;
  };
  explicit PointTable(Filled filled) : registry_(filled.registry) {}

  // Reads the file when it opens (false, nothing read, when it does not),
  // reports its bad values, and sorts the points it registers. Looks nothing
  // up in the registry.
  bool Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink);
  // Before the first lookup: a registry filled from another reading of the
  // file that does not hold its points one for one stops the check (a RunError).
  void RequireOnePerRecord() const;

  // A vertex name looked up as the layers look it up, marking the point
  // used: nullopt when no point has the name; `place` is unset for a point
  // whose coordinates are no numbers.
  struct Found {
    int32_t addition = 0;  // which record of the file, 1 for the first
    std::optional<MapPoint> place;
  };
  std::optional<Found> Use(std::string_view name);

  // A figure of a parcel of this 精度区分 uses the point.
  void NoteClass(int32_t addition, uint8_t precisionClass) {
    uint8_t& noted = records_[static_cast<size_t>(addition - 1)].precisionClass;
    if (precisionClass <= 6 && precisionClass > noted) noted = precisionClass;
  }
  // The points with coordinates for the network's checks: id the point's
  // place in name order, the tolerance that of its 精度区分.
  FlatList<PointSpot> Spots(const CheckRules& rules) const;
  std::string_view NameOfSpot(uint32_t id) const { return NameAt(static_cast<int32_t>(id)); }
  int64_t LineOfSpot(uint32_t id) const {
    return records_[static_cast<size_t>(registry_.AdditionAt(static_cast<int32_t>(id)) - 1)].line;
  }

  // Points whose name is given more than once: one finding for each record
  // the layers do not use.
  void ReportDuplicates(FindingSink& sink) const;
  // Points no figure or boundary line uses (by name).
  void ReportUnused(FindingSink& sink) const;
  // Points far outside the area most points lie in.
  void ReportFarPoints(FindingSink& sink) const;

  bool Present() const { return file_ != nullptr; }
  const SourceFile& File() const { return *file_; }

  // The points whose 図根点等の兼用 names a control point.
  std::vector<ControlUse> controlUses;

 private:
  static constexpr uint8_t kPlaced = 1;  // its coordinates are numbers
  static constexpr uint8_t kUsed = 2;    // a lookup found this very record

  struct Record {
    uint32_t line;
    uint8_t flags;
    uint8_t precisionClass;  // the coarsest 精度区分 of the parcels whose figures use it
  };

  std::optional<MapPoint> PlaceOf(const registry::PointEntry& entry, int32_t addition) const;
  std::string_view NameAt(int32_t position) const { return registry_.NameOf(registry_.EntryAt(position)); }

  const SourceFile* file_ = nullptr;
  const registry::PointRegistry& registry_;
  registry::PointRegistry* filling_ = nullptr;  // null when the registry was filled elsewhere
  FlatList<Record> records_;                    // by addition, from 0
};

}  // namespace velmaran::check
