#pragma once
// Where the checks put their findings: counts every finding by item and
// severity, keeps the first ones of each item up to a limit per item and a
// limit for all items together (a broken file can hold millions of faults,
// and a list of them helps nobody), and gives them in a stable order at the
// end. Once the list is full, a finding of an item with fewer listed takes
// the place of the last one listed of the item with the most, so every item
// keeps its first findings and the list shows each kind of fault. Also turns the program's UTF-8 wording
// into code page 932 once per text, since a finding's message is built from
// it and from the data's own bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/check_items.h"
#include "check/finding.h"
#include "check/packed_findings.h"
#include "check/value_text.h"
#include "toolkit/record_reader.h"  // the helpers every message is written with

namespace velmaran::check {

// An input file as findings name it.
struct SourceFile {
  std::string name;  // without its folder, e.g. "MIHON.pol"
  int rank = 0;      // its place in the order the conversion reads the files
  // Sees every line the check's reader of the file reads (the judge of its
  // text); null when none.
  toolkit::LineWatch* watch = nullptr;
  // Where the check's reader takes the file's lines from instead of the
  // file: the conversion's reading of it (toolkit/line_feed.h); null when
  // the check reads the file itself.
  toolkit::LineFeed* feed = nullptr;
};

// How many findings of one item and severity there were, and how many of
// them the list holds.
struct ItemTotal {
  std::string_view code;
  Severity severity = Severity::Error;
  int64_t found = 0;
  int64_t listed = 0;
};

class FindingSink {
 public:
  explicit FindingSink(size_t maxListedPerItem, size_t maxListed = SIZE_MAX)
      : maxListedPerItem_(maxListedPerItem), maxListed_(maxListed) {}

  // A sink for the findings of a check that runs on another thread while
  // `later` still takes the findings that come before them. It keeps every
  // finding in the order reported, up to as many as `later` lists in all
  // (and no more than 10,000), and PassOn() hands them to `later` as if they
  // had been reported there:
  // the same findings listed, the same counts. Once it holds that many, it
  // waits for `awaitTurn` (until `later` takes no more findings of its own),
  // hands over what it holds, and reports straight to `later` from then on.
  struct Deferred {
    FindingSink& later;
    std::function<void()> awaitTurn;
  };
  explicit FindingSink(Deferred deferred);
  FindingSink(const FindingSink&) = delete;
  FindingSink& operator=(const FindingSink&) = delete;

  // Takes over the findings of a deferred sink of this one, in their order
  // and after those reported here; the deferred sink is empty afterwards.
  void PassOn(FindingSink& deferred);

  // Counts a finding of a file's line; when its item is still below the
  // limit, `fill` completes it (parcel, point, position, message) and it is
  // listed.
  template <typename Fill>
  void Report(const SourceFile& file, int64_t line, ItemCode code, Severity severity, Fill&& fill) {
    if (passedTo_ != nullptr) return passedTo_->Report(file, line, code, severity, std::forward<Fill>(fill));
    Report(file, line, code, severity, std::forward<Fill>(fill), reported_);
  }
  // The same for a finding listed before every finding of its line not
  // reported so: a judge of a whole file's text reports once the file is
  // read, and its findings come first on their lines.
  template <typename Fill>
  void ReportAhead(const SourceFile& file, int64_t line, ItemCode code, Severity severity, Fill&& fill) {
    if (passedTo_ != nullptr)
      return passedTo_->ReportAhead(file, line, code, severity, std::forward<Fill>(fill));
    Report(file, line, code, severity, std::forward<Fill>(fill), reportedAhead_);
  }

  // Findings of an item that follow only from a missing file (every vertex an
  // unknown point when there is no .pnt) are neither counted nor listed from
  // now on; Withheld() tells how many there were, for the root finding.
  void Withhold(std::string_view code);
  int64_t Withheld(std::string_view code) const;

  // The severity a setting gives an item instead of its own; false for a
  // code that is no item.
  bool SetSeverity(std::string_view code, Severity severity);
  Severity SeverityOf(ItemCode item, Severity own) const { return SeverityAt(item.Index(), own); }

  // Counts a finding that will not be listed: for a check that keeps its
  // findings to report them later and keeps no more than the list can hold.
  void CountOnly(ItemCode item, Severity severity);
  size_t MaxListedPerItem() const { return maxListedPerItem_; }

  // The code page 932 form of a text of this program (a literal).
  const std::string& Text(std::string_view utf8);

  // A message from a UTF-8 template with "{}" where each value goes; the
  // values are code page 932 bytes and go in as whole characters
  // (AppendWholeCharacters: a lone lead byte becomes "?").
  toolkit::UserText Format(std::string_view utf8Template,
                           std::initializer_list<std::string_view> cp932Values);

  // The findings listed, by file order, then line, then the order they were
  // reported in; the list is empty afterwards.
  std::vector<Finding> TakeSorted();

  // Every item and severity that had findings, in the order of kCheckItems.
  std::vector<ItemTotal> Totals() const;

 private:
  struct SortKey {
    int rank;
    int64_t line;
    size_t order;
    size_t slot;
  };
  struct Tally {
    int64_t found = 0;
    int64_t listed = 0;
  };
  // A listed finding: where it came from and where it is packed.
  struct Slot {
    int rank = 0;      // of its file
    size_t order = 0;  // in which it was reported
    int64_t line = 0;
    size_t packed = 0;  // in listed_
    Severity severity = Severity::Error;
    bool live = false;
  };
  static constexpr size_t kNotListed = SIZE_MAX;

  Severity SeverityAt(size_t item, Severity own) const {
    const int set = severityOf_[item];
    return set == 0 ? own : static_cast<Severity>(set - 1);
  }
  // Counts findings of an item (at its own severity) that are not listed.
  void CountOnlyAt(size_t item, Severity own, int64_t count);
  // The item's index when the finding is to be listed, else kNotListed.
  size_t Count(size_t item, Severity severity);
  size_t ListedOf(size_t item) const;
  // Drops the last finding listed of an item, to make room.
  void DropLast(size_t item);
  template <typename Fill>
  void Report(const SourceFile& file, int64_t line, ItemCode code, Severity severity, Fill&& fill,
              size_t& orderCounter) {
    severity = SeverityOf(code, severity);
    const size_t item = Count(code.Index(), severity);
    if (item == kNotListed) return;
    Finding finding;
    finding.code = code.Code();
    finding.severity = severity;
    finding.file = file.name;
    finding.line = line;
    fill(finding);
    Keep(item, file.rank, orderCounter++, std::move(finding));
    if (later_ != nullptr && listedCount_ >= maxListed_) HandOver();
  }
  void Keep(size_t item, int rank, size_t order, Finding&& finding);
  // A deferred sink that is full: waits for its turn and passes on.
  void HandOver();

  static constexpr size_t kItems = std::size(kCheckItems);
  static constexpr size_t kFirstOrder = SIZE_MAX / 2;  // of the findings not reported ahead
  static constexpr size_t kMostDeferred = 10000;       // findings a deferred sink holds

  size_t maxListedPerItem_;
  size_t maxListed_;
  size_t listedCount_ = 0;
  // The order of the findings reported ahead, then of the others.
  size_t reportedAhead_ = 0;
  size_t reported_ = kFirstOrder;
  // A deferred sink: the sink it passes on to, and the wait for its turn;
  // once it has handed over, the sink it reports to.
  FindingSink* later_ = nullptr;
  std::function<void()> awaitTurn_;
  FindingSink* passedTo_ = nullptr;
  PackedFindings listed_;
  std::vector<Slot> slots_;  // a dropped one's place is taken again
  std::vector<size_t> freeSlots_;
  std::array<std::vector<size_t>, kItems> slotsOfItem_;  // in the order listed
  std::array<std::array<Tally, 3>, kItems> tallies_{};   // by item, then severity
  std::array<int64_t, kItems> withheld_{};               // by item: 0 not withheld, else 1 + how many
  std::array<int, kItems> severityOf_{};                 // by item: 0 its own, else a Severity + 1
  // Texts of this program by their UTF-8 literals, which live as long as the program.
  std::unordered_map<std::string_view, std::string> texts_;
  std::unordered_map<std::string_view, std::vector<std::string>> templates_;
};

}  // namespace velmaran::check
