#pragma once
// The pre-scan that gathers the extent every geometry layer declares.
#include <cstdint>
#include <string>

#include "app/data_set_files.h"
#include "toolkit/layer_extent.h"
#include "toolkit/record_reader.h"

namespace velmaran::app {

// Fields 3 and 4 (lower-left corner X and Y) lower MinX and MinY, fields 7
// and 8 (upper-right corner) raise MaxX and MaxY; fields 3 to 10 must all be
// numbers. A file that cannot be opened is skipped.
void ScanMapSheetExtent(const std::string& path, toolkit::LayerExtent& extent,
                        toolkit::ReadTally* tally = nullptr);

// Field 2 (X) and field 3 (Y) of every record widen the extent: of the
// control point file, and of the boundary point file when neither the map
// sheets nor the control points gave a coordinate.
void ScanControlPointExtent(const std::string& path, toolkit::LayerExtent& extent,
                            toolkit::ReadTally* tally = nullptr);
void ScanPointExtent(const std::string& path, toolkit::LayerExtent& extent,
                     toolkit::ReadTally* tally = nullptr);

// Widens the extent by 10000 on every side.
void ApplyExtentMargin(toolkit::LayerExtent& extent);

// The extent of a run over the data set: the map sheets and the control
// points, or, when neither gives a coordinate, the boundary points (so that
// no geometry layer declares inverted bounds); then the margin. The readers
// tell the tally when given.
toolkit::LayerExtent GatherExtent(const DataSetFiles& files, toolkit::ReadTally* tally = nullptr);

}  // namespace velmaran::app
