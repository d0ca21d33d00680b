#pragma once
// The integrity check of a data set: reads the nine files of the exchange
// format (no conversion needed, no layer written), joins points, parcels and
// figures exactly as the conversion joins them, and lists every fault it
// finds with its place in the files and on the map. It keeps no state
// between calls; beside a conversion it runs on a thread of its own and looks
// points and parcels up in the registries the conversion filled, which it
// only reads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_rules.h"
#include "check/district_outline.h"
#include "check/finding.h"
#include "check/finding_sink.h"
#include "registry/parcel_registry.h"
#include "registry/point_registry.h"
#include "toolkit/line_feed.h"

namespace velmaran::check {

// How long one step of the check took, for the benchmarks.
struct CheckStepTime {
  std::string_view step;
  double wallSeconds = 0;
  double processorSeconds = 0;  // of the whole process (std::clock)
};

// The boundary points and parcels a conversion registered from the same
// files, sorted.
struct RegisteredData {
  const registry::PointRegistry* points = nullptr;
  const registry::ParcelRegistry* parcels = nullptr;
};

struct CheckOptions {
  // Findings listed per item, and of all items together; the counts include
  // those beyond. A broken file may hold millions of faults of one kind, and
  // the first ones say it. The whole list keeps the check's memory and the
  // reports' size bounded (the HTML page opens in a few seconds), sharing
  // its room out so that each item keeps its first findings.
  size_t maxListedPerItem = 100000;
  size_t maxListed = 100000;
  // When set, receives the time of each step.
  std::vector<CheckStepTime>* stepTimes = nullptr;
  // The parcels' outlines, for a report that draws the map (HTML). Without
  // them the result's outline holds only the bounds of the positioned
  // findings, and a large district's check needs much less memory.
  bool wantOutline = true;
  // The thresholds and severities an inspector set.
  CheckRules rules;
  // Set beside a conversion: the registries it fills with the points and
  // parcels, and a wait until it has filled and sorted them (they stay
  // unchanged from then until the check ends, or the points until
  // pointsDone). The check reads the .pnt and .atr files meanwhile and looks
  // nothing up before the wait. Unset, the check registers the points and
  // parcels itself.
  RegisteredData registered;
  std::function<void()> awaitRegistries;
  // When set, called once the check looks up no more points.
  std::function<void()> pointsDone;
  // Set beside a conversion: the feed of each file's lines as the
  // conversion reads it, by the file's path (toolkit/input_feeds.h), so that
  // the check reads no file itself; null for a file it reads itself. The
  // check takes the files in the order of the findings (.map after .tcp),
  // each to its end, and .pnt and .atr before the wait for the registries.
  std::function<toolkit::LineFeed*(const std::string& cp932Path)> feedOf;
};

struct CheckResult {
  // By file in the order the conversion reads them (.hed .tcp .pnt .atr .pol
  // .cos .und .lin .map), then line, then the order the checks found them.
  std::vector<Finding> findings;
  // Every figure's ring; the bounds take in the positioned findings too.
  DistrictOutline outline;
  // Findings by item and severity: how many were found and how many listed.
  std::vector<ItemTotal> totals;
  // Every finding found, listed or not.
  int64_t errors = 0;
  int64_t warnings = 0;
  int64_t infos = 0;
};

// Checks the data set of an input base: a code page 932 path without
// extension, such as "dir/MIHON" for dir/MIHON.hed and the rest. A file that
// is not there is skipped, as the conversion skips it. Only a file that is
// there but does not open, a failed read or a NUL byte (a damaged file) stops
// the check (RunError naming the file), as they stop the conversion; a field
// that is no number is a finding.
CheckResult CheckDataSet(const std::string& cp932InputBase, const CheckOptions& options = {});

// The file of the data set with an extension (".pnt"), as found beside the
// header (perhaps "MIHON.PNT"); empty when there is none.
using DataSetPathOf = std::function<std::string(std::string_view extension)>;

// The same, reading the files the caller found, so that the check reads the
// files the conversion reads; findings name those files.
CheckResult CheckDataSet(const std::string& cp932InputBase, const DataSetPathOf& pathOf,
                         const CheckOptions& options = {});

}  // namespace velmaran::check
