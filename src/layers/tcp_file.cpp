/*
 * Converts each control point record into one attribute row of the layer Tcp and a Point object.
 * Each point's Symbol line is chosen by its kind from the session's styles. The Symbol lines are
 * built once before the loop, one per style, and are indexed by the kind code that CodeColumns
 * returns while the row is written.
 */
#include "layers/tcp_file.h"

#include <array>

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/point_object.h"
#include "records/column_lines.h"
#include "records/record_file.h"
#include "records/tcp_records.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {
namespace {

void WriteHeader(toolkit::OutputFile& mif, const toolkit::CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys, records::ColumnLines(records::TcpPoint::kFields));
}

// The Symbol line of every kind, built once per run.
std::array<std::string, run::kSymbolStyleCount> SymbolLines(const run::MapStyles& styles) {
  std::array<std::string, run::kSymbolStyleCount> lines;
  for (size_t kind = 0; kind < run::kSymbolStyleCount; ++kind) {
    const run::TSymbolStyle& style = styles.symbolStyles[kind];
    std::string& line = lines[kind];
    // With a symbol number of 35, a colour of 255, a size of 12 and a font named F, the line
    // becomes `    Symbol (35,255,12,"F",0,0)`.
    line = "    Symbol (";
    toolkit::AppendInt(line, style.symbolNumber);
    line.push_back(',');
    toolkit::AppendInt(line, style.colour);
    line.push_back(',');
    toolkit::AppendInt(line, style.size);
    line.append(",\"").append(style.fontName).append("\",0,0)");
  }
  return lines;
}

}  // namespace

bool ConvertTcpFile(const run::Session& session, run::Run& run, const std::string& inputPath) {
  records::RecordFile<records::TcpPoint> file(&run.recordsRead);
  // When the input cannot be opened, the function returns false before any layer file is opened or
  // any map table is appended.
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair tcp;
  tcp.Open(run, "Tcp");
  run.AppendMapTable("Tcp");
  WriteHeader(tcp.mif, run.CoordSys());
  // Built after the header, once per run; each point then only picks a ready line by index instead
  // of formatting one per record.
  const auto symbolLines = SymbolLines(session.styles);

  using T = records::TcpPoint;
  records::ControlPointRecord point;
  while (file.Next(point)) {
    toolkit::MidRow row(tcp.mid);
    row.Text(point[T::Name]);
    const double x = CoordinateColumn(row, point[T::X]);
    const double y = CoordinateColumn(row, point[T::Y]);
    row.Bare(point[T::Elevation]);
    // CodeColumns writes the kind's columns and returns its code, which selects the Symbol line
    // below.
    const int32_t kind = CodeColumns(row, point, T::PointKind);
    CodeColumns(row, point, T::Grade);
    CodeColumns(row, point, T::Marker);
    CodeColumns(row, point, T::Material);
    row.Text(point[T::Surveyed]);
    CodeColumns(row, point, T::Method);
    row.End();

    layers::WritePointLine(tcp.mif, x, y);
    // A kind without a style of its own is drawn like kind 0 (不明).
    const bool styled = kind >= 0 && kind < static_cast<int32_t>(run::kSymbolStyleCount);
    tcp.mif.Line(symbolLines[styled ? static_cast<size_t>(kind) : 0]);
  }
  tcp.Close();
  return true;
}

}  // namespace velmaran::layers
