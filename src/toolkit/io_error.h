#pragma once
// Messages of failed file operations: the file's name and the reason, ready
// to be carried by a RunError.
#include <string>
#include <string_view>

#include "platform/system_error.h"
#include "toolkit/user_text.h"
// NativePath and Cp932FileName, which most callers of these messages use too.
#include "toolkit/file_name_text.h"

namespace velmaran::toolkit {

// The reason for a failed call, in the words the user's platform would use.
UserText IoReason(const platform::SystemError& error);

// "<file>: <reason>".
UserText IoErrorMessage(std::string_view name, const platform::SystemError& error);

}  // namespace velmaran::toolkit
