/*
 * Draws one list or legend sample per call: a line or a filled box, plus a frame when the item
 * state has SampleSelected. Each function takes its painter from the context, drawing nothing
 * without one, and the overloads without a context use the calling thread's current one. Outlines
 * and frames come from DrawFrame, which fills four bands rather than stroking.
 */
#include "drawing/PatternSamples.h"

#include <QPainter>

#include <algorithm>

#include "core/WinColor.h"
#include "drawing/Patterns.h"
#include "drawing/RenderContext.h"

namespace {

// A frame of the given width just inside Rect.
void DrawFrame(QPainter& p, const QRect& rect, int width, uint32_t color) {
  if (width < 1) return;
  const QColor c = ColorFromWin(color);
  // The band width is limited to the rect, so a wide frame on a small rect fills it instead of
  // spilling out; e.g. width 8 on a 10 x 6 rect gives 6.
  const int w = std::min({width, rect.width(), rect.height()});
  p.fillRect(rect.left(), rect.top(), rect.width(), w, c);
  // QRect::bottom() is top + height - 1, so this band starts at the last w rows and ends on the
  // rect's last row.
  p.fillRect(rect.left(), rect.bottom() - w + 1, rect.width(), w, c);
  p.fillRect(rect.left(), rect.top(), w, rect.height(), c);
  p.fillRect(rect.right() - w + 1, rect.top(), w, rect.height(), c);
}

}  // namespace

void DrawLinePattern(TRenderContext& context, int index, uint32_t color, const QRect& rect, int inset, int penWidth,
                     int scale, uint32_t state, int frameWidth) {
  QPainter* p = context.ActivePainter();
  if (!p) return;
  QPen pen = PatternPen(index, ColorFromWin(color), penWidth);
  // Only dashed patterns are stretched; solid and empty pens have no dash list, and a scale of 1
  // or less leaves the dashes as PatternPen made them.
  if (pen.style() == Qt::CustomDashLine && scale > 1) {
    QList<qreal> dashes = pen.dashPattern();
    for (qreal& d : dashes) d *= scale;
    pen.setDashPattern(dashes);
  }
  p->setPen(pen);
  const int y = rect.top() + rect.height() / 2;
  p->drawLine(rect.left() + inset, y, rect.right() - inset, y);
  // The frame colour is the context options' pen colour, not the sample's colour.
  if (state & SampleSelected) DrawFrame(*p, rect, frameWidth, context.Options().PenColor);
}

void DrawFillPattern(TRenderContext& context, int index, uint32_t fore, uint32_t back, int inset, int outlineWidth,
                     int scale, uint32_t state, int frameWidth, const QRect& rect, uint32_t frameColor) {
  QPainter* p = context.ActivePainter();
  if (!p) return;
  // An empty box skips fill and outline, yet a selected item still gets its frame along the full
  // rect.
  const QRect box = rect.adjusted(inset, inset, -inset, -inset);
  if (!box.isEmpty()) {
    // The gaps always take Back here, because the brush is made opaque.
    p->fillRect(box, PatternBrush(index, ColorFromWin(fore), ColorFromWin(back), true, scale));
    if (outlineWidth > 0) DrawFrame(*p, box, outlineWidth, context.Options().PenColor);
  }
  if (state & SampleSelected) DrawFrame(*p, rect, frameWidth, frameColor);
}

void DrawLinePattern(int index, uint32_t color, const QRect& rect, int inset, int penWidth, int scale, uint32_t state,
                     int frameWidth) {
  DrawLinePattern(CurrentRenderContext(), index, color, rect, inset, penWidth, scale, state, frameWidth);
}

void DrawFillPattern(int index, uint32_t fore, uint32_t back, int inset, int outlineWidth, int scale, uint32_t state,
                     int frameWidth, const QRect& rect, uint32_t frameColor) {
  DrawFillPattern(CurrentRenderContext(), index, fore, back, inset, outlineWidth, scale, state, frameWidth, rect,
                  frameColor);
}
