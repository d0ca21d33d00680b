#pragma once
// The figures of the .pol file, read as the conversion reads them: each
// header names a parcel and counts the vertex records that follow, the last
// of them closing the ring. Vertices are looked up in the point table and
// keys in the parcel table exactly as the layers join them. The rings are
// kept compactly, one block of points for all figures.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/district_outline.h"
#include "check/exact_geometry.h"
#include "check/finding_sink.h"
#include "check/flat_list.h"
#include "check/key_texts.h"
#include "check/near_points.h"
#include "check/parcel_table.h"
#include "check/point_table.h"

namespace velmaran::check {

struct Figure {
  // What a figure turned out to be.
  static constexpr uint8_t kNotAFigure = 1;  // its header looks like a vertex record: no figure at all
  static constexpr uint8_t kComplete = 2;    // every vertex record of the ring names a point with coordinates
  static constexpr uint8_t kClosed = 4;      // the closing record names the first vertex's point
  static constexpr uint8_t kShaped = 8;      // a simple ring of three or more points around an area
  static constexpr uint8_t kCounterClockwise = 16;

  uint32_t line = 0;  // of the header record
  KeyRef key;
  int32_t oazaCode = 0;  // the key as the layers join it
  int32_t koazaCode = 0;
  int32_t parcel = 0;   // the .atr record it joins to (its addition); 0 for none
  int32_t records = 0;  // vertex records the header announces, the closing one included
  uint32_t first = 0;   // its vertices in FigureTable::vertices
  uint32_t count = 0;
  uint32_t firstRun = 0;      // its run boxes in FigureTable::runs, once shaped
  Box envelope;               // of its ring, once shaped
  uint8_t distinctNames = 0;  // of the ring's vertex records, counted up to 3
  uint8_t flags = 0;

  bool Is(uint8_t flag) const { return (flags & flag) != 0; }
};

class FigureTable {
 public:
  // Reads the file when it opens (false, nothing read, when it does not),
  // marking the points and parcels it uses, and reports what reading shows:
  // unknown points, figures without attributes, open figures, counts that
  // do not match the records, bad values.
  bool Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink, PointTable& points,
            ParcelTable& parcels);

  // What reading found and a finding shows at the figure's place, once the
  // shapes are known: unknown points, figures without attributes, open
  // figures, and two figures with one key (one finding for each after the
  // first).
  void ReportJoins(FindingSink& sink) const;

  // The ring of a figure: its vertices whose points were found.
  std::span<const MapPoint> Ring(const Figure& figure) const {
    return vertices.Span().subspan(figure.first, figure.count);
  }
  RingView View(const Figure& figure) const;

  // A place that stands for the figure: a point inside a shaped figure,
  // the first vertex of any other; nullopt for a figure without vertices.
  std::optional<MapPoint> PlaceOf(const Figure& figure) const;

  // Every figure's ring, closed when the figure closes, and the bounds. The
  // outline takes over the vertices and key texts: the table is of no more
  // use afterwards.
  DistrictOutline TakeOutline() &&;

  const SourceFile& File() const { return *file_; }
  bool Present() const { return file_ != nullptr; }

  FlatList<Figure> figures;
  FlatList<MapPoint> vertices;
  FlatList<Box> runs;
  KeyTexts keyTexts;

 private:
  // A vertex record whose name no point has, or the closing record of a
  // figure that does not close; the names are kept in noteNames_, since a
  // broken file has a hundred thousand of each.
  struct VertexNote {
    int64_t line;
    uint32_t figure;
    uint32_t nameLength;
    size_t name;               // in noteNames_
    uint32_t firstNameLength;  // of an open figure: the name it should close with, right after the name
  };
  void Note(FlatList<VertexNote>& notes, uint32_t figure, int64_t line, std::string_view name,
            std::string_view firstName = {});
  std::string_view NameOf(const VertexNote& note) const {
    return std::string_view(noteNames_.begin(), noteNames_.size()).substr(note.name, note.nameLength);
  }
  std::string_view FirstNameOf(const VertexNote& note) const {
    return std::string_view(noteNames_.begin(), noteNames_.size())
        .substr(note.name + note.nameLength, note.firstNameLength);
  }

  const SourceFile* file_ = nullptr;
  FlatList<VertexNote> unknownVertices_;
  FlatList<VertexNote> openFigures_;
  FlatList<char> noteNames_;
};

// The checks of the figures' shapes: too few corners, a boundary that
// crosses or touches itself, and a 地積 that differs from the area of the
// figure. Marks the figures that are shaped, for the overlap check.
void CheckShapes(FigureTable& figures, const ParcelTable& parcels, FindingSink& sink);

// Constituents of undetermined parcels that have a figure of their own.
void ReportConstituentFigures(std::span<const Constituent> constituents, const FigureTable& figures,
                              const SourceFile& undeterminedFile, FindingSink& sink);

// The parcels as one network: gaps, vertices on a neighbour's edge, short
// edges, figures outside the sheets or in a sheet their parcel does not
// name. It needs no point table, which can be gone by then.
void CheckNetwork(const FigureTable& figures, const ParcelTable& parcels, const SheetList& sheets,
                  const CheckRules& rules, FindingSink& sink);
// Differently named points at one place: found once the figures have noted
// each point's 精度区分, and reported with the points' other findings. The
// search copies every point, so it runs where the check holds least.
struct NearPoints {
  std::vector<NearPair> pairs;
  size_t more = 0;  // pairs found past maxPairs
};
NearPoints NearPointsOf(const PointTable& points, const CheckRules& rules, size_t maxPairs);
void ReportNearPoints(const PointTable& points, const NearPoints& near, FindingSink& sink);

// Pairs of shaped figures whose interiors overlap by more than 0.01 ㎡.
void CheckOverlaps(const FigureTable& figures, FindingSink& sink);

}  // namespace velmaran::check
