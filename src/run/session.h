#pragma once
// The state that lives as long as the program: the styles, and the registries
// each run fills anew. The front end owns one Session and passes it
// to every run by reference.
#include "registry/parcel_registry.h"
#include "registry/point_registry.h"
#include "run/map_styles.h"
#include "toolkit/disk_space.h"

namespace velmaran {

struct Session {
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
