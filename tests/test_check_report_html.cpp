// The HTML report: one self-contained page. The page is loaded in headless
// Chromium and what it shows after its scripts ran is asserted on the DOM:
// the rows of the list (filtered, sorted, selected through the address), the
// counts, the map's outlines, filled parcels and markers; and that no text of
// the input ever became markup or script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/page_findings.h"
#include "report/report_file.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/shell.h"
#include "test_support/temp_dir.h"
#include "toolkit/cp932.h"

namespace velmaran::report {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr const char* kChromium = "/usr/bin/chromium";

// Adds a square parcel of 20 m, its south-west corner at (x, y) metres.
void AddSquare(check::DistrictOutline& outline, std::string lot, int32_t x, int32_t y) {
  const int32_t w = x * 1000;
  const int32_t s = y * 1000;
  const check::MapPoint ring[] = {{w, s}, {w + 20000, s}, {w + 20000, s + 20000}, {w, s + 20000}};
  outline.Add(check::ParcelKey{"1", "1", std::move(lot)}, ring, true);
}

check::Finding MakeFinding(std::string_view code, check::Severity severity, std::string lot,
                           std::optional<check::MapPoint> position, std::string cp932Message, int64_t line) {
  check::Finding finding;
  finding.code = code;
  finding.severity = severity;
  finding.file = "D.pol";
  finding.line = line;
  if (!lot.empty()) finding.parcel = check::ParcelKey{"1", "1", std::move(lot)};
  finding.position = position;
  finding.message = toolkit::UserText::FromCp932(cp932Message);
  return finding;
}

// Twelve parcels in two rows, four of them named by findings; one finding of
// each kind of place, and one whose texts try to become markup.
struct SmallDistrict {
  SmallDistrict() {
    for (int i = 0; i < 12; ++i) {
      AddSquare(outline, std::to_string(i + 1), -5000 + (i % 6) * 20, -35000 + (i / 6) * 20);
    }
    findings = {
        MakeFinding("area-mismatch", check::Severity::Error, "1", check::MapPoint{-4990000, -34990000},
                    toolkit::Sjis("地積 312 ㎡、差 7 ㎡"), 3),
        MakeFinding("overlap", check::Severity::Error, "2", check::MapPoint{-4970000, -34990000},
                    toolkit::Sjis("筆 1,1,3 と重なります"), 40),
        MakeFinding("bad-value", check::Severity::Warning, "3", std::nullopt, toolkit::Sjis("地目コード 99"),
                    7),
        MakeFinding("unused-point", check::Severity::Info, "", check::MapPoint{-4930000, -34960000},
                    toolkit::Sjis("使われていません"), 12),
        MakeFinding("unknown-point", check::Severity::Error, "4", std::nullopt,
                    toolkit::Sjis("P99 がありません"), 25),
        MakeFinding("duplicate-point", check::Severity::Info, "", check::MapPoint{-4945000, -34975000},
                    "</script><script>document.title='pwned'</script><img src=x onerror=alert(1)>", 2),
        MakeFinding("new-item", check::Severity::Warning, "", std::nullopt, "\x81<b>", 0),
    };
    findings[3].pointName = "P9";
    findings[5].pointName = "<b>P</b>";
    auto pair = std::make_shared<check::FindingDetails>();
    pair->otherParcel = check::ParcelKey{"1", "1", "3"};
    findings[1].details = pair;
  }

  ReportContents Contents() const {
    return ReportContents{"<i>" + toolkit::Sjis("見本") + "</i>&amp;",
                          "D",
                          findings,
                          &outline,
                          {},
                          toolkit::Sjis("見本<測量>"),
                          "2026-12-17 10:00",
                          {{"D.hed", true, 72, -1}, {"D.und", false, -1, -1}}};
  }

  check::DistrictOutline outline;
  std::vector<check::Finding> findings;
};

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++count;
  return count;
}

// A district of 30 by 30 parcels of 20 m, one of them named by a finding: too small on screen
// for their 地番 as a whole, large enough once the finding is selected.
ReportContents GridDistrict(check::DistrictOutline& outline, std::vector<check::Finding>& findings) {
  for (int i = 0; i < 900; ++i) AddSquare(outline, std::to_string(i + 1), (i % 30) * 20, (i / 30) * 20);
  findings = {MakeFinding("area-mismatch", check::Severity::Error, "450", std::nullopt, "x", 1)};
  return ReportContents{"", "", findings, &outline, {}, {}, {}, {}};
}

// More findings than the page lists: each item keeps its first ones, an item
// with fewer than its share keeps all of them, and the page says where it cut
// the list and that the CSV and the workbook carry more; the counts stay whole.
struct CutCase {
  std::vector<size_t> counts;  // findings of each item, in the list's order
  size_t most;
  std::vector<size_t> kept;
};

TEST(PageFindings, SharesTheRoomOutSoThatEachItemKeepsItsFirstFindings) {
  const CutCase cases[] = {
      {{10, 2, 30}, 100, {10, 2, 30}},  // all fit: nothing cut
      {{10, 2, 30}, 12, {5, 2, 5}},     // an item below its share gives the rest to the others
      {{10, 2, 30}, 13, {6, 2, 5}},     // one left over: to the first listed of those with more
      {{10, 10, 10}, 3, {1, 1, 1}},    {{10, 10, 10}, 2, {1, 1, 0}}, {{1000, 1}, 20, {19, 1}},
  };
  const char* codes[] = {"bad-value", "overlap", "unused-point"};
  for (const CutCase& c : cases) {
    // The items' findings interleaved, each numbered by its place among its item's.
    std::vector<check::Finding> findings;
    const size_t rounds = *std::max_element(c.counts.begin(), c.counts.end());
    for (size_t round = 0; round < rounds; ++round) {
      for (size_t item = 0; item < c.counts.size(); ++item) {
        if (round < c.counts[item])
          findings.push_back(
              MakeFinding(codes[item], check::Severity::Error, "", std::nullopt, "", round + 1));
      }
    }
    const PageFindings page(findings, c.most);
    EXPECT_EQ(page.Cut(), page.Listed().size() < findings.size());
    std::vector<size_t> kept(c.counts.size());
    for (const check::Finding& finding : page.Listed()) {
      const size_t item =
          static_cast<size_t>(std::find(std::begin(codes), std::end(codes), finding.code) - codes);
      ++kept[item];
      EXPECT_EQ(finding.line, static_cast<int64_t>(kept[item])) << "the item's first findings, in order";
    }
    EXPECT_EQ(kept, c.kept) << c.most;
  }
}

TEST(HtmlReport, ListsNoMoreThanThePageHoldsAndSaysSo) {
  std::vector<check::Finding> findings;
  for (size_t i = 0; i < kPageMostFindings + 5000; ++i)
    findings.push_back(MakeFinding("unused-point", check::Severity::Info, "", std::nullopt, "u", i + 1));
  for (size_t i = 0; i < 3; ++i)
    findings.push_back(MakeFinding("overlap", check::Severity::Error, "", std::nullopt, "o", i + 1));
  // The check found more than it listed.
  const std::vector<check::ItemTotal> found = {{"overlap", check::Severity::Error, 3, 3},
                                               {"unused-point", check::Severity::Info, 90000, 25000}};
  TempDir dir;
  WriteReportFile(dir.Name("report.html"), ReportContents{"", "", findings, nullptr, found, {}, {}, {}});
  const std::string html = testing::ReadFile(dir.Path() / "report.html");
  EXPECT_EQ(Count(html, ",\"u\","), kPageMostFindings - 3);
  EXPECT_EQ(Count(html, ",\"o\","), 3u);
  EXPECT_NE(
      html.find(
          "<p id=\"list-cut\" class=\"note\">一覧には見つかった 90003 件のうち 20000 件を載せて"
          "います（項目ごとに最初のものから）。このページをすぐに開けるように抑えています。CSV（.csv）か "
          "Excel のブック（.xlsx）の検査結果には 25003 件を載せます</p>"),
      std::string::npos);
  EXPECT_NE(html.find("情報 <b>90000</b> 件"), std::string::npos) << "the counts stay whole";
}

// The pages of the tests, written once, and what each shows after its
// scripts ran with a given address fragment. Every state is loaded in one run
// of the browser: a page of frames, one a state, copies each frame's DOM into
// itself, and the browser prints that page's DOM.
struct State {
  std::string page;  // "small", "grid", "long" or "empty"
  std::string fragment;
  std::string click = {};  // a selector of the page's element to click once it is ready; empty: none
};

class HtmlReportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    const SmallDistrict small;
    WriteReportFile((dir_->Path() / "small.html").string(), small.Contents());
    std::vector<check::Finding> many;
    for (int i = 0; i < 1200; ++i) {
      many.push_back(
          MakeFinding("unused-point", check::Severity::Info, "", check::MapPoint{i * 1000, 0}, "x", i + 1));
    }
    check::DistrictOutline gridOutline;
    std::vector<check::Finding> gridFindings;
    WriteReportFile((dir_->Path() / "grid.html").string(), GridDistrict(gridOutline, gridFindings));
    WriteReportFile((dir_->Path() / "long.html").string(),
                    ReportContents{"", "", many, nullptr, {}, {}, {}, {}});
    WriteReportFile((dir_->Path() / "empty.html").string(),
                    ReportContents{toolkit::Sjis("見本地区"), "D", {}, nullptr, {}, {}, {}, {}});
    if (fs::exists(kChromium)) LoadStates();
  }

  static void TearDownTestSuite() {
    doms_.clear();
    dir_.reset();
  }

  void SetUp() override {
    if (!fs::exists(kChromium))
      GTEST_SKIP() << "no browser to load the pages in: " << kChromium << " is missing";
  }

  static fs::path Page(const std::string& name) { return dir_->Path() / (name + ".html"); }

  // The DOM of a page after its scripts ran, as the browser serialises it.
  static const std::string& Dom(const std::string& page, const std::string& fragment = "",
                                const std::string& click = "") {
    for (size_t i = 0; i < std::size(kStates); ++i) {
      if (kStates[i].page == page && kStates[i].fragment == fragment && kStates[i].click == click)
        return doms_.at(i);
    }
    throw std::logic_error("state not loaded: " + page + "#" + fragment);
  }

 private:
  static inline const State kStates[] = {
      {"small", ""},
      {"small", "severity=warning"},
      {"small", "code=area-mismatch"},
      {"small", "code=unknown-point&severity=error"},
      {"small", "code=unknown-point&severity=info"},
      {"small", "sort=-line"},
      {"small", "severity=info&sort=message"},
      {"small", "select=2"},
      {"small", "select=7"},
      {"small", "sort=__proto__"},
      {"small", "sort=-constructor&code=toString"},
      {"small", "code=__proto__&toString=1&sort=toString"},
      {"small", "__proto__=x&severity=hasOwnProperty"},
      {"small", "q=P9"},
      {"small", "q=3"},
      {"small", "", "tr[data-index=\"4\"]"},
      {"grid", ""},
      {"grid", "select=1"},
      {"long", ""},
      {"long", "select=1100"},
      {"empty", ""},
  };

  static void LoadStates() {
    std::string frames =
        "<!DOCTYPE html><html><body><script>\n"
        "function copy(frame, id, click) {\n"
        "  if (click) frame.contentDocument.querySelector(click).click();\n"
        "  var pre = document.createElement('pre');\n"
        "  pre.id = id;\n"
        "  pre.textContent = frame.contentDocument.documentElement.outerHTML;\n"
        "  document.body.appendChild(pre);\n"
        "}\n</script>\n";
    for (size_t i = 0; i < std::size(kStates); ++i) {
      frames += "<iframe width=\"1280\" height=\"900\" src=\"" + kStates[i].page + ".html" +
                (kStates[i].fragment.empty() ? "" : "#" + kStates[i].fragment) +
                "\" onload=\"copy(this, 'state" + std::to_string(i) + "', '" + Escaped(kStates[i].click) +
                "')\"></iframe>\n";
    }
    testing::WriteFile(dir_->Path() / "states.html", frames + "</body></html>");
    // Frames of pages opened from disk may be read by the page around them only with this switch.
    const auto result = testing::RunCommand(
        std::string("timeout 300 ") + kChromium +
            " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
            " --disable-component-update --disable-sync --allow-file-access-from-files --window-size=1400,1000"
            // The pages' console on standard error, where a refusal of the Content-Security-Policy shows.
            " --enable-logging=stderr --v=0"
            " --user-data-dir=" +
            testing::ShellQuote((dir_->Path() / "profile").string()) + " --dump-dom " +
            testing::ShellQuote("file://" + (dir_->Path() / "states.html").string()),
        dir_->Path().string());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The page allows its own style sheet and script by their digests: nothing of it was refused.
    EXPECT_EQ(result.err.find("Content Security Policy"), std::string::npos) << result.err;
    for (size_t i = 0; i < std::size(kStates); ++i) {
      const std::string open = "<pre id=\"state" + std::to_string(i) + "\">";
      const size_t start = result.out.find(open);
      ASSERT_NE(start, std::string::npos) << "no DOM of " << kStates[i].page << "#" << kStates[i].fragment;
      const size_t end = result.out.find("</pre>", start);
      doms_.push_back(Unescape(result.out.substr(start + open.size(), end - start - open.size())));
      EXPECT_NE(doms_.back().find("data-ready=\"true\""), std::string::npos)
          << "the script of " << kStates[i].page << "#" << kStates[i].fragment << " did not finish";
    }
  }

  // A selector inside a quoted script string inside an attribute.
  static std::string Escaped(const std::string& selector) {
    std::string out;
    for (char c : selector) out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
  }

  // The text of a <pre> as the browser serialised it, back to the markup it holds.
  static std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '&') {
        out.push_back(text[i]);
        continue;
      }
      for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                              std::pair{"&amp;", "&"}, std::pair{"&nbsp;", "\xC2\xA0"}}) {
        if (text.compare(i, std::strlen(entity), entity) == 0) {
          out.append(character);
          i += std::strlen(entity) - 1;
          break;
        }
      }
    }
    return out;
  }

  static inline std::unique_ptr<TempDir> dir_;
  static inline std::vector<std::string> doms_;
};

// The rows of the findings list: for each, its cells' texts.
std::vector<std::vector<std::string>> ListRows(const std::string& dom) {
  const size_t body = dom.find("<tbody>", dom.find("id=\"findings\""));
  const std::string list = dom.substr(body, dom.find("</tbody>", body) - body);
  std::vector<std::vector<std::string>> rows;
  const std::regex row("<tr [^>]*>(.*?)</tr>");
  const std::regex cell("<td[^>]*>(.*?)</td>");
  for (auto r = std::sregex_iterator(list.begin(), list.end(), row); r != std::sregex_iterator(); ++r) {
    const std::string cells = (*r)[1];
    rows.emplace_back();
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c) {
      rows.back().push_back((*c)[1]);
    }
  }
  return rows;
}

// An attribute of the map's canvas as the page's script left it; "(missing)" without one.
std::string MapAttribute(const std::string& dom, const std::string& name) {
  const size_t canvas = dom.find("<canvas id=\"map\"");
  if (canvas == std::string::npos) return "(no map)";
  const std::string tag = dom.substr(canvas, dom.find('>', canvas) - canvas);
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "(missing)";
  const size_t value = at + name.size() + 3;
  return tag.substr(value, tag.find('"', value) - value);
}

TEST(HtmlReport, IsSelfContainedAndNoInputTextBecomesMarkup) {
  TempDir dir;
  const SmallDistrict district;
  WriteReportFile(dir.Name("report.html"), district.Contents());
  const std::string html = testing::ReadFile(dir.Path() / "report.html");
  EXPECT_EQ(Count(html, "<script"), 2u) << "the data and the page's own script";
  EXPECT_TRUE(std::regex_search(
      html, std::regex("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'sha256-[A-Za-z0-9+/]{43}='; script-src 'sha256-[A-Za-z0-9+/]{43}='; "
                       "base-uri 'none'; form-action 'none'\">")))
      << "only the page's own style sheet and script, nothing from elsewhere";
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<b>P"), std::string::npos);
  EXPECT_EQ(html.find("</script><script>document"), std::string::npos);
  EXPECT_NE(html.find("\\u003c/script\\u003e\\u003cscript\\u003edocument.title"), std::string::npos);
  EXPECT_NE(html.find("<title>検査結果 &lt;i&gt;見本&lt;/i&gt;&amp;amp; (D)</title>"), std::string::npos);
  // Nothing to fetch: no source, style or link outside the page; the SVG namespace is a name only.
  EXPECT_FALSE(std::regex_search(html, std::regex("<[a-z]+ [^>]*(src|href)=\"[^#]")))
      << "an attribute that fetches";
  for (const char* outside : {"url(", "@import", "<link", "https:"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_EQ(Count(html, "http:"), 0u);
  // The map's data is in the non-executable data element, the 地番 among it as JSON strings.
  EXPECT_NE(html.find("\"lots\":[\"1\",\"2\",\"3\""), std::string::npos);
}

TEST_F(HtmlReportTest, ShowsTheCountsTheListAndTheMap) {
  const std::string& dom = Dom("small");

  EXPECT_NE(dom.find("エラー <b>3</b> 件、警告 <b>2</b> 件、情報 <b>2</b> 件"), std::string::npos) << dom;
  const size_t summary = dom.find("<table id=\"summary\">");
  ASSERT_NE(summary, std::string::npos);
  const std::string summaryTable = dom.substr(summary, dom.find("</table>", summary) - summary);
  EXPECT_EQ(Count(summaryTable, "<tr>"), 1u + 7 + 1) << "the heading, one row an item found, the totals";
  EXPECT_NE(summaryTable.find("<td>地積と計算面積の不一致</td><td>area-mismatch</td><td class=\"n\"><a "
                              "href=\"#code=area-mismatch&amp;severity=error\">1</a></td>"),
            std::string::npos)
      << summaryTable;

  const auto rows = ListRows(dom);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"1", "エラー", "地積と計算面積の不一致", "D.pol", "3", "1", "1", "1",
                                      "", "-34990.000", "-4990.000", "地積 312 ㎡、差 7 ㎡"}));
  // Texts of the input shown as text: the browser's own serialisation escapes them again.
  EXPECT_EQ(rows[6][8], "&lt;b&gt;P&lt;/b&gt;");
  EXPECT_EQ(rows[6][11],
            "&lt;/script&gt;&lt;script&gt;document.title='pwned'&lt;/script&gt;&lt;img src=x "
            "onerror=alert(1)&gt;");
  EXPECT_EQ(rows[4][2], "new-item");
  EXPECT_EQ(rows[4][11],
            "\xEF\xBF\xBD"
            "b&gt;")
      << "an invalid byte becomes U+FFFD (and takes the < with it)";
  EXPECT_EQ(dom.find("pwned</title>"), std::string::npos);
  EXPECT_EQ(Count(dom, "<img"), 0u);

  // What a correction request states about the check, and the file that was not there.
  EXPECT_NE(dom.find("<dt>検査日時</dt><dd>2026-12-17 10:00</dd>"), std::string::npos);
  EXPECT_NE(dom.find("<dt>作成者</dt><dd>見本&lt;測量&gt;</dd>"), std::string::npos);
  EXPECT_NE(dom.find("<tr class=\"missing\"><td>D.und</td><td>未検査（ファイルがありません）</td>"),
            std::string::npos);
  EXPECT_NE(dom.find("未検査: D.und（ファイルがありません）"), std::string::npos);

  // The map draws every finding that has a place or a parcel: all but the last.
  EXPECT_EQ(MapAttribute(dom, "data-drawn-findings"), "6");
}

TEST_F(HtmlReportTest, TheMapDrawsOnlyTheListedFindings) {
  struct Case {
    std::string fragment;
    std::string drawn;
  } const cases[] = {
      {"", "6"},
      {"severity=warning", "1"},  // the bad value's parcel; the new item has no place
      {"code=area-mismatch", "1"},
      {"code=unknown-point&severity=info", "0"},
      {"q=P9", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    EXPECT_EQ(MapAttribute(Dom("small", c.fragment), "data-drawn-findings"), c.drawn);
  }
}

TEST_F(HtmlReportTest, TheAddressFiltersAndSortsTheList) {
  struct Case {
    std::string fragment;
    std::vector<std::string> numbers;  // the 番号 column, top to bottom
  } const cases[] = {
      // Errors first, then warnings and notes, each in the order of the files.
      {"", {"1", "2", "5", "3", "7", "4", "6"}},
      {"severity=warning", {"3", "7"}},
      {"code=area-mismatch", {"1"}},
      {"code=unknown-point&severity=error", {"5"}},
      {"code=unknown-point&severity=info", {}},
      {"sort=-line", {"2", "5", "4", "3", "1", "6", "7"}},
      {"severity=info&sort=message", {"6", "4"}},
      // By 地番 or point name, the other parcel of a pair among them.
      {"q=P9", {"4"}},
      {"q=3", {"2", "3"}},
      // Names every object has are no column, item or severity: the whole list in its order.
      {"sort=__proto__", {"1", "2", "5", "3", "7", "4", "6"}},
      {"sort=-constructor&code=toString", {"1", "2", "5", "3", "7", "4", "6"}},
      {"code=__proto__&toString=1&sort=toString", {"1", "2", "5", "3", "7", "4", "6"}},
      {"__proto__=x&severity=hasOwnProperty", {"1", "2", "5", "3", "7", "4", "6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    std::vector<std::string> numbers;
    for (const auto& row : ListRows(Dom("small", c.fragment))) numbers.push_back(row.at(0));
    EXPECT_EQ(numbers, c.numbers);
  }
}

std::vector<double> ViewOf(const std::string& dom) {
  std::istringstream text(MapAttribute(dom, "data-view"));
  std::vector<double> view;
  for (double value; text >> value;) view.push_back(value);
  return view;
}

TEST_F(HtmlReportTest, SelectingAFindingShowsItOnTheMap) {
  const std::string& whole = Dom("small");
  const std::string& dom = Dom("small", "select=2");
  EXPECT_NE(dom.find("<tr data-index=\"1\" class=\"e selected\""), std::string::npos);
  // Both parcels of the overlap.
  EXPECT_EQ(MapAttribute(dom, "data-selected-parcels"), "1,2");
  // Zoomed in around them: the view is narrower than the whole district's.
  const std::vector<double> wholeView = ViewOf(whole);
  const std::vector<double> selectedView = ViewOf(dom);
  ASSERT_EQ(wholeView.size(), 4u);
  ASSERT_EQ(selectedView.size(), 4u);
  EXPECT_LT(selectedView[3], wholeView[3]);
  EXPECT_NEAR(selectedView[0] + selectedView[2] / 2, 4000, 100) << "centred on the pair (cm)";
  // The details under the map.
  EXPECT_NE(dom.find("<dd>筆 1,1,3 と重なります</dd>"), std::string::npos);
  EXPECT_NE(dom.find("<dt>相手の筆</dt><dd>1,1,3</dd>"), std::string::npos);

  // A finding without a place says so.
  const std::string& unplaced = Dom("small", "select=7");
  EXPECT_NE(unplaced.find("この項目には地図上の位置がありません。"), std::string::npos);
}

TEST_F(HtmlReportTest, AClickOnARowSelectsItsParcel) {
  const std::string& dom = Dom("small", "", "tr[data-index=\"4\"]");
  EXPECT_NE(dom.find("<tr data-index=\"4\" class=\"e selected\""), std::string::npos);
  EXPECT_EQ(MapAttribute(dom, "data-selected-parcels"), "3");
  EXPECT_EQ(MapAttribute(Dom("small"), "data-selected-parcels"), "(missing)");
}

TEST_F(HtmlReportTest, LotNumbersAppearWhenZoomedIn) {
  EXPECT_EQ(MapAttribute(Dom("grid"), "data-labels"), "0");
  const std::string zoomed = MapAttribute(Dom("grid", "select=1"), "data-labels");
  EXPECT_GT(std::stoi(zoomed), 0) << zoomed;
}

TEST_F(HtmlReportTest, ALongListIsShownAPageAtATime) {
  const std::string& dom = Dom("long");
  EXPECT_EQ(ListRows(dom).size(), 500u);
  EXPECT_NE(dom.find("1200 件中 1200 件（先頭の 500 件を表示）"), std::string::npos);
  EXPECT_NE(dom.find("<button type=\"button\" id=\"more\">さらに表示（残り 700 件）</button>"),
            std::string::npos);
  // A finding past the first page is shown when selected, with the rows from a little above it.
  const std::string& far = Dom("long", "select=1100");
  EXPECT_NE(far.find("<tr data-index=\"1099\" class=\"i selected\""), std::string::npos);
  EXPECT_NE(far.find("1200 件中 1200 件（1090 件目から 1200 件目までを表示）"), std::string::npos);
  EXPECT_EQ(ListRows(far).size(), 111u);
  EXPECT_NE(far.find("<button type=\"button\" id=\"from-top\">先頭から表示</button>"), std::string::npos);
}

TEST_F(HtmlReportTest, ADistrictWithoutFindingsOrOutlineSaysSo) {
  const std::string& dom = Dom("empty");
  EXPECT_NE(dom.find("検査で見つかった項目はありません。"), std::string::npos);
  EXPECT_NE(dom.find("地図に描く筆も位置のある項目もありません。"), std::string::npos);
  EXPECT_EQ(dom.find("<canvas"), std::string::npos);
  EXPECT_TRUE(ListRows(dom).empty());
}

}  // namespace
}  // namespace velmaran::report
