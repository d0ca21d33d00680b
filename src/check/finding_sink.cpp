#include "check/finding_sink.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/cp932.h"

namespace velmaran::check {
namespace {

size_t SeverityIndex(Severity severity) { return static_cast<size_t>(severity); }

// The row of an item named at run time (a setting, a list of items).
size_t IndexOfCode(std::string_view code) {
  const CheckItem* item = FindCheckItem(code);
  if (item == nullptr) throw std::logic_error("unknown check item: " + std::string(code));
  return static_cast<size_t>(item - kCheckItems);
}

}  // namespace

bool FindingSink::Count(ItemCode item, Severity severity) {
  if (withheld_[item.Index()] > 0) {
    ++withheld_[item.Index()];
    return false;
  }
  Tally& tally = tallies_[item.Index()][SeverityIndex(severity)];
  ++tally.found;
  size_t listedOfItem = 0;
  for (const Tally& each : tallies_[item.Index()]) listedOfItem += static_cast<size_t>(each.listed);
  if (listedOfItem >= maxListed_) return false;
  ++tally.listed;
  return true;
}

void FindingSink::Withhold(std::string_view code) {
  int64_t& withheld = withheld_[IndexOfCode(code)];
  if (withheld == 0) withheld = 1;  // counts from 1, so that 0 means not withheld
}

int64_t FindingSink::Withheld(std::string_view code) const {
  const int64_t withheld = withheld_[IndexOfCode(code)];
  return withheld > 0 ? withheld - 1 : 0;
}

bool FindingSink::SetSeverity(std::string_view code, Severity severity) {
  if (FindCheckItem(code) == nullptr) return false;
  severityOf_[IndexOfCode(code)] = static_cast<int>(severity) + 1;
  return true;
}

void FindingSink::CountOnly(ItemCode item, Severity severity) {
  severity = SeverityOf(item, severity);
  if (withheld_[item.Index()] > 0) {
    ++withheld_[item.Index()];
    return;
  }
  ++tallies_[item.Index()][SeverityIndex(severity)].found;
}

void FindingSink::Keep(int rank, Finding&& finding) {
  ranks_.push_back(rank);
  listed_.push_back(std::move(finding));
}

const std::string& FindingSink::Text(std::string_view utf8) {
  auto found = texts_.find(utf8);
  if (found == texts_.end()) found = texts_.emplace(utf8, Sjis(utf8)).first;
  return found->second;
}

std::string FindingSink::Format(std::string_view utf8Template,
                                std::initializer_list<std::string_view> cp932Values) {
  auto found = templates_.find(utf8Template);
  if (found == templates_.end()) {
    std::vector<std::string> pieces;
    std::string_view rest = utf8Template;
    for (size_t hole; (hole = rest.find("{}")) != std::string_view::npos; rest.remove_prefix(hole + 2)) {
      pieces.push_back(Sjis(rest.substr(0, hole)));
    }
    pieces.push_back(Sjis(rest));
    found = templates_.emplace(utf8Template, std::move(pieces)).first;
  }
  const std::vector<std::string>& pieces = found->second;
  if (pieces.size() != cp932Values.size() + 1) {
    throw std::logic_error("message template takes another number of values: " + std::string(utf8Template));
  }
  std::string message = pieces.front();
  size_t next = 1;
  for (std::string_view value : cp932Values) message.append(value).append(pieces[next++]);
  return message;
}

std::vector<Finding> FindingSink::TakeSorted() {
  // The small keys are sorted, and each finding moved once.
  std::vector<SortKey> keys;
  keys.reserve(listed_.size());
  for (size_t order = 0; order < listed_.size(); ++order)
    keys.push_back({ranks_[order], listed_[order].line, order});
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.line != b.line) return a.line < b.line;
    return a.order < b.order;
  });
  std::vector<Finding> findings;
  findings.reserve(listed_.size());
  for (const SortKey& key : keys) findings.push_back(std::move(listed_[key.order]));
  listed_.clear();
  ranks_.clear();
  return findings;
}

std::vector<ItemTotal> FindingSink::Totals() const {
  std::vector<ItemTotal> totals;
  for (size_t item = 0; item < kItems; ++item) {
    for (Severity severity : {Severity::Error, Severity::Warning, Severity::Info}) {
      const Tally& tally = tallies_[item][SeverityIndex(severity)];
      if (tally.found > 0) totals.push_back({kCheckItems[item].code, severity, tally.found, tally.listed});
    }
  }
  return totals;
}

}  // namespace velmaran::check
