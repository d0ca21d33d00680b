#pragma once
// The common bounds of every geometry table, in whole metres of the plane
// coordinate system. X is the survey X (northing), Y the survey Y (easting).
#include <cstdint>

namespace velmaran::toolkit {

struct LayerExtent {
  static constexpr int32_t kStartMin = 2147483647;
  static constexpr int32_t kStartMax = -2147483647;
  // What the run adds on every side after gathering the extent.
  static constexpr int32_t kMargin = 10000;

  int32_t MinX = kStartMin;
  int32_t MinY = kStartMin;
  int32_t MaxX = kStartMax;
  int32_t MaxY = kStartMax;

  void Reset() { *this = LayerExtent{}; }
  bool IsAtStart() const {
    return MinX == kStartMin && MinY == kStartMin && MaxX == kStartMax && MaxY == kStartMax;
  }
};

}  // namespace velmaran::toolkit
