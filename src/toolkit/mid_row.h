#pragma once
// Builds one attribute row of a .mid file: values separated by ",", text
// values between double quotes, numbers bare. The row is put together in a
// small buffer of its own and handed to the file whole, so that each value
// costs a copy and no bookkeeping of the file's buffer.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "toolkit/number_format.h"
#include "toolkit/output_file.h"

namespace velmaran {

class MidRow {
 public:
  explicit MidRow(OutputFile& file) : file_(file) {}
  // A row left unfinished (a run stopped inside it) keeps what it had, as if
  // it had been written to the file value by value.
  ~MidRow() {
    try {
      Spill();
    } catch (...) {
    }
  }
  MidRow(const MidRow&) = delete;
  MidRow& operator=(const MidRow&) = delete;

  // A text value. A double quote inside the text is doubled, so that readers
  // get back exactly the input's text.
  MidRow& Text(std::string_view text) {
    if (text.size() > kLongValue) return LongText(text);
    char* out = Room(2 * text.size() + 3);
    if (!first_) *out++ = ',';
    first_ = false;
    *out++ = '"';
    for (const char c : text) {
      *out++ = c;
      if (c == '"') *out++ = '"';
    }
    *out++ = '"';
    end_ = out;
    return *this;
  }

  // A value written exactly as given (a field passed through, or a number).
  MidRow& Bare(std::string_view text) {
    if (text.size() > kLongValue) {
      Spill();
      std::string& row = file_.Buffer();
      if (!first_) row.push_back(',');
      first_ = false;
      row.append(text);
      return *this;
    }
    char* out = Room(text.size() + 1);
    if (!first_) *out++ = ',';
    first_ = false;
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    end_ = out + text.size();
    return *this;
  }

  MidRow& Int(int64_t value) {
    char* out = Room(21);
    if (!first_) *out++ = ',';
    first_ = false;
    end_ = std::to_chars(out, out + 20, value).ptr;
    return *this;
  }

  // A value in thousandths with three decimals, right-aligned in the width.
  MidRow& Milli(int64_t milli, int width) {
    char digits[32];
    const char* text = MilliText(milli, digits + sizeof digits);
    const auto length = static_cast<size_t>(digits + sizeof digits - text);
    const size_t blanks = width > static_cast<int>(length) ? static_cast<size_t>(width) - length : 0;
    char* out = Room(blanks + length + 1);
    if (!first_) *out++ = ',';
    first_ = false;
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, text, length);
    end_ = out + blanks + length;
    return *this;
  }

  // Ends the row with its line break.
  void End() {
    Spill();
    file_.EndLine();
  }

 private:
  // A value longer than this goes to the file's buffer directly; shorter ones
  // always fit the row buffer once it is emptied.
  static constexpr size_t kLongValue = 1000;

  // Room for `size` more bytes in the row buffer.
  char* Room(size_t size) {
    if (static_cast<size_t>(bytes_ + sizeof bytes_ - end_) < size) Spill();
    return end_;
  }

  // Moves what the row buffer holds to the file's buffer.
  void Spill() {
    if (end_ == bytes_) return;
    file_.Buffer().append(bytes_, static_cast<size_t>(end_ - bytes_));
    end_ = bytes_;
  }

  MidRow& LongText(std::string_view text) {
    Spill();
    std::string& row = file_.Buffer();
    if (!first_) row.push_back(',');
    first_ = false;
    row.push_back('"');
    for (size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
      row.append(text.substr(0, quote + 1));
      row.push_back('"');
      text.remove_prefix(quote + 1);
    }
    row.append(text);
    row.push_back('"');
    return *this;
  }

  OutputFile& file_;
  bool first_ = true;
  char bytes_[2 * kLongValue + 64];
  char* end_ = bytes_;
};

}  // namespace velmaran
