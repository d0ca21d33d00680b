#pragma once
// The MIF coordinate system clauses of the plane rectangular coordinate
// zones, for the old datum and for the 2000 datum.
#include <cstdint>
#include <optional>
#include <string>

namespace velmaran::layers {

// The clause of zone 0 (a local system); note its trailing blank.
inline constexpr const char* kLocalCoordSys = "NonEarth Units \"m\" ";

// The clause for a zone 0 to 19 and a datum code (1: old datum, anything
// else: 2000 datum); nullopt for a zone outside the tables.
std::optional<std::string> CoordSysClause(int32_t zoneCode, int32_t datumCode);

}  // namespace velmaran::layers
