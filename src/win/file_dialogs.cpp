#include "win/file_dialogs.h"

#include <vector>

#include "win/wide_text.h"

namespace velmaran::win {
namespace {

// Room for the long names Windows allows.
constexpr size_t kNameCapacity = 32768;

// The current folder stays where it is, so that a name typed later without
// a folder means the same file as before.
constexpr DWORD kCommonFlags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;

std::optional<std::string> Choose(HWND owner, const std::wstring& filter, DWORD flags, bool save) {
  std::vector<wchar_t> name(kNameCapacity, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.Flags = kCommonFlags | flags;
  if (!(save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog))) return std::nullopt;
  return Utf8(name.data());
}

// "description (pattern)" NUL "pattern" NUL for each entry, then "すべてのファイル (*.*)";
// the list ends with a second NUL, which the string's own gives. Windows
// matches patterns whatever the letter case.
std::wstring FilterEntries(const window::FileFilter& filter) {
  std::wstring entries;
  for (const window::FileFilter& entry : {filter, window::kEveryFileFilter}) {
    entries += Wide(entry.description) + L" (" + Wide(entry.pattern) + L")";
    entries.push_back(L'\0');
    entries += Wide(entry.pattern);
    entries.push_back(L'\0');
  }
  return entries;
}

}  // namespace

std::optional<std::string> ChooseFileToOpen(HWND owner, const window::FileFilter& filter) {
  return Choose(owner, FilterEntries(filter), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, false);
}

std::optional<std::string> ChooseFileToSave(HWND owner, const window::FileFilter& filter) {
  return Choose(owner, FilterEntries(filter), 0, true);
}

}  // namespace velmaran::win
