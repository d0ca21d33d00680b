#pragma once
// Messages of failed file operations: the file's name and the reason, in
// code page 932, ready to be carried by a RunError.
#include <string>
#include <string_view>

#include "platform/system_error.h"
// NativePath and Cp932FileName, which most callers of these messages use too.
#include "toolkit/file_name_text.h"

namespace velmaran::toolkit {

// The reason for a failed call, in the words the user's platform would use.
std::string IoReason(const platform::SystemError& error);

// "<file>: <reason>".
std::string IoErrorMessage(std::string_view cp932Path, const platform::SystemError& error);

}  // namespace velmaran::toolkit
