#pragma once
// Messages of failed file operations: the file's name and the reason, in
// code page 932, ready to be carried by a RunError.
#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace velmaran {

// The reason for a failed call, in the words the user's platform would use.
std::string IoReason(const platform::SystemError& error);

// "<file>: <reason>".
std::string IoErrorMessage(std::string_view cp932Path, const platform::SystemError& error);

// The name to hand to the file system for a code page 932 name: its UTF-8
// form, or the bytes unchanged when they are not valid code page 932.
std::string NativePath(const std::string& cp932Path);

// The code page 932 form of a file name given in UTF-8 (on a command line or
// in a window). A RunError naming it when code page 932 cannot hold one of its
// characters, since the workspace names files in that encoding.
std::string Cp932FileName(std::string_view utf8Name);

}  // namespace velmaran
