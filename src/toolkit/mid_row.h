#pragma once
// Builds one attribute row of a .mid file: values separated by ",", text
// values between double quotes, numbers bare.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/number_format.h"
#include "toolkit/output_file.h"

namespace velmaran::toolkit {

class MidRow {
 public:
  explicit MidRow(OutputFile& file) : file_(file), out_(file.Buffer()), start_(out_.size()) {}
  // A row left before End (the run stopped inside it) is taken back out of
  // the buffer, so that a stopped run leaves no half row in the file.
  ~MidRow() {
    if (!ended_) out_.resize(start_);
  }
  MidRow(const MidRow&) = delete;
  MidRow& operator=(const MidRow&) = delete;

  // A text value. A double quote inside the text is doubled, so that readers
  // get back exactly the input's text.
  MidRow& Text(std::string_view text) {
    Separate();
    out_.push_back('"');
    for (size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
      out_.append(text.substr(0, quote + 1));
      out_.push_back('"');
      text.remove_prefix(quote + 1);
    }
    out_.append(text);
    out_.push_back('"');
    return *this;
  }

  // A value written exactly as given (a field passed through, or a number).
  // A field that holds a double quote is written as a text instead, so that
  // the quote cannot open a text that swallows the values after it.
  MidRow& Bare(std::string_view text) {
    if (text.find('"') != std::string_view::npos) return Text(text);
    Separate();
    out_.append(text);
    return *this;
  }

  MidRow& Int(int64_t value) {
    Separate();
    AppendInt(out_, value);
    return *this;
  }

  // A value in thousandths with three decimals, right-aligned in the width.
  MidRow& Milli(int64_t milli, int width) {
    Separate();
    AppendMilli(out_, milli, width);
    return *this;
  }

  // Ends the row with its line break.
  void End() {
    ended_ = true;
    file_.EndLine();
  }

 private:
  void Separate() {
    if (!first_) out_.push_back(',');
    first_ = false;
  }

  OutputFile& file_;
  std::string& out_;
  size_t start_;  // where the row begins in the buffer, which is flushed only at line ends
  bool first_ = true;
  bool ended_ = false;
};

}  // namespace velmaran::toolkit
