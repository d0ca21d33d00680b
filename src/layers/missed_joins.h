#pragma once
// Counts what a layer could not join (a vertex whose point is unknown, a
// figure whose parcel is unknown) and reports it as one progress line with
// the count and the first few names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/progress.h"

namespace velmaran {

class MissedJoins {
 public:
  static constexpr size_t kNamesShown = 5;

  // Counts one miss; the first few different names are kept.
  void Add(std::string_view name);
  int64_t Count() const { return count_; }

  // "<what> 3 件: P999、P998、P997", with "ほか" once the list is full and more
  // were counted; nothing when all were joined.
  void Report(Progress& progress, std::string_view utf8What) const;

 private:
  std::vector<std::string> names_;
  int64_t count_ = 0;
};

}  // namespace velmaran
