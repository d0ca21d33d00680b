#pragma once
// The fuzz targets. Each writes the bytes it is given as a file of a data set
// (the target "dataset" as all nine files) in a temporary folder, beside fixed
// files of the sample district where the conversion joins them, and converts
// the data set there. A run that stops with a RunError has answered bad input
// correctly; anything else that escapes (another exception, a crash, a
// sanitizer report, a hang) is a fault.
#include <cstdint>
#include <span>
#include <string_view>

namespace velmaran::fuzz {

struct FuzzTarget {
  std::string_view name;  // "hed" ... "map", "dataset"
  void (*run)(std::span<const uint8_t> bytes);
};

std::span<const FuzzTarget> FuzzTargets();

// Null for an unknown name.
const FuzzTarget* FindFuzzTarget(std::string_view name);

// The target "dataset" cuts its bytes at this separator into the files .hed,
// .tcp, .pnt, .atr, .pol, .cos, .und, .lin and .map in this order; a file
// without a part is missing from the data set, parts after the ninth are
// dropped.
inline constexpr std::string_view kFileSeparator = "\x1F\x1F";

}  // namespace velmaran::fuzz
