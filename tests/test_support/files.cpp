/*
 * Moves whole files between disk and tests as raw bytes, converts between UTF-8 expectations and
 * code page 932 file contents, and prepares or inspects a test folder. ReadFile and WriteFile use
 * binary mode, so CR LF and lead bytes pass unchanged. ReadFileUtf8 and ReadLinesUtf8 add the
 * lossy conversion on top of ReadFile, and CrLfLines builds input for WriteFile.
 * CopySampleDistrict fills a folder with a data set under one base name, and FilesWritten then
 * returns every other regular file there, keyed by UTF-8 name.
 */
#include "test_support/files.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/file_system.h"
#include "toolkit/cp932.h"

namespace velmaran::testing {

std::filesystem::path Utf8Path(std::string_view utf8) {
  // Building from a u8string makes the bytes count as UTF-8 instead of the platform's narrow
  // encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::string NativeSeparators(std::string name) {
  // The name is changed only when platform::kWindowsFileNames is set; otherwise it comes back as
  // given.
  if (platform::kWindowsFileNames) std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Utf8Name(path));
  std::ostringstream bytes;
  // Copies the whole stream through its buffer, so an empty file yields an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open and a short write both throw.
  if (!out) throw std::runtime_error("cannot write " + Utf8Name(path));
}

std::string CrLfLines(const std::vector<std::string>& utf8Lines) {
  std::string out;
  // Every line, the last included, ends in CR LF: {"a", "b"} becomes "a\r\nb\r\n" before
  // conversion by toolkit::Sjis.
  for (const auto& line : utf8Lines) out += toolkit::Sjis(line) + "\r\n";
  return out;
}

void MakeNonRegularFile(const std::filesystem::path& path, std::string_view kind) {
  // "folder" works on every platform, "pipe" and "zero" only outside Windows, and any other kind
  // ends in invalid_argument.
  if (kind == "folder") {
    std::filesystem::create_directory(path);
    return;
  }
#ifndef _WIN32
  if (kind == "pipe") {
    // Mode 0600 gives read and write to the owner alone.
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path.string());
    return;
  }
  if (kind == "zero") {
    // A symbolic link, so reading the path follows it to the endless device.
    std::filesystem::create_symlink("/dev/zero", path);
    return;
  }
#endif
  throw std::invalid_argument("no such kind of file here: " + std::string(kind));
}

std::string ReadFileUtf8(const std::filesystem::path& path) {
  return toolkit::Cp932ToUtf8Lossy(ReadFile(path));
}

std::vector<std::string> ReadLinesUtf8(const std::filesystem::path& path) {
  std::string text = ReadFileUtf8(path);
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits only at CR LF, so a lone CR or LF stays inside its line: "a\r\n\r\nb" gives {"a", "",
  // "b"}.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // Text after the last CR LF is a line only when not empty, so a final CR LF adds no empty line
  // and an empty file gives no lines.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::filesystem::path SourceDir() { return VELMARAN_SOURCE_DIR; }

void CopySampleDistrict(const std::filesystem::path& folder, const std::string& base) {
  for (const char* extension : {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"}) {
    // overwrite_existing replaces files of the same name, and a missing sample file makes
    // copy_file throw.
    std::filesystem::copy_file(SourceDir() / "examples/sample" / (std::string("MIHON") + extension),
                               folder / (base + extension),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

std::map<std::string, std::string> FilesWritten(const std::filesystem::path& folder,
                                                const std::string& base) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = Utf8Name(entry.path().filename());
    // A name is kept when it does not start with base and a dot: with base "D", "D.hed" and
    // "D.Pnt.mif" are skipped and "w.wor" is kept. Only the folder's own level is read, and
    // entries that are not regular files are skipped.
    if (entry.is_regular_file() && name.rfind(base + ".", 0) != 0) files[name] = ReadFile(entry.path());
  }
  return files;
}

}  // namespace velmaran::testing
