#pragma once
// The filter of a file dialog, as the window's logic asks for it.
#include <string_view>

namespace velmaran::window {

// One entry of a dialog's filter. Matching ignores the ASCII case of the
// pattern, as Windows does: "*.hed" also lists "MIHON.HED". Several
// patterns are separated by ";": "*.html;*.csv".
struct FileFilter {
  std::string_view description;  // "地区別情報ファイル"
  std::string_view pattern;      // "*.hed"
};

// The entry that follows the filter's in every dialog.
inline constexpr FileFilter kEveryFileFilter{"すべてのファイル", "*.*"};

}  // namespace velmaran::window
