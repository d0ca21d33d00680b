#pragma once
// Text meant for the user: a run's message when it stops, its steps and
// warnings, a finding's message, the window's log lines. It is code page 932,
// the encoding of the data it quotes and of the files it ends up in, and it
// is made only on purpose: from this program's own texts (UTF-8 in the source),
// from input bytes that are code page 932 already, or from a name as the
// program holds it (toolkit/file_name_text.h). UTF-8 or a name in the
// system's encoding cannot be passed for it by mistake, nor it for them: the
// front ends convert it where they show it (DisplayUtf8), writers take its
// bytes.
//
// A text never ends inside a character: a lead byte left alone at the end of
// quoted bytes becomes "?", so that appending another text never makes the
// last byte of one and the first of the next into a character of their own.
#include <concepts>
#include <string>
#include <string_view>

namespace velmaran::toolkit {

class UserText {
 public:
  UserText() = default;

  // A text of this program's source; it is always representable, so a
  // failure is a programming error (std::logic_error, as Sjis).
  static UserText FromUtf8(std::string_view utf8);
  // UTF-8 from outside the program (a system's or a library's message):
  // each character code page 932 cannot hold becomes "?".
  static UserText FromUtf8Lossy(std::string_view utf8);
  // Bytes that are code page 932 already: a field or a line of an input file,
  // a text a writer made in code page 932.
  static UserText FromCp932(std::string_view cp932);
  // A name as the program holds it: code page 932 with the marks of the
  // characters it cannot hold, which DisplayUtf8 makes back into them.
  static UserText FromName(std::string_view name) { return FromCp932(name); }
  // A number in decimal digits ("-12").
  template <std::integral Number>
  static UserText FromNumber(Number number) {
    return FromCp932(std::to_string(number));
  }

  UserText& operator+=(const UserText& more) {
    bytes_ += more.bytes_;
    return *this;
  }
  friend UserText operator+(UserText text, const UserText& more) { return text += more; }
  friend bool operator==(const UserText&, const UserText&) = default;

  bool empty() const { return bytes_.empty(); }
  // The code page 932 bytes, for writers of files in that encoding.
  const std::string& Bytes() const { return bytes_; }
  // For a terminal or a window: UTF-8, the marks of names their characters,
  // bytes that are no code page 932 U+FFFD, control characters written out.
  std::string DisplayUtf8() const;

 private:
  std::string bytes_;
};

}  // namespace velmaran::toolkit
