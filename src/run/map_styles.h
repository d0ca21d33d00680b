#pragma once
// The symbol styles and line colours the layers draw with. Default-constructed
// they hold the built-in defaults; the settings file may replace any of them.
#include <array>
#include <cstdint>
#include <string>

namespace velmaran::run {

// How the control points of one kind are drawn.
struct TSymbolStyle {
  int16_t symbolNumber = 0;
  int32_t colour = 0;    // red * 65536 + green * 256 + blue
  std::string fontName;  // at most 20 bytes
  int32_t size = 0;
};

// The pen colours of the line kinds.
struct LineColourTable {
  int32_t provisionalKoazaBoundary = 0;      // 仮小字界線
  int32_t provisionalOazaBoundary = 0;       // 仮大字界線
  int32_t provisionalMunicipalBoundary = 0;  // 仮市区町村界線
  int32_t sheetFrame = 0;                    // 図郭線
  int32_t parcelBoundary = 0;                // 筆界線
  int32_t azaBoundary = 0;                   // 字界線
  int32_t oazaBoundary = 0;                  // 大字界線
  int32_t municipalBoundary = 0;             // 市区町村界線
  int32_t dividingLine = 0;                  // 区切線
  int32_t chainLine = 0;                     // 鎖線
};

constexpr size_t kSymbolStyleCount = 15;

struct MapStyles {
  MapStyles();

  // Indexed by the control point kind code, 0 to 14.
  std::array<TSymbolStyle, kSymbolStyleCount> symbolStyles;
  LineColourTable lineColours;
};

}  // namespace velmaran::run
