#pragma once
// Counts what a layer could not join (a vertex whose point is unknown, a
// figure whose parcel is unknown) and reports it as one warning with the
// count and the first few names, each with where it was met.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/progress.h"

namespace velmaran::layers {

class MissedJoins {
 public:
  static constexpr size_t kNamesShown = 5;

  // Counts one miss; the first few different names are kept, each with the
  // place it was met (the figure of a vertex, for one) when one is given.
  void Add(std::string_view name, std::string_view place = {});
  int64_t Count() const { return count_; }

  // "<what> 3 件: P999（図形 1,2,35）、P998（図形 1,2,35）、P997（図形 1,2,36）",
  // with "ほか" once the list is full and more were counted; nothing when all
  // were joined.
  void Report(run::Progress& progress, std::string_view utf8What) const;

 private:
  std::vector<std::string> names_;
  int64_t count_ = 0;
};

}  // namespace velmaran::layers
