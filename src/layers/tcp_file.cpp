#include "layers/tcp_file.h"

#include <array>

#include "codes/code_lists.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/point_object.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

void WriteHeader(OutputFile& mif, const CoordSysLine& coordSys) {
  WriteMifHeader(mif, &coordSys,
                 {
                     "  図根点名称 Char(30)",
                     "  X座標  Float",
                     "  Y座標  Float",
                     "  標高   Float",
                     "  図根点種別C  Smallint",
                     "  図根点種別  CHAR(28)",
                     "  等級又は次数C Smallint",
                     "  等級又は次数 CHAR(28)",
                     "  標識区分C Smallint",
                     "  標識区分 CHAR(14)",
                     "  材質区分C Smallint",
                     "  材質区分 CHAR(16)",
                     "  測量年月 Char(12)",
                     "  測定方式C Smallint",
                     "  測定方式 CHAR(8)",
                 });
}

// The Symbol line of every kind, built once per run.
std::array<std::string, kSymbolStyleCount> SymbolLines(const MapStyles& styles) {
  std::array<std::string, kSymbolStyleCount> lines;
  for (size_t kind = 0; kind < kSymbolStyleCount; ++kind) {
    const TSymbolStyle& style = styles.SymbolStyles[kind];
    std::string& line = lines[kind];
    line = "    Symbol (";
    AppendInt(line, style.SymbolNumber);
    line.push_back(',');
    AppendInt(line, style.Colour);
    line.push_back(',');
    AppendInt(line, style.Size);
    line.append(",\"").append(style.FontName).append("\",0,0)");
  }
  return lines;
}

}  // namespace

bool ConvertTcpFile(const Session& session, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!OpenInput(reader, run, inputPath)) return false;

  LayerPair tcp;
  tcp.Open(run, "Tcp");
  run.AppendMapTable("Tcp");
  WriteHeader(tcp.Mif, run.CoordSys());
  const auto symbolLines = SymbolLines(session.Styles);

  std::string_view line;
  while (reader.ReadLine(line)) {
    MidRow row(tcp.Mid);
    row.Text(SplitField(line));  // 図根点名称
    const double x = CoordinateColumn(row, SplitField(line));
    const double y = CoordinateColumn(row, SplitField(line));
    row.Bare(SplitField(line));  // 標高
    const int32_t kind = CodeWithLabel(row, SplitField(line), 1, ControlPointKind);
    CodeWithLabel(row, SplitField(line), 0, ControlPointGrade);
    CodeWithLabel(row, SplitField(line), 0, MarkerKind);
    CodeWithLabel(row, SplitField(line), 0, MarkerMaterial);
    row.Text(SplitField(line));  // 測量年月
    CodeWithLabel(row, SplitField(line), 0, ControlSurveyMethod);
    row.End();

    WritePointLine(tcp.Mif, x, y);
    // A kind without a style of its own is drawn like kind 0 (不明).
    const bool styled = kind >= 0 && kind < static_cast<int32_t>(kSymbolStyleCount);
    tcp.Mif.Line(symbolLines[styled ? static_cast<size_t>(kind) : 0]);
  }
  tcp.Close();
  return true;
}

}  // namespace velmaran
