#pragma once
// Work done on a thread of its own beside the caller's. Where no thread can
// be started, the work is done when its result is asked for, on the asking
// thread: slower, the same result.
#include <future>
#include <system_error>
#include <type_traits>

namespace velmaran::toolkit {

template <typename Work>
std::future<std::invoke_result_t<Work&>> Beside(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, work);
  }
}

}  // namespace velmaran::toolkit
