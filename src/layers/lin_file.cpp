/*
 * Converts the provisional boundary file into the Lin layer. Each boundary group yields one MID
 * row, holding its kind, label and vertex count, and one Pline through those vertices whose names
 * resolve in the run's point registry. A vertex whose point is not found is skipped and counted in
 * a MissedJoins. That MissedJoins reports all misses as one warning once the layer is closed, so
 * the boundary points must already be registered for any line to be drawn.
 */
#include "layers/lin_file.h"

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/missed_joins.h"
#include "records/column_lines.h"
#include "records/lin_records.h"
#include "records/record_file.h"
#include "toolkit/cp932.h"
#include "toolkit/mid_row.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"
#include "toolkit/text_width.h"

namespace velmaran::layers {
namespace {

struct BoundaryKind {
  std::string label;
  int32_t colour;
};

// Kinds 1 to 3 take a label and a colour from the session. Any other kind, including a field read
// as 0 because it is no integer, gets the empty label and colour 0.
BoundaryKind KindOf(int32_t kind, const run::LineColourTable& colours) {
  switch (kind) {
    case 1: return {toolkit::Sjis("仮小字界線"), colours.provisionalKoazaBoundary};
    case 2: return {toolkit::Sjis("仮大字界線"), colours.provisionalOazaBoundary};
    case 3: return {toolkit::Sjis("仮市区町村界線"), colours.provisionalMunicipalBoundary};
    default: return {"", 0};
  }
}

}  // namespace

bool ConvertLinFile(const run::Session& session, run::Run& run, const std::string& inputPath) {
  records::GroupFile<records::LinBoundary, records::LinVertex> file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair lin;
  lin.Open(run, "Lin");
  run.AppendMapTable("Lin");
  const toolkit::CoordSysLine coordSys = run.CoordSys();
  toolkit::WriteMifHeader(lin.mif, &coordSys, records::ColumnLines(records::LinBoundary::kFields));

  const run::LineColourTable& colours = session.styles.lineColours;
  MissedJoins unknownVertices;
  std::string vertexLines;  // the coordinate lines of one boundary
  std::string fullWidth;
  const std::string boundaryWord = toolkit::Sjis("仮行政界線 ");
  const std::string lineWord = toolkit::Sjis(" 行目");
  std::string place;
  records::BoundaryVertexRecord vertex;
  while (file.NextGroup()) {
    const records::BoundaryRecord& boundary = file.HeadRecord();
    const std::string_view kindField = boundary[records::LinBoundary::BoundaryKind];
    const std::string_view countField = boundary[records::LinBoundary::Vertices];
    const BoundaryKind kind = KindOf(toolkit::FieldToInt(kindField, 0), colours);

    // The count column is written as read, not as the number of vertices actually drawn.
    toolkit::MidRow(lin.mid).Bare(kindField).Text(kind.label).Bare(countField).End();

    vertexLines.clear();
    // The head record's line number is kept so that each miss in this group can name the boundary
    // by where it begins.
    const uint64_t headerLine = boundary.line;
    int32_t written = 0;
    while (file.NextMember(vertex)) {
      const std::string_view name = vertex[records::LinVertex::PointName];
      registry::PointEntry point;
      int32_t index = 0;
      // A single-byte name is looked up in full-width form, using the rule shared with the
      // integrity check.
      if (!run.points.FindPoint(records::BoundaryVertexLookupName(name, fullWidth), point, index)) {
        // The boundary has no name of its own: its place is the line it begins on.
        place.assign(boundaryWord);
        toolkit::AppendInt(place, static_cast<int64_t>(headerLine));
        unknownVertices.Add(name, place.append(lineWord));
        continue;
      }
      toolkit::AppendMilli(vertexLines, point.mapX, 13);
      vertexLines.push_back(' ');
      toolkit::AppendMilli(vertexLines, point.mapY, 13);
      vertexLines.append("\r\n");
      ++written;
    }
    // Checked before drawing, so a group cut short by the end of the file is still drawn from the
    // vertices it found.
    NoteIfEndedInside(file, run);

    // A polyline needs two vertices; with fewer the row gets no object.
    if (written < 2) {
      toolkit::WriteNoneObject(lin.mif);
      continue;
    }
    // The Pline is written only after all members are read, since its head needs the count. For
    // example, three found vertices give "Pline" with 3 right-aligned in six places, then the
    // three coordinate lines, then the pen.
    std::string& out = lin.mif.Buffer();
    out.append("Pline ");
    toolkit::AppendIntRight(out, written, 6);
    out.append("\r\n").append(vertexLines).append("Pen (2, 2,");
    toolkit::AppendInt(out, kind.colour);
    out.push_back(')');
    lin.mif.EndLine();
  }
  lin.Close();
  // Reported after Close, once, for the misses of every boundary together.
  unknownVertices.Report(run.log, "筆界点が見つからない折れ点");
  return true;
}

}  // namespace velmaran::layers
