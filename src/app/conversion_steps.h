#pragma once
// The layer converters in the order the run calls them, each with what it
// needs of the run and what it gives the steps after it. Adding a converter
// is one line in the table of conversion_steps.cpp; a table whose steps come
// before what they need does not compile.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::app {

// A converter: input file name; false when the file cannot be opened.
using LayerConverter = bool (*)(const run::Session&, run::Run&, const std::string& inputPath);

// A step after a converter, run whether or not it found its file.
using FollowUpStep = void (*)(run::Run&);

// What a step gives the run for the steps after it, and what a step needs:
// a set of these bits.
enum RunFact : uint8_t {
  kCoordinateSystem = 1,  // the district's coordinate system clause (geometry layers declare it)
  kPointRegistry = 2,     // the boundary points, sorted
  kParcelRegistry = 4,    // the parcels, sorted
};

struct ConversionStep {
  std::string_view progressText;  // UTF-8, shown before the converter runs
  std::string_view extension;     // of the input file
  LayerConverter convert;
  FollowUpStep followUp;  // may be null
  uint8_t needs = 0;      // RunFacts given by earlier steps
  uint8_t gives = 0;      // RunFacts it gives (also when its file is missing: then empty)
};

std::span<const ConversionStep> ConversionSteps();

// Whether every step comes after the steps that give what it needs.
constexpr bool StepsInDependencyOrder(std::span<const ConversionStep> steps) {
  uint8_t given = 0;
  for (const ConversionStep& step : steps) {
    if ((step.needs & ~given) != 0) return false;
    given |= step.gives;
  }
  return true;
}

// The names of every layer a run may write, each the end of a table's name
// and of its .mif and .mid file's name after the table prefix.
std::span<const std::string_view> OutputLayers();

}  // namespace velmaran::app
