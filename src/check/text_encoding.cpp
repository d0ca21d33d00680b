#include "check/text_encoding.h"

#include <algorithm>
#include <cstring>

#include "toolkit/record_reader.h"

namespace velmaran::check {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool IsSingleByte(unsigned char c) { return c <= 0x7F || (c >= 0xA1 && c <= 0xDF); }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Eight bytes at a time: most lines of a delivery are ASCII throughout.
bool IsAscii(std::string_view bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if ((word & 0x8080808080808080u) != 0) return false;
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  }
  return true;
}

// A few bytes around a bad one, written as hexadecimal: the bytes
// themselves are no text a report could show.
std::string HexAround(std::string_view bytes, size_t at) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  const size_t end = std::min(bytes.size(), at + 4);
  for (size_t i = at; i < end; ++i) {
    if (!text.empty()) text += ' ';
    const auto c = static_cast<unsigned char>(bytes[i]);
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

}  // namespace

size_t FirstNonCp932Byte(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // At a character's start: a run of ASCII is passed eight bytes at a time.
    if (i + 8 <= bytes.size() && IsAscii(bytes.substr(i, 8))) {
      i += 8;
      continue;
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (IsSingleByte(c)) {
      ++i;
      continue;
    }
    if (!IsLeadByte(c) || i + 1 == bytes.size() || !IsTrailByte(static_cast<unsigned char>(bytes[i + 1])))
      return i;
    i += 2;
  }
  return std::string_view::npos;
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if (!IsContinuation(static_cast<unsigned char>(bytes[i + k]))) return false;
    }
    beyond = true;
    i += length;
  }
  return beyond;
}

void EncodingCheck::Line(int64_t line, std::string_view bytes) {
  if (IsAscii(bytes)) return;
  // The lines that are UTF-8 are counted only while they can still make the
  // file one finding: all of them so far, or a byte-order mark.
  if ((!allUtf8_ && !byteOrderMark_) || !IsUtf8BeyondAscii(bytes)) {
    allUtf8_ = false;
  } else {
    if (utf8Lines_++ == 0) firstUtf8Line_ = line;
  }
  const size_t bad = FirstNonCp932Byte(bytes);
  // Kept up to the limit of the list; the rest are counted when reported.
  if (bad == std::string_view::npos) return;
  if (bad_.size() < sink_.MaxListedPerItem()) {
    bad_.push_back({line, HexAround(bytes, bad)});
  } else {
    ++moreBad_;
  }
}

void EncodingCheck::Finish() {
  if ((allUtf8_ && utf8Lines_ > 0) || byteOrderMark_) {
    const int64_t line = utf8Lines_ > 0 ? firstUtf8Line_ : 1;
    sink_.ReportAhead(file_, line, "encoding", Severity::Error, [&](Finding& finding) {
      finding.message = sink_.Format(
          "ファイルが UTF-8 で書かれているようです（全角文字のある {} 行がどれも UTF-8）。シフト JIS "
          "で保存し直してください",
          {IntText(utf8Lines_)});
    });
    return;
  }
  for (int64_t i = 0; i < moreBad_; ++i) sink_.CountOnly("encoding", Severity::Error);
  for (const Bad& each : bad_) {
    sink_.ReportAhead(file_, each.line, "encoding", Severity::Error, [&](Finding& finding) {
      finding.message = sink_.Format("シフト JIS の文字でないバイトがあります（{}）", {each.excerpt});
    });
  }
}

void EncodingWatch::Start(bool byteOrderMark) {
  opened_ = true;
  if (byteOrderMark) check_.ByteOrderMark();
}

void EncodingWatch::Line(uint64_t number, std::string_view bytes) {
  text_ = text_ || !bytes.empty();
  check_.Line(static_cast<int64_t>(number), bytes);
}

FileContents EncodingWatch::Finish() {
  if (!opened_) return FileContents::Missing;
  check_.Finish();
  return text_ ? FileContents::Text : FileContents::Empty;
}

}  // namespace velmaran::check
