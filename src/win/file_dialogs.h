#pragma once
// The two file dialogs of the window: Windows' own, with the places bar.
#include <optional>
#include <string>

#include "win/windows_api.h"
#include "window/window_view.h"

namespace velmaran::win {

// The open dialog listing the filter's files ("hed file (*.hed)"); the chosen
// file (UTF-8), or nullopt when the user cancelled.
std::optional<std::string> ChooseFileToOpen(HWND owner, const window::FileFilter& filter);

// The save dialog listing every file, without a default extension and
// without asking before an existing file is chosen (the run overwrites).
std::optional<std::string> ChooseFileToSave(HWND owner);

}  // namespace velmaran::win
