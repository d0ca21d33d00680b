#pragma once
// Settings files of the Windows kind: "[section]" lines and "key=value" lines,
// code page 932 bytes, CR LF or LF line ends.
//
// Reading: blanks and tabs around a section name, a key or a value are not
// part of it; names are compared byte for byte. The first section of a name is
// the section (later ones of the same name are not read), and the first line
// of a key in it counts. A line that is neither a section line nor holds "="
// (a comment, for instance) is kept but means nothing.
//
// Writing one value keeps every other byte of the file as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmaran::app {

// The value of the key in the text; nullopt when the section or the key is
// missing. A key with nothing after "=" has the empty value.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The keys of the section's lines, in the order they come (a key written
// twice comes twice); empty when the section is missing.
std::vector<std::string> IniKeys(std::string_view text, std::string_view section);

// The text with the key's value set: the first occurrence has the bytes after
// its "=" replaced; a missing key is added after the last key line of its
// section (after its header when it has none), so that blank lines and
// comments before the next section stay there; a missing section is added at
// the end. New lines take the line end
// the text already uses (CR LF when it has none). A value is cut at its first
// CR or LF, which it could not hold.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// The largest settings file read: far more than any holds, far less than a
// device or a huge file named by mistake would give.
inline constexpr uint64_t kIniFileLimit = uint64_t{1} << 20;

// One settings file, read once when constructed. Its name is code page 932.
class IniFile {
 public:
  // A missing file reads as empty. So does one that is not a regular file,
  // is larger than kIniFileLimit or cannot be read; that one is never written.
  explicit IniFile(std::string cp932Path);
  // The file, with its text read already.
  IniFile(std::string cp932Path, std::string text) : path_(std::move(cp932Path)), text_(std::move(text)) {}

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

  // The value converted like FieldToInt; text that is no integer gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

  // Sets the value and writes the file (created when missing) through a
  // temporary file renamed over it. False when it cannot be written; the file
  // on disk is then unchanged. A file that exists but could not be read is
  // never written, so that its contents are not lost.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Path() const { return path_; }
  // The bytes read (empty when the file is missing or could not be read).
  const std::string& Text() const { return text_; }

 private:
  std::string path_;
  std::string text_;
  bool readable_ = true;
};

}  // namespace velmaran::app
