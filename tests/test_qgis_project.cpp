/*
 * Tests that turn a project description into QGIS project XML and then check that XML. XmlText,
 * XmlAttributeText, XmlWriter and XmlNumber are checked on their exact output text. PlaneZoneEpsg
 * and PlaneZoneCrs are checked on the coordinate systems they name. QgisProjectXml is built from
 * FullRun's eleven layers and read back with ParseXml, so each test looks up elements, attributes
 * and order in the tree rather than comparing text. TreeLayerNames, MapLayerNamed, CategorySymbol
 * and Option walk that tree, and WriteQgisProject is checked both on a real file and on a disk
 * that fills.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "qgis/plane_zone_crs.h"
#include "qgis/qgis_project.h"
#include "qgis/xml_writer.h"
#include "test_support/files.h"
#include "test_support/filling_disk.h"
#include "test_support/temp_dir.h"
#include "test_support/xml_tree.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace velmaran::qgis {
namespace {

using testing::ParseXml;
using testing::XmlNode;

// --- the XML writer ---------------------------------------------------------------------------

TEST(XmlTextTest, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  // Each case gives one input and the result expected from each escaping function; the two differ
  // only on the double quote, which is escaped in attribute text alone.
  struct Case {
    std::string input;
    std::string text;       // XmlText
    std::string attribute;  // XmlAttributeText
  };
  // The UTF-8 bytes of U+FFFD, the replacement character that stands in for anything XML cannot
  // hold.
  const std::string fffd = "\xEF\xBF\xBD";
  // Tab, LF and CR become character references so they survive attribute normalisation, while
  // other controls and NUL become replacements. An invalid sequence gives one replacement per
  // byte: the cut sequence gives two, the overlong NUL two and the surrogate three.
  const Case cases[] = {
      {"a&b<c>d", "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
      {"say \"x\"", "say \"x\"", "say &quot;x&quot;"},
      {"tab\tlf\ncr\r", "tab&#9;lf&#10;cr&#13;", "tab&#9;lf&#10;cr&#13;"},
      {std::string("nul\0x", 5), "nul" + fffd + "x", "nul" + fffd + "x"},
      {"\x01\x1f\x7f", fffd + fffd + fffd, fffd + fffd + fffd},
      {"見本", "見本", "見本"},
      {"\x80", fffd, fffd},                                      // a lone continuation byte
      {"\xE8\xA6", fffd + fffd, fffd + fffd},                    // a cut sequence
      {"\xC0\x80", fffd + fffd, fffd + fffd},                    // an overlong NUL
      {"\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd},  // a surrogate
      {"\xF5\x80\x80\x80", fffd + fffd + fffd + fffd, fffd + fffd + fffd + fffd},
      {"\xEF\xBF\xBE", fffd, fffd},                                  // U+FFFE
      {"\xF0\x9F\x97\xBE", "\xF0\x9F\x97\xBE", "\xF0\x9F\x97\xBE"},  // beyond the BMP stays
  };
  // The input is streamed with each failure so the failing case can be told apart.
  for (const Case& c : cases) {
    EXPECT_EQ(XmlText(c.input), c.text) << c.input;
    EXPECT_EQ(XmlAttributeText(c.input), c.attribute) << c.input;
  }
}

// Each nesting level indents two spaces, and the prologue line is written first. Values are
// escaped both in attributes and in element text.
TEST(XmlWriterTest, IndentsNestedElementsAndEscapesEveryValue) {
  XmlWriter xml;
  xml.Prologue("<!DOCTYPE x>");
  xml.Open("a", {{"k", "1 < 2 & \"q\""}});
  xml.Element("b", "x<y");
  // A control byte inside an attribute value is replaced, not escaped.
  xml.Empty("c", {{"v", "\x01"}});
  xml.Close();
  EXPECT_EQ(xml.Finish(),
            "<!DOCTYPE x>\n"
            "<a k=\"1 &lt; 2 &amp; &quot;q&quot;\">\n"
            "  <b>x&lt;y</b>\n"
            "  <c v=\"\xEF\xBF\xBD\"/>\n"
            "</a>\n");
}

// Finish with an element still open and Close with none open both throw logic_error, so an
// unbalanced document is never returned.
TEST(XmlWriterTest, RefusesUnbalancedElements) {
  XmlWriter open;
  open.Open("a");
  EXPECT_THROW(open.Finish(), std::logic_error);
  XmlWriter closed;
  EXPECT_THROW(closed.Close(), std::logic_error);
}

// Negative zero loses its sign, and 1e21 is written as 22 digits instead of in exponent form.
TEST(XmlNumberTest, WritesPlainDecimalsWithoutExponent) {
  EXPECT_EQ(XmlNumber(0), "0");
  EXPECT_EQ(XmlNumber(-0.0), "0");
  EXPECT_EQ(XmlNumber(9), "9");
  EXPECT_EQ(XmlNumber(-35150), "-35150");
  EXPECT_EQ(XmlNumber(0.5), "0.5");
  EXPECT_EQ(XmlNumber(1e21), "1000000000000000000000");
  EXPECT_EQ(XmlNumber(0.0001), "0.0001");
}

// --- coordinate systems -------------------------------------------------------------------------

TEST(PlaneZoneEpsgTest, NamesTheEpsgSystemOfEveryZoneOfBothDatums) {
  // A zone reads as {zoneCode, datumCode}, the order the failure message prints them in.
  struct Case {
    run::PlaneZone zone;
    std::optional<int32_t> epsg;
  };
  // Zones 1 to 19 give 2443 to 2461 when the datum is not 1, and 30161 to 30179 when it is 1. Zone
  // 0, zone 20 and negative zones give no code.
  const Case cases[] = {
      {{1, 2}, 2443},  {{9, 2}, 2451},  {{19, 2}, 2461}, {{9, 0}, 2451},    // any datum but 1: JGD2000
      {{9, -7}, 2451}, {{1, 1}, 30161}, {{9, 1}, 30169}, {{19, 1}, 30179},  // 1: Tokyo
      {{0, 1}, {}},    {{0, 2}, {}},    {{20, 2}, {}},   {{-1, 1}, {}},     // local, out of range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaneZoneEpsg(c.zone), c.epsg) << c.zone.zoneCode << "/" << c.zone.datumCode;
  }
}

TEST(PlaneZoneCrsTest, DescribesTheZoneWithItsOriginAndEllipsoid) {
  // Zone III on datum 1 gives 30160 + 3 = 30163, the code the WKT must end with.
  const auto tokyo = PlaneZoneCrs({3, 1});
  ASSERT_TRUE(tokyo);
  EXPECT_EQ(tokyo->authId, "EPSG:30163");
  EXPECT_EQ(tokyo->description, "Tokyo / Japan Plane Rectangular CS III");
  EXPECT_EQ(tokyo->proj4,
            "+proj=tmerc +lat_0=36 +lon_0=132.166666666667 +k=0.9999 +x_0=0 +y_0=0 +ellps=bessel "
            "+units=m +no_defs");
  EXPECT_TRUE(tokyo->wkt.ends_with(",ID[\"EPSG\",30163]]")) << tokyo->wkt;

  // Zone XVIII with datum 2 is named as JGD2000 on the GRS80 ellipsoid.
  const auto jgd = PlaneZoneCrs({18, 2});
  ASSERT_TRUE(jgd);
  EXPECT_EQ(jgd->description, "JGD2000 / Japan Plane Rectangular CS XVIII");
  EXPECT_NE(jgd->proj4.find("+lat_0=20 +lon_0=136 "), std::string::npos);
  EXPECT_NE(jgd->proj4.find("+ellps=GRS80"), std::string::npos);
}

// --- the project --------------------------------------------------------------------------------

// The layers a run over a full data set writes, in the workspace's order.
QgisProjectInput FullRun() {
  // The extent here is the rectangle DistrictRectangle derives from the sample bounds below.
  QgisProjectInput input;
  input.title = "MIHON";
  for (const char* layer : {"Hed", "Tcp", "Pnt", "Atr", "AMap", "Pol", "PLin", "Cos", "Und", "Lin", "Map"}) {
    input.layers.push_back(
        {*TableOfLayer(layer), std::string("MIHON") + layer, std::string("MIHON") + layer + ".mif"});
  }
  // These are indexes into layers. The tree test shows the map's layers follow this order, not the
  // order of layers.
  input.mapLayers = {1, 2, 6, 5, 9, 10};  // Tcp, Pnt, PLin, Pol, Lin, Map
  input.zone = run::PlaneZone{9, 2};
  input.extent = MapRectangle{-5400, -35150, -4600, -34700};
  return input;
}

// Names are kept in document order so tests can compare order as well as membership.
std::vector<std::string> TreeLayerNames(const XmlNode& tree) {
  std::vector<std::string> names;
  for (const XmlNode* layer : tree.Descendants("layer-tree-layer")) names.push_back(layer->Attribute("name"));
  return names;
}

// Throws when no layer has the name, so a failing test ends with a message. Every maplayer must
// have a layername child, because it is dereferenced unchecked.
const XmlNode& MapLayerNamed(const XmlNode& project, const std::string& name) {
  for (const XmlNode* layer : project.Descendants("maplayer")) {
    if (layer->Child("layername")->text == name) return *layer;
  }
  throw std::runtime_error("no map layer " + name);
}

// The symbol of a layer's renderer that draws the features of a category.
const XmlNode& CategorySymbol(const XmlNode& layer, const std::string& value) {
  // A category names its symbol by the symbol's name attribute. The first category with the value
  // wins, and a category whose symbol is missing is passed over.
  const XmlNode& renderer = *layer.Child("renderer-v2");
  for (const XmlNode* category : renderer.Descendants("category")) {
    if (category->Attribute("value") != value) continue;
    for (const XmlNode* symbol : renderer.Descendants("symbol")) {
      if (symbol->Attribute("name") == category->Attribute("symbol")) return *symbol;
    }
  }
  throw std::runtime_error("no category " + value);
}

// A missing option yields "(none)", so comparing it never matches an empty value by chance.
std::string Option(const XmlNode& symbolLayer, const std::string& name) {
  for (const XmlNode* option : symbolLayer.Descendants("Option")) {
    if (option->Attribute("name") == name) return option->Attribute("value");
  }
  return "(none)";
}

TEST(QgisProjectTest, OpensTheMapsLayersInTheWorkspacesOrderAndGroupsTheTables) {
  const XmlNode project = ParseXml(QgisProjectXml(FullRun()));

  const XmlNode& tree = *project.Child("layer-tree-group");
  EXPECT_EQ(TreeLayerNames(tree),
            (std::vector<std::string>{"MIHONTcp", "MIHONPnt", "MIHONPLin", "MIHONPol", "MIHONLin", "MIHONMap",
                                      "MIHONHed", "MIHONAtr", "MIHONAMap", "MIHONCos", "MIHONUnd"}));
  // Layers left out of mapLayers go into this nested group after the map's layers, in the order of
  // layers.
  const XmlNode* tables = tree.Child("layer-tree-group");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->Attribute("name"), "属性テーブル");
  EXPECT_EQ(TreeLayerNames(*tables),
            (std::vector<std::string>{"MIHONHed", "MIHONAtr", "MIHONAMap", "MIHONCos", "MIHONUnd"}));

  // Every layer through GDAL, relative to the project, ids unique and kept by QGIS (over 10 characters).
  std::vector<std::string> ids;
  for (const XmlNode* layer : project.Descendants("maplayer")) {
    EXPECT_EQ(layer->Child("provider")->text, "ogr");
    EXPECT_EQ(layer->Child("provider")->Attribute("encoding"), "CP932");
    EXPECT_EQ(layer->Child("datasource")->text, "./" + layer->Child("layername")->text + ".mif");
    ids.push_back(layer->Child("id")->text);
    EXPECT_GT(ids.back().size(), 10u);
  }
  EXPECT_EQ(ids.size(), 11u);
  // After sorting, unique returning end means no two ids are equal.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  // "false" keeps the datasource paths relative, so the project still opens after its folder
  // moves.
  EXPECT_EQ(project.Child("properties")->Child("Paths")->Child("Absolute")->text, "false");
}

TEST(QgisProjectTest, HoldsOnlyTheLayersTheRunWrote) {
  QgisProjectInput input = FullRun();
  // A data set without .tcp, .atr, .cos, .und, .lin and .map files.
  input.layers = {input.layers[0], input.layers[2], input.layers[5], input.layers[6]};  // Hed, Pnt, Pol, PLin
  // These indexes refer to the narrowed four-layer vector: 1 is Pnt, 3 is PLin and 2 is Pol.
  input.mapLayers = {1, 3, 2};                                                          // Pnt, PLin, Pol
  const XmlNode project = ParseXml(QgisProjectXml(input));

  std::vector<std::string> sources;
  for (const XmlNode* layer : project.Descendants("maplayer"))
    sources.push_back(layer->Child("datasource")->text);
  // maplayer elements follow the order of layers, while the tree follows mapLayers and then the
  // remaining tables.
  EXPECT_EQ(sources, (std::vector<std::string>{"./MIHONHed.mif", "./MIHONPnt.mif", "./MIHONPol.mif",
                                               "./MIHONPLin.mif"}));
  EXPECT_EQ(TreeLayerNames(*project.Child("layer-tree-group")),
            (std::vector<std::string>{"MIHONPnt", "MIHONPLin", "MIHONPol", "MIHONHed"}));
}

TEST(QgisProjectTest, WithoutTablesOutsideTheMapHasNoTableGroup) {
  QgisProjectInput input = FullRun();
  // Only Tcp is left, and it is on the map, so no table remains to fill the group.
  input.layers = {input.layers[1]};
  input.mapLayers = {0};
  const XmlNode project = ParseXml(QgisProjectXml(input));
  EXPECT_EQ(project.Child("layer-tree-group")->Child("layer-tree-group"), nullptr);
}

TEST(QgisProjectTest, NamesThatAreNoValidCodePage932StillGiveWellFormedXml) {
  QgisProjectInput input = FullRun();
  input.title = "a&b<\"c\">\x01";
  // Names are converted from code page 932, and bytes that are no character there must come out as
  // replacements rather than break the XML.
  input.layers[1].name = "\x81\x7f\xff";              // no code page 932 character
  input.layers[1].mifFile = "\x8c\xa9\x96\x7b&.mif";  // 見本&.mif
  const std::string xml = QgisProjectXml(input);
  const XmlNode project = ParseXml(xml);  // throws when not well-formed

  // The markup comes back unescaped through the parser, and only the control byte is replaced.
  EXPECT_EQ(project.Child("title")->text, "a&b<\"c\">\xEF\xBF\xBD");
  // Index 1 is Tcp, because maplayer elements follow the order of layers.
  const XmlNode* tcp = project.Descendants("maplayer")[1];
  EXPECT_NE(tcp->Child("layername")->text.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(tcp->Child("datasource")->text, "./見本&.mif");
}

TEST(QgisProjectTest, GivesTheGeometryLayersAndTheProjectTheZonesSystem) {
  const XmlNode project = ParseXml(QgisProjectXml(FullRun()));
  EXPECT_EQ(project.Child("projectCrs")->Child("spatialrefsys")->Child("authid")->text, "EPSG:2451");
  for (const XmlNode* layer : project.Descendants("maplayer")) {
    // A layer without geometry still has an srs element, but with an empty authid.
    const bool geometry = layer->Attribute("geometry") != "No geometry";
    EXPECT_EQ(layer->Child("srs")->Child("spatialrefsys")->Child("authid")->text, geometry ? "EPSG:2451" : "")
        << layer->Child("layername")->text;
  }
}

TEST(QgisProjectTest, WithoutAnEpsgSystemNamesNoSystemAnywhere) {
  // Both no zone at all and local zone 0 have no EPSG code, so every spatialrefsys must stay
  // empty.
  for (const std::optional<run::PlaneZone>& zone :
       {std::optional<run::PlaneZone>{}, std::optional<run::PlaneZone>{{0, 2}}}) {
    QgisProjectInput input = FullRun();
    input.zone = zone;
    const XmlNode project = ParseXml(QgisProjectXml(input));
    for (const XmlNode* system : project.Descendants("spatialrefsys")) {
      EXPECT_EQ(system->Child("authid")->text, "");
      EXPECT_EQ(system->Child("wkt")->text, "");
    }
  }
}

TEST(QgisProjectTest, OpensOnTheDistrictsExtent) {
  const XmlNode project = ParseXml(QgisProjectXml(FullRun()));
  const XmlNode& extent = *project.Child("mapcanvas")->Child("extent");
  // Each value is printed as in FullRun's extent, with no decimals or exponent.
  EXPECT_EQ(extent.Child("xmin")->text, "-5400");
  EXPECT_EQ(extent.Child("ymin")->text, "-35150");
  EXPECT_EQ(extent.Child("xmax")->text, "-4600");
  EXPECT_EQ(extent.Child("ymax")->text, "-34700");
  const XmlNode& view = *project.Child("ProjectViewSettings")->Child("DefaultViewExtent");
  EXPECT_EQ(view.Attribute("xmin"), "-5400");
  EXPECT_EQ(view.Attribute("ymax"), "-34700");

  QgisProjectInput unknown = FullRun();
  // Without an extent, both the canvas and the default view are left out, not written empty.
  unknown.extent.reset();
  const XmlNode without = ParseXml(QgisProjectXml(unknown));
  EXPECT_EQ(without.Child("mapcanvas"), nullptr);
  EXPECT_EQ(without.Child("ProjectViewSettings"), nullptr);
}

TEST(DistrictRectangleTest, TakesOffTheMarginAndTurnsSurveyAxesIntoMapAxes) {
  toolkit::LayerExtent declared;  // as the MIF Bounds of the sample: (-15400,-45150) (5400,-24700)
  declared.MinX = -45150;
  declared.MinY = -15400;
  declared.MaxX = -24700;
  declared.MaxY = 5400;
  // The numbers imply a margin of 10000 on each side. Survey X, -45150 to -24700, becomes -35150
  // to -34700 as map y. Survey Y, -15400 to 5400, becomes -5400 to -4600 as map x.
  const auto rectangle = DistrictRectangle(declared);
  ASSERT_TRUE(rectangle);
  EXPECT_EQ(rectangle->xMin, -5400);
  EXPECT_EQ(rectangle->yMin, -35150);
  EXPECT_EQ(rectangle->xMax, -4600);
  EXPECT_EQ(rectangle->yMax, -34700);

  toolkit::LayerExtent empty;  // no coordinate gathered, then the margin
  // Start values widened by the margin mean nothing was gathered, so no rectangle is given.
  empty.MinX = empty.MinY = toolkit::LayerExtent::kStartMin - toolkit::LayerExtent::kMargin;
  empty.MaxX = empty.MaxY = toolkit::LayerExtent::kStartMax + toolkit::LayerExtent::kMargin;
  EXPECT_FALSE(DistrictRectangle(empty));
}

TEST(QgisProjectTest, LabelsControlPointsAndParcelsAsTheWorkspaceDoes) {
  const XmlNode project = ParseXml(QgisProjectXml(FullRun()));
  struct Case {
    std::string layer, field, font, size, colour;
  };
  for (const Case& c : {Case{"MIHONTcp", "図根点名称", "ＭＳ ゴシック", "12", "255,0,0,255"},
                        Case{"MIHONPol", "地番", "ＭＳ 明朝", "14", "0,0,255,255"}}) {
    const XmlNode& layer = MapLayerNamed(project, c.layer);
    EXPECT_EQ(layer.Attribute("labelsEnabled"), "1");
    const XmlNode& style = *layer.Child("labeling")->Child("settings")->Child("text-style");
    EXPECT_EQ(style.Attribute("fieldName"), c.field);
    EXPECT_EQ(style.Attribute("fontFamily"), c.font);
    EXPECT_EQ(style.Attribute("fontSize"), c.size);
    EXPECT_EQ(style.Attribute("textColor"), c.colour);
  }
  // Layers that the workspace does not label are written with labelling turned off, not left
  // without the attribute.
  for (const char* unlabelled : {"MIHONPnt", "MIHONPLin", "MIHONHed"}) {
    EXPECT_EQ(MapLayerNamed(project, unlabelled).Attribute("labelsEnabled"), "0") << unlabelled;
  }
}

TEST(QgisProjectTest, DrawsWithTheStylesOfTheSettings) {
  QgisProjectInput input = FullRun();
  // Colour 0x123456 is read as 0xRRGGBB, giving 18,52,86. Symbol code 50 becomes the character "2"
  // of the named font.
  input.styles.symbolStyles[3] = {50, 0x123456, "Wingdings", 14};  // a font symbol
  // Code 41 in the cadastral font becomes a hollow star, and the colour 0xFF0000 goes to its
  // outline.
  input.styles.symbolStyles[5] = {41, 0xFF0000, toolkit::Sjis("chiseki"),
                                  7};  // the cadastral font: a MapInfo shape
  // The value 255 is blue under 0xRRGGBB, which the chain line's "0,0,255,255" in category "6"
  // confirms.
  input.styles.lineColours.chainLine = 255;
  input.styles.lineColours.provisionalOazaBoundary = 0x00FF00;
  input.styles.lineColours.sheetFrame = 0x808080;
  const XmlNode project = ParseXml(QgisProjectXml(input));

  const XmlNode& tcp = MapLayerNamed(project, "MIHONTcp");
  const XmlNode& font = *CategorySymbol(tcp, "3").Child("layer");
  EXPECT_EQ(font.Attribute("class"), "FontMarker");
  EXPECT_EQ(Option(font, "font"), "Wingdings");
  EXPECT_EQ(Option(font, "chr"), "2");
  EXPECT_EQ(Option(font, "color"), "18,52,86,255");
  EXPECT_EQ(Option(font, "size"), "14");
  const XmlNode& star = *CategorySymbol(tcp, "5").Child("layer");
  EXPECT_EQ(star.Attribute("class"), "SimpleMarker");
  EXPECT_EQ(Option(star, "name"), "star");
  EXPECT_EQ(Option(star, "color"), "0,0,0,0");  // hollow
  EXPECT_EQ(Option(star, "outline_color"), "255,0,0,255");

  const XmlNode& chain = *CategorySymbol(MapLayerNamed(project, "MIHONPLin"), "6").Child("layer");
  EXPECT_EQ(Option(chain, "line_color"), "0,0,255,255");
  EXPECT_EQ(Option(chain, "line_width"), "2");
  EXPECT_EQ(Option(chain, "line_width_unit"), "Pixel");
  const XmlNode& oaza = *CategorySymbol(MapLayerNamed(project, "MIHONLin"), "仮大字界線").Child("layer");
  EXPECT_EQ(Option(oaza, "line_color"), "0,255,0,255");
  // The sheet frame is drawn with no fill, and 0x808080 becomes the outline 128,128,128.
  const XmlNode* frame = MapLayerNamed(project, "MIHONMap").Child("renderer-v2")->Descendants("layer")[0];
  EXPECT_EQ(Option(*frame, "style"), "no");
  EXPECT_EQ(Option(*frame, "outline_color"), "128,128,128,255");
}

TEST(QgisProjectTest, RefusesAMapLayerWithoutGeometryAndATableGivenTwice) {
  // Hed, index 0, has no geometry; index 11 is past the eleven layers; repeating layers[1] lists
  // one table twice. Each of these throws logic_error.
  QgisProjectInput hedInMap = FullRun();
  hedInMap.mapLayers.push_back(0);
  EXPECT_THROW(QgisProjectXml(hedInMap), std::logic_error);
  QgisProjectInput pastTheEnd = FullRun();
  pastTheEnd.mapLayers.push_back(11);
  EXPECT_THROW(QgisProjectXml(pastTheEnd), std::logic_error);
  QgisProjectInput twice = FullRun();
  twice.layers.push_back(twice.layers[1]);
  EXPECT_THROW(QgisProjectXml(twice), std::logic_error);
}

TEST(WriteQgisProjectTest, WritesTheProjectAndStopsTheRunOnAFullDisk) {
  testing::TempDir dir;
  const QgisProjectInput input = FullRun();
  WriteQgisProject(dir.Name("w.qgs"), input);
  // The file must equal QgisProjectXml's text byte for byte, with nothing added on writing.
  EXPECT_EQ(testing::ReadFile(dir.Path() / "w.qgs"), QgisProjectXml(input));

  testing::FillingDisk disk(100);
  // With the filling disk passed as the third argument, the write must end in RunError so that the
  // run stops.
  EXPECT_THROW(WriteQgisProject(dir.Name("full.qgs"), input, &disk), toolkit::RunError);
}

}  // namespace
}  // namespace velmaran::qgis
