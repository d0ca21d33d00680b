#pragma once
// The two file dialogs of the window: Windows' own, with the places bar.
#include <optional>
#include <string>

#include "win/windows_api.h"
#include "window/window_view.h"

namespace velmaran::win {

// The open dialog listing the filter's files ("地区別情報ファイル (*.hed)"),
// or every file; the chosen file (UTF-8), or nullopt when the user cancelled.
std::optional<std::string> ChooseFileToOpen(HWND owner, const window::FileFilter& filter);

// The save dialog listing the filter's files or every file, without a
// default extension (the run adds .wor) and without asking before an
// existing file is chosen (the run overwrites).
std::optional<std::string> ChooseFileToSave(HWND owner, const window::FileFilter& filter);

}  // namespace velmaran::win
