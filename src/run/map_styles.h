#pragma once
// The symbol styles and line colours the layers draw with. Default-constructed
// they hold the built-in defaults; the settings file may replace any of them.
#include <array>
#include <cstdint>
#include <string>

namespace velmaran {

// How the control points of one kind are drawn.
struct TSymbolStyle {
  int16_t SymbolNumber = 0;
  int32_t Colour = 0;    // red * 65536 + green * 256 + blue
  std::string FontName;  // at most 20 bytes
  int32_t Size = 0;
};

// The pen colours of the line kinds.
struct LineColourTable {
  int32_t ProvisionalKoazaBoundary = 0;      // 仮小字界線
  int32_t ProvisionalOazaBoundary = 0;       // 仮大字界線
  int32_t ProvisionalMunicipalBoundary = 0;  // 仮市区町村界線
  int32_t SheetFrame = 0;                    // 図郭線
  int32_t ParcelBoundary = 0;                // 筆界線
  int32_t AzaBoundary = 0;                   // 字界線
  int32_t OazaBoundary = 0;                  // 大字界線
  int32_t MunicipalBoundary = 0;             // 市区町村界線
  int32_t DividingLine = 0;                  // 区切線
  int32_t ChainLine = 0;                     // 鎖線
};

constexpr size_t kSymbolStyleCount = 15;

struct MapStyles {
  MapStyles();

  // Indexed by the control point kind code, 0 to 14.
  std::array<TSymbolStyle, kSymbolStyleCount> SymbolStyles;
  LineColourTable LineColours;
};

}  // namespace velmaran
