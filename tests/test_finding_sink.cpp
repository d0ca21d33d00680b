// The findings of a check that runs on another thread, kept by a deferred
// sink and passed on afterwards: the list and the counts are those of one
// sink that took every finding in order, whatever the limits, the settings'
// severities and the items withheld, and wherever the deferred findings
// begin, also when the deferred sink fills and hands over midway.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "check/finding_sink.h"

namespace velmaran::check {
namespace {

// One call of a check on the sink.
struct Event {
  int item = 0;  // into kCodes
  Severity severity = Severity::Error;
  int file = 0;  // into kFiles
  int64_t line = 0;
  enum Kind { kReport, kAhead, kCountOnly } kind = kReport;
};

const ItemCode kCodes[] = {"bad-value", "overlap", "unused-point", "gap", "encoding"};
const SourceFile kFiles[] = {{"D.pnt", 2}, {"D.atr", 3}, {"D.pol", 4}};

// A day's mix of calls: most of one item, a few of others, lines out of order.
std::vector<Event> Events(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Event> events;
  for (size_t i = 0; i < count; ++i) {
    Event event;
    const unsigned pick = random() % 16;
    event.item = pick < 7 ? 0 : pick < 10 ? 1 : pick < 12 ? 2 : pick < 14 ? 3 : 4;
    event.severity = static_cast<Severity>(random() % 3);
    event.file = static_cast<int>(random() % 3);
    event.line = static_cast<int64_t>(random() % 40);
    const unsigned kind = random() % 10;
    event.kind = kind < 7 ? Event::kReport : kind < 9 ? Event::kAhead : Event::kCountOnly;
    events.push_back(event);
  }
  return events;
}

void Apply(FindingSink& sink, const Event& event, size_t number) {
  const auto fill = [&](Finding& finding) {
    finding.message = toolkit::UserText::FromCp932("finding " + std::to_string(number));
  };
  const SourceFile& file = kFiles[event.file];
  const ItemCode code = kCodes[event.item];
  switch (event.kind) {
    case Event::kReport: sink.Report(file, event.line, code, event.severity, fill); break;
    case Event::kAhead: sink.ReportAhead(file, event.line, code, event.severity, fill); break;
    case Event::kCountOnly: sink.CountOnly(code, event.severity); break;
  }
}

// What the check hands on: every finding listed, in order, and the counts.
std::string ListAndCounts(FindingSink& sink) {
  std::string text;
  for (const Finding& finding : sink.TakeSorted()) {
    text += finding.file + ":" + std::to_string(finding.line) + " " + std::string(finding.code) + " " +
            std::to_string(static_cast<int>(finding.severity)) + " " + finding.message.Bytes() + "\n";
  }
  for (const ItemTotal& total : sink.Totals()) {
    text += std::string(total.code) + " " + std::to_string(static_cast<int>(total.severity)) + " " +
            std::to_string(total.found) + " found " + std::to_string(total.listed) + " listed\n";
  }
  text += "withheld " + std::to_string(sink.Withheld("unused-point")) + "\n";
  return text;
}

void Prepare(FindingSink& sink) {
  sink.SetSeverity("overlap", Severity::Info);
  sink.Withhold("unused-point");
}

TEST(FindingSinkTest, ADeferredSinkPassesOnWhatOneSinkWouldHaveListed) {
  const struct {
    size_t perItem;
    size_t inAll;
  } limits[] = {
      {1000, 1000},  // everything listed
      {25, 1000},    // each item's first ones
      {25, 60},      // the list full: items give up their last ones; the deferred sink hands over
      {0, 0},        // nothing listed, everything counted
      {1000, 3},     // hands over at once
  };
  for (const unsigned seed : {7u, 8u, 9u, 10u})
    for (const auto& limit : limits) {
      const std::vector<Event> events = Events(400, seed);
      FindingSink one(limit.perItem, limit.inAll);
      Prepare(one);
      for (size_t i = 0; i < events.size(); ++i) Apply(one, events[i], i);
      const std::string expected = ListAndCounts(one);

      for (const size_t split : {size_t{0}, size_t{1}, size_t{150}, events.size()}) {
        // The deferred calls come first, as they may on their thread; the
        // earlier ones are all in by the time the deferred sink gets its turn.
        for (const bool deferredFirst : {false, true}) {
          SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(limit.perItem) + "/" +
                       std::to_string(limit.inAll) + " split at " + std::to_string(split) +
                       (deferredFirst ? ", deferred first" : ""));
          FindingSink earlier(limit.perItem, limit.inAll);
          Prepare(earlier);
          bool earlierDone = false;
          const auto finishEarlier = [&] {
            if (earlierDone) return;
            for (size_t i = 0; i < split; ++i) Apply(earlier, events[i], i);
            earlierDone = true;
          };
          int turns = 0;
          FindingSink later(FindingSink::Deferred{earlier, [&] {
                                                    ++turns;
                                                    finishEarlier();
                                                  }});
          EXPECT_EQ(later.MaxListedPerItem(), limit.perItem);
          if (!deferredFirst) finishEarlier();
          for (size_t i = split; i < events.size(); ++i) Apply(later, events[i], i);
          finishEarlier();
          earlier.PassOn(later);
          EXPECT_LE(turns, 1);
          EXPECT_EQ(ListAndCounts(earlier), expected);
        }
      }
    }
}

}  // namespace
}  // namespace velmaran::check
