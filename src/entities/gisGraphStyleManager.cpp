/*
 * Implements the font handling shared by the text and symbol style objects, and the step that puts
 * a text style onto a painter. The template's out-of-line members are instantiated here for the
 * two record types.
 */
#include "entities/gisGraphStyleManager.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <limits>

template <class Rec>
void TFontStyleOption<Rec>::SetFontSize(int points) {
  // Out-of-range sizes saturate: 40000 is stored as 32767 and -40000 as -32768.
  FData.FontSize = static_cast<int16_t>(
      std::clamp<int>(points, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

template <class Rec>
QFont TFontStyleOption<Rec>::Font() const {
  QFont font(QString::fromStdString(FontName()));
  if (FData.FontSize > 0)
    font.setPointSize(FData.FontSize);
  else if (FData.FontSize < 0)
    font.setPixelSize(-FData.FontSize);
  font.setBold(fBold());
  font.setItalic(fItalic());
  font.setUnderline(fUnderline());
  font.setStrikeOut(fStrikeOut());
  return font;
}

template class TFontStyleOption<TTextStyleRec>;
template class TFontStyleOption<TSymbolStyleRec>;

void TTextOption::ApplyTo(QPainter& canvas) const {
  canvas.setFont(Font());
  // The painter's current pen is copied so its width and style are kept and only the colour
  // changes.
  QPen pen = canvas.pen();
  pen.setColor(ColorFromWin(FontColor()));
  canvas.setPen(pen);
}
