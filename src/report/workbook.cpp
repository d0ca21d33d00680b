/*
 * Writes an .xlsx workbook as a stored zip, going over each sheet's rows twice. Measure calls the
 * sheet's fill for every row and builds each row's XML, but only to learn the column widths and
 * the CRC and size of the rows' XML. WriteWorkbook does this for every sheet before writing
 * anything, because workbook.xml comes before the sheets and needs each sheet's row and column
 * counts for its filter names. AddSheet then announces the sheet with its joined CRC and total
 * size, calls fill again for every row and streams the same XML, so fill has to give the same
 * cells both times.
 */
#include "report/workbook.h"

#include <algorithm>
#include <cmath>

#include "report/crc32.h"
#include "report/stored_zip.h"

namespace velmaran::report {
namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr size_t kExcelCellLimit = 32767;  // characters a cell holds
constexpr double kDefaultMaxWidth = 60;

// The next code point of UTF-8 text, or -1 for a damaged sequence (one byte consumed).
int32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    ++at;
    return byte;
  }
  // 0xC2–0xDF lead two bytes and 0xF0–0xF4 four. Any byte from 0x80 to 0xC1 gets length 0 and is
  // damaged, so overlong two-byte forms (0xC0, 0xC1) never get past here.
  int length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
  // On any failure only one byte is consumed, so the bytes after it are read afresh, and one
  // damaged sequence may give several -1 results, each later shown as its own U+FFFD.
  if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
    ++at;
    return -1;
  }
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // example, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
  int32_t code = byte & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return -1;
    }
    code = (code << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  // Overlong three- and four-byte forms, values past U+10FFFF and surrogates are all rejected,
  // since UTF-8 allows none of them.
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return -1;
  }
  at += static_cast<size_t>(length);
  return code;
}

bool AllowedInXml(int32_t code) {
  if (code < 0) return false;
  // Below 0x20, XML 1.0 allows only tab, LF and CR.
  if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
  return code != 0xFFFE && code != 0xFFFF;
}

// Columns a character takes: two for the wide and full-width forms of East Asian text.
int DisplayWidth(int32_t code) {
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x20000;
  return wide ? 2 : 1;
}

int TextWidth(std::string_view utf8) {
  int width = 0;
  // A damaged byte (-1) falls in no wide range, so it counts as one column, as the U+FFFD shown
  // for it would.
  for (size_t at = 0; at < utf8.size();) width += DisplayWidth(NextCodePoint(utf8, at));
  return width;
}

bool IsDecimal(std::string_view text) {
  // Accepts "12" and "-0.50"; rejects "", "-", "1.", ".5", "+1" and "1e3", which AppendCell then
  // writes as text cells.
  size_t at = text.starts_with('-') ? 1 : 0;
  const size_t digitsStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == digitsStart) return false;
  if (at == text.size()) return true;
  if (text[at] != '.') return false;
  const size_t fractionStart = ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at == text.size() && at > fractionStart;
}

// "A", "B", … "Z", "AA", …: the letters of a 0-based column.
std::string ColumnName(size_t column) {
  std::string name;
  // Bijective base 26, built from the last letter: column 27 gives n = 28 and 'B', then n = 1 and
  // 'A', which makes "AB".
  for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

void AppendCell(std::string& out, const Cell& cell, size_t column, size_t row, bool header) {
  if (cell.kind == Cell::Kind::Empty) return;
  const std::string reference = ColumnName(column) + std::to_string(row + 1);
  // A valid number becomes a plain <c> with a <v>, with no type and no style, so it stays a number
  // even in the header row.
  if (cell.kind == Cell::Kind::Number && IsDecimal(cell.value)) {
    out.append("<c r=\"").append(reference).append("\"><v>").append(cell.value).append("</v></c>");
    return;
  }
  std::string text = XmlText(cell.value);
  out.append("<c r=\"")
      .append(reference)
      .append(header ? "\" s=\"1\"" : "\"")
      .append(" t=\"inlineStr\"><is><t");
  // The test uses the untruncated value; xml:space="preserve" asks readers to keep the blanks and
  // line ends at the text's edges.
  const bool edgeBlank = !cell.value.empty() && (cell.value.front() == ' ' || cell.value.back() == ' ' ||
                                                 cell.value.front() == '\n' || cell.value.back() == '\n');
  if (edgeBlank) out.append(" xml:space=\"preserve\"");
  out.append(">").append(text).append("</t></is></c>");
}

// What the first pass over a sheet's rows finds: the widths of its columns
// and the CRC and size of its rows' XML, which comes between parts that need
// the widths and the number of rows.
struct SheetMeasure {
  std::vector<double> widths;
  size_t rows = 0;
  uint32_t rowsCrc = 0;
  uint64_t rowsSize = 0;
};

void AppendRow(std::string& out, const std::vector<Cell>& cells, size_t row, bool headerRow) {
  out.append("<row r=\"").append(std::to_string(row + 1)).append("\">");
  for (size_t column = 0; column < cells.size(); ++column)
    AppendCell(out, cells[column], column, row, headerRow && row == 0);
  out.append("</row>");
}

// Calls `take` with the XML of each row, made from cells the source fills one row at a time.
template <typename Take>
void ForEachRow(const SheetSource& sheet, Take&& take) {
  // The buffers are reused across rows, and fill always receives cells empty, as SheetSource
  // promises.
  std::vector<Cell> cells;
  std::string xml;
  for (size_t row = 0; row < sheet.rows; ++row) {
    cells.clear();
    xml.clear();
    sheet.fill(row, cells);
    AppendRow(xml, cells, row, sheet.headerRow);
    take(cells, std::string_view(xml));
  }
}

SheetMeasure Measure(const SheetSource& sheet) {
  SheetMeasure measure;
  measure.rows = sheet.rows;
  std::vector<double>& widths = measure.widths;
  ForEachRow(sheet, [&](const std::vector<Cell>& cells, std::string_view xml) {
    // A row longer than any before adds columns at width 4, so the column count is that of the
    // longest row.
    if (widths.size() < cells.size()) widths.resize(cells.size(), 4);
    for (size_t column = 0; column < cells.size(); ++column) {
      // Example: a header cell "ID" is 2 columns plus 3, which is 5; an empty cell is 2 and leaves
      // the starting 4. The cap applies last, so a limit below 4 wins.
      const double width =
          TextWidth(cells[column].value) + (sheet.headerRow ? 3.0 : 2.0);  // room for the filter
      const double limit = column < sheet.maxWidths.size() ? sheet.maxWidths[column] : kDefaultMaxWidth;
      widths[column] = std::min(std::max(widths[column], width), limit);
    }
    // Each row's XML continues the running CRC, over the same bytes, in the same order, that
    // AddSheet writes later.
    measure.rowsCrc = Crc32(xml, measure.rowsCrc);
    measure.rowsSize += xml.size();
  });
  return measure;
}

// The sheet's XML before its rows.
std::string SheetHead(const SheetSource& sheet, const SheetMeasure& measure) {
  std::string out(kXmlDeclaration);
  out.append("<worksheet xmlns=\"")
      .append(kMain)
      .append("\" xmlns:r=\"")
      .append(kRelationships)
      .append("\">");
  out.append("<sheetViews><sheetView workbookViewId=\"0\">");
  // With a header row, the first row is frozen so it stays in view while scrolling.
  if (sheet.headerRow)
    out.append("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>");
  out.append("</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>");
  const std::vector<double>& widths = measure.widths;
  if (!widths.empty()) {
    out.append("<cols>");
    for (size_t column = 0; column < widths.size(); ++column) {
      const std::string number = std::to_string(column + 1);
      out.append("<col min=\"").append(number).append("\" max=\"").append(number).append("\" width=\"");
      // Widths are rounded up: 12.5 becomes 13.
      out.append(std::to_string(static_cast<int>(std::ceil(widths[column]))))
          .append("\" customWidth=\"1\"/>");
    }
    out.append("</cols>");
  }
  out.append("<sheetData>");
  return out;
}

// The sheet's XML after its rows.
std::string SheetTail(const SheetSource& sheet, const SheetMeasure& measure) {
  std::string out("</sheetData>");
  if (sheet.headerRow && !measure.widths.empty()) {
    // The filter runs from A1 to the last measured column on the last row: 3 columns over 10 rows
    // give A1:C10.
    out.append("<autoFilter ref=\"A1:").append(ColumnName(measure.widths.size() - 1));
    out.append(std::to_string(std::max<size_t>(measure.rows, 1))).append("\"/>");
  }
  out.append("</worksheet>");
  return out;
}

void AddSheet(StoredZip& zip, std::string_view name, const SheetSource& sheet, const SheetMeasure& measure) {
  const std::string head = SheetHead(sheet, measure);
  const std::string tail = SheetTail(sheet, measure);
  // The whole CRC is joined from the head's, the rows' from the first pass and the tail's, each
  // join taking the length of the part added, so the rows never have to be held.
  const uint32_t crc =
      Crc32Joined(Crc32Joined(Crc32(head), measure.rowsCrc, measure.rowsSize), Crc32(tail), tail.size());
  zip.Begin(name, crc, head.size() + measure.rowsSize + tail.size());
  zip.Write(head);
  // This second pass calls fill again; if its XML has another total size, End throws logic_error.
  ForEachRow(sheet, [&](const std::vector<Cell>&, std::string_view xml) { zip.Write(xml); });
  zip.Write(tail);
  zip.End();
}

// The filter's range, which Excel also keeps as a hidden name of the sheet.
std::string FilterName(const SheetSource& sheet, const SheetMeasure& measure, size_t index) {
  // Empty when there is no header row, no row or no column, and WorkbookXml then leaves the name
  // out.
  if (!sheet.headerRow || measure.rows == 0) return {};
  const size_t columns = measure.widths.size();
  if (columns == 0) return {};
  std::string quoted = "'";
  // Apostrophes are doubled inside the quotes: O'Neil with three columns and ten rows gives
  // 'O''Neil'!$A$1:$C$10.
  for (char c : sheet.name) quoted.append(c == '\'' ? "''" : std::string(1, c));
  quoted.append("'");
  // localSheetId is the 0-based position, while sheetId in WorkbookXml starts at 1.
  return "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(index) +
         "\" hidden=\"1\">" + XmlText(quoted) + "!$A$1:$" + ColumnName(columns - 1) + "$" +
         std::to_string(measure.rows) + "</definedName>";
}

std::string WorkbookXml(const std::vector<SheetSource>& sheets, const std::vector<SheetMeasure>& measures) {
  std::string out(kXmlDeclaration);
  out.append("<workbook xmlns=\"").append(kMain).append("\" xmlns:r=\"").append(kRelationships).append("\">");
  out.append("<sheets>");
  std::string names;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    out.append("<sheet name=\"").append(XmlText(sheets[i].name)).append("\" sheetId=\"").append(number);
    // Sheet n (counting from 1) uses rIdn, the id that WorkbookRelationships gives to
    // worksheets/sheetn.xml, so the two must stay in step.
    out.append("\" r:id=\"rId").append(number).append("\"/>");
    names.append(FilterName(sheets[i], measures[i], i));
  }
  out.append("</sheets>");
  if (!names.empty()) out.append("<definedNames>").append(names).append("</definedNames>");
  out.append("</workbook>");
  return out;
}

std::string WorkbookRelationships(size_t sheets) {
  std::string out(kXmlDeclaration);
  out.append("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
  for (size_t i = 1; i <= sheets; ++i) {
    out.append("<Relationship Id=\"rId")
        .append(std::to_string(i))
        .append("\" Type=\"")
        .append(kRelationships);
    out.append("/worksheet\" Target=\"worksheets/sheet").append(std::to_string(i)).append(".xml\"/>");
  }
  // The styles part takes the id after the last sheet's, so it never collides with a sheet.
  out.append("<Relationship Id=\"rId")
      .append(std::to_string(sheets + 1))
      .append("\" Type=\"")
      .append(kRelationships);
  out.append("/styles\" Target=\"styles.xml\"/></Relationships>");
  return out;
}

std::string ContentTypes(size_t sheets) {
  std::string out(kXmlDeclaration);
  out.append(
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>");
  // Each sheet part needs its own override, under the same name WriteWorkbook gives it in the zip.
  for (size_t i = 1; i <= sheets; ++i) {
    out.append("<Override PartName=\"/xl/worksheets/sheet").append(std::to_string(i));
    out.append(
        ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>");
  }
  out.append("</Types>");
  return out;
}

// Two cell formats: 0 plain, 1 bold (the header row). A Japanese font, so that widths fit.
std::string StylesXml() {
  std::string out(kXmlDeclaration);
  out.append("<styleSheet xmlns=\"").append(kMain).append("\">");
  // The count attributes must match the elements listed; cellXfs entry 1 is the bold xf that
  // header cells name with s="1".
  out.append(
      "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"游ゴシック\"/><family val=\"3\"/><charset val=\"128\"/>"
      "</font><font><b/><sz val=\"11\"/><name val=\"游ゴシック\"/><family val=\"3\"/><charset val=\"128\"/></font>"
      "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
      "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
      "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
      "applyFont=\"1\"/></cellXfs><cellStyles count=\"1\"><cellStyle name=\"標準\" xfId=\"0\" builtinId=\"0\"/>"
      "</cellStyles></styleSheet>");
  return out;
}

}  // namespace

std::string XmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t characters = 0;
  // The loop counts code points, replacements included, and stops after 32767 of them, so longer
  // text is cut to what a cell holds, counted in characters, not bytes.
  for (size_t at = 0; at < utf8.size() && characters < kExcelCellLimit; ++characters) {
    const size_t start = at;
    const int32_t code = NextCodePoint(utf8, at);
    if (!AllowedInXml(code)) {
      out.append("\xEF\xBF\xBD");  // U+FFFD
      continue;
    }
    switch (code) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      case '\r': out.append("&#13;"); break;  // kept: a bare CR would be read as a line end
      // Anything else, the apostrophe included, is copied as its own bytes, from start to where
      // NextCodePoint left at; every attribute here is in double quotes.
      default: out.append(utf8.substr(start, at - start));
    }
  }
  return out;
}

void WriteWorkbook(toolkit::OutputFile& file, const std::vector<SheetSource>& sheets) {
  std::vector<SheetMeasure> measures;
  for (const SheetSource& sheet : sheets) measures.push_back(Measure(sheet));
  StoredZip zip(file);
  // The part names given here must match those in ContentTypes, the package relationships and the
  // targets of WorkbookRelationships.
  zip.Add("[Content_Types].xml", ContentTypes(sheets.size()));
  zip.Add("_rels/.rels",
          std::string(kXmlDeclaration) +
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" +
              std::string(kRelationships) + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  zip.Add("xl/workbook.xml", WorkbookXml(sheets, measures));
  zip.Add("xl/_rels/workbook.xml.rels", WorkbookRelationships(sheets.size()));
  zip.Add("xl/styles.xml", StylesXml());
  for (size_t i = 0; i < sheets.size(); ++i)
    AddSheet(zip, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheets[i], measures[i]);
  zip.Finish();
}

SheetSource SourceOf(const Sheet& sheet) {
  // fill copies row `row` into cells on each call, so the sheet is read twice per row but never
  // copied whole.
  return {sheet.name, sheet.headerRow, sheet.maxWidths, sheet.rows.size(),
          [&sheet](size_t row, std::vector<Cell>& cells) { cells = sheet.rows[row]; }};
}

void WriteWorkbook(toolkit::OutputFile& file, const std::vector<Sheet>& sheets) {
  std::vector<SheetSource> sources;
  // The sources refer to elements of sheets, which live until this call returns.
  for (const Sheet& sheet : sheets) sources.push_back(SourceOf(sheet));
  WriteWorkbook(file, sources);
}

}  // namespace velmaran::report
