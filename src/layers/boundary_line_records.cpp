/*
 * Holds the two reading rules of provisional boundary records, so that every reader joins the same
 * points: one quote is stripped at each end, and a single-byte vertex name is looked up in full
 * width.
 */
#include "layers/boundary_line_records.h"

#include "toolkit/text_width.h"

namespace velmaran {

std::string_view WithoutEnclosingQuotes(std::string_view record) {
  if (!record.empty() && record.front() == '"') record.remove_prefix(1);
  if (!record.empty() && record.back() == '"') record.remove_suffix(1);
  return record;
}

std::string_view BoundaryVertexLookupName(std::string_view name, std::string& fullWidth) {
  if (HasDoubleByte(name)) return name;
  // The returned view points into fullWidth, so it stays valid only while that string is
  // unchanged.
  fullWidth = ToFullWidth(name);
  return fullWidth;
}

}  // namespace velmaran
