/*
 * Holds the main form as constant tables: one layout row per control in declaration order, plus a
 * separate tab order. It derives from these rows the places that change during a run. LayoutOf
 * searches the layout table, and ShownAtStart, ResultLogPlace and UnattendedPanelPlace are
 * computed from the rows, so moving a control in kControls also moves every place that depends on
 * it.
 */
#include "window/form_layout.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace velmaran::window {
namespace {

// Button and panel captions hold ideographic spaces (U+3000).
constexpr ControlLayout kControls[] = {
    {FormControl::HeaderLabel,
     ControlKind::Label,
     "Label1",
     {8, 8, 217, 12},
     "地籍フォーマット２０００地区別情報ファイル"},
    {FormControl::HeaderName, ControlKind::NameBox, "eInName", {8, 32, 473, 20}, ""},
    {FormControl::HeaderBrowseButton, ControlKind::Button, "Button1", {408, 8, 75, 25}, "参　照"},
    {FormControl::WorkspaceLabel, ControlKind::Label, "Label2", {8, 64, 126, 12}, "MapInfoワークファイル名"},
    {FormControl::WorkspaceBrowseButton, ControlKind::Button, "Button2", {408, 64, 75, 25}, "参　照"},
    {FormControl::WorkspaceName, ControlKind::NameBox, "eOutName", {8, 88, 473, 20}, ""},
    {FormControl::QuitButton, ControlKind::Button, "Button4", {496, 24, 75, 25}, "中　断"},
    {FormControl::RunButton, ControlKind::Button, "Button3", {496, 80, 75, 25}, "実　行"},
    {FormControl::Log, ControlKind::LogBox, "Memo1", {8, 120, 561, 241}, ""},
    {FormControl::StatusBar, ControlKind::StatusBar, "StatusBar1", {0, 368, 583, 21}, ""},
    {FormControl::RunPanel, ControlKind::Panel, "pExec", {176, 144, 209, 121}, "変　換　中"},
    {FormControl::OpenFolderButton, ControlKind::Button, "bFolder", {8, 336, 129, 25}, "出力フォルダを開く"},
    {FormControl::OpenReportButton, ControlKind::Button, "bReport", {145, 336, 129, 25}, "検査結果を開く"},
    {FormControl::CloseButton, ControlKind::Button, "bClose", {496, 336, 75, 25}, "閉じる"},
    // Between 中断 and 実行, in the column of the form's buttons.
    {FormControl::CompareButton, ControlKind::Button, "bCompare", {496, 52, 75, 25}, "比　較"},
};

// Only the count is checked, so a duplicated row standing in for a missing one passes, and
// LayoutOf would then throw for the missing control.
static_assert(std::size(kControls) == kFormControlCount);

// Twelve controls: both labels and the status bar are left out, the workspace's button comes
// before its box, run comes before quit, and the run panel is last.
constexpr FormControl kTabOrder[] = {
    FormControl::HeaderName,
    FormControl::HeaderBrowseButton,
    FormControl::WorkspaceBrowseButton,
    FormControl::WorkspaceName,
    FormControl::RunButton,
    FormControl::QuitButton,
    FormControl::CompareButton,
    FormControl::Log,
    FormControl::OpenFolderButton,
    FormControl::OpenReportButton,
    FormControl::CloseButton,
    FormControl::RunPanel,
};

}  // namespace

std::span<const ControlLayout> FormControls() { return kControls; }

const ControlLayout& LayoutOf(FormControl control) {
  const auto* found =
      std::find_if(std::begin(kControls), std::end(kControls),
                   [control](const ControlLayout& layout) { return layout.control == control; });
  // Throws for a control with no row. The returned reference points into the static table.
  if (found == std::end(kControls)) throw std::logic_error("a form control without a layout");
  return *found;
}

std::span<const FormControl> TabOrder() { return kTabOrder; }

bool ShownAtStart(FormControl control) {
  // Hides the run panel and whatever is listed in kResultButtons, so adding a button to that list
  // also hides it at start.
  return control != FormControl::RunPanel &&
         std::find(std::begin(kResultButtons), std::end(kResultButtons), control) == std::end(kResultButtons);
}

FormRect ResultLogPlace() {
  const FormRect log = LayoutOf(FormControl::Log).place;
  // Keeps the log's left, top and width and ends it 6 pixels above the result buttons: 336 - 6 -
  // 120 gives a height of 210 instead of 241.
  return {log.left, log.top, log.width, LayoutOf(FormControl::CloseButton).place.top - 6 - log.top};
}

// The log's top is 120, so the panel covers 583 by 120 pixels from the client area's corner.
FormRect UnattendedPanelPlace() { return {0, 0, kClientWidth, LayoutOf(FormControl::Log).place.top}; }

}  // namespace velmaran::window
