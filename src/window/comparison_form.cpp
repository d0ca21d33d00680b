/*
 * Holds the comparison form as constant tables: one layout row per control and one browse row per
 * 参照 button, handed out as spans so that every front end builds the same form from them. LayoutOf
 * finds a control's row by a linear search of the layout table. NameOf maps a name box to its
 * string in a ComparisonChoice, so a front end can copy each box's text into and out of the choice
 * that the controller keeps between comparisons.
 */
#include "window/comparison_form.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace velmaran::window {
namespace {

using C = ComparisonControl;

// Rows as the window's: a label, its 参照 button at the right, the box below.
// Button captions hold ideographic spaces (U+3000).
constexpr ComparisonControlLayout kControls[] = {
    {C::OldLabel, ControlKind::Label, "lOld", {8, 8, 168, 12}, "先の納品の地区別情報ファイル"},
    {C::OldName, ControlKind::NameBox, "eOldName", {8, 32, 473, 20}, ""},
    {C::OldBrowseButton, ControlKind::Button, "bOldBrowse", {408, 8, 75, 25}, "参　照"},
    {C::NewLabel, ControlKind::Label, "lNew", {8, 64, 180, 12}, "直した納品の地区別情報ファイル"},
    {C::NewName, ControlKind::NameBox, "eNewName", {8, 88, 473, 20}, ""},
    {C::NewBrowseButton, ControlKind::Button, "bNewBrowse", {408, 64, 75, 25}, "参　照"},
    {C::ReportLabel,
     ControlKind::Label,
     "lReport",
     {8, 120, 276, 12},
     "報告書（なくてもよい。形式は拡張子で .html .xlsx .csv .json）"},
    {C::ReportName, ControlKind::NameBox, "eReportName", {8, 144, 473, 20}, ""},
    {C::ReportBrowseButton, ControlKind::Button, "bReportBrowse", {408, 120, 75, 25}, "参　照"},
    {C::RequestLabel,
     ControlKind::Label,
     "lRequest",
     {8, 176, 228, 12},
     "補正指示（なくてもよい。検査結果の CSV）"},
    {C::RequestName, ControlKind::NameBox, "eRequestName", {8, 200, 473, 20}, ""},
    {C::RequestBrowseButton, ControlKind::Button, "bRequestBrowse", {408, 176, 75, 25}, "参　照"},
    {C::CompareButton, ControlKind::Button, "bStartCompare", {320, 240, 75, 25}, "比　較"},
    {C::CancelButton, ControlKind::Button, "bCancel", {408, 240, 75, 25}, "キャンセル"},
};
// The check counts rows only. A duplicated row that takes the place of a missing control still
// passes, and LayoutOf would then throw for the missing one.
static_assert(std::size(kControls) == kComparisonControlCount);

// The third field is saveDialog. Only the report's button opens the save dialog; the two headers
// and the request are chosen with the open dialog.
constexpr ComparisonBrowse kBrowses[] = {
    {C::OldBrowseButton, C::OldName, false, {"地区別情報ファイル", "*.hed"}},
    {C::NewBrowseButton, C::NewName, false, {"地区別情報ファイル", "*.hed"}},
    {C::ReportBrowseButton, C::ReportName, true, {"報告書", "*.html;*.htm;*.xlsx;*.csv;*.json"}},
    {C::RequestBrowseButton, C::RequestName, false, {"検査結果の CSV", "*.csv"}},
};

}  // namespace

std::span<const ComparisonControlLayout> ComparisonFormControls() { return kControls; }

const ComparisonControlLayout& LayoutOf(ComparisonControl control) {
  // Searches the fourteen rows in order and returns the first row whose control matches, so the
  // table's order decides if a control ever had two rows.
  const auto* found =
      std::find_if(std::begin(kControls), std::end(kControls),
                   [control](const ComparisonControlLayout& layout) { return layout.control == control; });
  // Reached only when a control has no row. The reference returned points into the static table
  // and stays valid for the whole program.
  if (found == std::end(kControls)) throw std::logic_error("a comparison control without a layout");
  return *found;
}

// The pointer points into the caller's choice and is valid only as long as that choice lives.
// Labels and buttons give null, so a caller must check before writing through it.
std::string* NameOf(ComparisonChoice& choice, ComparisonControl nameBox) {
  switch (nameBox) {
    case C::OldName: return &choice.oldHeader;
    case C::NewName: return &choice.newHeader;
    case C::ReportName: return &choice.report;
    case C::RequestName: return &choice.requested;
    default: return nullptr;
  }
}

std::span<const ComparisonBrowse> ComparisonBrowses() { return kBrowses; }

}  // namespace velmaran::window
