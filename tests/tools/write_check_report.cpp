// Writes the check's reports for a data set from the test-only sketch of its
// findings, for looking at them, for the screenshot in docs/ and for timing
// the HTML page on large districts:
//
//   write_check_report [--illustrate] BASE REPORT [DISTRICT-NAME]
//
// BASE is the data set's path without extension; REPORT ends in .csv, .json
// or .html, or is a folder ending in "/" that gets all three reports and the
// point layer, <name>Check.*, each timed. --illustrate adds a finding of each kind the sketch cannot find
// (area mismatches, overlaps, bad values...) on the first parcels, so that a
// picture of the page shows every colour. Prints the time the report took.
#include <chrono>
#include <cstring>
#include <iostream>

#include "report/check_layer.h"
#include "report/report_file.h"
#include "test_support/check_sketch.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"

namespace {

using velmaran::check::Finding;
using velmaran::check::MapPoint;
using velmaran::check::Severity;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Illustrate(velmaran::testing::SketchedDistrict& district, const std::string& base) {
  struct Example {
    std::string_view code;
    Severity severity;
    const char* file;
    const char* message;
    bool placed;
  } const examples[] = {
      {"area-mismatch", Severity::Error, ".atr", "地積 312 ㎡、計算面積 305.48 ㎡ (切り捨て 305 ㎡)、差 7 ㎡",
       true},
      {"overlap", Severity::Error, ".pol", "筆 1,1,2 と 2.84 ㎡ 重なっています", true},
      {"self-intersection", Severity::Error, ".pol", "筆界が交差しています", true},
      {"bad-value", Severity::Warning, ".atr", "地目コード 99 に名称がありません", false},
      {"unknown-map-sheet", Severity::Warning, ".atr", "地図番号 09MH-99 の図郭が .map にありません", true},
      {"unknown-parcel", Severity::Warning, ".cos", "共有者の筆 1,1,99 が .atr にありません", false},
  };
  const std::string name = std::filesystem::path(base).filename().string();
  size_t parcel = 0;
  int64_t line = 3;
  for (const Example& example : examples) {
    while (parcel < district.outline.Count() && district.outline.Ring(parcel).size() < 3) ++parcel;
    if (parcel >= district.outline.Count()) break;
    Finding finding;
    finding.code = example.code;
    finding.severity = example.severity;
    finding.file = name + example.file;
    finding.line = line;
    finding.parcel = district.outline.Key(parcel);
    if (example.placed)
      finding.position =
          velmaran::testing::RingMiddle(velmaran::testing::RingPlaces(district.outline.Ring(parcel)));
    finding.message = velmaran::toolkit::UserText::FromUtf8(example.message);
    district.findings.push_back(std::move(finding));
    parcel += 3;
    line += 17;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool illustrate = argc > 1 && std::strcmp(argv[1], "--illustrate") == 0;
  if (illustrate) ++first;
  if (argc - first < 2 || argc - first > 3) {
    std::cerr << "usage: write_check_report [--illustrate] BASE REPORT [DISTRICT-NAME]\n";
    return 2;
  }
  const std::string base = argv[first];
  const std::string report = argv[first + 1];
  try {
    auto start = std::chrono::steady_clock::now();
    auto district = velmaran::testing::SketchDistrict(base);
    if (illustrate) Illustrate(district, base);
    velmaran::report::ReportContents contents;
    contents.districtName =
        argc - first == 3 ? velmaran::toolkit::Utf8ToCp932Lossy(argv[first + 2]) : std::string();
    contents.dataSetName = std::filesystem::path(base).filename().string();
    contents.findings = district.findings;
    contents.outline = &district.outline;
    std::cerr << district.outline.Count() << " parcels, " << district.findings.size() << " findings; sketch "
              << Seconds(start) << " s\n";
    if (!report.ends_with('/')) {
      const auto begin = std::chrono::steady_clock::now();
      velmaran::report::WriteReportFile(report, contents);
      std::cerr << report << ": " << Seconds(begin) << " s\n";
      return 0;
    }
    for (const char* extension : {".csv", ".json", ".html"}) {
      const auto begin = std::chrono::steady_clock::now();
      velmaran::report::WriteReportFile(report + contents.dataSetName + "Check" + extension, contents);
      std::cerr << contents.dataSetName << "Check" << extension << ": " << Seconds(begin) << " s\n";
    }
    const auto begin = std::chrono::steady_clock::now();
    velmaran::toolkit::LayerExtent extent;
    extent.MinX = district.outline.min.y / 1000 - 10000;
    extent.MinY = district.outline.min.x / 1000 - 10000;
    extent.MaxX = district.outline.max.y / 1000 + 10000;
    extent.MaxY = district.outline.max.x / 1000 + 10000;
    velmaran::report::WriteCheckLayer(report, contents.dataSetName, {"NonEarth Units \"m\"", extent},
                                      district.findings);
    std::cerr << contents.dataSetName << "Check.mif/.mid: " << Seconds(begin) << " s\n";
  } catch (const velmaran::toolkit::RunError& error) {
    std::cerr << velmaran::toolkit::Cp932ToUtf8Lossy(error.what()) << '\n';
    return 1;
  }
  return 0;
}
