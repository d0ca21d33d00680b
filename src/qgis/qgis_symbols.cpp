#include "qgis/qgis_symbols.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/cp932.h"

namespace velmaran::qgis {
namespace {

// clang-format off
// MapInfo 3.0 symbol numbers. The shapes fill the symbol's size; the
// pictures of 52 to 67 have no QGIS shape and take the fallback.
struct NumberedShape {
  int32_t number;
  MarkerShape shape;  // shape, filled, angle, shadow, overlay
};
constexpr NumberedShape kMarkerShapes[] = {
    {31, {"",         true,  0,   false, ""}},        // blank
    {32, {"square",   true,  0,   false, ""}},        // square
    {33, {"diamond",  true,  0,   false, ""}},        // diamond
    {34, {"circle",   true,  0,   false, ""}},        // circle
    {35, {"star",     true,  0,   false, ""}},        // star
    {36, {"triangle", true,  0,   false, ""}},        // triangle, point up
    {37, {"triangle", true,  180, false, ""}},        // triangle, point down
    {38, {"square",   false, 0,   false, ""}},        // hollow square
    {39, {"diamond",  false, 0,   false, ""}},        // hollow diamond
    {40, {"circle",   false, 0,   false, ""}},        // hollow circle
    {41, {"star",     false, 0,   false, ""}},        // hollow star
    {42, {"triangle", false, 0,   false, ""}},        // hollow triangle, point up
    {43, {"triangle", false, 180, false, ""}},        // hollow triangle, point down
    {44, {"square",   true,  0,   true,  ""}},        // square with shadow
    {45, {"triangle", true,  0,   true,  ""}},        // triangle with shadow
    {46, {"circle",   true,  0,   true,  ""}},        // circle with shadow
    {47, {"arrow",    true,  45,  false, ""}},        // pennant to the upper right
    {48, {"arrow",    true,  225, false, ""}},        // pennant to the lower left
    {49, {"cross",    false, 0,   false, ""}},        // +
    {50, {"cross2",   false, 0,   false, ""}},        // x
    {51, {"cross",    false, 0,   false, "cross2"}},  // + and x
};
constexpr MarkerShape kFallbackShape{"circle", true, 0, false, ""};

// Pen patterns: 1 draws nothing, 2 is solid; the dashed families of MapInfo's
// pattern list come out as the nearest QGIS style; the patterned pens past 25
// (arrows, rails, zigzags) are drawn solid.
struct PatternRange {
  int32_t first;
  int32_t last;
  std::string_view style;
};
constexpr PatternRange kLineStyles[] = {
    {1,  1,  "no"},
    {2,  2,  "solid"},
    {3,  4,  "dot"},
    {5,  13, "dash"},
    {14, 19, "dash dot"},
    {20, 25, "dash dot dot"},
};
constexpr std::string_view kFallbackLineStyle = "solid";

// Brush patterns: 1 is hollow, 2 solid, 3 to 8 the hatches; the stipples and
// pictures after them are drawn as QGIS's middle stipple.
constexpr PatternRange kFillStyles[] = {
    {1, 1,  "no"},
    {2, 2,  "solid"},
    {3, 3,  "horizontal"},
    {4, 4,  "vertical"},
    {5, 5,  "f_diagonal"},
    {6, 6,  "b_diagonal"},
    {7, 7,  "cross"},
    {8, 8,  "diagonal_x"},
    {9, 71, "dense4"},
};
constexpr std::string_view kFallbackFillStyle = "solid";

// Fonts whose symbols are taken as MapInfo 3.0 symbol numbers (compared
// without regard to the case of ASCII letters).
constexpr std::string_view kMapInfoShapeFonts[] = {
    "",
    "chiseki",
    "MapInfo Symbols",
    "MapInfo 3.0 Compatible",
};
// clang-format on

// The offset of a shadow, as a share of the symbol's size.
constexpr double kShadowOffset = 0.1;

std::string_view StyleIn(std::span<const PatternRange> table, int32_t pattern, std::string_view fallback) {
  for (const PatternRange& range : table) {
    if (pattern >= range.first && pattern <= range.last) return range.style;
  }
  return fallback;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

using Options = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kTransparent = "0,0,0,0";

void WriteSymbolLayer(XmlWriter& xml, std::string_view className, const Options& options) {
  xml.Open("layer", {{"class", className}, {"enabled", "1"}, {"locked", "0"}, {"pass", "0"}});
  xml.Open("Option", {{"type", "Map"}});
  for (const auto& [name, value] : options) {
    xml.Empty("Option", {{"type", "QString"}, {"name", name}, {"value", value}});
  }
  xml.Close();
  xml.Close();
}

void OpenSymbol(XmlWriter& xml, std::string_view type, std::string_view name) {
  xml.Open("symbol",
           {{"type", type}, {"name", name}, {"alpha", "1"}, {"clip_to_extent", "1"}, {"force_rhr", "0"}});
}

// One simple marker layer.
struct SimpleMarker {
  std::string_view shape;
  std::string fill;     // a colour, or kTransparent
  std::string outline;  // a colour; empty: no outline
  double size = 0;
  double angle = 0;
  double offset = 0;  // to the right and down, points
};

void WriteSimpleMarker(XmlWriter& xml, const SimpleMarker& marker) {
  const std::string offset = XmlNumber(marker.offset);
  WriteSymbolLayer(xml, "SimpleMarker",
                   {
                       {"name", std::string(marker.shape)},
                       {"color", marker.fill},
                       {"outline_color", marker.outline.empty() ? std::string(kTransparent) : marker.outline},
                       {"outline_style", marker.outline.empty() ? "no" : "solid"},
                       {"outline_width", "1"},
                       {"outline_width_unit", "Pixel"},
                       {"size", XmlNumber(marker.size)},
                       {"size_unit", "Point"},
                       {"angle", XmlNumber(marker.angle)},
                       {"offset", offset + "," + offset},
                       {"offset_unit", "Point"},
                       {"scale_method", "diameter"},
                       {"joinstyle", "miter"},
                       {"horizontal_anchor_point", "1"},
                       {"vertical_anchor_point", "1"},
                   });
}

void WriteShapeLayers(XmlWriter& xml, const MarkerShape& shape, const MapInfoSymbol& symbol) {
  const double size = symbol.size;
  const std::string transparent(kTransparent);
  if (shape.shape.empty()) {
    // The blank symbol: a marker that draws nothing, so the symbol stays valid.
    WriteSimpleMarker(xml, {"circle", transparent, "", size, 0, 0});
    return;
  }
  const auto look = [&](std::string_view name, bool filled, const std::string& colour, double offset) {
    return SimpleMarker{name, filled ? colour : transparent, filled ? "" : colour, size, shape.angle, offset};
  };
  if (shape.shadow)
    WriteSimpleMarker(xml, look(shape.shape, shape.filled, QgisColour(0), size * kShadowOffset));
  const std::string colour = QgisColour(symbol.colour);
  WriteSimpleMarker(xml, look(shape.shape, shape.filled, colour, 0));
  if (!shape.overlay.empty()) WriteSimpleMarker(xml, look(shape.overlay, false, colour, 0));
}

// The character of a font symbol; empty when the code is no printable
// character (control codes, negative numbers).
std::string FontCharacter(int32_t code) {
  if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xD800 && code < 0xE000) || code > 0xFFFF) {
    return {};
  }
  const auto c = static_cast<uint32_t>(code);
  std::string utf8;
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

void WriteFontLayer(XmlWriter& xml, const MapInfoSymbol& symbol) {
  const std::string character = FontCharacter(symbol.shape);
  if (character.empty()) {
    WriteShapeLayers(xml, MarkerShapeOf(31), symbol);
    return;
  }
  WriteSymbolLayer(xml, "FontMarker",
                   {
                       {"font", toolkit::Cp932ToUtf8Lossy(symbol.font)},
                       {"chr", character},
                       {"color", QgisColour(symbol.colour)},
                       {"size", XmlNumber(symbol.size)},
                       {"size_unit", "Point"},
                       {"outline_width", "0"},
                       {"angle", "0"},
                       {"offset", "0,0"},
                       {"offset_unit", "Point"},
                       {"joinstyle", "miter"},
                       {"horizontal_anchor_point", "1"},
                       {"vertical_anchor_point", "1"},
                   });
}

}  // namespace

MarkerShape MarkerShapeOf(int32_t symbolNumber) {
  for (const NumberedShape& entry : kMarkerShapes) {
    if (entry.number == symbolNumber) return entry.shape;
  }
  return kFallbackShape;
}

bool DrawsMapInfoShapes(std::string_view cp932Font) {
  for (std::string_view font : kMapInfoShapeFonts) {
    if (EqualIgnoringAsciiCase(font, cp932Font)) return true;
  }
  return false;
}

std::string_view LineStyleOf(int32_t penPattern) {
  return StyleIn(kLineStyles, penPattern, kFallbackLineStyle);
}

std::string_view FillStyleOf(int32_t brushPattern) {
  return StyleIn(kFillStyles, brushPattern, kFallbackFillStyle);
}

PenWidth PenWidthOf(int32_t mapInfoWidth) {
  if (mapInfoWidth >= 1 && mapInfoWidth <= 7) return {static_cast<double>(mapInfoWidth), "Pixel"};
  if (mapInfoWidth >= 11) return {(mapInfoWidth - 10) / 10.0, "Point"};
  return {1, "Pixel"};  // 0 and 8 to 10 are no MapInfo widths
}

std::string QgisColour(int32_t mapInfoColour) {
  const auto rgb = static_cast<uint32_t>(mapInfoColour) & 0xFFFFFFu;
  return std::to_string(rgb >> 16) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
         std::to_string(rgb & 0xFF) + ",255";
}

void WriteMarkerSymbol(XmlWriter& xml, std::string_view name, const MapInfoSymbol& symbol) {
  OpenSymbol(xml, "marker", name);
  if (DrawsMapInfoShapes(symbol.font)) {
    WriteShapeLayers(xml, MarkerShapeOf(symbol.shape), symbol);
  } else {
    WriteFontLayer(xml, symbol);
  }
  xml.Close();
}

void WriteLineSymbol(XmlWriter& xml, std::string_view name, const MapInfoPen& pen) {
  const PenWidth width = PenWidthOf(pen.width);
  OpenSymbol(xml, "line", name);
  WriteSymbolLayer(xml, "SimpleLine",
                   {
                       {"line_color", QgisColour(pen.colour)},
                       {"line_style", std::string(LineStyleOf(pen.pattern))},
                       {"line_width", XmlNumber(width.value)},
                       {"line_width_unit", std::string(width.unit)},
                       {"capstyle", "round"},
                       {"joinstyle", "round"},
                       {"offset", "0"},
                       {"use_custom_dash", "0"},
                   });
  xml.Close();
}

void WriteFillSymbol(XmlWriter& xml, std::string_view name, const MapInfoPen& pen,
                     const MapInfoBrush& brush) {
  const PenWidth width = PenWidthOf(pen.width);
  const std::string_view style = FillStyleOf(brush.pattern);
  OpenSymbol(xml, "fill", name);
  const bool hatched = style != "no" && style != "solid";
  if (hatched && brush.backColour) {
    WriteSymbolLayer(xml, "SimpleFill",
                     {
                         {"style", "solid"},
                         {"color", QgisColour(*brush.backColour)},
                         {"outline_style", "no"},
                     });
  }
  WriteSymbolLayer(xml, "SimpleFill",
                   {
                       {"style", std::string(style)},
                       {"color", QgisColour(brush.foreColour)},
                       {"outline_color", QgisColour(pen.colour)},
                       {"outline_style", std::string(LineStyleOf(pen.pattern))},
                       {"outline_width", XmlNumber(width.value)},
                       {"outline_width_unit", std::string(width.unit)},
                       {"joinstyle", "round"},
                       {"offset", "0,0"},
                   });
  xml.Close();
}

}  // namespace velmaran::qgis
