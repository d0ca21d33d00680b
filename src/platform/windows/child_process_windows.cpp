/*
 * Starts a worker program on Windows with its standard input on NUL. Its standard error goes to a
 * temporary file, and so does its standard output when that is kept; the system deletes each such
 * file once its last handle closes. Start converts the UTF-8 program, arguments and folder to
 * UTF-16 and makes the temporary files. It hands the child inheritable duplicates that live only
 * until the worker has started, and keeps the originals in State. WaitForAnyChild waits on several
 * process handles and turns the exit code of the first to end into a ChildEnd. ErrorOutput and
 * Output rewind the kept files and read them whole.
 */
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/windows/wait_for_any.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"
#include "platform/windows_quoting.h"

namespace velmaran::platform {
namespace {

// Builds the exception from GetLastError, so it must be called before any other API call can
// overwrite that value.
[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// A handle closed when it goes out of scope.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  // INVALID_HANDLE_VALUE, which CreateFileW returns on failure, is stored as null, so operator
  // bool and Reset treat both failure values alike.
  explicit OwnedHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~OwnedHandle() { Reset(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A file in the temporary folder that goes when its last handle closes.
OwnedHandle TemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  // A result above MAX_PATH is the size GetTempPathW needed, so the folder did not fit.
  // GetTempFileNameW with 0 as its number picks a unique name and creates the empty file.
  if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"vel", 0, name) == 0) {
    ThrowLastError("cannot make a temporary file");
  }
  // The file made above is reopened with delete-on-close, so it goes once every handle to it is
  // closed, including the duplicate given to the child.
  OwnedHandle file(::CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(name);
    throw std::system_error(static_cast<int>(error), std::system_category(), "cannot make a temporary file");
  }
  return file;
}

// A copy of the handle that a child process inherits.
OwnedHandle InheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  // The original handle stays non-inheritable; only this duplicate, made with inheritance TRUE,
  // reaches the child.
  if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
    ThrowLastError("cannot hand a file to a worker");
  }
  return OwnedHandle(copy);
}

// The NUL device, inherited by the child.
OwnedHandle InheritableNul(DWORD access) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle nul(::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!nul) ThrowLastError("cannot open NUL for a worker");
  return nul;
}

std::string ReadWhole(HANDLE file) {
  std::string text;
  LARGE_INTEGER start{};
  // Reads from the start whatever the child wrote. A null handle (no kept output) or a failed seek
  // gives an empty string.
  if (file == nullptr || !::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return text;
  char buffer[4096];
  // Stops at end of file, where ReadFile succeeds with zero bytes, or at the first failure, and
  // returns what was read so far.
  for (DWORD got = 0; ::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    text.append(buffer, got);
  return text;
}

// Starts the process with exactly the three standard handles inherited,
// where the system lets it name them; else with every inheritable handle,
// of which this process holds no others while it starts a worker.
PROCESS_INFORMATION CreateWorker(std::wstring& program, std::wstring& commandLine, const std::wstring& folder,
                                 HANDLE input, HANDLE output, HANDLE errors) {
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input;
  startup.StartupInfo.hStdOutput = output;
  startup.StartupInfo.hStdError = errors;

  HANDLE inherited[] = {input, output, errors};
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW;
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  const bool listed = size > 0 && ::InitializeProcThreadAttributeList(list, 1, 0, &size) &&
                      ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                  sizeof inherited, nullptr, nullptr);
  if (listed) {
    startup.lpAttributeList = list;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  } else {
    // Without the list, cb names the plain STARTUPINFOW, so CreateProcessW, lacking
    // EXTENDED_STARTUPINFO_PRESENT, reads the structure it expects.
    startup.StartupInfo.cb = sizeof startup.StartupInfo;
  }
  PROCESS_INFORMATION process{};
  const BOOL started =
      ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &process);
  // Read before DeleteProcThreadAttributeList, so the error reported is the one from
  // CreateProcessW.
  const DWORD error = ::GetLastError();
  if (listed) ::DeleteProcThreadAttributeList(list);
  if (!started)
    throw std::system_error(static_cast<int>(error), std::system_category(), "cannot start a worker");
  ::CloseHandle(process.hThread);
  return process;
}

}  // namespace

// Handles owned for the worker's lifetime; the temporary files are read later through these
// non-inheritable originals.
struct ChildProcess::State {
  OwnedHandle process;
  OwnedHandle errors;  // the worker's standard error
  OwnedHandle output;  // its standard output, when kept
};

ChildProcess::ChildProcess() = default;
ChildProcess::~ChildProcess() = default;
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;

void ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options) {
  state_ = std::make_unique<State>();
  std::wstring wideProgram, commandLine, folder;
  if (!Utf8ToWide(program, wideProgram) || !Utf8ToWide(WindowsCommandLine(program, arguments), commandLine) ||
      !Utf8ToWide(options.folder, folder)) {
    throw std::system_error(static_cast<int>(ERROR_NO_UNICODE_TRANSLATION), std::system_category(),
                            "cannot start a worker");
  }
  state_->errors = TemporaryFile();
  if (options.keepOutput) state_->output = TemporaryFile();
  // Inheritable copies only for as long as the worker takes to start.
  OwnedHandle input = InheritableNul(GENERIC_READ);
  // Without keepOutput the worker's output goes to NUL and state_->output stays empty, so Output
  // returns an empty string.
  OwnedHandle output =
      options.keepOutput ? InheritableCopy(state_->output.Get()) : InheritableNul(GENERIC_WRITE);
  OwnedHandle errors = InheritableCopy(state_->errors.Get());
  // The inheritable copies in input, output and errors close when Start returns; after that, only
  // the worker's inherited handles and the originals in State refer to the files.
  const PROCESS_INFORMATION process =
      CreateWorker(wideProgram, commandLine, folder, input.Get(), output.Get(), errors.Get());
  state_->process = OwnedHandle(process.hProcess);
}

std::string ChildProcess::ErrorOutput() const { return state_ ? ReadWhole(state_->errors.Get()) : ""; }

std::string ChildProcess::Output() const { return state_ ? ReadWhole(state_->output.Get()) : ""; }

size_t WaitForAnyChild(std::span<ChildProcess* const> running, ChildEnd& end) {
  std::vector<HANDLE> handles;
  handles.reserve(running.size());
  for (ChildProcess* child : running) handles.push_back(child->state_->process.Get());
  // The returned index points into both handles and running, because they are built in the same
  // order.
  const size_t index = WaitForAnyHandle(handles);
  DWORD code = 0;
  if (!::GetExitCodeProcess(handles[index], &code)) ThrowLastError("waiting for the workers");
  end = {};
  // An unhandled exception ends a process with its NTSTATUS code (0xC0000005...).
  if (code >= 0xC0000000u) {
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
    end.killedBy = text;
  } else {
    end.exited = true;
    end.exitCode = static_cast<int>(code);
  }
  return index;
}

}  // namespace velmaran::platform
