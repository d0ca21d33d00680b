#pragma once
// The form the window draws, the same in every front end: each control's
// name, kind, place and size in pixels at 96 dots per inch, its caption, the
// tab order, the fonts and the colours. The front ends build their widgets
// from these tables and keep the object names, which the tests look for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmaran::window {

struct FormRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const FormRect&, const FormRect&) = default;
};

// The controls, named for what they do.
enum class FormControl {
  HeaderLabel,
  HeaderName,
  HeaderBrowseButton,
  WorkspaceLabel,
  WorkspaceBrowseButton,
  WorkspaceName,
  QuitButton,
  RunButton,
  Log,
  StatusBar,
  RunPanel,
  // Shown under the log once an interactive run has succeeded.
  OpenFolderButton,
  OpenReportButton,
  CloseButton,
  // Opens the comparison form (window/comparison_form.h).
  CompareButton,
};
inline constexpr size_t kFormControlCount = static_cast<size_t>(FormControl::CompareButton) + 1;

enum class ControlKind { Label, NameBox, Button, LogBox, StatusBar, Panel };

struct ControlLayout {
  FormControl control;
  ControlKind kind;
  std::string_view objectName;  // the form's name: "Button3", "Memo1", ...
  FormRect place;
  std::string_view caption;  // UTF-8; empty for the boxes
};

// Every control, in the order the form declares them.
std::span<const ControlLayout> FormControls();

const ControlLayout& LayoutOf(FormControl control);

// The order the tab key visits the controls in.
std::span<const FormControl> TabOrder();

// Whether the control is shown when the window opens: all but the run panel
// and the buttons of a run's result.
bool ShownAtStart(FormControl control);

// The controls shown with a run's result, and the log's place meanwhile: it
// makes room for them above the status bar.
inline constexpr FormControl kResultButtons[] = {FormControl::OpenFolderButton, FormControl::OpenReportButton,
                                                 FormControl::CloseButton};
FormRect ResultLogPlace();

inline constexpr std::string_view kFormObjectName = "Velmaran";
inline constexpr std::string_view kFormCaption =
    "地籍フォーマット２０００データをＭａｐＩｎｆｏ　ＭＩＦへ変換する";
// Added to the caption while an unattended run works.
inline constexpr std::string_view kUnattendedCaptionSuffix = " 実行中";

// The window's outer place; its client area, inside its borders and caption.
inline constexpr int kFormLeft = 212;
inline constexpr int kFormTop = 118;
inline constexpr int kClientWidth = 583;
inline constexpr int kClientHeight = 389;

// "ＭＳ Ｐゴシック" (Shift-JIS character set) is on every Japanese Windows;
// elsewhere the front end falls back to an installed Japanese font.
inline constexpr std::string_view kFontFamily = "ＭＳ Ｐゴシック";
inline constexpr int kFontPixels = 12;
inline constexpr int kPanelFontPixels = 37;

struct FormColour {
  uint8_t red, green, blue;
};
inline constexpr FormColour kPanelColour{0, 128, 128};  // teal
inline constexpr FormColour kPanelTextColour{255, 255, 255};

// Where the run panel goes during an unattended run: over everything above
// the log, the full width of the client area.
FormRect UnattendedPanelPlace();

}  // namespace velmaran::window
