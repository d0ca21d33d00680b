#pragma once
// The 22 attribute columns of a parcel that the parcel attribute layer (Atr,
// from the fields of a parcel line) and the parcel polygon layer (Pol, from
// the registry's record of the parcel) both carry: one table that the headers
// and the three row writers read, so the two layers cannot drift apart.
#include <span>
#include <string_view>
#include <vector>

#include "records/atr_records.h"
#include "registry/parcel_registry.h"
#include "toolkit/mid_row.h"

namespace velmaran::layers {

// The column lines, in order, as the parcel line's table gives them (UTF-8).
std::span<const std::string_view> ParcelColumnLines();

// The columns of the Atr row (the fields as read, with the labels of their
// codes), filling the record's attributes (everything but the key and the map
// numbers) as it goes and storing the owner texts in the registry. A 地積
// that is no number stops the run (NumberError); the row is then taken back.
void WriteParcelColumnsFromFields(toolkit::MidRow& row, const records::ParcelLineRecord& parcel,
                                  registry::ParcelRegistry& parcels, registry::ParcelRecord& record);

// The columns of the Pol row of a parcel the registry holds.
void WriteParcelColumnsFromRecord(toolkit::MidRow& row, const registry::ParcelRegistry& parcels,
                                  const registry::ParcelRecord& record);

// The columns of the Pol row of a figure whose parcel the registry lacks:
// empty numbers and texts.
void WriteMissingParcelColumns(toolkit::MidRow& row);

}  // namespace velmaran::layers
