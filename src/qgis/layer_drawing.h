#pragma once
// How each table of a run is shown in QGIS: its geometry, the MapInfo style
// of its features (one for every feature, or one per kind), and its label,
// as the MIF files and the workspace draw them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qgis/mapinfo_style.h"
#include "run/map_styles.h"

namespace velmaran::qgis {

// The tables a run can write, named by the layer part of their files: the
// eleven of the data set and the check's findings.
enum class QgisTable { Hed, Tcp, Pnt, Atr, AMap, Pol, PLin, Cos, Und, Lin, Map, Check };

// "Tcp" for QgisTable::Tcp; the table of a layer name, nullopt for none.
std::string_view LayerNameOf(QgisTable table);
std::optional<QgisTable> TableOfLayer(std::string_view layer);

enum class QgisGeometry { None, Point, Line, Polygon };

// The MapInfo style of a feature; which parts apply follows the geometry.
struct FeatureStyle {
  MapInfoSymbol symbol;  // points
  MapInfoPen pen;        // lines, region borders
  MapInfoBrush brush;    // regions
};

// Features whose category value is `value` (UTF-8; the empty text: all
// other values) are drawn with `style`; `label` names them in the legend.
struct StyleCategory {
  std::string value;
  std::string label;  // UTF-8
  FeatureStyle style;
};

enum class LabelPosition { AboveRight, Center };

struct FeatureLabel {
  std::string field;  // UTF-8 column name
  std::string font;   // UTF-8 family name
  double size = 0;    // points
  int32_t colour = 0;
  LabelPosition position = LabelPosition::Center;
  double offset = 0;  // points from the anchor
  // Drawn only at 1:farthestScale and closer; 0: at every scale.
  double farthestScale = 0;
};

struct LayerDrawing {
  QgisGeometry geometry = QgisGeometry::None;
  // A QGIS expression (UTF-8) whose value picks the feature's category;
  // empty: every feature is drawn with `single`.
  std::string categoryExpression;
  std::vector<StyleCategory> categories;
  FeatureStyle single;
  std::optional<FeatureLabel> label;
};

LayerDrawing DrawingOf(QgisTable table, const MapStyles& styles);

}  // namespace velmaran::qgis
