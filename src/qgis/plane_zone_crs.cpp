/*
 * Turns a district's zone and datum codes into an EPSG number and the coordinate system text that
 * QGIS keeps in a project. PlaneZoneEpsg checks the zone and picks the datum's block of codes.
 * PlaneZoneCrs takes that zone's origin from the table and the datum's ellipsoid, prints the
 * origin in degrees once, and builds the authority id, description, WKT2 and PROJ text from those
 * same numbers, so all of them agree. WriteSpatialRefSys writes these fields as a <spatialrefsys>
 * element, or writes empty fields when there is no system.
 */
#include "qgis/plane_zone_crs.h"

#include <cstdio>
#include <string_view>

namespace velmaran::qgis {
namespace {

// Zones are numbered from 1, so zone n is kOrigins[n - 1] and EPSG code first + n - 1.
constexpr int32_t kZoneCount = 19;
// These are the first codes of each datum's block. The 19 zones follow one after another, so zone
// 19 is 2461 or 30179.
constexpr int32_t kFirstJgd2000Epsg = 2443;
constexpr int32_t kFirstTokyoEpsg = 30161;

// The origins of the zones (degrees and minutes, exactly as the zones are
// defined) and their Roman numerals.
struct ZoneOrigin {
  // Whole degrees: no origin latitude in the table has minutes.
  int latitude;
  int longitudeDegrees;
  // PlaneZoneCrs adds this to the degrees as minutes / 60.
  int longitudeMinutes;
  // Used both in the description and in the name of the WKT conversion.
  std::string_view numeral;
};
// clang-format off
constexpr ZoneOrigin kOrigins[kZoneCount] = {
    {33, 129, 30, "I"},    {33, 131, 0, "II"},   {36, 132, 10, "III"},  {33, 133, 30, "IV"},
    {36, 134, 20, "V"},    {36, 136, 0, "VI"},   {36, 137, 10, "VII"},  {36, 138, 30, "VIII"},
    {36, 139, 50, "IX"},   {40, 140, 50, "X"},   {44, 140, 15, "XI"},   {44, 142, 15, "XII"},
    {44, 144, 15, "XIII"}, {26, 142, 0, "XIV"},  {26, 127, 30, "XV"},   {26, 124, 0, "XVI"},
    {26, 131, 0, "XVII"},  {20, 136, 0, "XVIII"}, {26, 154, 0, "XIX"},
};
// clang-format on

struct Datum {
  std::string_view crsName;  // of the geographic system
  std::string_view datumName;
  std::string_view ellipsoidWkt;
  int32_t geographicEpsg;
  std::string_view ellipsoidEpsg;
  std::string_view proj4Ellipsoid;
};
// GRS 1980. The PROJ text gives a zero datum shift.
constexpr Datum kJgd2000{"JGD2000",
                         "Japanese Geodetic Datum 2000",
                         "ELLIPSOID[\"GRS 1980\",6378137,298.257222101,LENGTHUNIT[\"metre\",1]]",
                         4612,
                         "EPSG:7019",
                         "+ellps=GRS80 +towgs84=0,0,0,0,0,0,0"};
// Bessel 1841. The PROJ text gives no datum shift.
constexpr Datum kTokyo{
    "Tokyo", "Tokyo",     "ELLIPSOID[\"Bessel 1841\",6377397.155,299.1528128,LENGTHUNIT[\"metre\",1]]",
    4301,    "EPSG:7004", "+ellps=bessel"};

// Degrees with 15 significant digits, as PROJ writes them: 139.833333333333.
std::string Degrees(double degrees) {
  // %.15g prints a double in far fewer than 32 characters, so the text is never cut.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", degrees);
  return text;
}

constexpr std::string_view kDegreeUnit = "ANGLEUNIT[\"degree\",0.0174532925199433]";

// The latitude and longitude arrive already printed, so the WKT and the PROJ string carry exactly
// the same digits. Scale 0.9999 and zero false easting and northing are the same for every zone;
// only the origin, the datum and the EPSG code differ.
std::string Wkt(const std::string& name, const Datum& datum, const ZoneOrigin& origin,
                const std::string& latitude, const std::string& longitude, int32_t epsg) {
  const std::string degree(kDegreeUnit);
  const std::string metre = "LENGTHUNIT[\"metre\",1]";
  std::string wkt = "PROJCRS[\"" + name + "\",";
  wkt += "BASEGEOGCRS[\"" + std::string(datum.crsName) + "\",DATUM[\"" + std::string(datum.datumName) +
         "\"," + std::string(datum.ellipsoidWkt) + "],PRIMEM[\"Greenwich\",0," + degree + "],ID[\"EPSG\"," +
         std::to_string(datum.geographicEpsg) + "]],";
  wkt += "CONVERSION[\"Japan Plane Rectangular CS zone " + std::string(origin.numeral) +
         "\",METHOD[\"Transverse Mercator\",ID[\"EPSG\",9807]],";
  wkt += "PARAMETER[\"Latitude of natural origin\"," + latitude + "," + degree + ",ID[\"EPSG\",8801]],";
  wkt += "PARAMETER[\"Longitude of natural origin\"," + longitude + "," + degree + ",ID[\"EPSG\",8802]],";
  wkt += "PARAMETER[\"Scale factor at natural origin\",0.9999,SCALEUNIT[\"unity\",1],ID[\"EPSG\",8805]],";
  wkt += "PARAMETER[\"False easting\",0," + metre + ",ID[\"EPSG\",8806]],";
  wkt += "PARAMETER[\"False northing\",0," + metre + ",ID[\"EPSG\",8807]]],";
  // The first axis is northing (X) and the second is easting (Y), the survey order, and the
  // opposite of the map's x and y.
  wkt += "CS[Cartesian,2],AXIS[\"northing (X)\",north,ORDER[1]," + metre +
         "],AXIS[\"easting (Y)\",east,ORDER[2]," + metre + "],";
  wkt += "ID[\"EPSG\"," + std::to_string(epsg) + "]]";
  return wkt;
}

// Any code outside 1 to 19 gives no EPSG system, so PlaneZoneEpsg and PlaneZoneCrs return nullopt.
bool IsPlaneZone(int32_t zoneCode) { return zoneCode >= 1 && zoneCode <= kZoneCount; }
// Only datum code 1 selects Tokyo. Every other value is taken as JGD2000.
bool IsTokyoDatum(int32_t datumCode) { return datumCode == 1; }

}  // namespace

std::optional<int32_t> PlaneZoneEpsg(const PlaneZone& zone) {
  if (!IsPlaneZone(zone.zoneCode)) return std::nullopt;
  const int32_t first = IsTokyoDatum(zone.datumCode) ? kFirstTokyoEpsg : kFirstJgd2000Epsg;
  // Zone 9 on JGD2000: 2443 + 9 - 1 = 2451. On the Tokyo datum: 30161 + 8 = 30169.
  return first + zone.zoneCode - 1;
}

std::optional<PlaneCrs> PlaneZoneCrs(const PlaneZone& zone) {
  const std::optional<int32_t> epsg = PlaneZoneEpsg(zone);
  if (!epsg) return std::nullopt;
  // PlaneZoneEpsg has already checked 1 to 19, so zoneCode - 1 is within the table.
  const ZoneOrigin& origin = kOrigins[zone.zoneCode - 1];
  const Datum& datum = IsTokyoDatum(zone.datumCode) ? kTokyo : kJgd2000;
  const std::string latitude = Degrees(origin.latitude);
  // Zone IX: 139 + 50 / 60 = 139.8333…, printed as 139.833333333333.
  const std::string longitude = Degrees(origin.longitudeDegrees + origin.longitudeMinutes / 60.0);

  PlaneCrs crs;
  crs.epsg = *epsg;
  crs.authId = "EPSG:" + std::to_string(*epsg);
  crs.description =
      std::string(datum.crsName) + " / Japan Plane Rectangular CS " + std::string(origin.numeral);
  crs.wkt = Wkt(crs.description, datum, origin, latitude, longitude, *epsg);
  crs.proj4 = "+proj=tmerc +lat_0=" + latitude + " +lon_0=" + longitude + " +k=0.9999 +x_0=0 +y_0=0 " +
              std::string(datum.proj4Ellipsoid) + " +units=m +no_defs";
  crs.ellipsoid = std::string(datum.ellipsoidEpsg);
  return crs;
}

void WriteSpatialRefSys(XmlWriter& xml, const std::optional<PlaneCrs>& crs) {
  xml.Open("spatialrefsys");
  // With no system every text field is empty and srid is "0".
  xml.Element("wkt", crs ? crs->wkt : "");
  xml.Element("proj4", crs ? crs->proj4 : "");
  // QGIS's own number of the system in its database; 0 makes QGIS read the
  // WKT, which names the EPSG system.
  xml.Element("srsid", "0");
  xml.Element("srid", crs ? std::to_string(crs->epsg) : "0");
  xml.Element("authid", crs ? crs->authId : "");
  xml.Element("description", crs ? crs->description : "");
  xml.Element("projectionacronym", crs ? "tmerc" : "");
  xml.Element("ellipsoidacronym", crs ? crs->ellipsoid : "");
  // Always false: every system built here is projected.
  xml.Element("geographicflag", "false");
  xml.Close();
}

}  // namespace velmaran::qgis
