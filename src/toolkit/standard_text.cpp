/*
 * Chooses the encoding for standard output and error and converts UTF-8 text to it. A console, or
 * UTF-8 output, gets the text through the platform writer as it is, while a pipe or file in code
 * page 932 gets converted bytes with CR LF line ends.
 */
#include "toolkit/standard_text.h"

#include "platform/file_system.h"
#include "toolkit/cp932.h"

namespace velmaran::toolkit {

OutputEncoding DefaultOutputEncoding() {
  return platform::kWindowsFileNames ? OutputEncoding::Cp932 : OutputEncoding::Utf8;
}

std::optional<OutputEncoding> OutputEncodingNamed(std::string_view name) {
  std::string lower(name);
  // Lowering touches ASCII letters only, so "UTF-8" and "SJIS" match.
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "utf-8" || lower == "utf8") return OutputEncoding::Utf8;
  if (lower == "cp932" || lower == "shift-jis" || lower == "shift_jis" || lower == "sjis")
    return OutputEncoding::Cp932;
  return std::nullopt;
}

std::string PipeText(std::string_view utf8, OutputEncoding encoding) {
  if (encoding == OutputEncoding::Utf8) return std::string(utf8);
  const std::string cp932 = Utf8ToCp932Lossy(utf8);
  std::string text;
  // Room for an added CR on about one byte in sixteen; the string grows past it if needed.
  text.reserve(cp932.size() + cp932.size() / 16);
  // A line feed is never the second byte of a code page 932 character.
  for (size_t i = 0; i < cp932.size(); ++i) {
    // A line feed already after a CR is left alone, so "a\r\nb" stays as it is and "a\nb" becomes
    // "a\r\nb".
    if (cp932[i] == '\n' && (i == 0 || cp932[i - 1] != '\r')) text.push_back('\r');
    text.push_back(cp932[i]);
  }
  return text;
}

bool WriteStandardText(platform::StandardStream stream, std::string_view utf8, OutputEncoding encoding) {
  if (encoding == OutputEncoding::Utf8 || platform::IsConsole(stream))
    return platform::WriteStandardStream(stream, utf8);
  return platform::WriteStandardStream(stream, PipeText(utf8, encoding));
}

}  // namespace velmaran::toolkit
