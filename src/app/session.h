#pragma once
// The state that lives as long as the program: what one run leaves for the
// next one in the same process. The front end owns one Session and passes it
// to every run by reference.
#include <string>

namespace velmaran {

struct Session {
  // The MIF coordinate system clause of the last district header record
  // converted; empty until one is.
  std::string CurrentCoordSys;
};

}  // namespace velmaran
