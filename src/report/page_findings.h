#pragma once
// The findings the HTML page lists: fewer than the CSV and the workbook
// carry, so that a browser opens the page in a moment. The room is shared out
// as the check shares out its list: each item keeps its first findings, and
// an item with fewer than its share leaves the rest of its share to others.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/finding.h"

namespace velmaran::report {

// Findings the page lists at most, of all items together.
inline constexpr size_t kPageMostFindings = 20000;

// The findings to list in their order: the same as given when they fit,
// else a copy of each item's first ones.
class PageFindings {
 public:
  explicit PageFindings(std::span<const check::Finding> findings, size_t most = kPageMostFindings);

  std::span<const check::Finding> Listed() const { return cut_ ? std::span(kept_) : all_; }
  bool Cut() const { return cut_; }

 private:
  std::span<const check::Finding> all_;
  std::vector<check::Finding> kept_;
  bool cut_ = false;
};

// What the page says where it listed fewer than the check: "一覧には見つかった
// 1360000 件のうち 20000 件を載せています（項目ごとに最初のものから）。…CSV
// （.csv）か Excel のブック（.xlsx）の検査結果には 100000 件を載せます", code page 932.
std::string PageCutNote(int64_t found, int64_t listedByCheck, int64_t shown);

}  // namespace velmaran::report
