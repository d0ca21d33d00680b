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

size_t FindingSink::ListedOf(size_t item) const { return slotsOfItem_[item].size(); }

FindingSink::FindingSink(Deferred deferred)
    : maxListedPerItem_(deferred.later.maxListedPerItem_),
      // It lists every finding, up to as many as the later sink may list in
      // all and no more than kMostDeferred: a file of many faults waits for
      // its turn, and its findings do not take twice the room.
      maxListed_(std::min(deferred.later.maxListed_ != SIZE_MAX ? deferred.later.maxListed_
                                                                : deferred.later.maxListedPerItem_,
                          kMostDeferred)),
      later_(&deferred.later),
      awaitTurn_(std::move(deferred.awaitTurn)) {}

size_t FindingSink::Count(size_t item, Severity severity) {
  if (later_ != nullptr) {
    // Deferred: the later sink weighs each finding when it is passed on.
    ++tallies_[item][SeverityIndex(severity)].found;
    ++tallies_[item][SeverityIndex(severity)].listed;
    return item;
  }
  if (withheld_[item] > 0) {
    ++withheld_[item];
    return kNotListed;
  }
  ++tallies_[item][SeverityIndex(severity)].found;
  const size_t listed = ListedOf(item);
  if (listed >= maxListedPerItem_) return kNotListed;
  if (listedCount_ >= maxListed_) {
    // The list is full: the item with the most listed (the first of them in
    // the table's order) gives up its last one, if that leaves it more than this one.
    size_t most = 0;
    for (size_t other = 1; other < kItems; ++other) {
      if (ListedOf(other) > ListedOf(most)) most = other;
    }
    if (listed + 1 >= ListedOf(most)) return kNotListed;
    DropLast(most);
  }
  ++tallies_[item][SeverityIndex(severity)].listed;
  return item;
}

void FindingSink::DropLast(size_t item) {
  const size_t slot = slotsOfItem_[item].back();
  slotsOfItem_[item].pop_back();
  --tallies_[item][SeverityIndex(slots_[slot].severity)].listed;
  listed_.Remove(slots_[slot].packed);
  slots_[slot].live = false;
  freeSlots_.push_back(slot);
  --listedCount_;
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
  if (passedTo_ != nullptr) return passedTo_->CountOnly(item, severity);
  CountOnlyAt(item.Index(), severity, 1);
}

void FindingSink::CountOnlyAt(size_t item, Severity own, int64_t count) {
  if (withheld_[item] > 0) {
    withheld_[item] += count;
    return;
  }
  tallies_[item][SeverityIndex(SeverityAt(item, own))].found += count;
}

void FindingSink::Keep(size_t item, int rank, size_t order, Finding&& finding) {
  size_t slot = slots_.size();
  if (freeSlots_.empty()) {
    slots_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[slot] = {rank, order, finding.line, listed_.Add(finding), finding.severity, true};
  slotsOfItem_[item].push_back(slot);
  ++listedCount_;
}

void FindingSink::HandOver() {
  awaitTurn_();
  later_->PassOn(*this);
  passedTo_ = later_;
}

void FindingSink::PassOn(FindingSink& deferred) {
  // A deferred sink drops none: its slots are in the order reported.
  for (const Slot& slot : deferred.slots_) {
    Finding finding = deferred.listed_.Get(slot.packed);
    const size_t item = IndexOfCode(finding.code);
    const Severity severity = SeverityAt(item, slot.severity);
    if (Count(item, severity) == kNotListed) continue;
    finding.severity = severity;
    Keep(item, slot.rank, slot.order < kFirstOrder ? reportedAhead_++ : reported_++, std::move(finding));
  }
  // Those only counted there, counted here: each adds to its count alone,
  // whenever it comes.
  for (size_t item = 0; item < kItems; ++item) {
    for (Severity own : {Severity::Error, Severity::Warning, Severity::Info}) {
      Tally& tally = deferred.tallies_[item][SeverityIndex(own)];
      CountOnlyAt(item, own, tally.found - tally.listed);
      tally = {};
    }
  }
  deferred.listed_.Clear();
  deferred.slots_.clear();
  deferred.listedCount_ = 0;
}

const std::string& FindingSink::Text(std::string_view utf8) {
  auto found = texts_.find(utf8);
  if (found == texts_.end()) found = texts_.emplace(utf8, toolkit::Sjis(utf8)).first;
  return found->second;
}

toolkit::UserText FindingSink::Format(std::string_view utf8Template,
                                      std::initializer_list<std::string_view> cp932Values) {
  auto found = templates_.find(utf8Template);
  if (found == templates_.end()) {
    std::vector<std::string> pieces;
    std::string_view rest = utf8Template;
    for (size_t hole; (hole = rest.find("{}")) != std::string_view::npos; rest.remove_prefix(hole + 2)) {
      pieces.push_back(toolkit::Sjis(rest.substr(0, hole)));
    }
    pieces.push_back(toolkit::Sjis(rest));
    found = templates_.emplace(utf8Template, std::move(pieces)).first;
  }
  const std::vector<std::string>& pieces = found->second;
  if (pieces.size() != cp932Values.size() + 1) {
    throw std::logic_error("message template takes another number of values: " + std::string(utf8Template));
  }
  std::string message = pieces.front();
  size_t next = 1;
  for (std::string_view value : cp932Values) {
    AppendWholeCharacters(message, value);
    message.append(pieces[next++]);
  }
  return toolkit::UserText::FromCp932(message);
}

std::vector<Finding> FindingSink::TakeSorted() {
  // The small keys are sorted, and each finding unpacked once.
  std::vector<SortKey> keys;
  keys.reserve(listedCount_);
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    if (slots_[slot].live) keys.push_back({slots_[slot].rank, slots_[slot].line, slots_[slot].order, slot});
  }
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.line != b.line) return a.line < b.line;
    return a.order < b.order;
  });
  std::vector<Finding> findings;
  findings.reserve(keys.size());
  for (const SortKey& key : keys) findings.push_back(listed_.Get(slots_[key.slot].packed));
  listed_.Clear();
  slots_.clear();
  freeSlots_.clear();
  for (std::vector<size_t>& slots : slotsOfItem_) slots.clear();
  listedCount_ = 0;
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
