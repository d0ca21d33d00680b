/*
 * Reads the figure file, in which each header record is followed by as many vertex records as its
 * count field says, into a table of figures. Each figure keeps a range of the shared `vertices`
 * array holding the placed points of its non-closing records, and flags that record alignment,
 * completeness and closure. Reading reports alignment faults at once but only notes unknown
 * vertices and open figures; `ReportJoins` turns those notes into findings and adds figures
 * without attributes and duplicate keys. `View` and `PlaceOf` serve the shape and overlap checks
 * once those checks have set the envelope and run boxes, and `TakeOutline` moves the vertices and
 * key texts out, so the table is not used after it.
 */
#include "check/figure_table.h"

#include <algorithm>
#include <limits>

#include "check/boost_shapes.h"
#include "check/field_rules.h"
#include "records/pol_records.h"
#include "registry/byte_text.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {
namespace {

// Clamps rather than wraps: a line number past the uint32 range is stored as the uint32 maximum.
uint32_t LineNumber(int64_t line) {
  return static_cast<uint32_t>(std::min<int64_t>(line, std::numeric_limits<uint32_t>::max()));
}

size_t Commas(std::string_view line) {
  return static_cast<size_t>(std::count(line.begin(), line.end(), ','));
}

// A header has six fields; a record of one or two is a vertex record read as a header.
bool LooksLikeVertexRecord(std::string_view header) { return Commas(header) <= 1; }
// A vertex record has one or two fields; one of six is a header read as a vertex record.
bool LooksLikeHeader(std::string_view record) { return Commas(record) >= 5; }

// Counts the different names of a ring's records, up to three: all the
// too-few-corners check needs to know.
class FewNames {
 public:
  // Copies the name, because the view points into the reader's line buffer, which the next line
  // overwrites; a fourth or later different name is never compared or stored.
  void Add(std::string_view name) {
    if (count_ == 3) return;
    for (size_t i = 0; i < count_; ++i) {
      if (names_[i] == name) return;
    }
    names_[count_++].assign(name);
  }
  // Only the count is reset, so the three strings keep their storage for the next figure.
  void Clear() { count_ = 0; }
  uint8_t Count() const { return static_cast<uint8_t>(count_); }
  std::string_view First() const { return count_ > 0 ? std::string_view(names_[0]) : std::string_view(); }

 private:
  std::string names_[3];
  size_t count_ = 0;
};

}  // namespace

// Returns false only when the file cannot be opened; every fault in its content becomes a finding,
// and reading goes on to the end.
bool FigureTable::Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                       PointTable& points, ParcelTable& parcels) {
  toolkit::RecordReader reader;
  if (!reader.Open(cp932Path, file.feed)) return false;
  reader.Watch(file.watch);  // the judge of the file's text reads along
  file_ = &file;
  FieldRules rules(sink, file);
  // The header is copied because reading the vertex records reuses the buffer.
  std::string header;
  FewNames names;
  std::string_view line;
  int64_t lineNumber = 0;
  bool misaligned = false;  // a misalignment was reported and no good header came since
  // One pass takes one header line and then exactly the number of lines its count field gives,
  // whatever they contain. A wrong count therefore shifts every later header, which the comma
  // tests catch.
  while (reader.ReadLine(line)) {
    header.assign(line);
    rules.Record(++lineNumber);
    // The field views point into the copied `header`, so they, and the texts handed to
    // `rules.AboutParcel`, stay valid while the vertex lines reuse the reader's buffer.
    const records::FigureRecord head = records::RecordOf<records::PolFigure>(header);
    const std::string_view oazaField = head[records::PolFigure::Oaza];
    const std::string_view koazaField = head[records::PolFigure::Koaza];
    const std::string_view lot = head[records::PolFigure::Lot];
    const std::string_view countField = head[records::PolFigure::VertexRecords];

    Figure figure;
    figure.line = LineNumber(lineNumber);
    figure.key = keyTexts.Add(oazaField, koazaField, lot);
    figure.oazaCode = toolkit::FieldToInt(oazaField, 0);
    figure.koazaCode = toolkit::FieldToInt(koazaField, 0);
    // A count that is no integer reads as 0, so no vertex line is taken for this figure.
    figure.records = toolkit::FieldToInt(countField, 0);
    figure.first = static_cast<uint32_t>(vertices.size());
    // The index this figure will have once it is pushed at the end of the pass; the notes taken
    // meanwhile refer to it.
    const auto index = static_cast<uint32_t>(figures.size());

    // Only the first line of a misaligned run is reported: `misaligned` stays set until a line
    // with more than one comma resets it.
    if (LooksLikeVertexRecord(header)) {
      figure.flags |= Figure::kNotAFigure;
      if (!misaligned) {
        sink.Report(file, lineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.message = sink.Format(
              "この行は図形の見出しとして読まれますが、頂点の行のようです（前の図形の頂点数が行の数より少ない"
              "ようです）",
              {});
        });
      }
      misaligned = true;
    } else {
      misaligned = false;
      // Only an aligned header gets its fields checked and a parcel looked up; a misaligned one
      // keeps parcel 0 and is skipped later through `kNotAFigure`.
      rules.AboutParcel(oazaField, koazaField, lot);
      rules.Fields(head);
      figure.parcel = parcels.Find(oazaField, koazaField, lot);
      if (figure.parcel != 0) parcels.At(figure.parcel).hasFigure = true;
    }

    names.Clear();
    // A ring needs a first vertex and a closing record, so a count of 0 or 1 never makes the
    // figure complete.
    bool complete = figure.records >= 2;
    bool headerLikeReported = false;
    std::optional<MapPoint> firstPlace;
    for (int32_t record = 0; record < figure.records; ++record) {
      // `record` is the number of vertex lines read so far: a count of 5 with the file ending
      // after 2 lines reports 5 and 2.
      if (!reader.ReadLine(line)) {
        complete = false;
        sink.Report(file, figure.line, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = keyTexts.Key(figure.key);
          finding.message = sink.Format("頂点数 {} に対し、ファイルは {} 行で終わっています",
                                        {IntText(figure.records), IntText(record)});
        });
        break;
      }
      rules.Record(++lineNumber);
      rules.AboutParcel(oazaField, koazaField, lot);
      // Reported once per figure; the line is still read as a vertex record.
      if (!headerLikeReported && LooksLikeHeader(line)) {
        headerLikeReported = true;
        sink.Report(file, lineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = keyTexts.Key(figure.key);
          finding.message = sink.Format(
              "頂点数 {} の図形の {} 番目の頂点の行が図形の見出しのようです（頂点数が行の数より多いようです）",
              {IntText(figure.records), IntText(record + 1)});
        });
      }
      const records::VertexRecord vertex = records::RecordOf<records::PolVertex>(line);
      const std::string_view name = vertex[records::PolVertex::PointName];
      // The last record is taken as the one that closes the ring, so its fields are not checked
      // and its name is not counted as a corner.
      const bool closing = record == figure.records - 1;
      if (!closing) {
        rules.Fields(vertex);
        names.Add(name);
      }
      const std::optional<PointTable::Found> found = points.Use(name);
      if (!found) {
        // A closing record that repeats an unknown first vertex adds nothing new.
        if (!closing || record == 0 || name != names.First()) {
          if (unknownVertices_.size() < sink.MaxListedPerItem()) {
            Note(unknownVertices_, index, lineNumber, name);
          } else {
            sink.CountOnly("unknown-point", Severity::Error);
          }
        }
        // A missing point leaves a gap in the ring, so the shape checks cannot trust its
        // coordinates.
        if (!closing) complete = false;
      } else if (!found->place) {
        if (!closing) complete = false;
      } else if (!closing) {
        if (figure.parcel != 0) points.NoteClass(found->addition, parcels.At(figure.parcel).precisionClass);
        if (record == 0) firstPlace = found->place;
        // Only non-closing placed points are stored; the ring is closed implicitly, which
        // `DropRepeats` and the area computation rely on.
        vertices.push_back(*found->place);
      }
      // Closed either by name or by coordinates: a first "A" at (1,2) and a last "B" at (1,2)
      // count as closed.
      if (closing && record > 0) {
        const bool samePlace = found && found->place && firstPlace && found->place->x == firstPlace->x &&
                               found->place->y == firstPlace->y;
        if (name == names.First() || samePlace) {
          figure.flags |= Figure::kClosed;
        } else if (openFigures_.size() < sink.MaxListedPerItem()) {
          // The findings of one item reported one after another: past as many
          // as the list holds of an item, none is listed.
          Note(openFigures_, index, lineNumber, name, names.First());
        } else {
          sink.CountOnly("open-figure", Severity::Warning);
        }
      }
    }
    // Can be fewer than `records - 1` when points were unknown or had no place.
    figure.count = static_cast<uint32_t>(vertices.size() - figure.first);
    // Lets `CheckShapes` judge corners of incomplete figures, whose stored points are not all
    // there.
    figure.distinctNames = names.Count();
    if (complete) figure.flags |= Figure::kComplete;
    figures.push_back(figure);
  }
  // Reads the rest of the file so that the watcher sees every line.
  reader.SkipRest();  // for the watch
  return true;
}

// The name and then the first name are appended to `noteNames_` back to back; the note keeps the
// name's length, the offset where it starts and the first name's length, which is all that is
// needed to cut both out again.
void FigureTable::Note(FlatList<VertexNote>& notes, uint32_t figure, int64_t line, std::string_view name,
                       std::string_view firstName) {
  notes.push_back({line, figure, static_cast<uint32_t>(name.size()), noteNames_.size(),
                   static_cast<uint32_t>(firstName.size())});
  noteNames_.Append(name.data(), name.size());
  noteNames_.Append(firstName.data(), firstName.size());
}

// Valid only after `CheckShapes` has set `firstRun` and `envelope` for this figure. The run count
// is the edge count rounded up to whole runs, matching what `AppendRunBoxes` appended; with 17
// points and runs of 8 edges it would be 3 runs.
RingView FigureTable::View(const Figure& figure) const {
  RingView view;
  view.points = Ring(figure);
  const size_t runCount = (figure.count + RingView::kRunEdges - 1) / RingView::kRunEdges;
  view.runs = runs.Span().subspan(figure.firstRun, runCount);
  view.envelope = figure.envelope;
  view.counterClockwise = figure.Is(Figure::kCounterClockwise);
  return view;
}

// A figure without `kShaped` gets its first stored point, or nullopt when none of its points had a
// place.
std::optional<MapPoint> FigureTable::PlaceOf(const Figure& figure) const {
  if (figure.Is(Figure::kShaped)) {
    // The centroid where it lies inside, as it does for most figures; Boost's
    // point on the surface (dearer) for the rest.
    const bool counterClockwise = figure.Is(Figure::kCounterClockwise);
    const MapPoint centroid = CentroidOf(Ring(figure), counterClockwise);
    if (StrictlyInside(centroid, View(figure))) return centroid;
    return PointInside(Ring(figure), counterClockwise);
  }
  if (figure.count == 0) return std::nullopt;
  return vertices[figure.first];
}

// Called after `Read`. It emits the listed unknown points, then the open figures, then the figures
// without attributes, then the duplicate keys.
void FigureTable::ReportJoins(FindingSink& sink) const {
  for (const VertexNote& note : unknownVertices_) {
    const Figure& figure = figures[note.figure];
    sink.Report(*file_, note.line, "unknown-point", Severity::Error, [&](Finding& finding) {
      finding.parcel = keyTexts.Key(figure.key);
      finding.pointName = NameOf(note);
      finding.position = PlaceOf(figure);
      finding.message = sink.Format("図形 {} の頂点「{}」という筆界点がありません",
                                    {keyTexts.Text(figure.key), Excerpt(NameOf(note))});
    });
  }
  for (const VertexNote& note : openFigures_) {
    const Figure& figure = figures[note.figure];
    sink.Report(*file_, note.line, "open-figure", Severity::Warning, [&](Finding& finding) {
      finding.parcel = keyTexts.Key(figure.key);
      finding.pointName = NameOf(note);
      finding.position = PlaceOf(figure);
      finding.message = sink.Format(
          "図形 {} の最後の頂点「{}」が最初の頂点「{}」と違います（図形は最初の頂点で閉じて変換されます）",
          {keyTexts.Text(figure.key), Excerpt(NameOf(note)), Excerpt(FirstNameOf(note))});
    });
  }
  for (const Figure& figure : figures) {
    // Parcel 0 means `parcels.Find` found no attribute record for the key.
    if (figure.Is(Figure::kNotAFigure) || figure.parcel != 0) continue;
    sink.Report(*file_, figure.line, "figure-without-attributes", Severity::Error, [&](Finding& finding) {
      finding.parcel = keyTexts.Key(figure.key);
      finding.position = PlaceOf(figure);
      finding.message =
          sink.Format("図形 {} の筆属性が筆属性ファイルにありません", {keyTexts.Text(figure.key)});
    });
  }

  // Figures in key order, as the layers join keys (codes as integers, lot numbers as bytes).
  std::vector<uint32_t> order;
  for (uint32_t index = 0; index < figures.size(); ++index) {
    if (!figures[index].Is(Figure::kNotAFigure)) order.push_back(index);
  }
  const auto lotOf = [&](const Figure& figure) { return keyTexts.Lot(figure.key); };
  const auto sameCodes = [&](const Figure& a, const Figure& b) {
    return a.oazaCode == b.oazaCode && a.koazaCode == b.koazaCode;
  };
  // Ties are broken by file index, so within a key the figure read first comes first and becomes
  // the one the others point back to.
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const Figure& first = figures[a];
    const Figure& second = figures[b];
    if (first.oazaCode != second.oazaCode) return first.oazaCode < second.oazaCode;
    if (first.koazaCode != second.koazaCode) return first.koazaCode < second.koazaCode;
    const int lots = registry::CompareBytes(lotOf(first), lotOf(second));
    return lots != 0 ? lots < 0 : a < b;
  });
  for (size_t i = 1; i < order.size(); ++i) {
    const Figure& earlier = figures[order[i - 1]];
    const Figure& figure = figures[order[i]];
    if (!sameCodes(earlier, figure) || registry::CompareBytes(lotOf(earlier), lotOf(figure)) != 0) continue;
    // The first figure of the key names the line every later one points back to.
    size_t first = i - 1;
    while (first > 0 && sameCodes(figures[order[first - 1]], figure) &&
           registry::CompareBytes(lotOf(figures[order[first - 1]]), lotOf(figure)) == 0) {
      --first;
    }
    sink.Report(*file_, figure.line, "duplicate-parcel", Severity::Error, [&](Finding& finding) {
      finding.parcel = keyTexts.Key(figure.key);
      finding.position = PlaceOf(figure);
      finding.message = sink.Format("筆 {} の図形は {} 行目にもあります",
                                    {keyTexts.Text(figure.key), IntText(figures[order[first]].line)});
    });
  }
}

// Consumes the table, since the vertices and key texts move into the outline. The bounding box
// covers every stored point of every figure; when no figure has a point, `min` and `max` stay as
// the outline was built.
DistrictOutline FigureTable::TakeOutline() && {
  DistrictOutline outline(std::move(vertices), std::move(keyTexts));
  bool any = false;
  for (const Figure& figure : figures) {
    if (figure.Is(Figure::kNotAFigure)) continue;
    // Takes the figure's range of the moved vertex array; the ring just added is the last one,
    // hence `Count() - 1`.
    outline.AddTaken(figure.key, figure.first, figure.count, figure.Is(Figure::kClosed));
    const OutlineRing ring = outline.Ring(outline.Count() - 1);
    for (size_t i = 0; i < figure.count; ++i) {
      const MapPoint p = ring[i];
      if (!any) {
        outline.min = outline.max = p;
        any = true;
      }
      outline.min = {std::min(outline.min.x, p.x), std::min(outline.min.y, p.y)};
      outline.max = {std::max(outline.max.x, p.x), std::max(outline.max.y, p.y)};
    }
  }
  return outline;
}

}  // namespace velmaran::check
