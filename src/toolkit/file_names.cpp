#include "toolkit/file_names.h"

namespace velmaran {
namespace {

size_t ExtensionStart(std::string_view name) {
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return name.size();
  return dot;
}

}  // namespace

std::string RemoveExtension(std::string_view name) { return std::string(name.substr(0, ExtensionStart(name))); }

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  return RemoveExtension(name) + std::string(extension);
}

std::string FilePart(std::string_view name) {
  size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string FolderPart(std::string_view name) {
  size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

}  // namespace velmaran
