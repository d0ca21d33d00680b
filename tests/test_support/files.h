#pragma once
// Reading and writing whole files in tests, and writing the Japanese of
// expectations in UTF-8 while comparing code page 932 bytes.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::testing {

// A path from a UTF-8 name, and the UTF-8 name of a path: on Windows the
// standard library would take plain strings in another encoding.
std::filesystem::path Utf8Path(std::string_view utf8);
std::string Utf8Name(const std::filesystem::path& path);

// The name with the separator this platform's program joins names with: "/"
// becomes "\" on Windows.
std::string NativeSeparators(std::string name);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Puts at the path what a person may name by mistake instead of a file:
// "folder", or (not on Windows, which has no such files in a folder) "pipe", a
// FIFO without a writer that a reader would wait on forever, or "zero", a link
// to the endless /dev/zero.
void MakeNonRegularFile(const std::filesystem::path& path, std::string_view kind);

// Joins lines (given in UTF-8) with CR LF after each, converted to code page 932.
std::string CrLfLines(const std::vector<std::string>& utf8Lines);

// The UTF-8 text of a code page 932 file, for readable failure messages.
std::string ReadFileUtf8(const std::filesystem::path& path);

// Lines of a code page 932 file (CR LF ends), converted to UTF-8.
std::vector<std::string> ReadLinesUtf8(const std::filesystem::path& path);

std::filesystem::path SourceDir();

// Copies the nine files of the sample district (examples/sample/MIHON.*)
// into the folder as <base>.*, over any files of those names.
void CopySampleDistrict(const std::filesystem::path& folder, const std::string& base = "D");

// The regular files of the folder but the data set's own (<base>.*): what
// runs wrote there, by name.
std::map<std::string, std::string> FilesWritten(const std::filesystem::path& folder,
                                                const std::string& base = "D");

}  // namespace velmaran::testing
