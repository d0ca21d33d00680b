#include "toolkit/sibling_files.h"

#include <algorithm>
#include <string_view>

#include "platform/folder_listing.h"
#include "toolkit/file_name_text.h"
#include "toolkit/file_names.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compared in the names' UTF-8 form, where a byte below 0x80 is always a
// character of its own, so no byte of a double-byte character is folded.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The name text of a name the folder gave: the inverse of NativePath. A name
// that is not UTF-8 (another system's bytes) is kept as it is.
std::string Cp932Name(const std::string& nativeName) {
  try {
    return NameText(nativeName);
  } catch (const RunError&) {
    return nativeName;
  }
}

}  // namespace

FoundFile FindIgnoringCase(const std::string& cp932Path) {
  const std::string folder = FolderPart(cp932Path);
  const std::string wanted = NativePath(FilePart(cp932Path));
  std::vector<std::string> entries;
  platform::SystemError ignored;
  if (!platform::ListFolder(NativePath(folder), entries, ignored)) return {cp932Path, {}};

  std::vector<std::string> matches;
  for (std::string& entry : entries) {
    if (SameIgnoringCase(entry, wanted)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());
  auto taken = std::find(matches.begin(), matches.end(), wanted);
  if (taken == matches.end()) taken = matches.begin();

  FoundFile found{folder + Cp932Name(*taken), {}};
  for (auto match = matches.begin(); match != matches.end(); ++match) {
    if (match != taken) found.others.push_back(Cp932Name(*match));
  }
  return found;
}

}  // namespace velmaran::toolkit
