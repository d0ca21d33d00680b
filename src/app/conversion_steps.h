#pragma once
// The layer converters in the order the run calls them. Adding a converter
// is one line in the table of conversion_steps.cpp.
#include <span>
#include <string>
#include <string_view>

#include "run/run_state.h"
#include "run/session.h"

namespace velmaran {

// A converter: input file name; false when the file cannot be opened.
using LayerConverter = bool (*)(Session&, Run&, const std::string& inputPath);
// A converter that only reads the session, in the shape of the table.
template <bool (*Convert)(const Session&, Run&, const std::string&)>
bool ReadingSession(Session& session, Run& run, const std::string& inputPath) {
  return Convert(session, run, inputPath);
}

// A step after a converter, run whether or not it found its file.
using FollowUpStep = void (*)(Session&);

struct ConversionStep {
  std::string_view progressText;  // UTF-8, shown before the converter runs
  std::string_view extension;     // of the input file
  LayerConverter convert;
  FollowUpStep followUp;  // may be null
};

std::span<const ConversionStep> ConversionSteps();

}  // namespace velmaran
