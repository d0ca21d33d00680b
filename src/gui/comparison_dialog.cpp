/*
 * Builds the comparison dialog from the form's control table. Each row becomes a label, a line
 * edit or a push button at its designed place, stored by control index for Control. Browse buttons
 * fill their name boxes through the given browse function, Compare accepts and Cancel rejects.
 * SetChoice and Choice copy file names between a ComparisonChoice and the line edits that NameOf
 * links to its fields.
 */
#include "gui/comparison_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "gui/window_fonts.h"

namespace velmaran::gui {
namespace {

using window::ComparisonControl;
using window::ControlKind;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QWidget* ComparisonDialog::Control(window::ComparisonControl control) const {
  return widgets_[static_cast<size_t>(control)];
}

// CustomizeWindowHint limits the title bar to the hints listed with it.
ComparisonDialog::ComparisonDialog(QWidget* parent, BrowseFunction browse)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      browse_(std::move(browse)) {
  setObjectName(FromUtf8(window::kComparisonFormObjectName));
  setWindowTitle(FromUtf8(window::kComparisonFormCaption));
  setFont(WindowFont(window::kFontPixels));
  // The size is fixed because every control sits at a fixed designed position.
  setFixedSize(window::kComparisonClientWidth, window::kComparisonClientHeight);

  QWidget* previous = nullptr;
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    const QString caption = FromUtf8(layout.caption);
    QWidget* widget = nullptr;
    switch (layout.kind) {
      case ControlKind::Label: widget = new QLabel(caption, this); break;
      case ControlKind::NameBox: widget = new QLineEdit(this); break;
      // Any kind other than a label or a name box becomes a push button.
      default: widget = new QPushButton(caption, this); break;
    }
    widget->setObjectName(FromUtf8(layout.objectName));
    widget->setGeometry(layout.place.left, layout.place.top, layout.place.width, layout.place.height);
    // A label is as wide as its text, at least as designed.
    if (layout.kind == ControlKind::Label)
      widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
    // The table's order is the tab order.
    if (layout.kind != ControlKind::Label) {
      // Labels are left out of the tab chain; each other control follows the one before it in the
      // table.
      if (previous != nullptr) setTabOrder(previous, widget);
      previous = widget;
    }
    // widgets_ starts all null, so Control gives null for a control the table never lists.
    widgets_[static_cast<size_t>(layout.control)] = widget;
  }

  for (const window::ComparisonBrowse& row : window::ComparisonBrowses()) {
    // Relies on the table giving nameBox the name box kind and button a button kind, since both
    // casts are unchecked.
    auto* box = static_cast<QLineEdit*>(Control(row.nameBox));
    connect(static_cast<QPushButton*>(Control(row.button)), &QPushButton::clicked, this, [this, row, box] {
      // nullopt, as when the file dialog is cancelled, leaves the box unchanged.
      if (std::optional<std::string> file = browse_(row.filter, row.saveDialog))
        box->setText(QString::fromStdString(*file));
    });
  }
  auto* compareButton = static_cast<QPushButton*>(Control(ComparisonControl::CompareButton));
  // As the default button it is pressed by Enter in a name box.
  compareButton->setDefault(true);
  connect(compareButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(static_cast<QPushButton*>(Control(ComparisonControl::CancelButton)), &QPushButton::clicked, this,
          &QDialog::reject);
}

void ComparisonDialog::SetChoice(const window::ComparisonChoice& choice) {
  window::ComparisonChoice names = choice;
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    // NameOf gives null for a control that holds no file name, so only the name boxes are set.
    if (const std::string* name = window::NameOf(names, layout.control))
      static_cast<QLineEdit*>(Control(layout.control))->setText(QString::fromStdString(*name));
  }
}

window::ComparisonChoice ComparisonDialog::Choice() const {
  window::ComparisonChoice choice;
  for (const window::ComparisonControlLayout& layout : window::ComparisonFormControls()) {
    // A field with no control in the table keeps its default value.
    if (std::string* name = window::NameOf(choice, layout.control))
      *name = static_cast<QLineEdit*>(Control(layout.control))->text().toStdString();
  }
  return choice;
}

}  // namespace velmaran::gui
