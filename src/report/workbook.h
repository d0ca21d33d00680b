#pragma once
// An Excel workbook (.xlsx) of plain sheets: rows of typed cells, written as
// the few XML parts of Office Open XML in a stored zip, straight into the
// file: a sheet's rows may be made one at a time as they are written, so a
// workbook of many rows is never held whole. A text cell is an
// inline string and a number cell a number, and nothing else exists here, so
// no value can become a formula. A sheet may have a header row, which is
// frozen and carries the filter buttons; its columns are as wide as their
// widest cell, counting a full-width character twice.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/output_file.h"

namespace velmaran::report {

struct Cell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  std::string value;  // Text: UTF-8 (damaged bytes are shown as U+FFFD); Number: ASCII decimal

  static Cell Text(std::string utf8) { return {Kind::Text, std::move(utf8)}; }
  // A decimal as text: an optional "-", digits, an optional "." and digits ("-35130.149").
  // Anything else is written as a text cell.
  static Cell Number(std::string decimal) { return {Kind::Number, std::move(decimal)}; }
  static Cell Integer(int64_t value) { return {Kind::Number, std::to_string(value)}; }
};

struct Sheet {
  std::string name;               // UTF-8; at most 31 characters, none of []:*?/\ (Excel's rule)
  bool headerRow = false;         // the first row: bold, frozen, with filter buttons
  std::vector<double> maxWidths;  // per column, in widths of "0"; the rest take 60
  std::vector<std::vector<Cell>> rows;
};

// A sheet whose rows are made when they are needed: `fill(row, cells)` puts
// the cells of a row (0 the first; `cells` comes empty) and is called twice
// for each row, once to measure the sheet and once to write it.
struct SheetSource {
  std::string name;  // as Sheet's
  bool headerRow = false;
  std::vector<double> maxWidths;
  size_t rows = 0;
  std::function<void(size_t row, std::vector<Cell>& cells)> fill;
};

// A sheet held whole, as a source; it must outlive the source.
SheetSource SourceOf(const Sheet& sheet);

// Writes the sheets as one workbook into the file.
void WriteWorkbook(toolkit::OutputFile& file, const std::vector<Sheet>& sheets);
void WriteWorkbook(toolkit::OutputFile& file, const std::vector<SheetSource>& sheets);

// Exposed for tests: the UTF-8 text as XML 1.0 character data, escaped, with
// damaged bytes and the characters XML 1.0 forbids (controls other than tab,
// CR and LF; U+FFFE, U+FFFF) as U+FFFD.
std::string XmlText(std::string_view utf8);

}  // namespace velmaran::report
