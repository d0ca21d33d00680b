#pragma once
// Findings about a whole parcel that carry no place of their own get one
// inside the parcel's figure, so that the check's map layer can show them.
#include <vector>

#include "check/figure_table.h"

namespace velmaran::check {

// Sets figurePlace of each finding with a parcel key and no position whose
// key a figure has (the first figure of the key), joined as the layers join
// keys: the codes as integers, the lot number as bytes.
void PlaceOnFigures(const FigureTable& figures, std::vector<Finding>& findings);

}  // namespace velmaran::check
