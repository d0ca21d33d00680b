#pragma once
// The names a folder holds. Names are UTF-8.
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace velmaran::platform {

// The names of the entries of the folder ("" is the current folder), files
// and folders alike, without "." and "..", in the order the system gives
// them. False when the folder cannot be read; names then stays empty.
bool ListFolder(const std::string& utf8Folder, std::vector<std::string>& names, SystemError& error);

}  // namespace velmaran::platform
