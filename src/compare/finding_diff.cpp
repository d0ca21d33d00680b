/*
 * Sorts both deliveries' check findings by the key KeyOfFinding builds and walks them together
 * with MatchSorted, adding one change row per finding. A key found in both lists gives a remaining
 * row, one only in the old list a fixed row, and one only in the new list a new row. Each row
 * takes its parcel key, point name, code, message bytes, place and file kind from a finding, and
 * its line numbers from the delivery or deliveries that hold it.
 */
#include "compare/finding_diff.h"

#include "compare/keyed_match.h"

namespace velmaran::compare {
namespace {

// The extension of a finding's file, lower-case, as the comparison names files.
std::optional<FileKind> FileOfFinding(std::string_view file) {
  // The extension runs from the last dot on, dot included, so "A.B.PNT" gives ".PNT" and then
  // ".pnt"; a name without a dot has no file kind.
  const size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(file.substr(dot));
  for (char& c : extension) {
    // Only ASCII letters are lowered; every other byte is left as it is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (size_t kind = 0; kind < kFileKinds; ++kind) {
    if (ExtensionOf(static_cast<FileKind>(kind)) == extension) return static_cast<FileKind>(kind);
  }
  return std::nullopt;
}

void Describe(Change& change, const check::Finding& finding) {
  if (finding.parcel) change.key = *finding.parcel;
  change.pointName = finding.pointName;
  change.field = finding.code;
  change.content = finding.message.Bytes();
  // A place the change already has is kept; the finding's position only fills an empty one.
  if (!change.place) change.place = finding.position;
  if (const std::optional<FileKind> file = FileOfFinding(finding.file)) {
    change.file = *file;
    change.hasFile = true;
  }
}

uint32_t LineOf(const check::Finding& finding) {
  // A line outside 1 to UINT32_MAX becomes 0, the value the rows use for a side without a line.
  return finding.line > 0 && finding.line <= UINT32_MAX ? static_cast<uint32_t>(finding.line) : 0;
}

}  // namespace

FindingKey KeyOfFinding(const check::Finding& finding) {
  FindingKey key;
  key.code = finding.code;
  if (finding.parcel) {
    key.oaza = finding.parcel->oaza;
    key.koaza = finding.parcel->koaza;
    key.lot = finding.parcel->lot;
  }
  key.pointName = finding.pointName;
  return key;
}

void DiffFindings(std::span<const check::Finding> olds, std::span<const check::Finding> news,
                  ChangeList& changes) {
  auto keyed = [](std::span<const check::Finding> findings) {
    KeyedList<FindingKey> list;
    list.reserve(findings.size());
    for (uint32_t i = 0; i < findings.size(); ++i) list.push_back({KeyOfFinding(findings[i]), i});
    SortByKey(list);
    return list;
  };
  // Equal keys pair in index order: three old and two new findings with one key give two remaining
  // rows and one fixed row.
  MatchSorted(
      keyed(olds), keyed(news),
      [&](uint32_t o, uint32_t n) {
        Change& change = changes.Add(ChangeKind::FindingRemaining, Target::Finding);
        Describe(change, news[n]);
        change.oldLine = LineOf(olds[o]);
        change.newLine = LineOf(news[n]);
      },
      [&](uint32_t o) {
        Change& change = changes.Add(ChangeKind::FindingFixed, Target::Finding);
        Describe(change, olds[o]);
        change.oldLine = LineOf(olds[o]);
      },
      [&](uint32_t n) {
        Change& change = changes.Add(ChangeKind::FindingNew, Target::Finding);
        Describe(change, news[n]);
        change.newLine = LineOf(news[n]);
      });
}

}  // namespace velmaran::compare
