#include "app/extent_scan.h"

#include "toolkit/fields.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

int32_t Metres(std::string_view field) { return RoundToInt(FieldToCoordinate(field)); }

}  // namespace

void ScanMapSheetExtent(const std::string& path, LayerExtent& extent, ReadTally* tally) {
  RecordReader reader(tally);
  if (!reader.Open(path)) return;
  std::string_view line;
  while (reader.ReadLine(line)) {
    SplitField(line);  // map number
    SplitField(line);  // scale
    int32_t corners[8];
    for (int32_t& corner : corners) corner = Metres(SplitField(line));
    extent.MinX = MinOf(extent.MinX, corners[0]);
    extent.MinY = MinOf(extent.MinY, corners[1]);
    extent.MaxX = MaxOf(extent.MaxX, corners[4]);
    extent.MaxY = MaxOf(extent.MaxY, corners[5]);
  }
}

void ScanPointExtent(const std::string& path, LayerExtent& extent, ReadTally* tally) {
  RecordReader reader(tally);
  if (!reader.Open(path)) return;
  std::string_view line;
  while (reader.ReadLine(line)) {
    SplitField(line);  // point name
    int32_t x = Metres(SplitField(line));
    int32_t y = Metres(SplitField(line));
    extent.MinX = MinOf(extent.MinX, x);
    extent.MaxX = MaxOf(extent.MaxX, x);
    extent.MinY = MinOf(extent.MinY, y);
    extent.MaxY = MaxOf(extent.MaxY, y);
  }
}

void ApplyExtentMargin(LayerExtent& extent) {
  extent.MinX -= LayerExtent::kMargin;
  extent.MinY -= LayerExtent::kMargin;
  extent.MaxX += LayerExtent::kMargin;
  extent.MaxY += LayerExtent::kMargin;
}

LayerExtent GatherExtent(const DataSetFiles& files, ReadTally* tally) {
  ReadTally ownTally;
  ReadTally& counted = tally != nullptr ? *tally : ownTally;
  LayerExtent extent;
  // A missing file is skipped, as a file that cannot be opened.
  const auto scan = [&](std::string_view extension, auto scanFile) {
    const std::string& path = files.Path(extension);
    if (!path.empty()) ReadingInputFile(path, counted, [&] { scanFile(path, extent, &counted); });
  };
  scan(".map", ScanMapSheetExtent);
  scan(".tcp", ScanControlPointExtent);
  if (extent.IsAtStart()) scan(".pnt", ScanPointExtent);
  ApplyExtentMargin(extent);
  return extent;
}

}  // namespace velmaran
