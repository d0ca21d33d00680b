#pragma once
// How the provisional boundary file's records are read, shared by its layer
// and by the integrity check, so that both join the same points.
#include <string>
#include <string_view>

namespace velmaran {

// One enclosing double quote is removed at the start, then one at the end.
std::string_view WithoutEnclosingQuotes(std::string_view record);

// The name a vertex is looked up by: one written only in single-byte
// characters names a point that the boundary point file gives in full width
// (held in `fullWidth`).
std::string_view BoundaryVertexLookupName(std::string_view name, std::string& fullWidth);

}  // namespace velmaran
