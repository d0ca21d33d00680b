#include "toolkit/user_text.h"

#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/text_width.h"

namespace velmaran::toolkit {
namespace {

// The text with a lead byte at its end that has no trail byte made "?". The
// walk pairs a lead byte with whatever follows it, as the conversion to
// UTF-8 does.
std::string WholeCharacters(std::string_view cp932) {
  std::string text(cp932);
  size_t at = 0;
  while (at < text.size()) at += IsCp932LeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
  if (at > text.size()) text.back() = '?';
  return text;
}

}  // namespace

UserText UserText::FromUtf8(std::string_view utf8) {
  UserText text;
  text.bytes_ = Sjis(utf8);
  return text;
}

UserText UserText::FromUtf8Lossy(std::string_view utf8) {
  UserText text;
  text.bytes_ = Utf8ToCp932Lossy(utf8);
  return text;
}

UserText UserText::FromCp932(std::string_view cp932) {
  UserText text;
  text.bytes_ = WholeCharacters(cp932);
  return text;
}

std::string UserText::DisplayUtf8() const { return toolkit::DisplayUtf8(bytes_); }

}  // namespace velmaran::toolkit
