#pragma once
// Where the checks put their findings: counts every finding by item and
// severity, keeps the first ones of each item up to a limit (a broken file
// can hold millions of faults, and a list of them helps nobody), and gives
// them in a stable order at the end. Also turns the program's UTF-8 wording
// into code page 932 once per text, since a finding's message is built from
// it and from the data's own bytes.
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/check_items.h"
#include "check/finding.h"
#include "check/value_text.h"  // the helpers every message is written with

namespace velmaran::check {

// An input file as findings name it.
struct SourceFile {
  std::string name;  // without its folder, e.g. "MIHON.pol"
  int rank = 0;      // its place in the order the conversion reads the files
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
  explicit FindingSink(size_t maxListedPerItem) : maxListed_(maxListedPerItem) {}

  // Counts a finding of a file's line; when its item is still below the
  // limit, `fill` completes it (parcel, point, position, message) and it is
  // listed.
  template <typename Fill>
  void Report(const SourceFile& file, int64_t line, ItemCode item, Severity severity, Fill&& fill) {
    severity = SeverityOf(item, severity);
    if (!Count(item, severity)) return;
    Finding finding;
    finding.code = item.Code();
    finding.severity = severity;
    finding.file = file.name;
    finding.line = line;
    fill(finding);
    Keep(file.rank, std::move(finding));
  }

  // Findings of an item that follow only from a missing file (every vertex an
  // unknown point when there is no .pnt) are neither counted nor listed from
  // now on; Withheld() tells how many there were, for the root finding.
  void Withhold(std::string_view code);
  int64_t Withheld(std::string_view code) const;

  // The severity a setting gives an item instead of its own; false for a
  // code that is no item.
  bool SetSeverity(std::string_view code, Severity severity);
  Severity SeverityOf(ItemCode item, Severity own) const {
    const int set = severityOf_[item.Index()];
    return set == 0 ? own : static_cast<Severity>(set - 1);
  }

  // Counts a finding that will not be listed: for a check that keeps its
  // findings to report them later and keeps no more than the list can hold.
  void CountOnly(ItemCode item, Severity severity);
  size_t MaxListedPerItem() const { return maxListed_; }

  // The code page 932 form of a text of this program (a literal).
  const std::string& Text(std::string_view utf8);

  // A message from a UTF-8 template with "{}" where each value goes; the
  // values are code page 932 bytes and go in unchanged.
  std::string Format(std::string_view utf8Template, std::initializer_list<std::string_view> cp932Values);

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
  };
  struct Tally {
    int64_t found = 0;
    int64_t listed = 0;
  };

  bool Count(ItemCode item, Severity severity);
  void Keep(int rank, Finding&& finding);

  static constexpr size_t kItems = std::size(kCheckItems);

  size_t maxListed_;
  std::deque<Finding> listed_;                          // grows without moving what it holds
  std::vector<int> ranks_;                              // of each listed finding's file
  std::array<std::array<Tally, 3>, kItems> tallies_{};  // by item, then severity
  std::array<int64_t, kItems> withheld_{};              // by item: 0 not withheld, else 1 + how many
  std::array<int, kItems> severityOf_{};                // by item: 0 its own, else a Severity + 1
  // Texts of this program by their UTF-8 literals, which live as long as the program.
  std::unordered_map<std::string_view, std::string> texts_;
  std::unordered_map<std::string_view, std::vector<std::string>> templates_;
};

}  // namespace velmaran::check
