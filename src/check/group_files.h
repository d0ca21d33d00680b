#pragma once
// The checks of the files made of counted groups of lines that join the
// parcels and points: co-owners (.cos), parcels of undetermined boundary
// (.und) and provisional administrative boundaries (.lin). Each returns false
// (nothing read) when its file does not open.
#include <string>

#include "check/finding_sink.h"
#include "check/parcel_table.h"
#include "check/point_table.h"

namespace velmaran::check {

// Co-owner groups: the parcel each names (marking it in the table), the
// shares adding up to one, and the owners' fields.
bool CheckCoOwners(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                   ParcelTable& parcels);

// Undetermined parcels: the provisional key each names, and the
// constituents' fields. The constituents themselves are parcels of the land
// register that the .atr file does not list one by one, so their keys are
// not looked up.
bool CheckUndetermined(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                       const ParcelTable& parcels);

// Provisional boundaries: each vertex looked up as the layer looks it up
// (marking the point used), and the kinds and counts.
bool CheckBoundaryLines(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                        PointTable& points);

// The district header (.hed) and the control points (.tcp): their fields.
bool CheckDistrictHeader(const std::string& cp932Path, const SourceFile& file, FindingSink& sink);
bool CheckControlPoints(const std::string& cp932Path, const SourceFile& file, FindingSink& sink);

}  // namespace velmaran::check
