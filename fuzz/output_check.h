#pragma once
// What a reader finds in the folder a run wrote: the oracle of the fuzz
// targets, and of the tests of hostile input. Whatever the input held, every
// table has one attribute row per object, each row exactly as many values as
// its header has columns (a double quote inside a value never opens a text
// that swallows the values after it), the workspace's Import lines and map
// list hold no name that ends its place, and no temporary or lock file is
// left behind.
#include <filesystem>
#include <string>
#include <vector>

namespace velmaran::fuzz {

// The faults found, one line each; empty when there are none.
std::vector<std::string> OutputFaults(const std::filesystem::path& folder);

// The values of one .mid row, as a MIF reader splits them; -1 when the row
// is not well formed (a quote in a bare value, a text left open).
long MidRowValues(const std::string& row);

}  // namespace velmaran::fuzz
