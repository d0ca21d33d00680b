#pragma once
// The small form in which the user names two deliveries of a district to
// compare: the header file of the one first delivered and of the corrected
// one, the report to write (its format by its extension; without one the
// changes are listed in the window's log) and the correction request it
// answers (the CSV of a check report). Opened by the window's 比較 button,
// modal over it; every front end builds it from these tables, as it builds
// the window from form_layout.h.
#include <span>
#include <string>
#include <string_view>

#include "window/file_filter.h"
#include "window/form_layout.h"

namespace velmaran::window {

enum class ComparisonControl {
  OldLabel,
  OldName,
  OldBrowseButton,
  NewLabel,
  NewName,
  NewBrowseButton,
  ReportLabel,
  ReportName,
  ReportBrowseButton,
  RequestLabel,
  RequestName,
  RequestBrowseButton,
  CompareButton,  // the default button: the form closes and the comparison starts
  CancelButton,
};
inline constexpr size_t kComparisonControlCount = static_cast<size_t>(ComparisonControl::CancelButton) + 1;

struct ComparisonControlLayout {
  ComparisonControl control;
  ControlKind kind;  // a label, a name box or a button
  std::string_view objectName;
  FormRect place;            // pixels at 96 dots per inch, in the form's client area
  std::string_view caption;  // UTF-8; empty for the boxes
};

// Every control, in the order the tab key visits them (the labels skipped).
std::span<const ComparisonControlLayout> ComparisonFormControls();
const ComparisonControlLayout& LayoutOf(ComparisonControl control);

inline constexpr std::string_view kComparisonFormObjectName = "CompareForm";
inline constexpr std::string_view kComparisonFormCaption = "納品を比べる";
inline constexpr int kComparisonClientWidth = 491;
inline constexpr int kComparisonClientHeight = 273;

// What the four boxes hold (UTF-8): the window keeps it from one comparison
// to the next.
struct ComparisonChoice {
  std::string oldHeader;
  std::string newHeader;
  std::string report;     // empty: no report
  std::string requested;  // empty: no correction request
  friend bool operator==(const ComparisonChoice&, const ComparisonChoice&) = default;
};

// The box's name in the choice; null for a control that is no name box.
std::string* NameOf(ComparisonChoice& choice, ComparisonControl nameBox);

// A 参照 button: the box its dialog fills, which dialog, and its filter.
struct ComparisonBrowse {
  ComparisonControl button;
  ComparisonControl nameBox;
  bool saveDialog;  // the report is written: the save dialog, without a default extension
  FileFilter filter;
};
std::span<const ComparisonBrowse> ComparisonBrowses();

}  // namespace velmaran::window
