#pragma once
// The state that lives as long as the program: what one run leaves for the
// next one in the same process. The front end owns one Session and passes it
// to every run by reference.
#include <optional>
#include <string>

#include "registry/parcel_registry.h"
#include "registry/point_registry.h"
#include "run/map_styles.h"
#include "run/plane_zone.h"
#include "toolkit/disk_space.h"

namespace velmaran {

struct Session {
  // The MIF coordinate system clause of the last district header record
  // converted; empty until one is.
  std::string CurrentCoordSys;
  // The zone and datum of that record; nullopt until one is converted.
  std::optional<PlaneZone> CurrentZone;

  // The symbol styles and line colours the layers draw with, as the settings
  // file gave them at start.
  MapStyles Styles;

  // Boundary points by name, filled by the boundary point layer.
  PointRegistry Points;

  // Parcels by key, filled by the parcel attribute layer.
  ParcelRegistry Parcels;

  // Tests only: plays a disk that fills up. Null writes to the real disk.
  DiskSpace* Disk = nullptr;
};

}  // namespace velmaran
