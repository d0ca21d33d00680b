/*
 * Gathers a data set's coordinate extent into one LayerExtent. The map sheet corners and the
 * control points' X and Y are each rounded to an integer and then lower the minima or raise the
 * maxima. The boundary point file is read only when those two left the extent at its start.
 * GatherExtent keeps the order: map sheets, then control points, then the points when needed, and
 * the margin last. With feeds given, the map sheet and control point files are watched while they
 * are read and reported done afterwards; FilesReadAhead lists those same two files.
 */
#include "app/extent_scan.h"

#include "records/map_records.h"
#include "records/pnt_records.h"
#include "records/record_file.h"
#include "records/tcp_records.h"
#include "toolkit/numbers.h"

namespace velmaran::app {
namespace {

int32_t Metres(std::string_view field) { return toolkit::RoundToInt(toolkit::FieldToCoordinate(field)); }

}  // namespace

void ScanMapSheetExtent(const std::string& path, toolkit::LayerExtent& extent, toolkit::ReadTally* tally,
                        toolkit::InputFeeds* feeds) {
  records::RecordFile<records::MapSheet> file(tally);
  // A file that does not open leaves the extent as it was.
  if (!file.Open(path)) return;
  // Watching starts before the first record is read, so every line read goes to the feeds.
  if (feeds != nullptr) file.Watch(feeds->ReadingAhead(path, file.SizeAtOpen()));
  using M = records::MapSheet;
  records::SheetRecord sheet;
  while (file.Next(sheet)) {
    int32_t corners[M::kCorners];
    // kCorners consecutive fields from LowerLeftX onward are converted; below, each field index
    // minus LowerLeftX gives its place in corners.
    for (size_t corner = 0; corner < M::kCorners; ++corner)
      corners[corner] = Metres(sheet.fields[M::LowerLeftX + corner]);
    // The lower-left corner lowers the minima and the upper-right corner raises the maxima.
    extent.MinX = toolkit::MinOf(extent.MinX, corners[M::LowerLeftX - M::LowerLeftX]);
    extent.MinY = toolkit::MinOf(extent.MinY, corners[M::LowerLeftY - M::LowerLeftX]);
    extent.MaxX = toolkit::MaxOf(extent.MaxX, corners[M::UpperRightX - M::LowerLeftX]);
    extent.MaxY = toolkit::MaxOf(extent.MaxY, corners[M::UpperRightY - M::LowerLeftX]);
  }
}

namespace {

// Fields X and Y of every record widen the extent.
template <typename Kind>
void ScanExtentOf(const std::string& path, toolkit::LayerExtent& extent, toolkit::ReadTally* tally,
                  toolkit::InputFeeds* feeds) {
  records::RecordFile<Kind> file(tally);
  if (!file.Open(path)) return;
  if (feeds != nullptr) file.Watch(feeds->ReadingAhead(path, file.SizeAtOpen()));
  records::Record<Kind> point;
  // X and Y widen the extent independently, so MinX and MinY may come from different records.
  while (file.Next(point)) {
    const int32_t x = Metres(point[Kind::X]);
    const int32_t y = Metres(point[Kind::Y]);
    extent.MinX = toolkit::MinOf(extent.MinX, x);
    extent.MaxX = toolkit::MaxOf(extent.MaxX, x);
    extent.MinY = toolkit::MinOf(extent.MinY, y);
    extent.MaxY = toolkit::MaxOf(extent.MaxY, y);
  }
}

}  // namespace

void ScanControlPointExtent(const std::string& path, toolkit::LayerExtent& extent, toolkit::ReadTally* tally,
                            toolkit::InputFeeds* feeds) {
  ScanExtentOf<records::TcpPoint>(path, extent, tally, feeds);
}

void ScanPointExtent(const std::string& path, toolkit::LayerExtent& extent, toolkit::ReadTally* tally) {
  ScanExtentOf<records::PntPoint>(path, extent, tally, nullptr);
}

void ApplyExtentMargin(toolkit::LayerExtent& extent) {
  // Applied once, after all scans; a second call would widen the extent again by the same amount.
  extent.MinX -= toolkit::LayerExtent::kMargin;
  extent.MinY -= toolkit::LayerExtent::kMargin;
  extent.MaxX += toolkit::LayerExtent::kMargin;
  extent.MaxY += toolkit::LayerExtent::kMargin;
}

std::vector<std::string> FilesReadAhead(const DataSetFiles& files) {
  std::vector<std::string> paths;
  // The same files, in the same order, that GatherExtent always scans; the point file is left out
  // because it is read only when the others give no coordinate.
  for (std::string_view extension : {".map", ".tcp"})
    if (!files.Path(extension).empty()) paths.push_back(files.Path(extension));
  return paths;
}

toolkit::LayerExtent GatherExtent(const DataSetFiles& files, toolkit::ReadTally* tally,
                                  toolkit::InputFeeds* feeds) {
  toolkit::ReadTally ownTally;
  // Without a caller's tally a local one is counted into, so every reader gets a tally.
  toolkit::ReadTally& counted = tally != nullptr ? *tally : ownTally;
  toolkit::LayerExtent extent;
  // A missing file is skipped, as a file that cannot be opened.
  const auto scan = [&](std::string_view extension, auto scanFile) {
    const std::string& path = files.Path(extension);
    if (path.empty()) return;
    toolkit::ReadingInputFile(path, counted, [&] { scanFile(path, extent, &counted); });
    // Reported only after the scan has returned.
    if (feeds != nullptr) feeds->ReadAheadDone(path);
  };
  // The map sheet and control point scanners take feeds, so lambdas fit them to the three-argument
  // form scan calls; ScanPointExtent already has that form.
  scan(".map", [feeds](const std::string& path, toolkit::LayerExtent& into, toolkit::ReadTally* counter) {
    ScanMapSheetExtent(path, into, counter, feeds);
  });
  scan(".tcp", [feeds](const std::string& path, toolkit::LayerExtent& into, toolkit::ReadTally* counter) {
    ScanControlPointExtent(path, into, counter, feeds);
  });
  // Read a second time at its step: kept, the lines of a large file would
  // cost more memory than this reading costs time, and only a set without
  // map sheets and control points needs it.
  if (extent.IsAtStart()) scan(".pnt", ScanPointExtent);
  // The margin is added once, after every scan including the point fallback.
  ApplyExtentMargin(extent);
  return extent;
}

}  // namespace velmaran::app
