#pragma once
// Messages of failed file operations: the file's name and the reason, in
// code page 932, ready to be carried by a RunError.
#include <string>
#include <string_view>

namespace velmaran {

// The reason for an errno value, in the words the user's platform would use.
std::string IoReason(int errorNumber);

// "<file>: <reason>".
std::string IoErrorMessage(std::string_view cp932Path, int errorNumber);

// The name to hand to the file system for a code page 932 name: its UTF-8
// form, or the bytes unchanged when they are not valid code page 932.
std::string NativePath(const std::string& cp932Path);

}  // namespace velmaran
