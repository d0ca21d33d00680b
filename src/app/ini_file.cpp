#include "app/ini_file.h"

#include "platform/file.h"
#include "platform/file_system.h"
#include "toolkit/io_error.h"
#include "toolkit/numbers.h"
#include "toolkit/run_error.h"
#include "toolkit/small_file.h"
#include "toolkit/text_width.h"

namespace velmaran::app {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A trail byte is never a blank, a tab, CR or "=", so trimming and finding
// "=" need no care for double-byte characters; "]" can be a trail byte.
bool IsLeadByte(char c) { return toolkit::IsCp932LeadByte(static_cast<unsigned char>(c)); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the text: [start, contentEnd) is its content, [contentEnd, end)
// its line end ("\r\n", "\n", or nothing on a last line without one).
struct Line {
  size_t start;
  size_t contentEnd;
  size_t end;
};

Line LineAt(std::string_view text, size_t start) {
  size_t newline = text.find('\n', start);
  if (newline == std::string_view::npos) return {start, text.size(), text.size()};
  size_t contentEnd = newline > start && text[newline - 1] == '\r' ? newline - 1 : newline;
  return {start, contentEnd, newline + 1};
}

// The name of a section line: the text between "[" and the last "]", trimmed.
std::optional<std::string_view> SectionName(std::string_view content) {
  content = Trim(content);
  if (content.empty() || content.front() != '[') return std::nullopt;
  std::optional<size_t> close;
  for (size_t i = 1; i < content.size(); ++i) {
    if (IsLeadByte(content[i])) {
      ++i;
    } else if (content[i] == ']') {
      close = i;
    }
  }
  if (!close) return std::nullopt;
  return Trim(content.substr(1, *close - 1));
}

// Where a key is, or would go, in a text.
struct KeyPlace {
  bool sectionFound = false;
  // The first line of the key: its value is [valueStart, valueEnd).
  bool keyFound = false;
  size_t valueStart = 0;
  size_t valueEnd = 0;
  // The section's last line holding a key (its header when it has none).
  Line lastLine{};
};

KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key) {
  KeyPlace place;
  for (size_t start = 0; start < text.size();) {
    Line line = LineAt(text, start);
    start = line.end;
    std::string_view content = text.substr(line.start, line.contentEnd - line.start);
    if (auto name = SectionName(content)) {
      if (place.sectionFound) break;  // the end of the first section of the name
      if (*name == section) {
        place.sectionFound = true;
        place.lastLine = line;
      }
      continue;
    }
    if (!place.sectionFound) continue;
    size_t equals = content.find('=');
    if (equals == std::string_view::npos) continue;
    place.lastLine = line;
    if (place.keyFound || Trim(content.substr(0, equals)) != key) continue;
    place.keyFound = true;
    place.valueStart = line.start + equals + 1;
    place.valueEnd = line.contentEnd;
  }
  return place;
}

std::string_view LineEndOf(std::string_view text) {
  size_t newline = text.find('\n');
  if (newline != std::string_view::npos && (newline == 0 || text[newline - 1] != '\r')) return "\n";
  return "\r\n";
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  KeyPlace place = FindKey(text, section, key);
  if (!place.keyFound) return std::nullopt;
  return std::string(Trim(text.substr(place.valueStart, place.valueEnd - place.valueStart)));
}

std::vector<std::string> IniKeys(std::string_view text, std::string_view section) {
  std::vector<std::string> keys;
  bool inSection = false;
  for (size_t start = 0; start < text.size();) {
    const Line line = LineAt(text, start);
    start = line.end;
    const std::string_view content = text.substr(line.start, line.contentEnd - line.start);
    if (auto name = SectionName(content)) {
      if (inSection) break;  // the end of the first section of the name
      inSection = *name == section;
      continue;
    }
    const size_t equals = content.find('=');
    if (inSection && equals != std::string_view::npos) keys.emplace_back(Trim(content.substr(0, equals)));
  }
  return keys;
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  value = value.substr(0, value.find_first_of("\r\n"));
  KeyPlace place = FindKey(text, section, key);
  std::string out;
  if (place.keyFound) {
    out = text.substr(0, place.valueStart);
    out.append(value);
    out.append(text.substr(place.valueEnd));
    return out;
  }
  std::string_view lineEnd = LineEndOf(text);
  std::string keyLine;
  keyLine.append(key).append("=").append(value).append(lineEnd);
  if (!place.sectionFound) {
    out = text;
    if (!out.empty() && out.back() != '\n') out.append(lineEnd);
    out.append("[").append(section).append("]").append(lineEnd).append(keyLine);
    return out;
  }
  const Line& after = place.lastLine;
  out = text.substr(0, after.end);
  if (after.contentEnd == after.end) out.append(lineEnd);  // the last line of the text, unended
  out += keyLine;
  out.append(text.substr(after.end));
  return out;
}

IniFile::IniFile(std::string cp932Path) : path_(std::move(cp932Path)) {
  platform::File file;
  platform::SystemError error;
  if (!file.OpenForReading(toolkit::NativePath(path_), error)) {
    readable_ = error.kind == platform::ErrorKind::NotFound;
    return;
  }
  try {
    text_ = toolkit::ReadSmallFile(path_, kIniFileLimit);
  } catch (const toolkit::RunError&) {
    readable_ = false;
  }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  auto value = FindIniValue(text_, section, key);
  return value ? *value : std::string(defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const {
  auto value = FindIniValue(text_, section, key);
  return value ? toolkit::FieldToInt(*value, defaultValue) : defaultValue;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!readable_) return false;
  std::string updated = SetIniValue(text_, section, key, value);
  platform::SystemError error;
  if (!platform::ReplaceFileContents(toolkit::NativePath(path_), updated, error)) return false;
  text_ = std::move(updated);
  return true;
}

}  // namespace velmaran::app
