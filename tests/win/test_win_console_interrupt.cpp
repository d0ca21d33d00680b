// Ctrl+C in the console velmaran-convert runs in, twice: the second ends the
// run at once and removes the lock and the temporary files it was writing.
// A console event reaches the processes of a console, so the events are sent
// by this program started again in a console of its own (as the interrupter),
// which starts the conversion in that console and presses Ctrl+C twice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"
#include "window_program.h"

namespace velmaran::testing {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kPipeSize = 4096;

// Console events for the interrupter itself pass by; Ctrl+C is not ignored
// (which its children would inherit), only answered here.
BOOL WINAPI PassEvent(DWORD) { return TRUE; }

// The names in the folder, one a line.
std::string NamesIn(const fs::path& folder) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder)) names += Utf8Name(entry.path().filename()) + "\n";
  return names;
}

// In the console of its own: starts the conversion in `folder` with its
// standard error a pipe already full, so that it waits at the first warning
// it writes; once it waits there (a write is queued behind the full pipe),
// notes the folder's files and presses Ctrl+C twice. Writes what it saw into
// `report`: the files while held, "status <n>" and the files after.
int Interrupt(const fs::path& program, const fs::path& folder, const std::wstring& arguments,
              const fs::path& report) {
  ::SetConsoleCtrlHandler(PassEvent, TRUE);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, kPipeSize)) return 2;
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  const std::string filler(kPipeSize, 'x');
  DWORD wrote = 0;
  if (!::WriteFile(write, filler.data(), kPipeSize, &wrote, nullptr) || wrote != kPipeSize) return 3;
  HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = nul;
  startup.hStdError = write;
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.c_str(), &startup, &process))
    return 4;
  ::CloseHandle(process.hThread);
  std::ofstream out(report, std::ios::binary);
  // Waits until a write is queued behind the full pipe, or the run ends.
  DWORD queued = 0;
  for (int wait = 0; wait < 6000 && queued <= kPipeSize; ++wait) {
    if (::WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) break;
    ::PeekNamedPipe(read, nullptr, 0, nullptr, &queued, nullptr);
  }
  out << (queued > kPipeSize ? "waiting at a write\n" : "not waiting\n");
  out << "held\n" << NamesIn(folder);
  // Pressed as a person presses it: the second a moment after the first.
  // Pressed again while the run goes on, since a busy machine (wine under
  // load) may still be handling the first event when the second comes and
  // drop it; every press after the first must end the run at once.
  ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  ::Sleep(200);
  for (int press = 0; press < 60 && ::WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0; ++press) {
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    ::WaitForSingleObject(process.hProcess, 500);
  }
  if (::WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 99);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  out << "status " << status << "\nafter\n" << NamesIn(folder);
  return 0;
}

TEST(ConsoleInterrupt, ASecondCtrlCEndsTheRunAtOnceAndLeavesNoLockOrTemporaryFile) {
  // The sample whose .pol ends inside a group: the warning that says so is
  // written while the lock and the temporary files of DPol and DPLin are there.
  TempDir dir;
  CopySample(dir.Path(), L"D");
  std::string pol = ReadFile(dir.Path() / "D.pol");
  pol.erase(pol.rfind('\n', pol.size() - 2) + 1);
  WriteFile(dir.Path() / "D.pol", pol);
  const fs::path program = BuiltProgram(VELMARAN_CONVERT_PATH);
  fs::create_directory(dir.Path() / "clean");
  fs::create_directory(dir.Path() / "out");
  // The same run to its end, for the files it had finished.
  ASSERT_EQ(RunConverter("-q ..\\D.hed w", Utf8Name(dir.Path() / "clean")).exitStatus, 0);

  // This program again, as the interrupter, in a console of its own.
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path report = dir.Path() / "interrupter.txt";
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --interrupter \"" + program.wstring() +
                             L"\" \"" + (dir.Path() / "out").wstring() + L"\" \"" + report.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                               nullptr, &startup, &process));
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 90000), WAIT_OBJECT_0);
  DWORD interrupter = 0;
  ::GetExitCodeProcess(process.hProcess, &interrupter);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ASSERT_EQ(interrupter, 0u);

  const std::string seen = ReadFile(report);
  const std::string held = seen.substr(0, seen.find("status "));
  // Held at its warning with the lock and the temporary files.
  EXPECT_TRUE(seen.starts_with("waiting at a write\n")) << seen;
  EXPECT_NE(held.find("\nD.lock\n"), std::string::npos) << seen;
  EXPECT_NE(held.find(".tmp\nvelmaran-"), std::string::npos) << seen;
  EXPECT_NE(seen.find("status 130\n"), std::string::npos) << seen;
  const std::string after = seen.substr(seen.find("after\n"));
  EXPECT_EQ(after.find("D.lock"), std::string::npos) << seen;
  EXPECT_EQ(after.find("velmaran-"), std::string::npos) << seen;
  // What is there is whole: as the run to its end wrote it.
  const auto clean = FilesBelow(dir.Path() / "clean");
  for (const auto& [name, bytes] : FilesBelow(dir.Path() / "out")) {
    ASSERT_TRUE(clean.count(name)) << Utf8Name(name);
    EXPECT_TRUE(bytes == clean.at(name)) << Utf8Name(name);
  }
}

}  // namespace
}  // namespace velmaran::testing

int main(int argc, char** argv) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (count == 5 && std::wstring(arguments[1]) == L"--interrupter")
    return velmaran::testing::Interrupt(arguments[2], arguments[3], L"-q ..\\D.hed w", arguments[4]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
