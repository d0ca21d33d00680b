#pragma once
// MapInfo's symbols, pens and brushes as QGIS symbols. The translation is
// held in three tables in qgis_symbols.cpp (symbol numbers to marker shapes,
// pen patterns to line styles, brush patterns to fill styles); the file
// docs/qgis-styles.md lists them for readers.
#include <cstdint>
#include <string>
#include <string_view>

#include "qgis/mapinfo_style.h"
#include "qgis/xml_writer.h"

namespace velmaran::qgis {

// How a MapInfo 3.0 symbol number is drawn with a QGIS simple marker.
struct MarkerShape {
  std::string_view shape;    // QGIS shape name; empty: nothing is drawn (31, the blank symbol)
  bool filled = true;        // filled with the colour, else its outline drawn in the colour
  double angle = 0;          // degrees clockwise
  bool shadow = false;       // a black copy of the shape offset to the lower right beneath it
  std::string_view overlay;  // a second outline shape drawn over the first (51: + and x)
};

// The shape of a MapInfo 3.0 symbol number; numbers without a shape of
// their own (pictures, numbers out of range) are drawn as a filled circle.
MarkerShape MarkerShapeOf(int32_t symbolNumber);

// Whether a symbol of this font (code page 932) is taken as a MapInfo 3.0
// symbol number: the three-number clause (no font), MapInfo's own symbol
// fonts and the cadastral symbol font "chiseki" the settings default to,
// which a QGIS machine does not have. Other fonts give QGIS font markers.
bool DrawsMapInfoShapes(std::string_view cp932Font);

// The QGIS line style of a MapInfo pen pattern: "no", "solid", "dot", "dash",
// "dash dot" or "dash dot dot".
std::string_view LineStyleOf(int32_t penPattern);

// The QGIS simple fill style of a MapInfo brush pattern.
std::string_view FillStyleOf(int32_t brushPattern);

struct PenWidth {
  double value;
  std::string_view unit;  // QGIS render unit: "Pixel" or "Point"
};
PenWidth PenWidthOf(int32_t mapInfoWidth);

// "r,g,b,255" of a MapInfo colour (its low 24 bits).
std::string QgisColour(int32_t mapInfoColour);

// <symbol> elements named `name`, of type marker, line or fill.
void WriteMarkerSymbol(XmlWriter& xml, std::string_view name, const MapInfoSymbol& symbol);
void WriteLineSymbol(XmlWriter& xml, std::string_view name, const MapInfoPen& pen);
void WriteFillSymbol(XmlWriter& xml, std::string_view name, const MapInfoPen& pen, const MapInfoBrush& brush);

}  // namespace velmaran::qgis
