#pragma once
// The coordinate reference systems of the plane rectangular coordinate
// zones: EPSG codes and the text QGIS keeps of a system in a project.
#include <cstdint>
#include <optional>
#include <string>

#include "qgis/xml_writer.h"
#include "run/plane_zone.h"

namespace velmaran::qgis {

// JGD2000 zones 1 to 19: EPSG:2443 to 2461; Tokyo datum zones 1 to 19:
// EPSG:30161 to 30179; nullopt for the local system and for zones outside
// 1 to 19.
std::optional<int32_t> PlaneZoneEpsg(const PlaneZone& zone);

// What a project says of a coordinate system.
struct PlaneCrs {
  int32_t epsg = 0;
  std::string authId;       // "EPSG:2451"
  std::string description;  // "JGD2000 / Japan Plane Rectangular CS IX"
  std::string wkt;          // WKT2, closed by the EPSG identifier
  std::string proj4;
  std::string ellipsoid;  // "EPSG:7019" (GRS 1980) or "EPSG:7004" (Bessel 1841)
};

std::optional<PlaneCrs> PlaneZoneCrs(const PlaneZone& zone);

// <spatialrefsys> of the system; the empty element QGIS writes for "no
// coordinate system" when crs is nullopt.
void WriteSpatialRefSys(XmlWriter& xml, const std::optional<PlaneCrs>& crs);

}  // namespace velmaran::qgis
