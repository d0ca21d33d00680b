#pragma once
// The layer PLin: the typed edges of the parcel figures as coloured lines,
// one Line object and one row per segment. Written beside the polygon layer.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "layers/layer_pair.h"
#include "run/map_styles.h"
#include "run/run_state.h"

namespace velmaran::layers {

// One typed edge of a figure, in map coordinates (thousandths of a metre).
struct BoundarySegment {
  int16_t kind;  // 線分種別 in 16 bits: 65536 arrives as 0, 65535 as -1
  int32_t x1, y1;
  int32_t x2, y2;
};

class BoundaryLineLayer {
 public:
  explicit BoundaryLineLayer(const run::LineColourTable& colours);

  // Creates the pair and writes its Import line.
  void Open(run::Run& run);
  void WriteHeader(const toolkit::CoordSysLine& coordSys);
  // The segments of one figure, in the order they were formed.
  void Write(std::span<const BoundarySegment> segments);
  void Close();

 private:
  static constexpr int kTypedKinds = 10;  // 0 to 9; every other kind is drawn like 0

  LayerPair pair_;
  std::array<std::string, kTypedKinds> penLines_;
};

}  // namespace velmaran::layers
