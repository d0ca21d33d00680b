#pragma once
// The checks of the files made of counted groups of lines that join the
// parcels and points: co-owners (.cos), parcels of undetermined boundary
// (.und) and provisional administrative boundaries (.lin). Each returns false
// (nothing read) when its file does not open.
#include <string>

#include "check/file_references.h"
#include "check/finding_sink.h"
#include "check/parcel_table.h"
#include "check/point_table.h"

namespace velmaran::check {

// Co-owner groups: the parcel each names (marking it in the table), the
// shares adding up to one, and the owners' fields.
bool CheckCoOwners(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                   ParcelTable& parcels);

// Undetermined parcels: the provisional key each names, and the
// constituents' fields; the constituents go to `found`. The constituents themselves are parcels of the land
// register that the .atr file does not list one by one, so their keys are
// not looked up.
bool CheckUndetermined(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                       const ParcelTable& parcels, std::vector<Constituent>& found);

// Provisional boundaries: each vertex looked up as the layer looks it up
// (marking the point used), and the kinds and counts.
bool CheckBoundaryLines(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                        PointTable& points);

// What the other checks need of the district header.
struct HeaderFacts {
  int64_t line = 0;          // of the district's record; 0 when there is none
  int32_t createdMonth = 0;  // 作成年月 as YYYYMM; 0 when it is none
};

// The district header (.hed) and the control points (.tcp): their fields.
// The header's first record is the district's, whose key fields must be there.
bool CheckDistrictHeader(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                         HeaderFacts& facts);
// The control points go to `controls`, for the boundary points that name them.
bool CheckControlPoints(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                        std::vector<ControlPoint>& controls);

}  // namespace velmaran::check
