// What Windows does to names, seen from the command line: device names and
// names it would change are refused before anything is written, paths past
// the old 260-character limit work, and an output file another program holds
// open stops the run naming it. Long paths work on every platform.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/windows_api.h"
#endif

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "test_support/files.h"
#include "test_support/process.h"
#include "test_support/temp_dir.h"

namespace velmaran {
namespace {

namespace fs = std::filesystem;
using testing::CopySampleDistrict;
using testing::FilesWritten;
using testing::RunConverter;
using testing::TempDir;
using testing::Utf8Name;

const std::string kDeviceName =
    ": Windows が装置に使う名前です (CON, PRN, AUX, NUL, COM1～COM9, LPT1～LPT9 は拡張子を付けても使えません)\n";
const std::string kInvalidName =
    ": Windows のファイル名に使えない名前です (末尾の点や空白、: * ? \" < > | や制御文字は使えません)\n";

TEST(WindowsFileNamesTest, DeviceNamesAndNamesWindowsWouldChangeStopTheRunBeforeItWrites) {
  if (!platform::kWindowsFileNames) GTEST_SKIP() << "these are names like any other on POSIX";
  struct Case {
    const char* arguments;  // after -q
    std::string message;    // on standard error after "velmaran-convert: "
  };
  const Case cases[] = {
      {"CON.hed w", "CON.hed" + kDeviceName},
      {"nul.hed w", "nul.hed" + kDeviceName},
      {"out/COM1.hed w", "out/COM1.hed" + kDeviceName},
      {"D.hed CON", "CON.wor" + kDeviceName},
      {"D.hed NUL", "NUL.wor" + kDeviceName},
      {"D.hed com1", "com1.wor" + kDeviceName},
      {"D.hed LPT1.wor", "LPT1.wor" + kDeviceName},
      {"D.hed aux/w", "aux/w.wor" + kDeviceName},
      {"D.hed. w", "D.hed." + kInvalidName},
      {"D.hed out./w", "out./w.wor" + kInvalidName},
      {"D.hed out\\w", "out\\w.wor" + std::string(": 指定されたパスが見つかりません\n")},
      {"D.hed work:stream", "work:stream.wor" + kInvalidName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    CopySampleDistrict(dir.Path());
    const auto result = RunConverter(std::string("-q ") + c.arguments, Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "velmaran-convert: " + c.message);
    EXPECT_TRUE(FilesWritten(dir.Path()).empty());
  }
  // A blank at the end: the shell of a test has none to split at.
  TempDir dir;
  CopySampleDistrict(dir.Path());
  const auto blank = testing::RunProgram(VELMARAN_CONVERT_PATH, {"-q", "D.hed ", "w"}, Utf8Name(dir.Path()));
  EXPECT_EQ(blank.exitStatus, 1);
  EXPECT_EQ(blank.err, "velmaran-convert: D.hed " + kInvalidName);
  EXPECT_TRUE(FilesWritten(dir.Path()).empty());
}

// Writes the bytes under a name of any length (the standard library's file
// streams stop at 260 characters on Windows).
void WriteLongNamed(const std::string& utf8Path, const std::string& bytes) {
  platform::File file;
  platform::SystemError error;
  ASSERT_TRUE(file.CreateForWriting(utf8Path, error)) << utf8Path;
  ASSERT_EQ(file.Write(bytes.data(), bytes.size(), error), static_cast<int64_t>(bytes.size()));
  ASSERT_TRUE(file.Close(error));
}

std::string ReadLongNamed(const std::string& utf8Path) {
  platform::File file;
  platform::SystemError error;
  if (!file.OpenForReading(utf8Path, error)) return "(cannot be read)";
  std::string bytes(file.SizeAtOpen(), '\0');
  return file.Read(bytes.data(), bytes.size(), error) == static_cast<int64_t>(bytes.size()) ? bytes
                                                                                            : "(short)";
}

TEST(WindowsFileNamesTest, PathsLongerThan260CharactersWork) {
  TempDir dir;
  CopySampleDistrict(dir.Path());
  ASSERT_EQ(RunConverter("-q D.hed w", Utf8Name(dir.Path())).exitStatus, 0);
  const auto clean = FilesWritten(dir.Path());

  // Three folders of 100 characters: the names given are over 300 characters
  // long, relative and absolute, with both separators.
  const std::string part(100, 'f');
  const std::string folder = part + "/" + part + "\\" + part;
  const std::string relative = platform::kWindowsFileNames ? folder : part + "/" + part + "/" + part;
  platform::SystemError error;
  ASSERT_TRUE(platform::MakeFolders(dir.Name(relative), error));
  for (const char* extension : {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"}) {
    WriteLongNamed(dir.Name(relative + "/D" + extension),
                   testing::ReadFile(dir.Path() / ("D" + std::string(extension))));
  }
  for (const std::string& header : {relative + "/D.hed", dir.Name(relative + "/D.hed")}) {
    SCOPED_TRACE(header.size());
    ASSERT_GT(header.size(), 300u);
    const auto result =
        testing::RunProgram(VELMARAN_CONVERT_PATH, {"-q", header, relative + "/w"}, Utf8Name(dir.Path()));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    for (const auto& [name, bytes] : clean) {
      if (name == "w.wor") continue;
      EXPECT_EQ(ReadLongNamed(dir.Name(relative + "/" + name)), bytes) << name;
    }
    const std::string workspace = ReadLongNamed(dir.Name(relative + "/w.wor"));
    // The layers are beside the workspace, which names them without a folder.
    EXPECT_NE(workspace.find("Import \"DHed.mif\""), std::string::npos) << workspace;
  }
}

#ifdef _WIN32
TEST(WindowsFileNamesTest, AnOutputFileAnotherProgramHoldsOpenStopsTheRunNamingIt) {
  TempDir heldDir;
  CopySampleDistrict(heldDir.Path());
  fs::create_directory(heldDir.Path() / "out");
  testing::WriteFile(heldDir.Path() / "out/DPnt.mid", "old");
  // As a spreadsheet does: open, and shared with no one.
  const std::wstring held = (heldDir.Path() / "out/DPnt.mid").wstring();
  const HANDLE file = ::CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const auto result = RunConverter("-q D.hed out/w", Utf8Name(heldDir.Path()));
  ::CloseHandle(file);

  EXPECT_EQ(result.exitStatus, 1);
  // Every output is probed before the first is written: the run stops with
  // nothing written, and the held file is untouched.
  EXPECT_EQ(result.err,
            "velmaran-convert: out/DPnt.mid: 別のプログラムがファイルを開いているため使えません\n");
  for (const char* layer : {"DHed.mif", "DHed.mid", "DTcp.mif", "DTcp.mid", "w.wor"}) {
    EXPECT_FALSE(fs::exists(heldDir.Path() / "out" / layer)) << layer;
  }
  EXPECT_EQ(testing::ReadFile(heldDir.Path() / "out/DPnt.mid"), "old");
}
#else
TEST(WindowsFileNamesTest, AnOutputFileAnotherProgramHoldsOpenStopsTheRunNamingIt) {
  GTEST_SKIP() << "POSIX lets files be shared: no program can hold one for itself";
}
#endif

}  // namespace
}  // namespace velmaran
