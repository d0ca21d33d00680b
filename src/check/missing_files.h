#pragma once
// A delivery lacking a file of the data set: how much that matters, and the
// one finding that stands for every finding that follows only from it.
#include <cstdint>
#include <span>
#include <string_view>

#include "check/finding.h"

namespace velmaran::check {

// .pnt, .atr, .pol (and .hed): no map without them, an error; .map, .tcp: a
// warning; .cos, .und, .lin: for knowing, since a district may have none.
Severity MissingFileSeverity(std::string_view extension);

// The items whose findings would follow only from the file's absence (every
// vertex an unknown point without .pnt).
std::span<const std::string_view> ItemsFollowingFromAbsence(std::string_view extension);

}  // namespace velmaran::check
