#include "cli/console_stream.h"

namespace velmaran::cli {
namespace {

constexpr size_t kHeldBytes = 1 << 14;

// Where the text's last character ends: before an unfinished multi-byte
// sequence at its end, if any.
size_t WholeCharactersEnd(const std::string& text) {
  size_t start = text.size();
  // A sequence is at most four bytes: its lead byte is among the last four.
  for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    start = text.size() - back;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? start : text.size();
  }
  return text.size();  // no lead byte: not UTF-8, handed on as it is
}

}  // namespace

ConsoleBuffer::~ConsoleBuffer() {
  WriteWholeCharacters();
  // An unfinished character at the very end goes as it is.
  if (!held_.empty()) toolkit::WriteStandardText(stream_, held_, encoding_);
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  held_.push_back(traits_type::to_char_type(c));
  if (held_.size() >= kHeldBytes && !WriteWholeCharacters()) return traits_type::eof();
  return c;
}

std::streamsize ConsoleBuffer::xsputn(const char* text, std::streamsize size) {
  held_.append(text, static_cast<size_t>(size));
  if (held_.size() >= kHeldBytes && !WriteWholeCharacters()) return 0;
  return size;
}

int ConsoleBuffer::sync() { return WriteWholeCharacters() ? 0 : -1; }

bool ConsoleBuffer::WriteWholeCharacters() {
  const size_t end = WholeCharactersEnd(held_);
  if (end == 0) return true;
  const bool written = toolkit::WriteStandardText(stream_, std::string_view(held_).substr(0, end), encoding_);
  held_.erase(0, end);
  return written;
}

}  // namespace velmaran::cli
