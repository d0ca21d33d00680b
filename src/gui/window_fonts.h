#pragma once
// The window's font: "ＭＳ Ｐゴシック" where it is installed, else the first
// installed Japanese sans-serif font of a short list.
#include <QFont>
#include <QStringList>

namespace velmaran::gui {

// The families in the order they are tried.
const QStringList& WindowFontFamilies();

// The window's font at a height of pixelSize pixels.
QFont WindowFont(int pixelSize);

}  // namespace velmaran::gui
