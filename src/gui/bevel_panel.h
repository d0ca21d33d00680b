#pragma once
// A panel with a centred caption, a lowered outer and a raised inner bevel.
#include <QLabel>

namespace velmaran::gui {

class BevelPanel : public QLabel {
 public:
  explicit BevelPanel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmaran::gui
