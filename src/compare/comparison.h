#pragma once
// The comparison of two deliveries of one district: both are read and
// checked, and every difference between them is listed (see change.h).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check/finding.h"
#include "compare/change.h"
#include "compare/delivery.h"
#include "compare/delivery_loader.h"
#include "compare/requested_findings.h"
#include "toolkit/run_error.h"

namespace velmaran::compare {

// Two deliveries of different districts: another 市区町村コード or 座標系.
class DifferentDistricts : public toolkit::RunError {
 public:
  using toolkit::RunError::RunError;
};

struct DeliveryInput {
  std::string inputBase;  // code page 932 path without extension: "dir/MIHON"
  DeliveryPathOf pathOf;
};

struct CompareOptions {
  bool force = false;  // compare deliveries of different districts all the same
  const std::vector<RequestedFinding>* requests = nullptr;  // the correction request, when there is one
};

// Rings of parcels' figures for the report's map, their places one ring
// after another in one list: a large district has millions.
class MapRings {
 public:
  size_t size() const { return ends_.size(); }
  std::span<const check::MapPoint> Ring(size_t ring) const {
    const size_t begin = ring == 0 ? 0 : ends_[ring - 1];
    return {places_.data() + begin, ends_[ring] - begin};
  }
  // Whether a change of the data concerns the ring's parcel.
  bool Changed(size_t ring) const { return changed_[ring]; }
  // Every place of every ring.
  const std::vector<check::MapPoint>& Places() const { return places_; }

  void Reserve(size_t places) { places_.reserve(places); }
  // A ring of the places added to the list since the last ring.
  void EndRing() {
    ends_.push_back(places_.size());
    changed_.push_back(false);
  }
  void AddPlace(check::MapPoint place) { places_.push_back(place); }
  // The places added since the last ring, taken back.
  void DropPlaces() { places_.resize(ends_.empty() ? 0 : ends_.back()); }
  size_t PlacesSinceLastRing() const { return places_.size() - (ends_.empty() ? 0 : ends_.back()); }
  void MarkChanged(size_t ring) { changed_[ring] = true; }

 private:
  std::vector<check::MapPoint> places_;
  std::vector<size_t> ends_;
  std::vector<bool> changed_;
};

struct Comparison {
  std::string oldName;  // code page 932: the district's name in the header, the data set's name
  std::string newName;
  std::string oldDataSet;
  std::string newDataSet;
  std::string oldCreated;  // code page 932: 作成年月 of the header, as given
  std::string newCreated;
  std::string comparedAt;  // ASCII, local time of the comparison ("2026-12-17 19:47"); may be empty
  std::array<std::string, kFileKinds> oldFiles;  // the files' names without folder; empty when not there
  std::array<std::string, kFileKinds> newFiles;
  std::vector<Change> changes;  // by target, then line
  size_t dataChanges = 0;       // rows that are changes of the data (IsDataChange)
  size_t unrequested = 0;       // of those, rows no request asked for (with a request only)
  bool hadRequest = false;
  // The parcels for the report's map: every new ring, and the old rings of
  // the parcels that changed.
  MapRings newRings;
  MapRings oldRings;
};

// The name of the file of a change: the new delivery's when the change has a
// line in it, else the old one's; empty for a change of no file.
std::string FileNameOf(const Change& change, const Comparison& comparison);

// Reads and checks both deliveries and lists what changed. A file that cannot
// be read stops it (RunError naming the file); so do DifferentDistricts
// unless options.force, and a header file that is not there.
Comparison CompareDeliveries(const DeliveryInput& olds, const DeliveryInput& news,
                             const CompareOptions& options, bool wantMap);

}  // namespace velmaran::compare
