#pragma once
// Reading a delivery into memory: every file of the data set once, record by
// record, as the conversion's readers split them into records and groups.
#include <functional>
#include <string>
#include <string_view>

#include "compare/delivery.h"

namespace velmaran::compare {

// The file of the data set with an extension (".pnt"), as found beside the
// header; empty when there is none.
using DeliveryPathOf = std::function<std::string(std::string_view extension)>;

// Reads the delivery whose files pathOf finds; a file that is not there is
// left empty. A file that is there but cannot be read, or holds a NUL byte,
// stops with a RunError naming it, as it stops the conversion.
//
// With `sameBytes`, the other delivery of the comparison already read, a line
// with the same bytes as a line of that one's at about the same place in the
// same list keeps no copy of its own but points at those: a corrected
// delivery is mostly the first one, and both are held at once.
Delivery LoadDelivery(std::string_view dataSetName, const DeliveryPathOf& pathOf,
                      const Delivery* sameBytes = nullptr);

}  // namespace velmaran::compare
