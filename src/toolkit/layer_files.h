#pragma once
// Naming the output pairs, and the MIF header every layer writes.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/layer_extent.h"
#include "toolkit/output_file.h"

namespace velmaran::toolkit {

// "_" before a text whose first byte is an ASCII digit; otherwise the text.
std::string PrefixDigitName(std::string_view text);

// folder + prefix + layer + extension, the folder as FolderPart gives it
// (with its separator). An empty folder (a workspace named without a folder)
// gives the bare file name, in the current folder.
std::string LayerFileName(std::string_view folder, std::string_view prefix, std::string_view layer,
                          std::string_view extension);

// The coordinate system clause and its bounds, for the geometry layers.
struct CoordSysLine {
  std::string_view coordSys;  // the clause chosen from the district header
  LayerExtent extent;
};

void WriteCoordSysLine(OutputFile& mif, const CoordSysLine& line);

// The header up to and including the empty line after "Data". The column
// lines are given as they appear in this source (UTF-8) and written in
// code page 932. coordSys is null for the layers without geometry.
void WriteMifHeader(OutputFile& mif, const CoordSysLine* coordSys,
                    std::span<const std::string_view> utf8ColumnLines);
inline void WriteMifHeader(OutputFile& mif, const CoordSysLine* coordSys,
                           std::initializer_list<std::string_view> utf8ColumnLines) {
  WriteMifHeader(mif, coordSys,
                 std::span<const std::string_view>(utf8ColumnLines.begin(), utf8ColumnLines.size()));
}

// "none": the object of a row without geometry.
inline void WriteNoneObject(OutputFile& mif) { mif.Line("none"); }

}  // namespace velmaran::toolkit
