#pragma once
// The attribute side of the layer Pol: its columns, and the row of a figure
// that carries its parcel's attributes, owners and map numbers.
#include <cstdint>
#include <string_view>

#include "records/pol_records.h"
#include "registry/parcel_registry.h"
#include "toolkit/layer_files.h"
#include "toolkit/output_file.h"

namespace velmaran::layers {

void WritePolHeader(toolkit::OutputFile& mif, const toolkit::CoordSysLine& coordSys);

// The header fields of a figure as read.
struct FigureHeader {
  std::string_view oazaField;   // 大字コード
  std::string_view koazaField;  // 小字コード
  std::string_view oazaName;
  std::string_view koazaName;
  std::string_view lotNumber;  // 地番
  int32_t vertexRecords = 0;   // N: the vertex records that follow, the closing one included
};

// Writes the row of a figure. `parcels` and `position` give its parcel as
// FindParcel found it; a null `record` is a parcel the registry lacks.
void WritePolRow(toolkit::OutputFile& mid, const FigureHeader& figure,
                 const registry::ParcelRegistry& parcels, int32_t position,
                 const registry::ParcelRecord* record);

}  // namespace velmaran::layers
