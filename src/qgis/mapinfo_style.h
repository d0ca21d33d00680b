#pragma once
// MapInfo's drawing clauses as the MIF files of a run write them: the Symbol
// of a point, the Pen of a line or region border and the Brush of a region.
// Colours are MapInfo RGB values, red * 65536 + green * 256 + blue.
#include <cstdint>
#include <optional>
#include <string>

namespace velmaran::qgis {

// Symbol (shape,colour,size) or Symbol (shape,colour,size,"font",0,0).
struct MapInfoSymbol {
  int32_t shape = 0;  // a MapInfo 3.0 symbol number, or a character code of the font
  int32_t colour = 0;
  int32_t size = 0;  // points
  std::string font;  // code page 932; empty for the three-number clause
};

// Pen (width,pattern,colour).
struct MapInfoPen {
  int32_t width = 1;  // 1 to 7: pixels; 11 and more: tenths of a point plus 10
  int32_t pattern = 2;
  int32_t colour = 0;
};

// Brush (pattern,foreground[,background]).
struct MapInfoBrush {
  int32_t pattern = 1;
  int32_t foreColour = 0;
  std::optional<int32_t> backColour;  // absent: a transparent background
};

}  // namespace velmaran::qgis
