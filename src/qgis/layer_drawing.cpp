#include "qgis/layer_drawing.h"

#include <string>

#include "codes/code_lists.h"
#include "toolkit/cp932.h"

namespace velmaran::qgis {
namespace {

struct TableInfo {
  QgisTable table;
  std::string_view layer;
  QgisGeometry geometry;
};
// clang-format off
constexpr TableInfo kTables[] = {
    {QgisTable::Hed,  "Hed",  QgisGeometry::None},
    {QgisTable::Tcp,  "Tcp",  QgisGeometry::Point},
    {QgisTable::Pnt,  "Pnt",  QgisGeometry::Point},
    {QgisTable::Atr,  "Atr",  QgisGeometry::None},
    {QgisTable::AMap, "AMap", QgisGeometry::None},
    {QgisTable::Pol,  "Pol",  QgisGeometry::Polygon},
    {QgisTable::PLin, "PLin", QgisGeometry::Line},
    {QgisTable::Cos,  "Cos",  QgisGeometry::None},
    {QgisTable::Und,  "Und",  QgisGeometry::None},
    {QgisTable::Lin,  "Lin",  QgisGeometry::Line},
    {QgisTable::Map,  "Map",  QgisGeometry::Polygon},
    {QgisTable::Check, "Check", QgisGeometry::Point},
};
// clang-format on

const TableInfo& InfoOf(QgisTable table) {
  for (const TableInfo& info : kTables) {
    if (info.table == table) return info;
  }
  return kTables[0];  // not reached: every table is listed
}

// The styles the converters write into the MIF files.
constexpr MapInfoSymbol kBoundaryPointSymbol{40, 0, 4, ""};  // Symbol (40,0,4)
constexpr int32_t kWhite = 16777215;
constexpr MapInfoBrush kHollowBrush{1, 0, kWhite};  // Brush (1,0,16777215)
constexpr int32_t kRegionPenWidth = 1;              // Pen (1,2,colour)
constexpr int32_t kBoundaryLinePenWidth = 2;        // Pen (2,2,colour)
constexpr int32_t kSolidPattern = 2;

// Parcel numbers are readable from about 1:2500 on; placing the labels of a
// whole large district (a quarter of a million parcels) would keep QGIS busy
// for many minutes each time the map is drawn, so farther out they are left
// away.
constexpr double kParcelLabelScale = 10000;

FeatureStyle PenStyle(int32_t width, int32_t colour) {
  FeatureStyle style;
  style.pen = {width, kSolidPattern, colour};
  return style;
}

FeatureStyle RegionStyle(int32_t penColour) {
  FeatureStyle style = PenStyle(kRegionPenWidth, penColour);
  style.brush = kHollowBrush;
  return style;
}

// A text between quote marks, a quote mark inside it doubled: "name" is a
// column, 'text' a string in a QGIS expression.
std::string Quoted(std::string_view text, char quote) {
  std::string quoted(1, quote);
  for (char c : text) {
    if (c == quote) quoted += quote;
    quoted += c;
  }
  return quoted + quote;
}
std::string QuotedField(std::string_view name) { return Quoted(name, '"'); }
std::string QuotedString(std::string_view text) { return Quoted(text, '\''); }

const std::string kOtherLabel = "その他";

// Control points: the style of the kind the converter chose. The code column
// reads an empty or malformed code as 0, while the converter took kind 1 for
// it; the label column beside it carries the label of the kind it took, so
// the labelled kinds are recognised by their label and only the unlabelled
// kinds by their code. Codes the style table does not reach are drawn like
// kind 0, as the converter draws them.
LayerDrawing ControlPointDrawing(const run::MapStyles& styles) {
  const std::string codeField = QuotedField("図根点種別C");
  const std::string labelField = QuotedField("図根点種別");
  LayerDrawing drawing;
  drawing.categoryExpression = "CASE";
  for (size_t kind = 0; kind < run::kSymbolStyleCount; ++kind) {
    const auto code = static_cast<int32_t>(kind);
    const std::string label = toolkit::Cp932ToUtf8Lossy(codes::ControlPointKind(code));
    const std::string value = std::to_string(code);
    drawing.categoryExpression += label.empty() ? " WHEN " + codeField + " = " + value
                                                : " WHEN " + labelField + " = " + QuotedString(label);
    drawing.categoryExpression += " THEN " + value;

    const run::TSymbolStyle& symbol = styles.symbolStyles[kind];
    FeatureStyle style;
    style.symbol = {symbol.symbolNumber, symbol.colour, symbol.size, symbol.fontName};
    drawing.categories.push_back({value, label.empty() ? value : value + " " + label, style});
  }
  drawing.categoryExpression += " ELSE 0 END";
  drawing.label = FeatureLabel{"図根点名称", "ＭＳ ゴシック", 12, 16711680, LabelPosition::AboveRight, 2};
  return drawing;
}

// Typed boundary lines: the pen colour of the segment kind.
LayerDrawing BoundaryLineDrawing(const run::MapStyles& styles) {
  const run::LineColourTable& colours = styles.lineColours;
  struct Kind {
    int32_t code;
    std::string_view label;
    int32_t colour;
  };
  // Kinds 7 to 9 have fixed colours and no label; every other kind, 0 among
  // them, is drawn black.
  const Kind kinds[] = {
      {1, "筆界線", colours.parcelBoundary},
      {2, "字界線", colours.azaBoundary},
      {3, "大字界線", colours.oazaBoundary},
      {4, "市区町村界線", colours.municipalBoundary},
      {5, "区切線", colours.dividingLine},
      {6, "鎖線", colours.chainLine},
      {7, "", 65535},
      {8, "", 8421376},
      {9, "", 32896},
  };
  LayerDrawing drawing;
  drawing.categoryExpression = QuotedField("線分種別C");
  for (const Kind& kind : kinds) {
    const std::string value = std::to_string(kind.code);
    const std::string label = kind.label.empty() ? value : value + " " + std::string(kind.label);
    drawing.categories.push_back({value, label, PenStyle(kBoundaryLinePenWidth, kind.colour)});
  }
  drawing.categories.push_back({"", kOtherLabel, PenStyle(kBoundaryLinePenWidth, 0)});
  return drawing;
}

// Provisional boundaries: the pen colour of the boundary kind, recognised by
// the label the converter wrote for it (an unknown kind has none).
LayerDrawing ProvisionalBoundaryDrawing(const run::MapStyles& styles) {
  const run::LineColourTable& colours = styles.lineColours;
  struct Kind {
    std::string_view label;
    int32_t colour;
  };
  const Kind kinds[] = {
      {"仮小字界線", colours.provisionalKoazaBoundary},
      {"仮大字界線", colours.provisionalOazaBoundary},
      {"仮市区町村界線", colours.provisionalMunicipalBoundary},
  };
  LayerDrawing drawing;
  drawing.categoryExpression = QuotedField("仮行政界線");
  for (const Kind& kind : kinds) {
    const std::string label(kind.label);
    drawing.categories.push_back({label, label, PenStyle(kBoundaryLinePenWidth, kind.colour)});
  }
  drawing.categories.push_back({"", kOtherLabel, PenStyle(kBoundaryLinePenWidth, 0)});
  return drawing;
}

// The check's findings: filled circles coloured by severity, as the layer's
// MIF file draws them (report/check_layer.cpp), labelled with their number in
// the reports from 1:25,000 on (a district's tens of thousands of findings
// would keep QGIS placing labels that no one could read farther out).
constexpr double kFindingLabelScale = 25000;

LayerDrawing FindingDrawing() {
  struct Kind {
    std::string_view severity;
    int32_t colour;
  };
  constexpr Kind kinds[] = {{"エラー", 16711680}, {"警告", 16744448}, {"情報", 255}};
  LayerDrawing drawing;
  drawing.categoryExpression = QuotedField("重要度");
  for (const Kind& kind : kinds) {
    FeatureStyle style;
    style.symbol = {34, kind.colour, 12, ""};
    const std::string severity(kind.severity);
    drawing.categories.push_back({severity, severity, style});
  }
  drawing.label =
      FeatureLabel{"番号", "ＭＳ ゴシック", 10, 0, LabelPosition::AboveRight, 2, kFindingLabelScale};
  return drawing;
}

}  // namespace

std::string_view LayerNameOf(QgisTable table) { return InfoOf(table).layer; }

std::optional<QgisTable> TableOfLayer(std::string_view layer) {
  for (const TableInfo& info : kTables) {
    if (info.layer == layer) return info.table;
  }
  return std::nullopt;
}

LayerDrawing DrawingOf(QgisTable table, const run::MapStyles& styles) {
  LayerDrawing drawing;
  switch (table) {
    case QgisTable::Tcp: drawing = ControlPointDrawing(styles); break;
    case QgisTable::Pnt: drawing.single.symbol = kBoundaryPointSymbol; break;
    case QgisTable::Pol:
      drawing.single = RegionStyle(0);
      drawing.label = FeatureLabel{"地番", "ＭＳ 明朝", 14, 255, LabelPosition::Center, 2, kParcelLabelScale};
      break;
    case QgisTable::PLin: drawing = BoundaryLineDrawing(styles); break;
    case QgisTable::Lin: drawing = ProvisionalBoundaryDrawing(styles); break;
    case QgisTable::Map: drawing.single = RegionStyle(styles.lineColours.sheetFrame); break;
    case QgisTable::Check: drawing = FindingDrawing(); break;
    default: break;  // the tables without geometry
  }
  drawing.geometry = InfoOf(table).geometry;
  return drawing;
}

}  // namespace velmaran::qgis
