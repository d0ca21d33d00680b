#include "run/map_styles.h"

namespace velmaran::run {
namespace {

constexpr char kDefaultFontName[] = "chiseki";
constexpr int32_t kDefaultSize = 9;

// Symbol number and colour of each control point kind when nothing else is
// set: 不明, 基本三角点, 四等三角点, 標定点, 地籍図根三角点, 地籍図根多角点,
// 細部図根点, その他の図根点, 航測図根点, 図解図根点, 19条2･5項の認証・指定点,
// and the kinds 11 to 14.
struct DefaultSymbol {
  int16_t symbolNumber;
  int32_t colour;
};

constexpr DefaultSymbol kDefaultSymbols[kSymbolStyleCount] = {
    {45, 0}, {33, 255}, {33, 0}, {43, 0}, {34, 0}, {37, 0}, {38, 255}, {38, 0},
    {35, 0}, {39, 0},   {34, 0}, {45, 0}, {45, 0}, {45, 0}, {45, 0},
};

}  // namespace

MapStyles::MapStyles() {
  for (size_t kind = 0; kind < kSymbolStyleCount; ++kind) {
    symbolStyles[kind] = {kDefaultSymbols[kind].symbolNumber, kDefaultSymbols[kind].colour, kDefaultFontName,
                          kDefaultSize};
  }
  lineColours = {
      .provisionalKoazaBoundary = 65535,
      .provisionalOazaBoundary = 8421376,
      .provisionalMunicipalBoundary = 65280,
      .sheetFrame = 32896,
      .parcelBoundary = 0,
      .azaBoundary = 65535,
      .oazaBoundary = 8421376,
      .municipalBoundary = 65280,
      .dividingLine = 32896,
      .chainLine = 16776960,
  };
}

}  // namespace velmaran::run
