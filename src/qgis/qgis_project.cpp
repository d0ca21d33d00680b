/*
 * Builds the QGIS project text for a run's tables and writes it to a file. Entries turns each
 * input table into an id, a UTF-8 name, a data source relative to the project and a drawing, and
 * it checks the table list and the map indices before any XML is written. QgisProjectXml then
 * writes the project's coordinate system, the layer tree (map layers first, then a group of the
 * others), one maplayer per table with its renderer and labels, the path and projection properties
 * and, when given, the opening view. One optional PlaneCrs serves the project, each geometry layer
 * and the view.
 */
#include "qgis/qgis_project.h"

#include <set>
#include <stdexcept>
#include <string>

#include "qgis/qgis_symbols.h"
#include "qgis/xml_writer.h"
#include "toolkit/cp932.h"
#include "toolkit/output_file.h"

namespace velmaran::qgis {
namespace {

// The QGIS release whose project files this one follows.
constexpr std::string_view kQgisVersion = "3.22.0";
// The group of the tables that are not in the map (the attribute tables).
constexpr std::string_view kTableGroupName = "属性テーブル";

// What the project says of each layer, computed once.
struct LayerEntry {
  // Made by LayerId from the table's position and name, so it is the same on each run with the
  // same input.
  std::string id;
  std::string name;        // UTF-8
  std::string datasource;  // UTF-8, relative to the project
  LayerDrawing drawing;
};

// QGIS keeps a layer id of more than 10 characters only (shorter ones it
// replaces with random ones); this one has at least 12, and the same run
// gives the same ids.
std::string LayerId(size_t index, const std::string& name) {
  // Index 0, name "MIHONTcp": number "1" is padded to "01", giving "velmaran_01_MIHONTcp". From
  // index 9 on, the number has two digits and gets no padding. Even an empty name yields 12
  // characters.
  const std::string number = std::to_string(index + 1);
  return "velmaran_" + std::string(number.size() < 2 ? 1 : 0, '0') + number + "_" + name;
}

// Entries keep the order of input.layers, so an index in mapLayers names the same table in both.
std::vector<LayerEntry> Entries(const QgisProjectInput& input) {
  std::vector<LayerEntry> entries;
  std::set<QgisTable> seen;
  for (size_t i = 0; i < input.layers.size(); ++i) {
    const QgisLayer& layer = input.layers[i];
    // insert reports false for a table already seen, so a repeated table throws before any output.
    if (!seen.insert(layer.table).second) {
      throw std::logic_error("QGIS project: table " + std::string(LayerNameOf(layer.table)) + " given twice");
    }
    LayerEntry entry;
    entry.name = toolkit::Cp932ToUtf8Lossy(layer.name);
    entry.id = LayerId(i, entry.name);
    // "./" makes the path relative to the project file, matching Paths/Absolute false written
    // later.
    entry.datasource = "./" + toolkit::Cp932ToUtf8Lossy(layer.mifFile);
    entry.drawing = DrawingOf(layer.table, input.styles);
    entries.push_back(std::move(entry));
  }
  // Checked here so that WriteLayerTree can index entries without checks. A table without geometry
  // gets no renderer in WriteMapLayer, so it is refused as a map layer.
  for (size_t index : input.mapLayers) {
    if (index >= entries.size() || entries[index].drawing.geometry == QgisGeometry::None) {
      throw std::logic_error("QGIS project: map layer " + std::to_string(index) +
                             " names no layer with geometry");
    }
  }
  return entries;
}

struct GeometryNames {
  std::string_view geometry;  // the maplayer's "geometry" attribute
  std::string_view wkbType;
};

// Any value that is not one of the three shapes falls past the switch and gets the no-geometry
// names.
GeometryNames NamesOf(QgisGeometry geometry) {
  switch (geometry) {
    case QgisGeometry::Point: return {"Point", "Point"};
    case QgisGeometry::Line: return {"Line", "LineString"};
    case QgisGeometry::Polygon: return {"Polygon", "Polygon"};
    case QgisGeometry::None: break;
  }
  return {"No geometry", "NoGeometry"};
}

void WriteSymbol(XmlWriter& xml, QgisGeometry geometry, std::string_view name, const FeatureStyle& style) {
  switch (geometry) {
    case QgisGeometry::Point: WriteMarkerSymbol(xml, name, style.symbol); break;
    case QgisGeometry::Line: WriteLineSymbol(xml, name, style.pen); break;
    case QgisGeometry::Polygon: WriteFillSymbol(xml, name, style.pen, style.brush); break;
    case QgisGeometry::None: break;
  }
}

// Category i points to the symbol named i, so categories and symbols are written from the same
// vector in the same order. An empty expression gives one symbol named "0" from `single`, and the
// categories are not written.
void WriteRenderer(XmlWriter& xml, const LayerDrawing& drawing) {
  const bool categorized = !drawing.categoryExpression.empty();
  if (categorized) {
    xml.Open("renderer-v2", {{"type", "categorizedSymbol"},
                             {"attr", drawing.categoryExpression},
                             {"symbollevels", "0"},
                             {"enableorderby", "0"},
                             {"forceraster", "0"}});
    xml.Open("categories");
    for (size_t i = 0; i < drawing.categories.size(); ++i) {
      const StyleCategory& category = drawing.categories[i];
      // An empty value matches every value no other category takes.
      xml.Empty("category", {{"value", category.value},
                             {"symbol", std::to_string(i)},
                             {"label", category.label},
                             {"render", "true"}});
    }
    xml.Close();
    xml.Open("symbols");
    for (size_t i = 0; i < drawing.categories.size(); ++i) {
      WriteSymbol(xml, drawing.geometry, std::to_string(i), drawing.categories[i].style);
    }
    xml.Close();
  } else {
    xml.Open("renderer-v2",
             {{"type", "singleSymbol"}, {"symbollevels", "0"}, {"enableorderby", "0"}, {"forceraster", "0"}});
    xml.Open("symbols");
    WriteSymbol(xml, drawing.geometry, "0", drawing.single);
    xml.Close();
  }
  // Both renderer forms end with these empty elements before renderer-v2 closes.
  xml.Empty("rotation");
  xml.Empty("sizescale");
  xml.Close();
}

void WriteLabeling(XmlWriter& xml, const FeatureLabel& label) {
  // Printed once, before the nested elements are opened.
  const std::string size = XmlNumber(label.size);
  const std::string offset = XmlNumber(label.offset);
  xml.Open("labeling", {{"type", "simple"}});
  xml.Open("settings", {{"calloutType", "simple"}});
  xml.Open("text-style", {{"fieldName", label.field},
                          {"isExpression", "0"},
                          {"fontFamily", label.font},
                          {"namedStyle", ""},
                          {"fontSize", size},
                          {"fontSizeUnit", "Point"},
                          {"textColor", QgisColour(label.colour)},
                          {"textOpacity", "1"},
                          {"fontWeight", "50"},
                          {"fontItalic", "0"},
                          {"fontUnderline", "0"},
                          {"fontStrikeout", "0"},
                          {"fontKerning", "1"},
                          {"multilineHeight", "1"},
                          {"blendMode", "0"}});
  xml.Empty("text-buffer", {{"bufferDraw", "0"}});
  xml.Empty("background", {{"shapeDraw", "0"}});
  xml.Empty("shadow", {{"shadowDraw", "0"}});
  xml.Close();
  xml.Empty("text-format", {{"multilineAlign", "0"}, {"wrapChar", ""}, {"formatNumbers", "0"}});
  if (label.position == LabelPosition::AboveRight) {
    // Beside the point, to its upper right, `offset` away.
    xml.Empty("placement", {{"placement", "6"},
                            {"predefinedPositionOrder", "TR"},
                            {"dist", offset},
                            {"distUnits", "Point"},
                            {"offsetType", "0"},
                            {"priority", "5"}});
  } else {
    // Centred on the region's centroid.
    xml.Empty("placement", {{"placement", "1"},
                            {"quadOffset", "4"},
                            {"xOffset", "0"},
                            {"yOffset", "0"},
                            {"centroidWhole", "0"},
                            {"centroidInside", "0"},
                            {"fitInPolygonOnly", "0"},
                            {"priority", "5"}});
  }
  // No label over another (MapInfo's "Overlap Off"); equal texts all shown.
  // QGIS keeps the farthest scale in "scaleMax" and the closest in "scaleMin".
  const bool limited = label.farthestScale > 0;
  // farthestScale 5000 gives scaleVisibility "1" and scaleMax "5000". A value of 0 gives "0" for
  // both, so the label shows at every scale.
  xml.Empty("rendering", {{"drawLabels", "1"},
                          {"displayAll", "0"},
                          {"obstacle", "1"},
                          {"scaleVisibility", limited ? "1" : "0"},
                          {"scaleMax", limited ? XmlNumber(label.farthestScale) : "0"},
                          {"scaleMin", "0"},
                          {"limitNumLabels", "0"},
                          {"fontLimitPixelSize", "0"},
                          {"upsidedownLabels", "0"},
                          {"labelPerPart", "0"},
                          {"mergeLines", "0"},
                          {"zIndex", "0"}});
  xml.Close();
  xml.Close();
}

// A table without geometry gets the empty coordinate system and no renderer, but it still gets its
// labeling if it has a label.
void WriteMapLayer(XmlWriter& xml, const LayerEntry& entry, const std::optional<PlaneCrs>& crs) {
  const LayerDrawing& drawing = entry.drawing;
  const GeometryNames names = NamesOf(drawing.geometry);
  const bool hasGeometry = drawing.geometry != QgisGeometry::None;
  // labelsEnabled follows the presence of a label, just as the labeling element written below
  // does.
  xml.Open("maplayer", {{"type", "vector"},
                        {"geometry", names.geometry},
                        {"wkbType", names.wkbType},
                        {"labelsEnabled", drawing.label ? "1" : "0"},
                        {"hasScaleBasedVisibilityFlag", "0"},
                        {"minScale", "100000000"},
                        {"maxScale", "0"},
                        {"readOnly", "0"},
                        {"styleCategories", "AllStyleCategories"}});
  xml.Element("id", entry.id);
  xml.Element("datasource", entry.datasource);
  xml.Element("layername", entry.name);
  xml.Open("srs");
  // Attribute tables carry no coordinate system even when the project has one.
  WriteSpatialRefSys(xml, hasGeometry ? crs : std::nullopt);
  xml.Close();
  // GDAL's MapInfo driver already reads the files' "WindowsJapanese" charset;
  // the encoding is for a reader that hands the bytes over as they are.
  xml.Element("provider", "ogr", {{"encoding", "CP932"}});
  if (hasGeometry) WriteRenderer(xml, drawing);
  if (drawing.label) WriteLabeling(xml, *drawing.label);
  xml.Element("blendMode", "0");
  xml.Element("featureBlendMode", "0");
  xml.Element("layerOpacity", "1");
  xml.Close();
}

void WriteTreeLayer(XmlWriter& xml, const LayerEntry& entry) {
  // The legend entry is expanded only when the drawing lists categories, so their symbols are
  // shown.
  xml.Open("layer-tree-layer", {{"id", entry.id},
                                {"name", entry.name},
                                {"source", entry.datasource},
                                {"providerKey", "ogr"},
                                {"checked", "Qt::Checked"},
                                {"expanded", entry.drawing.categories.empty() ? "0" : "1"}});
  xml.Empty("customproperties");
  xml.Close();
}

void WriteLayerTree(XmlWriter& xml, const std::vector<LayerEntry>& entries,
                    const std::vector<size_t>& mapLayers) {
  xml.Open("layer-tree-group");
  xml.Empty("customproperties");
  // Written in mapLayers order, so the first index is at the top of the tree.
  for (size_t index : mapLayers) WriteTreeLayer(xml, entries[index]);
  // The set is used for membership tests. The group of the other tables is written only when at
  // least one entry is not in the map.
  const std::set<size_t> inMap(mapLayers.begin(), mapLayers.end());
  if (inMap.size() < entries.size()) {
    xml.Open("layer-tree-group", {{"name", kTableGroupName}, {"checked", "Qt::Checked"}, {"expanded", "0"}});
    xml.Empty("customproperties");
    for (size_t i = 0; i < entries.size(); ++i) {
      if (inMap.count(i) == 0) WriteTreeLayer(xml, entries[i]);
    }
    xml.Close();
  }
  xml.Empty("custom-order", {{"enabled", "0"}});
  xml.Close();
}

// The four numbers are printed once and used for both the map canvas and the default view.
void WriteExtent(XmlWriter& xml, const MapRectangle& extent, const std::optional<PlaneCrs>& crs) {
  const std::string xMin = XmlNumber(extent.xMin);
  const std::string yMin = XmlNumber(extent.yMin);
  const std::string xMax = XmlNumber(extent.xMax);
  const std::string yMax = XmlNumber(extent.yMax);
  // The map window's view, and the view QGIS falls back on without one.
  xml.Open("mapcanvas", {{"name", "theMapCanvas"}, {"annotationsVisible", "1"}});
  xml.Element("units", "meters");
  xml.Open("extent");
  xml.Element("xmin", xMin);
  xml.Element("ymin", yMin);
  xml.Element("xmax", xMax);
  xml.Element("ymax", yMax);
  xml.Close();
  xml.Element("rotation", "0");
  xml.Open("destinationsrs");
  WriteSpatialRefSys(xml, crs);
  xml.Close();
  xml.Element("rendermaptile", "0");
  xml.Close();

  xml.Open("ProjectViewSettings", {{"UseProjectScales", "0"}, {"rotation", "0"}});
  xml.Empty("Scales");
  xml.Open("DefaultViewExtent", {{"xmin", xMin}, {"ymin", yMin}, {"xmax", xMax}, {"ymax", yMax}});
  WriteSpatialRefSys(xml, crs);
  xml.Close();
  xml.Close();
}

}  // namespace

std::optional<MapRectangle> DistrictRectangle(const toolkit::LayerExtent& declared) {
  const double margin = toolkit::LayerExtent::kMargin;
  // Map x is the survey Y, map y the survey X.
  const MapRectangle rectangle{declared.MinY + margin, declared.MinX + margin, declared.MaxY - margin,
                               declared.MaxX - margin};
  // Removing the margin can invert an axis, as for a declared extent that holds no coordinate.
  // That gives nullopt. A single point comes back as a rectangle of zero width and height.
  if (rectangle.xMin > rectangle.xMax || rectangle.yMin > rectangle.yMax) return std::nullopt;
  return rectangle;
}

std::string QgisProjectXml(const QgisProjectInput& input) {
  // Entries runs first, so its logic_error comes before anything is written.
  const std::vector<LayerEntry> entries = Entries(input);
  // nullopt when there is no zone, or when the zone has no EPSG code. The project then has no
  // coordinate system.
  const std::optional<PlaneCrs> crs = input.zone ? PlaneZoneCrs(*input.zone) : std::nullopt;
  const std::string title = toolkit::Cp932ToUtf8Lossy(input.title);

  XmlWriter xml;
  xml.Prologue("<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>");
  xml.Open("qgis", {{"version", kQgisVersion}, {"projectname", title}});
  xml.Empty("homePath", {{"path", ""}});
  xml.Element("title", title);
  xml.Open("projectCrs");
  WriteSpatialRefSys(xml, crs);
  xml.Close();
  // The layer tree comes before the projectlayers it refers to by id.
  WriteLayerTree(xml, entries, input.mapLayers);
  xml.Open("projectlayers");
  for (const LayerEntry& entry : entries) WriteMapLayer(xml, entry, crs);
  xml.Close();
  xml.Open("properties");
  xml.Open("Paths");
  // Together with the "./" data sources, this keeps the layers found relative to the project file.
  xml.Element("Absolute", "false", {{"type", "bool"}});
  xml.Close();
  xml.Open("SpatialRefSys");
  xml.Element("ProjectionsEnabled", "1", {{"type", "int"}});
  xml.Close();
  xml.Close();
  // Without an extent no mapcanvas or ProjectViewSettings element is written, and QGIS chooses the
  // view.
  if (input.extent) WriteExtent(xml, *input.extent, crs);
  xml.Close();
  return xml.Finish();
}

void WriteQgisProject(const std::string& cp932Path, const QgisProjectInput& input, toolkit::DiskSpace* disk) {
  // The whole text is built before the file is created, so an input that throws leaves no file
  // behind.
  const std::string text = QgisProjectXml(input);
  toolkit::OutputFile file;
  file.Create(cp932Path, disk);
  file.Write(text);
  file.Close();
}

}  // namespace velmaran::qgis
