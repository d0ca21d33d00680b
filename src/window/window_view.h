#pragma once
// What the window's logic asks of a window toolkit: the front ends (Qt,
// Win32) implement it with their widgets, the tests with a recording fake.
// Texts are UTF-8; every call but Post comes on the window's thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "window/comparison_form.h"
#include "window/file_filter.h"
#include "window/form_layout.h"

namespace velmaran::window {

class WindowView {
 public:
  virtual ~WindowView() = default;

  virtual std::string HeaderName() const = 0;
  virtual std::string WorkspaceName() const = 0;
  virtual void SetHeaderName(std::string_view name) = 0;
  virtual void SetWorkspaceName(std::string_view name) = 0;

  // The open dialog and the save dialog (no default extension), both with
  // the places bar, listing the filter's files or, as the user chooses,
  // every file (kEveryFileFilter). The chosen file, or nullopt when the user
  // cancelled.
  virtual std::optional<std::string> ChooseFileToOpen(const FileFilter& filter) = 0;
  virtual std::optional<std::string> ChooseFileToSave(const FileFilter& filter) = 0;

  // The comparison form (window/comparison_form.h), modal over the window,
  // its boxes filled with the names given. The names as the user left them
  // when they pressed 比較, or nullopt when they cancelled. Its 参照 buttons
  // show the dialogs above with the filters of ComparisonBrowseOf.
  virtual std::optional<ComparisonChoice> ChooseComparison(const ComparisonChoice& shown) = 0;

  // Enables or disables one control.
  virtual void SetEnabled(FormControl control, bool enabled) = 0;
  // A button's caption in place of its designed one.
  virtual void SetButtonCaption(FormControl control, std::string_view caption) = 0;
  // The log cannot be typed in while a run adds to it; it still scrolls.
  virtual void SetLogReadOnly(bool readOnly) = 0;
  // Shows the run panel at the place given (in form pixels), above every
  // other control, or hides it.
  virtual void ShowRunPanel(const FormRect& place) = 0;
  virtual void HideRunPanel() = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  // The log: empties it (no line left, not even an empty one), replaces its
  // first line, adds a line at its end (the first line of an empty log).
  virtual void ClearLog() = 0;
  virtual void ReplaceFirstLogLine(std::string_view line) = 0;
  virtual void AddLogLine(std::string_view line) = 0;
  // A warning of the run (the line begins with its mark): in the log, and
  // where nobody sees the window, wherever else the front end says it.
  virtual void AddLogWarning(std::string_view line) { AddLogLine(line); }

  // The busy cursor over the whole program.
  virtual void SetBusyCursor(bool busy) = 0;
  // A message box titled "velmaran" with an OK button, plain text; returns
  // when the user has closed it.
  virtual void ShowMessage(std::string_view message) = 0;
  // A question box titled "velmaran" with the buttons はい and いいえ; true
  // when the user chose はい.
  virtual bool AskYesNo(std::string_view question) = 0;
  // Shows the buttons of a run's result (window/form_layout.h, kResultButtons)
  // with the log shortened to ResultLogPlace(), or hides them and gives the
  // log its designed place.
  virtual void ShowResultButtons(bool shown) = 0;
  // Opens a file or a folder as the desktop would on a double click.
  virtual void OpenWithDesktop(const std::string& utf8Path) = 0;
  // Draws what has changed now, before the window's thread goes on.
  virtual void Repaint() = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;

  // Runs the task on the window's thread, after what is already waiting
  // there; tasks posted from one thread run in the order posted. May be
  // called from any thread.
  virtual void Post(std::function<void()> task) = 0;
};

// The title of the message boxes.
inline constexpr std::string_view kMessageTitle = "velmaran";

}  // namespace velmaran::window
