#include "gui/window_fonts.h"

namespace velmaran::gui {

const QStringList& WindowFontFamilies() {
  static const QStringList families = {
      QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),   QStringLiteral("Noto Sans CJK JP"),
      QStringLiteral("Noto Sans JP"),    QStringLiteral("IPAPGothic"),   QStringLiteral("IPAexGothic"),
      QStringLiteral("VL PGothic"),      QStringLiteral("TakaoPGothic"),
  };
  return families;
}

QFont WindowFont(int pixelSize) {
  QFont font;
  font.setFamilies(WindowFontFamilies());
  // With none of them installed, a sans-serif font that has the glyphs.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace velmaran::gui
