/*
 * Writes the single Point line of a point object into the MIF buffer, survey Y before survey X.
 */
#include "layers/point_object.h"

#include "toolkit/number_format.h"

namespace velmaran::layers {

void WritePointLine(toolkit::OutputFile& mif, double surveyX, double surveyY) {
  std::string& out = mif.Buffer();
  out.append("Point ");
  toolkit::AppendCoordinate(out, surveyY, 13);
  const size_t secondStart = out.size();
  toolkit::AppendCoordinate(out, surveyX, 13);
  // A second number that fills all 13 characters starts with no blank, so one is inserted here.
  if (out[secondStart] != ' ') out.insert(secondStart, 1, ' ');
  mif.EndLine();
}

}  // namespace velmaran::layers
