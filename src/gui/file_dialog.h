#pragma once
// The two file dialogs of the window, behind a small interface so that the
// tests can answer them without showing a dialog of the platform.
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace velmaran::gui {

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Filter entries as "description|pattern|description|pattern..."; empty lists every file.
  virtual void SetFilter(const QString& filter) = 0;
  // Shows the dialog; true when the user chose a file, false when cancelled.
  virtual bool Execute() = 0;
  // The chosen file, after Execute returned true.
  virtual QString FileName() const = 0;
};

// "hed file|*.hed" -> {"hed file (*.hed)"}; patterns separated by ";" in an
// entry are separated by blanks in the Qt form.
QStringList QtNameFilters(const QString& filter);

// A QFileDialog with the places bar on the left, owned by the parent widget.
class PlatformFileDialog : public FileDialog {
 public:
  enum class Purpose { Open, Save };
  PlatformFileDialog(QWidget* parent, Purpose purpose, const QString& objectName);
  // The dialog belongs to its parent widget; two objects must not share it.
  PlatformFileDialog(const PlatformFileDialog&) = delete;
  PlatformFileDialog& operator=(const PlatformFileDialog&) = delete;

  void SetFilter(const QString& filter) override;
  bool Execute() override;
  QString FileName() const override;

 private:
  QFileDialog* dialog_;
};

}  // namespace velmaran::gui
