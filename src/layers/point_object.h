#pragma once
// The Point line of the point layers.
#include "toolkit/output_file.h"

namespace velmaran::layers {

// "Point " and the two coordinates, easting (survey Y) first, each with three
// decimals right-aligned in 13 characters. When the second number needs 13
// characters or more a blank goes before it, so the two never run together.
void WritePointLine(toolkit::OutputFile& mif, double surveyX, double surveyY);

}  // namespace velmaran::layers
