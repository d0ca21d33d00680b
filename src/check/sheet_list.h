#pragma once
// The map sheets of the .map file: their numbers, for the map numbers of the
// parcels to be looked up, and the checks of the file's own fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/exact_geometry.h"
#include "check/finding_sink.h"

namespace velmaran::check {

class SheetList {
 public:
  // Reads the file when it opens; false (nothing read) when it does not.
  bool Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink);

  // Reports each map number given again after its first sheet.
  void ReportDuplicates(FindingSink& sink) const;

  bool Present() const { return present_; }
  // True when a sheet carries the map number (both without blanks and
  // control characters around them).
  bool Has(std::string_view mapNumber) const;
  // The place of the first sheet (in number order) with the map number.
  std::optional<uint32_t> IndexOf(std::string_view mapNumber) const;

  // The sheets by their place in number order, for the figures to be placed in.
  size_t Count() const { return sheets_.size(); }
  const std::string& NumberAt(size_t index) const { return sheets_[index].number; }
  const std::optional<Box>& FrameAt(size_t index) const { return sheets_[index].frame; }

 private:
  struct Sheet {
    std::string number;  // trimmed
    int64_t line;
    std::optional<MapPoint> centre;
    std::optional<Box> frame;  // the box of its four corners
  };
  bool present_ = false;
  const SourceFile* file_ = nullptr;
  std::vector<Sheet> sheets_;  // sorted by number, then line, once read
};

}  // namespace velmaran::check
