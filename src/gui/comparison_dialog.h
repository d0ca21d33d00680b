#pragma once
// The comparison form (window/comparison_form.h) with Qt widgets: a dialog,
// modal over the window, whose 参照 buttons show the window's file dialogs.
// The widgets keep the form's object names, which the tests look for.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "window/comparison_form.h"

namespace velmaran::gui {

// Shows a file dialog with the filter (the save dialog when save is true);
// the chosen file (UTF-8) or nullopt.
using BrowseFunction = std::function<std::optional<std::string>(const window::FileFilter& filter, bool save)>;

class ComparisonDialog : public QDialog {
 public:
  ComparisonDialog(QWidget* parent, BrowseFunction browse);

  void SetChoice(const window::ComparisonChoice& choice);
  window::ComparisonChoice Choice() const;
  QWidget* Control(window::ComparisonControl control) const;

 private:
  std::array<QWidget*, window::kComparisonControlCount> widgets_{};
  BrowseFunction browse_;
};

}  // namespace velmaran::gui
