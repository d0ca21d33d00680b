#pragma once
// Counts what a layer could not join (a vertex whose point is unknown, a
// figure whose parcel is unknown) and reports it as one progress line with
// the count and the first few names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/progress.h"

namespace velmaran {

class MissedJoins {
 public:
  static constexpr size_t kNamesShown = 5;

  void Add(std::string_view name) {
    if (names_.size() < kNamesShown) names_.emplace_back(name);
    ++count_;
  }
  int64_t Count() const { return count_; }

  // "<label>: <count> (<name>, <name>, ...)"; nothing when none was missed.
  void Report(Progress& progress, std::string_view utf8Label) const;

 private:
  std::vector<std::string> names_;
  int64_t count_ = 0;
};

}  // namespace velmaran
