#pragma once
// The plane rectangular coordinate zone of a district, as its header record
// gives it.
#include <cstdint>

namespace velmaran::run {

// Zone 1 to 19 (0 for a local system); datum 1 for the old (Tokyo) datum,
// anything else the 2000 datum.
struct PlaneZone {
  int32_t zoneCode = 0;
  int32_t datumCode = 0;
};

}  // namespace velmaran::run
