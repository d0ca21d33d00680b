#include "layers/pol_file.h"

#include <algorithm>
#include <vector>

#include "layers/boundary_lines.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "layers/missed_joins.h"
#include "layers/pol_row.h"
#include "records/pol_records.h"
#include "records/record_file.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"
#include "toolkit/numbers.h"

namespace velmaran::layers {
namespace {

using Figures = records::GroupFile<records::PolFigure, records::PolVertex>;

FigureHeader FigureHeaderOf(const records::FigureRecord& record) {
  using F = records::PolFigure;
  FigureHeader figure;
  figure.oazaField = record[F::Oaza];
  figure.koazaField = record[F::Koaza];
  figure.oazaName = record[F::OazaName];
  figure.koazaName = record[F::KoazaName];
  figure.lotNumber = record[F::Lot];
  figure.vertexRecords = records::AnnouncedMembers(record);
  return figure;
}

struct MapPoint {
  int32_t x;
  int32_t y;
};

// Reads the vertex records of one figure and writes its region; keeps its
// typed edges for the boundary line layer. Buffers are reused from figure
// to figure.
class FigureWalk {
 public:
  FigureWalk(const registry::PointRegistry& points, Figures& file) : points_(points), file_(file) {}

  // Reads the figure's N records; false when the file ended before them. A
  // vertex whose point is unknown is counted with the figure's place.
  bool Read(int32_t vertexRecords, MissedJoins& unknownVertices, std::string_view figurePlace) {
    vertices_.clear();
    segments_.clear();
    // A fresh walk: no point of an earlier figure starts a segment here.
    havePrevious_ = false;
    int32_t previousKind = 1;
    while (file_.NextMember(vertex_)) {
      const std::string_view name = vertex_[records::PolVertex::PointName];
      const bool closing = file_.MembersRead() == vertexRecords;
      registry::PointEntry entry;
      int32_t index = 0;
      if (points_.FindPoint(name, entry, index)) {
        const MapPoint current{entry.mapX, entry.mapY};
        // The closing record repeats the first vertex: it ends a segment but adds no vertex.
        if (!closing) vertices_.push_back(current);
        if (havePrevious_ && previousKind > 1) {
          segments_.push_back(
              {static_cast<int16_t>(previousKind), previous_.x, previous_.y, current.x, current.y});
        }
        previous_ = current;
        havePrevious_ = true;
      } else {
        unknownVertices.Add(name, figurePlace);
      }
      // A missing vertex still passes its kind on; the last point found stays the previous point.
      if (!closing) previousKind = toolkit::FieldToInt(vertex_[records::PolVertex::SegmentKind], 1);
    }
    return !file_.EndedInside();
  }

  // The region of the vertices found, its count stating the coordinate lines
  // that follow; "none" for fewer than three, which make no area and which
  // readers stop at.
  void WriteRegion(toolkit::OutputFile& mif) const {
    if (vertices_.size() < 3) {
      toolkit::WriteNoneObject(mif);
      return;
    }
    mif.Line("Region  1");
    toolkit::AppendIntRight(mif.Buffer(), static_cast<int64_t>(vertices_.size()), 6);
    mif.EndLine();
    for (const MapPoint& vertex : vertices_) {
      std::string& out = mif.Buffer();
      toolkit::AppendMilli(out, vertex.x, 13);
      out.push_back(' ');
      toolkit::AppendMilli(out, vertex.y, 13);
      mif.EndLine();
    }
    mif.Line("Pen (1,2,0)");
    mif.Line("Brush (1,0,16777215)");
  }

  std::span<const BoundarySegment> Segments() const { return segments_; }

 private:
  const registry::PointRegistry& points_;
  Figures& file_;
  records::VertexRecord vertex_;
  std::vector<MapPoint> vertices_;
  std::vector<BoundarySegment> segments_;
  MapPoint previous_{};
  bool havePrevious_ = false;
};

}  // namespace

bool ConvertPolFile(const run::Session& session, run::Run& run, const std::string& inputPath) {
  Figures file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair pol;
  pol.Open(run, "Pol");
  BoundaryLineLayer lines(session.styles.lineColours);
  lines.Open(run);
  run.AppendMapTable("PLin");
  run.AppendMapTable("Pol");
  const toolkit::CoordSysLine coordSys = run.CoordSys();
  layers::WritePolHeader(pol.mif, coordSys);
  lines.WriteHeader(coordSys);

  FigureWalk walk(run.points, file);
  MissedJoins unknownVertices;
  MissedJoins unknownParcels;
  const std::string figureWord = toolkit::Sjis("図形 ");
  std::string figurePlace = figureWord;  // "図形 " and the parcel key, for the warnings
  while (file.NextGroup()) {
    const FigureHeader figure = FigureHeaderOf(file.HeadRecord());
    figurePlace.resize(figureWord.size());
    figurePlace.append(figure.oazaField)
        .append(",")
        .append(figure.koazaField)
        .append(",")
        .append(figure.lotNumber);
    const std::string_view parcelKey = std::string_view(figurePlace).substr(figureWord.size());
    int32_t position = 0;
    registry::ParcelRecord parcel;
    const bool found =
        run.parcels.FindParcel(toolkit::FieldToInt(figure.oazaField, 0),
                               toolkit::FieldToInt(figure.koazaField, 0), figure.lotNumber, position, parcel);
    layers::WritePolRow(pol.mid, figure, run.parcels, position, found ? &parcel : nullptr);
    if (!found) unknownParcels.Add(parcelKey);

    const bool complete = walk.Read(figure.vertexRecords, unknownVertices, figurePlace);
    walk.WriteRegion(pol.mif);
    lines.Write(walk.Segments());
    if (!complete) {
      run.NoteEndInsideGroup(inputPath);
      break;
    }
  }
  pol.Close();
  lines.Close();

  unknownVertices.Report(run.log, "筆界点が見つからない頂点");
  unknownParcels.Report(run.log, "筆属性が見つからない図形");
  return true;
}

}  // namespace velmaran::layers
