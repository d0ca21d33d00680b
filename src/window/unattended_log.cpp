/*
 * Collects an unattended run's lines in memory and adds them to the log file in a single write at
 * the end. The constructor records the start line and both forms of the file's name. Write reads
 * the existing file, appends the lines in code page 932 with CR LF, and replaces the whole file.
 */
#include "window/unattended_log.h"

#include <ctime>

#include "platform/file_system.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "toolkit/small_file.h"
#include "window/window_text.h"

namespace velmaran::window {
namespace {

// 1 MiB, the limit given to ReadSmallFile when the existing log is read.
constexpr uint64_t kLogLimit = uint64_t{1} << 20;

std::string Now() {
  const std::time_t now = std::time(nullptr);
  // If localtime fails, the text stays empty, and the first line of the log then begins with a
  // space.
  char text[32] = "";
  // Only the window's thread asks for the time.
  // cppcheck-suppress localtimeCalled
  if (const std::tm* local = std::localtime(&now))
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

}  // namespace

UnattendedLog::UnattendedLog(const std::string& utf8SettingsFile)
    : coreName_(toolkit::ReplaceExtension(SettingsFileForCore(utf8SettingsFile), ".log")),
      utf8Name_(toolkit::NativePath(coreName_)) {
  lines_.push_back(Now() + " velmaran -M " + utf8SettingsFile);
}

void UnattendedLog::Add(std::string_view utf8Line) { lines_.emplace_back(utf8Line); }

std::string UnattendedLog::Write() const {
  std::string bytes;
  // A missing log, or a path that is not a file, is not read, so the lines begin a new file.
  if (platform::KindOfPath(utf8Name_) == platform::PathKind::File) {
    try {
      bytes = toolkit::ReadSmallFile(coreName_, kLogLimit);
    } catch (const toolkit::RunError&) {
      bytes.clear();  // too large, or unreadable: the log starts anew
    }
  }
  for (const std::string& line : lines_) bytes += toolkit::Utf8ToCp932Lossy(line) + "\r\n";
  platform::SystemError error;
  // An empty string means the write succeeded. Otherwise the I/O message, built from the core
  // name, is returned converted to UTF-8.
  if (platform::ReplaceFileContents(utf8Name_, bytes, error)) return {};
  return toolkit::Cp932ToUtf8Lossy(toolkit::IoErrorMessage(coreName_, error).Bytes());
}

}  // namespace velmaran::window
