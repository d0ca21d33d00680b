/*
 * Paints the label's text first, then two shade frames one bevel wide over its edges: a sunken
 * frame on the outer rectangle and a raised one just inside it.
 */
#include "gui/bevel_panel.h"

#include <qdrawutil.h>

#include <QPainter>

namespace velmaran::gui {

namespace {
constexpr int kBevelWidth = 1;
}  // namespace

BevelPanel::BevelPanel(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  // Both bevels lie inside the caption's margins.
  setContentsMargins(2 * kBevelWidth, 2 * kBevelWidth, 2 * kBevelWidth, 2 * kBevelWidth);
}

void BevelPanel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  QPainter painter(this);
  const QRect outer = rect();
  qDrawShadePanel(&painter, outer, palette(), /*sunken=*/true, kBevelWidth);
  // Inset by one bevel width so the raised frame starts where the sunken one ends.
  qDrawShadePanel(&painter, outer.adjusted(kBevelWidth, kBevelWidth, -kBevelWidth, -kBevelWidth), palette(),
                  /*sunken=*/false, kBevelWidth);
}

}  // namespace velmaran::gui
