#pragma once
// Waiting for the first of any number of handles (Windows implementation
// detail): one wait call of the system takes at most 64.
#include <cstddef>
#include <span>

#include "platform/windows/windows_api.h"

namespace velmaran::platform {

// Waits until one of the handles is signalled: its index. Throws
// std::system_error when waiting fails.
size_t WaitForAnyHandle(std::span<const HANDLE> handles);

}  // namespace velmaran::platform
