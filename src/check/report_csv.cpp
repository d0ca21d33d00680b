/*
 * Writes findings as CSV in code page 932: a header row of twelve columns, then one row per
 * finding with the same twelve cells in the same order. Each row is a CsvRow that appends cells
 * straight into the output file's buffer and ends the line through the file. Text cells are
 * cleaned, quoted and guarded against being read as formulas. Numbers and coordinates are written
 * unquoted, and a value that is absent is written as an empty cell so the columns stay in line.
 */
#include "check/report_csv.h"

#include "check/report_text.h"
#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::check {
namespace {

// Beginnings that make a spreadsheet read a cell as a formula.
bool StartsLikeFormula(std::string_view text) {
  // '-' is in this list, but only text cells are tested here, so numbers written through Number or
  // Metres keep their minus sign as written.
  static const std::string_view kAscii = "=+-@\t\r";
  if (!text.empty() && kAscii.find(text[0]) != std::string_view::npos) return true;
  for (std::string_view fullWidth : {"\x81\x81", "\x81\x7B", "\x81\x7C", "\x81\x97"}) {  // ＝＋－＠
    if (text.starts_with(fullWidth)) return true;
  }
  return false;
}

class CsvRow {
 public:
  explicit CsvRow(OutputFile& file) : file_(file), out_(file.Buffer()) {}

  CsvRow& Text(std::string_view cp932) {
    Separate();
    const std::string clean = CleanCp932(cp932, true);
    out_.push_back('"');
    // The apostrophe goes inside the quotes and is tested against the cleaned text, the bytes that
    // are actually written.
    if (StartsLikeFormula(clean)) out_.push_back('\'');
    for (char byte : clean) {
      // A quote inside a cell is doubled, as CSV needs.
      if (byte == '"') out_.push_back('"');
      out_.push_back(byte);
    }
    out_.push_back('"');
    return *this;
  }

  CsvRow& Number(int64_t value) {
    Separate();
    AppendInt(out_, value);
    return *this;
  }

  CsvRow& Metres(int64_t milli) {
    Separate();
    AppendMetres(out_, milli);
    return *this;
  }

  CsvRow& Empty() {
    Separate();
    return *this;
  }

  void End() { file_.EndLine(); }

 private:
  // A comma goes before every cell but the first, so an Empty cell still advances one column.
  void Separate() {
    if (!first_) out_.push_back(',');
    first_ = false;
  }

  OutputFile& file_;
  std::string& out_;
  // A fresh CsvRow is made for each line, so first_ starts each row anew.
  bool first_ = true;
};

void WriteHeaderRow(OutputFile& csv) {
  CsvRow row(csv);
  for (const char* column : {"項目コード", "項目", "重要度", "ファイル", "行", "大字コード", "小字コード",
                             "地番", "筆界点名称", "X座標", "Y座標", "内容"}) {
    row.Text(Sjis(column));
  }
  row.End();
}

}  // namespace

void WriteCsvReport(OutputFile& csv, std::span<const Finding> findings) {
  WriteHeaderRow(csv);
  const ItemNames names;
  for (const Finding& finding : findings) {
    CsvRow row(csv);
    row.Text(finding.code).Text(names.OfItem(finding.code));
    row.Text(names.OfSeverity(finding.severity)).Text(finding.file);
    // A line of 0 or less means the finding names no line, so the cell is left empty.
    if (finding.line > 0) row.Number(finding.line);
    else row.Empty();
    const ParcelKey noKey;
    // A finding without a parcel still writes the three key cells, taken from a default key.
    const ParcelKey& key = finding.parcel ? *finding.parcel : noKey;
    row.Text(key.oaza).Text(key.koaza).Text(key.lot).Text(finding.pointName);
    // MapPoint x is the easting, which survey data calls Y, so the X座標 column takes y and the Y座標
    // column takes x.
    if (finding.position) row.Metres(finding.position->y).Metres(finding.position->x);
    else row.Empty().Empty();
    row.Text(finding.message).End();
  }
}

}  // namespace velmaran::check
