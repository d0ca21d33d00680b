#pragma once
// The pre-scan that gathers the extent every geometry layer declares.
#include <cstdint>
#include <string>

#include "toolkit/layer_extent.h"

namespace velmaran {

// Fields 3 and 4 (lower-left corner X and Y) lower MinX and MinY, fields 7
// and 8 (upper-right corner) raise MaxX and MaxY; fields 3 to 10 must all be
// numbers. A file that cannot be opened is skipped.
void ScanMapSheetExtent(const std::string& path, LayerExtent& extent, uint64_t* recordTally = nullptr);

// Field 2 (X) and field 3 (Y) of every record widen the extent. Used for the
// control point file, and for the boundary point file when neither the map
// sheets nor the control points gave a coordinate.
void ScanPointExtent(const std::string& path, LayerExtent& extent, uint64_t* recordTally = nullptr);

inline void ScanControlPointExtent(const std::string& path, LayerExtent& extent,
                                   uint64_t* recordTally = nullptr) {
  ScanPointExtent(path, extent, recordTally);
}

// Widens the extent by 10000 on every side.
void ApplyExtentMargin(LayerExtent& extent);

// The extent of a run over the data set InputBase.*: the map sheets and the
// control points, or, when neither gives a coordinate, the boundary points
// (so that no geometry layer declares inverted bounds); then the margin.
// Records read are counted into recordTally when given.
LayerExtent GatherExtent(const std::string& inputBase, uint64_t* recordTally = nullptr);

}  // namespace velmaran
