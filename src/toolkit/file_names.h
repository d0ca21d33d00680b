#pragma once
// Splitting file names into folder, base and extension. The folder separator
// is "/". Names are code page 932 bytes; "/" and "." never occur as the trail
// byte of a double-byte character, so a plain byte search is safe.
#include <string>
#include <string_view>

namespace velmaran {

// The name without its extension: the part from the last "." that stands
// after the last "/" is removed; a name without such a "." is taken whole.
std::string RemoveExtension(std::string_view name);

// The name with its extension replaced (or added when there is none).
std::string ReplaceExtension(std::string_view name, std::string_view extension);

// Everything after the last "/" (the whole name when there is none).
std::string FilePart(std::string_view name);

// Everything up to and including the last "/" (empty when there is none).
std::string FolderPart(std::string_view name);

}  // namespace velmaran
