#include "layers/coord_sys_tables.h"

#include <string_view>

namespace velmaran::layers {
namespace {

struct ZoneOrigin {
  std::string_view longitude;
  std::string_view latitude;
};

// Origins of zones 1 to 19, written as the clauses carry them. The origins
// at 10 and 50 minutes of a degree take ten decimals: with six, every point
// of a reprojected layer lands 3 cm (50') or 6 cm (10') off its place.
// clang-format off
constexpr ZoneOrigin kOrigins[19] = {
    {"129.5", "33"},          {"131", "33"},    {"132.1666666667", "36"}, {"133.5", "33"},
    {"134.3333333333", "36"}, {"136", "36"},    {"137.1666666667", "36"}, {"138.5", "36"},
    {"139.8333333333", "36"}, {"140.8333333333", "40"},                   {"140.25", "44"},
    {"142.25", "44"},         {"144.25", "44"}, {"142", "26"},            {"127.5", "26"},
    {"124", "26"},            {"131", "26"},    {"136", "20"},            {"154", "26"},
};
// clang-format on

}  // namespace

std::optional<std::string> CoordSysClause(int32_t zoneCode, int32_t datumCode) {
  if (zoneCode < 0 || zoneCode > 19) return std::nullopt;
  if (zoneCode == 0) return std::string(kLocalCoordSys);
  const ZoneOrigin& origin = kOrigins[zoneCode - 1];
  std::string clause = "Earth Projection 8, ";
  clause += datumCode == 1 ? "97" : "152";
  clause += ", 7, ";
  clause.append(origin.longitude).append(", ").append(origin.latitude).append(", 0.9999, 0, 0");
  return clause;
}

}  // namespace velmaran::layers
