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
  const int w = std::min({width, rect.width(), rect.height()});
  p.fillRect(rect.left(), rect.top(), rect.width(), w, c);
  p.fillRect(rect.left(), rect.bottom() - w + 1, rect.width(), w, c);
  p.fillRect(rect.left(), rect.top(), w, rect.height(), c);
  p.fillRect(rect.right() - w + 1, rect.top(), w, rect.height(), c);
}

}  // namespace

void DrawLinePattern(TRenderContext& Context, int Index, uint32_t Color, const QRect& Rect, int Inset, int PenWidth,
                     int Scale, uint32_t State, int FrameWidth) {
  QPainter* p = Context.ActivePainter();
  if (!p) return;
  QPen pen = PatternPen(Index, ColorFromWin(Color), PenWidth);
  if (pen.style() == Qt::CustomDashLine && Scale > 1) {
    QList<qreal> dashes = pen.dashPattern();
    for (qreal& d : dashes) d *= Scale;
    pen.setDashPattern(dashes);
  }
  p->setPen(pen);
  const int y = Rect.top() + Rect.height() / 2;
  p->drawLine(Rect.left() + Inset, y, Rect.right() - Inset, y);
  if (State & SampleSelected) DrawFrame(*p, Rect, FrameWidth, Context.Options().PenColor);
}

void DrawFillPattern(TRenderContext& Context, int Index, uint32_t Fore, uint32_t Back, int Inset, int OutlineWidth,
                     int Scale, uint32_t State, int FrameWidth, const QRect& Rect, uint32_t FrameColor) {
  QPainter* p = Context.ActivePainter();
  if (!p) return;
  const QRect box = Rect.adjusted(Inset, Inset, -Inset, -Inset);
  if (!box.isEmpty()) {
    p->fillRect(box, PatternBrush(Index, ColorFromWin(Fore), ColorFromWin(Back), true, Scale));
    if (OutlineWidth > 0) DrawFrame(*p, box, OutlineWidth, Context.Options().PenColor);
  }
  if (State & SampleSelected) DrawFrame(*p, Rect, FrameWidth, FrameColor);
}

void DrawLinePattern(int Index, uint32_t Color, const QRect& Rect, int Inset, int PenWidth, int Scale, uint32_t State,
                     int FrameWidth) {
  DrawLinePattern(CurrentRenderContext(), Index, Color, Rect, Inset, PenWidth, Scale, State, FrameWidth);
}

void DrawFillPattern(int Index, uint32_t Fore, uint32_t Back, int Inset, int OutlineWidth, int Scale, uint32_t State,
                     int FrameWidth, const QRect& Rect, uint32_t FrameColor) {
  DrawFillPattern(CurrentRenderContext(), Index, Fore, Back, Inset, OutlineWidth, Scale, State, FrameWidth, Rect,
                  FrameColor);
}
