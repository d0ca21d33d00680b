/*
 * Reads a correction request from a code page 932 CSV report and matches it against the findings
 * of the new delivery. ReadRequestedFindings splits the file with ParseCsv, finds the columns by
 * their names in the first row, and builds one RequestedFinding for each row that has an item
 * code. MarkRequests looks each request up in a multiset of the new findings, keyed by code,
 * parcel and point name, and adds a done or not-done row for it. It then marks each data change
 * already in the list that no requested parcel, point or nearby place concerns.
 */
#include "compare/requested_findings.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/cp932.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"
#include "toolkit/small_file.h"

namespace velmaran::compare {
namespace {

// A request file is a report of findings; a hundred megabytes hold millions.
constexpr uint64_t kLargestRequestFile = uint64_t{512} << 20;

// Splits CSV text into rows of fields: quotes around a field, doubled inside it.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, std::vector<uint32_t>& rowLines) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  // quoted: the field began with a quote, so any later quote is kept as text; inQuotes: inside
  // that quoted part; any: the row has begun and rowLine is set.
  bool quoted = false, inQuotes = false, any = false;
  uint32_t line = 1, rowLine = 1;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    quoted = false;
  };
  auto endRow = [&] {
    endField();
    // A blank line is one empty field and is dropped; a line of just "," gives two empty fields
    // and is kept.
    if (!(row.size() == 1 && row[0].empty())) {
      rows.push_back(std::move(row));
      rowLines.push_back(rowLine);
    }
    row.clear();
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // rowLine is the line on which the row starts, so a row whose quoted field spans several lines
    // is reported at its first line.
    if (!any) {
      rowLine = line;
      any = true;
    }
    if (inQuotes) {
      // Inside quotes, "" gives one quote, and a line end is kept in the field but still counted
      // in line.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        if (c == '\n') ++line;
        field.push_back(c);
      }
    } else if (c == '"' && field.empty() && !quoted) {
      inQuotes = quoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and a lone CR or LF also ends the row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRow();
    } else {
      field.push_back(c);
    }
  }
  // A last row without a line end is still kept; text that ends in a line end leaves any false, so
  // no empty row follows.
  if (any) endRow();
  return rows;
}

// The "'" the check's report puts before a text that a spreadsheet would take for a formula.
std::string WithoutFormulaGuard(std::string text) {
  // Only a leading apostrophe followed by more text is dropped; a cell that is just "'" stays as
  // it is.
  if (text.size() > 1 && text[0] == '\'') text.erase(0, 1);
  return text;
}

// A parcel with its codes as integers, so "01" and "1" match; the lot number compares as written.
struct RequestKey {
  int32_t oaza, koaza;
  std::string_view lot;
  auto operator<=>(const RequestKey&) const = default;
};

}  // namespace

std::vector<RequestedFinding> ReadRequestedFindings(const std::string& cp932Path) {
  std::string text = toolkit::ReadSmallFile(cp932Path, kLargestRequestFile);
  // A UTF-8 byte order mark shows the file is not code page 932, whose column names would then
  // never match, so the file is refused.
  if (text.starts_with("\xEF\xBB\xBF"))
    throw toolkit::RunError(toolkit::UserText::FromName(cp932Path) +
                            toolkit::UserText::FromUtf8(
                                ": UTF-8 のファイルです。検査結果の CSV（シフト JIS）を指定してください"));
  std::vector<uint32_t> lines;
  const std::vector<std::vector<std::string>> rows = ParseCsv(text, lines);
  if (rows.empty())
    throw toolkit::RunError(toolkit::UserText::FromName(cp932Path) +
                            toolkit::UserText::FromUtf8(": 空のファイルです"));
  const std::vector<std::string>& header = rows[0];
  // Header names are converted to code page 932 because the cells keep the file's bytes; std::find
  // picks the first column with that name.
  auto column = [&](const char* utf8) -> std::optional<size_t> {
    const std::string name = toolkit::Sjis(utf8);
    auto at = std::find(header.begin(), header.end(), name);
    if (at == header.end()) return std::nullopt;
    return static_cast<size_t>(at - header.begin());
  };
  const std::optional<size_t> code = column("項目コード");
  if (!code)
    throw toolkit::RunError(
        toolkit::UserText::FromName(cp932Path) +
        toolkit::UserText::FromUtf8(
            ": 1 行目に「項目コード」の列がありません。検査結果の CSV を指定してください"));
  // These columns are optional: a missing one gives empty cells in every row.
  const auto line = column("行"), oaza = column("大字コード"), koaza = column("小字コード"),
             lot = column("地番"), point = column("筆界点名称"), x = column("X座標"), y = column("Y座標"),
             message = column("内容");
  std::vector<RequestedFinding> requests;
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    auto cell = [&](const std::optional<size_t>& index) {
      return index && *index < row.size() ? WithoutFormulaGuard(row[*index]) : std::string();
    };
    RequestedFinding request;
    // ParseCsv adds one line number for each row it keeps, so lines[r] is where row r began in the
    // file.
    request.csvLine = lines[r];
    request.code = cell(code);
    // Rows without an item code are skipped and add no request.
    if (request.code.empty()) continue;
    const int32_t lineNumber = toolkit::FieldToInt(cell(line), 0);
    // A line of zero or below becomes 0.
    request.line = lineNumber > 0 ? static_cast<uint32_t>(lineNumber) : 0;
    check::ParcelKey key{cell(oaza), cell(koaza), cell(lot)};
    // The key is set only when at least one of its three cells has text.
    if (!key.oaza.empty() || !key.koaza.empty() || !key.lot.empty()) request.key = std::move(key);
    request.pointName = cell(point);
    try {
      const std::string north = cell(x), east = cell(y);
      // The place is read only when both cells have text; east comes from the Y column and north
      // from the X column, and a non-number leaves the place unset while the request itself is
      // kept.
      if (!north.empty() && !east.empty())
        request.place =
            check::MapPoint{static_cast<int32_t>(toolkit::ToMilli(toolkit::FieldToCoordinate(east))),
                            static_cast<int32_t>(toolkit::ToMilli(toolkit::FieldToCoordinate(north)))};
    } catch (const toolkit::NumberError&) {
    }
    request.message = cell(message);
    requests.push_back(std::move(request));
  }
  return requests;
}

void MarkRequests(std::span<const RequestedFinding> requests, std::span<const check::Finding> newFindings,
                  ChangeList& changes) {
  // The findings of the new delivery by item, key and point; a spreadsheet may
  // have written "01" as 1, so codes compare as numbers.
  using Remaining = std::tuple<std::string_view, RequestKey, std::string_view>;
  // A finding or request without a parcel takes the key {0, 0, ""}, so keyless requests match
  // keyless findings.
  auto keyOf = [](const check::ParcelKey* key) {
    if (!key) return RequestKey{0, 0, {}};
    return RequestKey{toolkit::FieldToInt(key->oaza, 0), toolkit::FieldToInt(key->koaza, 0), key->lot};
  };
  // Each entry pairs a finding's code, key and point with its line. Entries are never removed on a
  // match, so two identical requests both find the same finding and both stay not done.
  std::multiset<std::pair<Remaining, uint32_t>> remaining;
  for (const check::Finding& finding : newFindings) {
    // The finding's line is clamped into the uint32_t range before it is stored.
    remaining.insert({{finding.code, keyOf(finding.parcel ? &*finding.parcel : nullptr), finding.pointName},
                      static_cast<uint32_t>(std::clamp<int64_t>(finding.line, 0, UINT32_MAX))});
  }
  std::set<RequestKey> requestedKeys;
  std::unordered_set<std::string_view> requestedPoints;
  // Places of requests that name no parcel or point, in cells of 5 m.
  constexpr int64_t kNear = 5000;
  // Rounds down for negative values too, so x = -1 gives (-1 - 5000 + 1) / 5000 = -1 and not 0;
  // the two cell indices are packed into one 64-bit key.
  auto cellOf = [](int64_t x, int64_t y) {
    const int64_t cx = x >= 0 ? x / kNear : (x - kNear + 1) / kNear,
                  cy = y >= 0 ? y / kNear : (y - kNear + 1) / kNear;
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
  };
  std::unordered_multimap<uint64_t, check::MapPoint> requestedPlaces;
  // Counted before request rows are added, so the marking loop below sees only the changes that
  // were already in the list.
  const size_t dataRows = changes.rows.size();
  for (const RequestedFinding& request : requests) {
    const RequestKey key = keyOf(request.key ? &*request.key : nullptr);
    auto found = remaining.lower_bound({{request.code, key, request.pointName}, 0});
    const bool stays = found != remaining.end() && std::get<0>(found->first) == request.code &&
                       std::get<1>(found->first) == key && std::get<2>(found->first) == request.pointName;
    Change& change =
        changes.Add(stays ? ChangeKind::RequestNotDone : ChangeKind::RequestDone, Target::Request);
    if (request.key) change.key = *request.key;
    change.pointName = request.pointName;
    change.field = request.code;
    change.content = request.message;
    change.place = request.place;
    change.oldLine = request.line;
    change.newLine = stays ? found->second : 0;
    if (request.key) requestedKeys.insert(key);
    if (!request.pointName.empty()) requestedPoints.insert(request.pointName);
    // Places are kept only for requests that name neither a parcel nor a point.
    if (!request.key && request.pointName.empty() && request.place)
      requestedPlaces.emplace(cellOf(request.place->x, request.place->y), *request.place);
  }
  // A change is asked for when it concerns a requested parcel or point, or lies within 5 m of a requested
  // place.
  for (size_t i = 0; i < dataRows; ++i) {
    Change& change = changes.rows[i];
    if (!IsDataChange(change)) continue;
    // A change whose three key texts are all empty counts as having no parcel; a key with text is
    // compared after its codes are converted to integers.
    const bool hasKey = !change.key.oaza.empty() || !change.key.koaza.empty() || !change.key.lot.empty();
    bool asked = (hasKey && requestedKeys.count(keyOf(&change.key)) != 0) ||
                 (!change.pointName.empty() && requestedPoints.count(change.pointName) != 0);
    // Any place within 5 m lies in one of the 3 by 3 cells around the change; the distance test is
    // then exact in thousandths, so an offset of (3000, 4000) is exactly 5 m and counts.
    for (int64_t dx = -1; !asked && change.place && dx <= 1; ++dx) {
      for (int64_t dy = -1; !asked && dy <= 1; ++dy) {
        auto [first, last] =
            requestedPlaces.equal_range(cellOf(change.place->x + dx * kNear, change.place->y + dy * kNear));
        for (auto at = first; at != last && !asked; ++at) {
          const int64_t ex = int64_t{at->second.x} - change.place->x,
                        ey = int64_t{at->second.y} - change.place->y;
          asked = ex * ex + ey * ey <= kNear * kNear;
        }
      }
    }
    change.unrequested = !asked;
  }
}

}  // namespace velmaran::compare
