#pragma once
// Splitting file names into folder, base and extension, and joining a folder
// and a name. Names are code page 932 bytes, read from the front: a byte that
// is the second of a double-byte character is never a separator, though on
// Windows it may be 0x5C, "\" (表 is 95 5C, ソ 83 5C, 能 94 5C). "/" and "."
// never occur as such a byte. Each function follows the rules of this
// build's platform, or those given.
#include <string>
#include <string_view>

namespace velmaran::toolkit {

// How a platform's file names are divided.
struct NameSyntax {
  std::string_view separators;  // the bytes that separate folders; the first joins them
  bool drives;                  // "C:" starts a name, a folder of its own
};

inline constexpr NameSyntax kPosixNameSyntax{"/", false};
inline constexpr NameSyntax kWindowsNameSyntax{"\\/", true};

// The rules of this build's platform.
const NameSyntax& NativeNameSyntax();

// The name without its extension: the part from the last "." of the file
// part is removed; a file part without a "." is taken whole.
std::string RemoveExtension(std::string_view name, const NameSyntax& syntax = NativeNameSyntax());

// The name with its extension replaced (or added when there is none).
std::string ReplaceExtension(std::string_view name, std::string_view extension,
                             const NameSyntax& syntax = NativeNameSyntax());

// Everything after the last separator and after a drive (the whole name
// when there is neither).
std::string FilePart(std::string_view name, const NameSyntax& syntax = NativeNameSyntax());

// Everything up to and including the last separator, or the drive ("C:")
// when there is none; empty when the name has no folder.
std::string FolderPart(std::string_view name, const NameSyntax& syntax = NativeNameSyntax());

// The name inside the folder: folder, a separator when the folder does not
// end in one (or is a bare drive), name. The name alone for an empty folder.
std::string JoinFileName(std::string_view folder, std::string_view name,
                         const NameSyntax& syntax = NativeNameSyntax());

}  // namespace velmaran::toolkit
