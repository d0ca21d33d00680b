#pragma once
// The 22 attribute columns of a parcel that the parcel attribute layer (Atr,
// from the fields of a parcel line) and the parcel polygon layer (Pol, from
// the registry's record of the parcel) both carry: one table that the headers
// and the three row writers read, so the two layers cannot drift apart.
#include <span>
#include <string_view>
#include <vector>

#include "registry/parcel_registry.h"
#include "toolkit/mid_row.h"

namespace velmaran {

// The fields of a parcel line of the attribute file that the columns use
// (the text after the 21st is ignored).
inline constexpr size_t kParcelLineFields = 21;
using ParcelLineFields = std::span<const std::string_view, kParcelLineFields>;

// The column lines, in order, as this source gives them (UTF-8).
std::span<const std::string_view> ParcelColumnLines();

// Fills the record's attributes (everything but the key and the map numbers)
// from a parcel line, storing the owner texts in the registry. A 地積 that is
// no number stops the run (NumberError).
void FillParcelRecord(ParcelLineFields fields, ParcelRegistry& parcels, ParcelRecord& record);

// The columns of the Atr row: the fields as read, with the labels of their codes.
void WriteParcelColumnsFromFields(MidRow& row, ParcelLineFields fields);

// The columns of the Pol row of a parcel the registry holds.
void WriteParcelColumnsFromRecord(MidRow& row, const ParcelRegistry& parcels, const ParcelRecord& record);

// The columns of the Pol row of a figure whose parcel the registry lacks:
// empty numbers and texts.
void WriteMissingParcelColumns(MidRow& row);

}  // namespace velmaran
