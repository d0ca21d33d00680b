#pragma once
// Findings whose every text is random bytes, for the tests that no report
// loses its shape whatever the input files held.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "check/finding.h"

namespace velmaran::testing {

// A text of up to 23 random bytes, half of them the bytes that matter to some
// report: controls, quotes, separators, markup, lead bytes, bytes that are no
// character.
inline std::string RandomText(std::mt19937& random) {
  static const std::string kTricky("\0\n\r\x1B\x07\"',<>&\\=-+@\x81\x9F\xE0\xFC\x80\xA0\xFD\xFF\x7F", 25);
  std::string text(random() % 24, ' ');
  for (char& byte : text) {
    byte = random() % 2 == 0 ? kTricky[random() % kTricky.size()] : static_cast<char>(random() % 256);
  }
  return text;
}

// Findings of every severity, each with a position and random texts.
inline std::vector<check::Finding> RandomFindings(size_t count) {
  constexpr check::Severity kSeverities[] = {check::Severity::Error, check::Severity::Warning,
                                             check::Severity::Info};
  std::mt19937 random(20240601);
  std::vector<check::Finding> findings;
  for (size_t i = 0; i < count; ++i) {
    check::Finding finding;
    finding.code = "bad-value";
    finding.severity = kSeverities[i % 3];
    finding.message = toolkit::UserText::FromCp932(RandomText(random));
    finding.file = RandomText(random);
    finding.line = static_cast<int64_t>(i);
    finding.parcel = check::ParcelKey{RandomText(random), RandomText(random), RandomText(random)};
    finding.pointName = RandomText(random);
    finding.position = check::MapPoint{static_cast<int32_t>(random()), static_cast<int32_t>(random())};
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace velmaran::testing
