#include "report/page_findings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "toolkit/cp932.h"

namespace velmaran::report {
namespace {

// How many of each item's findings go on the page: the largest share that
// every item may take whole fits, and what is left over goes one more each to
// the items first listed among those that have more.
std::vector<size_t> Shares(const std::vector<size_t>& counts, size_t most) {
  size_t low = 0;
  size_t high = *std::max_element(counts.begin(), counts.end());
  const auto taken = [&](size_t share) {
    size_t sum = 0;
    for (size_t count : counts) sum += std::min(count, share);
    return sum;
  };
  while (low < high) {  // the largest share whose total fits
    const size_t middle = low + (high - low + 1) / 2;
    if (taken(middle) <= most) low = middle;
    else high = middle - 1;
  }
  std::vector<size_t> shares;
  size_t left = most - taken(low);
  for (size_t count : counts) {
    size_t share = std::min(count, low);
    if (count > low && left > 0) {
      ++share;
      --left;
    }
    shares.push_back(share);
  }
  return shares;
}

}  // namespace

PageFindings::PageFindings(std::span<const check::Finding> findings, size_t most) : all_(findings) {
  if (findings.size() <= most) return;
  cut_ = true;
  // Items in the order they are first listed, and each finding's item.
  std::vector<std::string_view> codes;
  std::vector<size_t> counts;
  std::vector<size_t> itemOf;
  itemOf.reserve(findings.size());
  for (const check::Finding& finding : findings) {
    const size_t item =
        static_cast<size_t>(std::find(codes.begin(), codes.end(), finding.code) - codes.begin());
    if (item == codes.size()) {
      codes.push_back(finding.code);
      counts.push_back(0);
    }
    ++counts[item];
    itemOf.push_back(item);
  }
  std::vector<size_t> shares = Shares(counts, most);
  kept_.reserve(most);
  for (size_t i = 0; i < findings.size(); ++i) {
    size_t& share = shares[itemOf[i]];
    if (share == 0) continue;
    --share;
    kept_.push_back(findings[i]);
  }
}

std::string PageCutNote(int64_t found, int64_t listedByCheck, int64_t shown) {
  return toolkit::Sjis("一覧には見つかった ") + std::to_string(found) + toolkit::Sjis(" 件のうち ") +
         std::to_string(shown) +
         toolkit::Sjis(
             " 件を載せています（項目ごとに最初のものから）。このページをすぐに開けるように抑えています。CSV"
             "（.csv）か Excel のブック（.xlsx）の検査結果には ") +
         std::to_string(listedByCheck) + toolkit::Sjis(" 件を載せます");
}

}  // namespace velmaran::report
