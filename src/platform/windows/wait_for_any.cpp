#include "platform/windows/wait_for_any.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace velmaran::platform {
namespace {

[[noreturn]] void ThrowWaitFailed() {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                          "waiting for the workers");
}

// An event closed when it goes out of scope.
class Event {
 public:
  Event() : handle_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (handle_ == nullptr) ThrowWaitFailed();
  }
  ~Event() { ::CloseHandle(handle_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

size_t WaitForAnyHandle(std::span<const HANDLE> handles) {
  if (handles.size() <= MAXIMUM_WAIT_OBJECTS) {
    const DWORD result =
        ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (result < WAIT_OBJECT_0 + handles.size()) return result - WAIT_OBJECT_0;
    ThrowWaitFailed();
  }
  // More than one call watches: a thread for each group of handles, each
  // also watching an event that stops it once any group has seen an end.
  constexpr size_t kGroup = MAXIMUM_WAIT_OBJECTS - 1;
  constexpr size_t kNone = static_cast<size_t>(-1);
  const Event stop;
  const Event found;
  std::atomic<size_t> first{kNone};
  std::vector<std::thread> watchers;
  for (size_t start = 0; start < handles.size(); start += kGroup) {
    const size_t count = std::min(kGroup, handles.size() - start);
    watchers.emplace_back([&, start, count] {
      std::vector<HANDLE> group(handles.begin() + static_cast<std::ptrdiff_t>(start),
                                handles.begin() + static_cast<std::ptrdiff_t>(start + count));
      group.push_back(stop.Get());
      const DWORD result =
          ::WaitForMultipleObjects(static_cast<DWORD>(group.size()), group.data(), FALSE, INFINITE);
      if (result < WAIT_OBJECT_0 + count) {
        // Of two groups that see an end at once, the earlier one's counts.
        const size_t index = start + (result - WAIT_OBJECT_0);
        for (size_t seen = first; index < seen && !first.compare_exchange_weak(seen, index);) {
        }
      }
      // Also when the wait failed: the caller must not wait for ever.
      if (result != WAIT_OBJECT_0 + count) ::SetEvent(found.Get());
    });
  }
  ::WaitForSingleObject(found.Get(), INFINITE);
  ::SetEvent(stop.Get());
  for (std::thread& watcher : watchers) watcher.join();
  if (first == kNone) ThrowWaitFailed();
  return first;
}

}  // namespace velmaran::platform
