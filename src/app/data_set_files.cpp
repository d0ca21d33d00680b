/*
 * Builds the list of a data set's files: each conversion step's extension is spelled in upper case
 * when the header name's own extension is upper case, and inputBase plus that spelling is looked
 * up with a search that ignores case. The entries are filled once, in the constructor, and the
 * other methods only read them. Path finds an extension's path by a linear search of the entries.
 * CaseClashes makes one warning for each entry whose search also met other names.
 */
#include "app/data_set_files.h"

#include <algorithm>

#include "app/conversion_steps.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"

namespace velmaran::app {
namespace {

// True when the extension has letters and all of them are upper-case.
bool IsUpperCase(std::string_view extension) {
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  // An extension with no letters, such as an empty one or ".1", gives false, so the lower-case
  // spelling is used.
  return std::any_of(extension.begin(), extension.end(), isUpper) &&
         std::none_of(extension.begin(), extension.end(), isLower);
}

std::string ToUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Only ASCII letters change; any other byte, including a code page 932 byte, stays as it is.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

DataSetFiles::DataSetFiles(const std::string& inputBase, std::string_view headerName) {
  const std::string named = toolkit::FilePart(headerName);
  // The tested extension is the bytes left after the name without its extension: for "MIHON.HED"
  // with "MIHON" left by RemoveExtension, ".HED" is tested and is upper case.
  const bool upper = IsUpperCase(std::string_view(named).substr(toolkit::RemoveExtension(named).size()));
  for (const ConversionStep& step : ConversionSteps()) {
    const std::string spelled = upper ? ToUpperCase(step.extension) : std::string(step.extension);
    // The key stays the step's own extension, so Path is asked with it whatever spelling was
    // searched.
    entries_.push_back({step.extension, toolkit::FindIgnoringCase(inputBase + spelled)});
  }
}

const std::string& DataSetFiles::Path(std::string_view extension) const {
  // A function-local static lets an extension that is not in the list still get a reference that
  // stays valid after the return.
  static const std::string none;
  for (const Entry& entry : entries_) {
    if (entry.extension == extension) return entry.file.path;
  }
  return none;
}

std::vector<toolkit::UserText> DataSetFiles::CaseClashes() const {
  using toolkit::UserText;
  std::vector<UserText> warnings;
  for (const Entry& entry : entries_) {
    // An entry produces a warning only when its search met other names.
    if (entry.file.others.empty()) continue;
    const UserText read = UserText::FromName(toolkit::FilePart(entry.file.path));
    UserText warning = UserText::FromUtf8("大文字と小文字だけが違うファイルがあります: ") + read;
    for (const std::string& other : entry.file.others)
      warning += UserText::FromUtf8("、") + UserText::FromName(other);
    warning += UserText::FromUtf8("。") + read + UserText::FromUtf8(" を読みます");
    warnings.push_back(std::move(warning));
  }
  return warnings;
}

}  // namespace velmaran::app
