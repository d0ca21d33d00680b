#pragma once
// Splitting an input record into its comma-separated fields. There is no
// quoting or escaping: every comma ends a field.
#include <string_view>

namespace velmaran::toolkit {

// Takes the first field off the front of the line: the text before the first
// comma (the comma is removed with it), or the whole rest when there is no
// comma. Once the line is used up every call yields an empty field.
inline std::string_view SplitField(std::string_view& line) {
  // A plain loop: fields are short, and a call to a library search costs more
  // than the few bytes it would skip.
  size_t comma = 0;
  while (comma < line.size() && line[comma] != ',') ++comma;
  if (comma == line.size()) {
    std::string_view field = line;
    line = {};
    return field;
  }
  std::string_view field = line.substr(0, comma);
  line.remove_prefix(comma + 1);
  return field;
}

// Blanks and control characters (bytes up to 0x20) removed at both ends.
inline std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

}  // namespace velmaran::toolkit
