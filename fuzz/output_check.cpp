/*
 * Inspects the top level of a run's output folder and collects the faults a reader would meet
 * there, in directory order: leftover velmaran-*.tmp and .lock files, each .mif table checked
 * against its .mid rows, and each .wor workspace's Import and Map From lines. CheckTable reads the
 * Columns count and counts object lines after Data in the .mif. It then requires one .mid row per
 * object, and MidRowValues equal to that count for every row.
 */
#include "output_check.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

namespace velmaran::fuzz {
namespace {

namespace fs = std::filesystem;

// A missing or unreadable file reads as an empty string rather than throwing, so a table without
// its .mid counts as zero rows.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file written with CR LF line ends.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb\r\n" gives "a" and "b": a final CR LF adds no empty line, and a bare LF stays inside
  // its line.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// An object's first line; vertex lines begin with a blank, a digit or "-",
// the style lines with "Pen", "Brush" or blanks.
bool StartsObject(std::string_view line) {
  return StartsWith(line, "Point ") || StartsWith(line, "Region ") || StartsWith(line, "Pline ") ||
         StartsWith(line, "Line ") || line == "none";
}

void CheckTable(const fs::path& mif, std::vector<std::string>& faults) {
  const std::string name = mif.filename().string();
  const std::vector<std::string> header = CrLfLines(ReadWhole(mif));
  long columns = -1;
  size_t objects = 0;
  bool inData = false;
  for (size_t i = 0; i < header.size(); ++i) {
    if (!inData && StartsWith(header[i], "Columns ")) columns = std::stol(header[i].substr(8));
    if (!inData && header[i] == "Data") {
      inData = true;
      // Skips the empty line after Data so that it is not examined as an object line.
      ++i;  // the empty line after it
      continue;
    }
    if (inData && StartsObject(header[i])) ++objects;
  }
  if (!inData || columns < 0) {
    faults.push_back(name + ": no header");
    return;
  }
  fs::path mid = mif;
  mid.replace_extension(".mid");
  const std::vector<std::string> rows = CrLfLines(ReadWhole(mid));
  // A table with three object lines but two rows adds "<name>: 3 objects, 2 rows".
  if (rows.size() != objects) {
    faults.push_back(name + ": " + std::to_string(objects) + " objects, " + std::to_string(rows.size()) +
                     " rows");
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    const long values = MidRowValues(rows[row]);
    if (values != columns) {
      faults.push_back(mid.filename().string() + " row " + std::to_string(row + 1) + ": " +
                       std::to_string(values) + " values of " + std::to_string(columns));
      // Only the first row with a wrong count is reported for each table.
      return;
    }
  }
}

void CheckWorkspace(const fs::path& workspace, std::vector<std::string>& faults) {
  // A name in quotes holds no quote; a table name in the list only what a table name holds.
  static const std::regex kImport(R"(Import "[^"]*\.mif" Type "MIF" Into "[^"]*\.TAB" Overwrite)");
  // Matches "Map From" alone, or followed by comma-separated names of letters, digits, underscores
  // and bytes 0x80 to 0xFF; a blank or quote in a name breaks the match.
  static const std::regex kMapFrom(R"(Map From ([A-Za-z0-9_\x80-\xFF]+(,[A-Za-z0-9_\x80-\xFF]+)*)?)");
  for (const std::string& line : CrLfLines(ReadWhole(workspace))) {
    if (StartsWith(line, "Import ") && !std::regex_match(line, kImport)) {
      faults.push_back(workspace.filename().string() + ": " + line);
    }
    if (StartsWith(line, "Map From") && !std::regex_match(line, kMapFrom)) {
      faults.push_back(workspace.filename().string() + ": " + line);
    }
  }
}

}  // namespace

long MidRowValues(const std::string& row) {
  // Starts at 1 because even an empty row holds one empty value.
  long values = 1;
  size_t at = 0;
  for (;;) {
    // Tracing 1,"a""b",x: the bare 1 ends at the first comma, the doubled quote inside the text is
    // passed over, the closing quote is followed by a comma, and the bare x ends the row, giving
    // 3.
    if (at < row.size() && row[at] == '"') {
      // A text: up to the quote that is not doubled.
      for (++at;; ++at) {
        if (at >= row.size()) return -1;
        if (row[at] != '"') continue;
        if (at + 1 < row.size() && row[at + 1] == '"') {
          ++at;
          continue;
        }
        ++at;
        break;
      }
      // After a closing quote only the row's end or a comma may follow; anything else makes the
      // row malformed.
      if (at == row.size()) return values;
      if (row[at] != ',') return -1;
    } else {
      const size_t end = row.find(',', at);
      const std::string_view bare =
          std::string_view(row).substr(at, end == std::string::npos ? end : end - at);
      if (bare.find('"') != std::string_view::npos) return -1;
      // A trailing comma yields one more empty value: "a," counts 2.
      if (end == std::string::npos) return values;
      at = end;
    }
    ++at;  // the comma
    ++values;
  }
}

std::vector<std::string> OutputFaults(const fs::path& folder) {
  std::vector<std::string> faults;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    if (StartsWith(name, "velmaran-") && path.extension() == ".tmp") faults.push_back(name + ": left behind");
    if (path.extension() == ".lock") faults.push_back(name + ": left behind");
    if (path.extension() == ".mif") CheckTable(path, faults);
    if (path.extension() == ".wor") CheckWorkspace(path, faults);
  }
  return faults;
}

}  // namespace velmaran::fuzz
