#pragma once
// A code-to-label table built once from UTF-8 labels: the labels are turned
// into code page 932 on construction, and a lookup is one index with no
// allocation, so it can sit in the per-record path.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/cp932.h"

namespace velmaran::codes {

class LabelTable {
 public:
  struct Entry {
    int32_t code;  // 0 or more
    std::string_view utf8Label;
  };

  LabelTable(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
      const auto index = static_cast<size_t>(entry.code);
      if (index >= labels_.size()) labels_.resize(index + 1);
      labels_[index] = toolkit::Sjis(entry.utf8Label);
    }
  }

  // The label of a code; the empty text for a code without one, including
  // every negative code and every code past the last entry.
  const std::string& Label(int32_t code) const {
    static const std::string kNoLabel;
    if (code < 0 || static_cast<size_t>(code) >= labels_.size()) return kNoLabel;
    return labels_[static_cast<size_t>(code)];
  }

 private:
  std::vector<std::string> labels_;
};

}  // namespace velmaran::codes
