#pragma once
// Reading a whole file that a person names for the program to read (a
// settings file, a list of header files): only a regular file, and only up
// to a size such a file has, so that a device, a pipe or a huge file named by
// mistake gives a message instead of eating memory or waiting forever.
#include <cstdint>
#include <string>

namespace velmaran::toolkit {

// The bytes of the file. A RunError "<file>: <reason>" when it is missing,
// not a regular file, larger than maxBytes, or cannot be read.
std::string ReadSmallFile(const std::string& cp932Path, uint64_t maxBytes);

}  // namespace velmaran::toolkit
