#include "app/extent_scan.h"

#include "toolkit/fields.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran {
namespace {

int32_t Metres(std::string_view field) { return RoundToInt(FieldToCoordinate(field)); }

}  // namespace

void ScanMapSheetExtent(const std::string& path, LayerExtent& extent, uint64_t* recordTally) {
  RecordReader reader(recordTally);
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

void ScanPointExtent(const std::string& path, LayerExtent& extent, uint64_t* recordTally) {
  RecordReader reader(recordTally);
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

LayerExtent GatherExtent(const std::string& inputBase, uint64_t* recordTally) {
  LayerExtent extent;
  const std::string sheets = inputBase + ".map";
  const std::string controlPoints = inputBase + ".tcp";
  const std::string points = inputBase + ".pnt";
  ReadingInputFile(sheets, [&] { ScanMapSheetExtent(sheets, extent, recordTally); });
  ReadingInputFile(controlPoints, [&] { ScanControlPointExtent(controlPoints, extent, recordTally); });
  if (extent.IsAtStart()) ReadingInputFile(points, [&] { ScanPointExtent(points, extent, recordTally); });
  ApplyExtentMargin(extent);
  return extent;
}

}  // namespace velmaran
