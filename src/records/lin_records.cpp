/*
 * Gives a boundary vertex's lookup name. When the name is converted, the returned view points into
 * fullWidth, which must outlive it.
 */
#include "records/lin_records.h"

#include "toolkit/text_width.h"

namespace velmaran::records {

std::string_view BoundaryVertexLookupName(std::string_view name, std::string& fullWidth) {
  if (toolkit::HasDoubleByte(name)) return name;
  fullWidth = toolkit::ToFullWidth(name);
  return fullWidth;
}

}  // namespace velmaran::records
