#include <algorithm>

#include "check/field_rules.h"
#include "check/group_files.h"
#include "records/lin_records.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"
#include "toolkit/text_width.h"

namespace velmaran::check {
namespace {

// A header is a kind and a count; a vertex line is a point name.
bool LooksLikeHeader(std::string_view line) {
  const records::BoundaryRecord header = records::RecordOf<records::LinBoundary>(line);
  const std::string_view kind = header[records::LinBoundary::BoundaryKind];
  const std::string_view count = header[records::LinBoundary::Vertices];
  // Two fields and no more: the text after the count is none.
  const bool twoFields = std::count(line.begin(), line.end(), ',') == 1;
  return twoFields && !kind.empty() && ReadInteger(kind) && !count.empty() && ReadInteger(count);
}

}  // namespace

bool CheckBoundaryLines(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                        PointTable& points) {
  toolkit::RecordReader reader;
  if (!reader.Open(cp932Path, file.feed)) return false;
  reader.Watch(file.watch);  // the judge of the file's text reads along
  FieldRules rules(sink, file);
  std::string fullWidth;
  std::string_view line;
  int64_t lineNumber = 0;
  bool misaligned = false;  // a misalignment was reported and no good header came since
  while (reader.ReadLine(line)) {
    const int64_t headerLine = ++lineNumber;
    rules.Record(headerLine);
    const records::BoundaryRecord header = records::RecordOf<records::LinBoundary>(line);
    const std::string_view kindField = header[records::LinBoundary::BoundaryKind];
    const std::string_view countField = header[records::LinBoundary::Vertices];
    const int32_t count = toolkit::FieldToInt(countField, 0);
    // A header holds a kind and a count; a lone text is a vertex read as a header.
    if (line.find(',') == std::string_view::npos && !ReadInteger(kindField)) {
      if (!misaligned) {
        sink.Report(file, headerLine, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.message = sink.Format(
              "この行は境界線の見出しとして読まれますが、折れ点の行のようです（前の境界線の折れ点数が行の数より"
              "少ないようです）",
              {});
        });
      }
      misaligned = true;
      continue;
    }
    misaligned = false;
    rules.Fields(header);

    std::optional<MapPoint> lastPlace;  // of the vertex before, to show an unknown one near
    bool headerLikeReported = false;
    for (int32_t vertex = 0; vertex < count; ++vertex) {
      std::string_view name;
      if (!reader.ReadLine(name)) {
        sink.Report(file, headerLine, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.message = sink.Format("折れ点数 {} に対し、ファイルは {} 行で終わっています",
                                        {IntText(count), IntText(vertex)});
        });
        break;
      }
      rules.Record(++lineNumber);
      if (!headerLikeReported && LooksLikeHeader(name)) {
        headerLikeReported = true;
        sink.Report(file, lineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.message = sink.Format(
              "折れ点数 {} の境界線の {} 番目の折れ点の行が境界線の見出しのようです（折れ点数が行の数より多い"
              "ようです）",
              {IntText(count), IntText(vertex + 1)});
        });
      }
      const std::string_view lookup = records::BoundaryVertexLookupName(name, fullWidth);
      const std::optional<PointTable::Found> found = points.Use(lookup);
      if (found) {
        if (found->place) lastPlace = found->place;
        continue;
      }
      sink.Report(file, lineNumber, "unknown-point", Severity::Error, [&](Finding& finding) {
        finding.pointName = name;
        finding.position = lastPlace;
        if (lookup == name) {
          finding.message = sink.Format("仮行政界線の折れ点「{}」という筆界点がありません", {Excerpt(name)});
        } else {
          // The layer looks a name of single-byte characters up in full width; say so, since the
          // boundary point file may well hold the name as written.
          finding.message =
              sink.Format("仮行政界線の折れ点「{}」（全角の「{}」として探します）という筆界点がありません",
                          {Excerpt(name), Excerpt(lookup)});
        }
      });
    }
  }
  reader.SkipRest();  // for the watch
  return true;
}

}  // namespace velmaran::check
