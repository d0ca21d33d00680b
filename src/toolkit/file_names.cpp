#include "toolkit/file_names.h"

#include "platform/file_system.h"

namespace velmaran::toolkit {
namespace {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

size_t DriveLength(std::string_view name, const NameSyntax& syntax) {
  return syntax.drives && name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':' ? 2 : 0;
}

// Where the file part begins: after the last separator or the drive. The
// bytes are read as characters from the front, so the second byte of a
// double-byte character is never taken for a separator.
size_t FilePartStart(std::string_view name, const NameSyntax& syntax) {
  size_t start = DriveLength(name, syntax);
  for (size_t i = start; i < name.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(name[i]))) {
      ++i;
    } else if (syntax.separators.find(name[i]) != std::string_view::npos) {
      start = i + 1;
    }
  }
  return start;
}

size_t ExtensionStart(std::string_view name, const NameSyntax& syntax) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < FilePartStart(name, syntax)) return name.size();
  return dot;
}

}  // namespace

const NameSyntax& NativeNameSyntax() {
  return platform::kWindowsFileNames ? kWindowsNameSyntax : kPosixNameSyntax;
}

std::string RemoveExtension(std::string_view name, const NameSyntax& syntax) {
  return std::string(name.substr(0, ExtensionStart(name, syntax)));
}

std::string ReplaceExtension(std::string_view name, std::string_view extension, const NameSyntax& syntax) {
  return RemoveExtension(name, syntax) + std::string(extension);
}

std::string FilePart(std::string_view name, const NameSyntax& syntax) {
  return std::string(name.substr(FilePartStart(name, syntax)));
}

std::string FolderPart(std::string_view name, const NameSyntax& syntax) {
  return std::string(name.substr(0, FilePartStart(name, syntax)));
}

std::string JoinFileName(std::string_view folder, std::string_view name, const NameSyntax& syntax) {
  std::string joined(folder);
  // The folder ends in a separator exactly when it is its own folder part.
  if (!folder.empty() && FilePartStart(folder, syntax) != folder.size())
    joined.push_back(syntax.separators[0]);
  return joined.append(name);
}

}  // namespace velmaran::toolkit
