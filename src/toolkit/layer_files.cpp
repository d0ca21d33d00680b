/*
 * Builds output file names by plain concatenation and writes the fixed lines that open each MIF
 * file, the column count taken from the lines given.
 */
#include "toolkit/layer_files.h"

#include "toolkit/cp932.h"
#include "toolkit/number_format.h"

namespace velmaran::toolkit {

std::string PrefixDigitName(std::string_view text) {
  std::string name;
  // Only the first byte is tested: "3a" becomes "_3a", "a3" stays, and an empty text stays empty.
  if (!text.empty() && text.front() >= '0' && text.front() <= '9') name.push_back('_');
  name.append(text);
  return name;
}

std::string LayerFileName(std::string_view folder, std::string_view prefix, std::string_view layer,
                          std::string_view extension) {
  std::string name;
  name.reserve(folder.size() + prefix.size() + layer.size() + extension.size());
  // No separator is added here, so the folder must already end in one or be empty.
  name.append(folder).append(prefix).append(layer).append(extension);
  return name;
}

void WriteCoordSysLine(OutputFile& mif, const CoordSysLine& line) {
  std::string& out = mif.Buffer();
  out.append("CoordSys ").append(line.coordSys).append(" Bounds (");
  // Each corner is written Y before X: MinX 100, MinY 200 gives "(200,100)".
  AppendInt(out, line.extent.MinY);
  out.push_back(',');
  AppendInt(out, line.extent.MinX);
  out.append(") (");
  AppendInt(out, line.extent.MaxY);
  out.push_back(',');
  AppendInt(out, line.extent.MaxX);
  out.push_back(')');
  mif.EndLine();
}

void WriteMifHeader(OutputFile& mif, const CoordSysLine* coordSys,
                    std::span<const std::string_view> utf8ColumnLines) {
  mif.Line("Version 300");
  mif.Line("Charset \"WindowsJapanese\"");
  mif.Line("Delimiter \",\"");
  if (coordSys != nullptr) WriteCoordSysLine(mif, *coordSys);
  std::string& out = mif.Buffer();
  out.append("Columns ");
  // The count is the number of lines given: three lines write "Columns 3".
  AppendInt(out, static_cast<int64_t>(utf8ColumnLines.size()));
  mif.EndLine();
  for (std::string_view column : utf8ColumnLines) mif.Line(Sjis(column));
  mif.Line("Data");
  mif.Line("");
}

}  // namespace velmaran::toolkit
