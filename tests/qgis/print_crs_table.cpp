// velmaran-crs-table: the coordinate systems the QGIS project writes for
// every zone of both datums, one a line: EPSG code, description, proj4 and
// WKT separated by tabs; the QGIS test compares each with QGIS's own.
#include <cstdint>
#include <iostream>

#include "qgis/plane_zone_crs.h"

int main() {
  for (int32_t datum : {1, 2}) {
    for (int32_t zone = 1; zone <= 19; ++zone) {
      const auto crs = velmaran::qgis::PlaneZoneCrs({zone, datum});
      std::cout << crs->epsg << '\t' << crs->description << '\t' << crs->proj4 << '\t' << crs->wkt << '\n';
    }
  }
  return 0;
}
