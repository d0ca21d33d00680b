/*
 * Builds the header and rows of the layer Pol: the figure's own columns, then the parcel columns
 * shared with the attribute layer, then nine map number columns. The column order in
 * WritePolHeader must match the order in which WritePolRow writes values. Every row has the same
 * number of values, whether or not its parcel was found.
 */
#include "layers/pol_row.h"

#include <iterator>
#include <vector>

#include "layers/parcel_columns.h"
#include "records/column_lines.h"
#include "toolkit/mid_row.h"

namespace velmaran::layers {
namespace {

constexpr int kMapNumberColumns = 9;

constexpr std::string_view kMapNumberLines[kMapNumberColumns] = {
    "  地図番号１ Char(20)", "  地図番号２ Char(20)", "  地図番号３ Char(20)",
    "  地図番号４ Char(20)", "  地図番号５ Char(20)", "  地図番号６ Char(20)",
    "  地図番号７ Char(20)", "  地図番号８ Char(20)", "  地図番号９ Char(20)",
};

// The map number columns of a parcel the registry holds. Map numbers past the
// ninth are counted in 地図番号数 but have no column.
void WriteMapNumbers(toolkit::MidRow& row, const registry::ParcelRegistry& parcels, int32_t position) {
  int written = 0;
  std::string_view mapNumber;
  registry::ParcelRegistry::MapNumberCursor cursor;
  // Walks the parcel's map numbers in the registry at `position` through a cursor, stopping when
  // FirstMapNumber or NextMapNumber returns false.
  for (bool more = parcels.FirstMapNumber(position, cursor, mapNumber); more;
       more = parcels.NextMapNumber(position, cursor, mapNumber)) {
    if (written < kMapNumberColumns) row.Text(mapNumber);
    ++written;
  }
  // Pads with empty texts up to nine columns: a parcel with 3 map numbers gets 6 empty columns,
  // and one with 12 gets none.
  for (; written < kMapNumberColumns; ++written) row.Text({});
}

}  // namespace

void WritePolHeader(toolkit::OutputFile& mif, const toolkit::CoordSysLine& coordSys) {
  // The appended lines follow the order in which WritePolRow writes the values.
  std::vector<std::string_view> lines = records::ColumnLines(records::PolFigure::kFields);
  const auto parcelColumns = ParcelColumnLines();
  lines.insert(lines.end(), parcelColumns.begin(), parcelColumns.end());
  lines.insert(lines.end(), std::begin(kMapNumberLines), std::end(kMapNumberLines));
  WriteMifHeader(mif, &coordSys, lines);
}

void WritePolRow(toolkit::OutputFile& mid, const FigureHeader& figure,
                 const registry::ParcelRegistry& parcels, int32_t position,
                 const registry::ParcelRecord* record) {
  toolkit::MidRow row(mid);
  row.Bare(figure.oazaField).Bare(figure.koazaField);
  row.Text(figure.oazaName).Text(figure.koazaName).Text(figure.lotNumber);
  row.Int(static_cast<int64_t>(figure.vertexRecords) - 1);  // 筆界点数: -1 when N is 0
  if (record != nullptr) {
    WriteParcelColumnsFromRecord(row, parcels, *record);
    WriteMapNumbers(row, parcels, position);
  } else {
    WriteMissingParcelColumns(row);
    // A parcel missing from the registry still gets nine empty map number columns, so its row is
    // as wide as the header.
    for (int column = 0; column < kMapNumberColumns; ++column) row.Text({});
  }
  row.End();
}

}  // namespace velmaran::layers
