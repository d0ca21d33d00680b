#pragma once
// The pre-scan that gathers the extent every geometry layer declares.
#include <cstdint>
#include <string>
#include <vector>

#include "app/data_set_files.h"
#include "toolkit/input_feeds.h"
#include "toolkit/layer_extent.h"
#include "toolkit/record_reader.h"

namespace velmaran::app {

// Fields 3 and 4 (lower-left corner X and Y) lower MinX and MinY, fields 7
// and 8 (upper-right corner) raise MaxX and MaxY; fields 3 to 10 must all be
// numbers. A file that cannot be opened is skipped.
// Shows the lines to the feeds when given (the file is read ahead of its step).
void ScanMapSheetExtent(const std::string& path, toolkit::LayerExtent& extent,
                        toolkit::ReadTally* tally = nullptr, toolkit::InputFeeds* feeds = nullptr);

// Field 2 (X) and field 3 (Y) of every record widen the extent: of the
// control point file, and of the boundary point file when neither the map
// sheets nor the control points gave a coordinate.
void ScanControlPointExtent(const std::string& path, toolkit::LayerExtent& extent,
                            toolkit::ReadTally* tally = nullptr, toolkit::InputFeeds* feeds = nullptr);
void ScanPointExtent(const std::string& path, toolkit::LayerExtent& extent,
                     toolkit::ReadTally* tally = nullptr);

// Widens the extent by 10000 on every side.
void ApplyExtentMargin(toolkit::LayerExtent& extent);

// The extent of a run over the data set: the map sheets and the control
// points, or, when neither gives a coordinate, the boundary points (so that
// no geometry layer declares inverted bounds); then the margin. The readers
// tell the tally when given; the map sheets and control points they read go
// to the feeds when given, for the steps of those files and the check.
toolkit::LayerExtent GatherExtent(const DataSetFiles& files, toolkit::ReadTally* tally = nullptr,
                                  toolkit::InputFeeds* feeds = nullptr);

// The files GatherExtent reads ahead of their steps whatever the data set
// holds: of the map sheets and the control points, those that are there.
std::vector<std::string> FilesReadAhead(const DataSetFiles& files);

}  // namespace velmaran::app
