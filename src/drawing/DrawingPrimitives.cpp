#include "drawing/DrawingPrimitives.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/WinColor.h"
#include "drawing/Patterns.h"

namespace {

// The options with the pen and brush made from them, rebuilt only when the
// fields they depend on change: callers set options once per element.
struct TDrawState {
  TdgtDCOptions Options;
  QPen Pen = PatternPen(SolidLinePattern, Qt::black, 1);
  QBrush Fill = QBrush(Qt::black);
  QBrush Back = QBrush(Qt::white);
  QBrush NoFill = QBrush(Qt::NoBrush);
  QPoint Position;
  QPainterPath Parts;  // reused for multi-part fills
};

TDrawState& State() {
  static TDrawState state;
  return state;
}

bool PenChanged(const TdgtDCOptions& a, const TdgtDCOptions& b) {
  return a.PenWidth != b.PenWidth || a.PenColor != b.PenColor || a.LineStyle != b.LineStyle;
}

bool FillChanged(const TdgtDCOptions& a, const TdgtDCOptions& b) {
  return a.FillColor != b.FillColor || a.BackColor != b.BackColor || a.FillPattern != b.FillPattern ||
         a.BackMode != b.BackMode;
}

// Selects the current pen and, for filled shapes, the fill into the painter.
QPainter* Prepare(bool filled) {
  TDrawState& s = State();
  QPainter* p = s.Options.Painter;
  if (!p || !p->isActive()) return nullptr;
  if (p->testRenderHint(QPainter::Antialiasing)) p->setRenderHint(QPainter::Antialiasing, false);
  p->setPen(s.Pen);
  p->setBrush(filled ? s.Fill : s.NoFill);
  const Qt::BGMode mode = s.Options.BackMode == 1 ? Qt::OpaqueMode : Qt::TransparentMode;
  if (p->backgroundMode() != mode) p->setBackgroundMode(mode);
  if (p->background() != s.Back) p->setBackground(s.Back);
  return p;
}

bool HasPen() { return State().Pen.style() != Qt::NoPen; }

// Draws the rectangle or ellipse filling the box [left, right) x [top,
// bottom). The outline path runs one pixel in from the right and bottom edge,
// so that a width-1 outline covers exactly the box. 64-bit edges keep far-off
// corners from overflowing.
void DrawBox(int64_t left, int64_t top, int64_t right, int64_t bottom, bool ellipse) {
  if (left == right || top == bottom) return;
  QPainter* p = Prepare(true);
  if (!p) return;
  const int64_t inset = HasPen() ? 1 : 0;
  const QRectF box(double(std::min(left, right)), double(std::min(top, bottom)),
                   double(std::llabs(right - left) - inset), double(std::llabs(bottom - top) - inset));
  if (ellipse)
    p->drawEllipse(box);
  else
    p->drawRect(box);
}

// Wide polylines in pieces of this many segments: Qt's wide-line rasteriser
// slows down on very long paths.
constexpr int PolylineBatch = 256;

// Solid square-capped segments, batched into drawLines calls.
void DrawSegments(QPainter& p, const QPoint* points, int count) {
  QLine lines[PolylineBatch];
  int n = 0;
  for (int i = 1; i < count; ++i) {
    lines[n++] = QLine(points[i - 1], points[i]);
    if (n == PolylineBatch || i == count - 1) {
      p.drawLines(lines, n);
      n = 0;
    }
  }
}

// Dashed wide polylines in pieces, each starting its dashes where the last
// piece left them.
void DrawDashedPieces(QPainter& p, const QPoint* points, int count) {
  QPen pen = State().Pen;
  double period = 0;
  for (qreal d : pen.dashPattern()) period += d;
  double offset = 0;
  for (int first = 0; first < count - 1; first += PolylineBatch) {
    const int n = std::min(PolylineBatch + 1, count - first);
    pen.setDashOffset(offset);
    p.setPen(pen);
    p.drawPolyline(points + first, n);
    for (int i = first + 1; i < first + n; ++i)
      offset += std::hypot(double(points[i].x() - points[i - 1].x()), double(points[i].y() - points[i - 1].y())) /
                pen.widthF();
    offset = std::fmod(offset, period);
  }
}

void StrokePolyline(QPainter& p, const QPoint* points, int count) {
  const QPen& pen = State().Pen;
  const bool wide = pen.width() > 1;
  if (wide && pen.style() == Qt::CustomDashLine)
    DrawDashedPieces(p, points, count);
  else if (wide && pen.style() == Qt::SolidLine && pen.capStyle() == Qt::SquareCap)
    DrawSegments(p, points, count);
  else
    p.drawPolyline(points, count);
}

void AddParts(QPainterPath& path, const QPoint* points, const int* counts, const uint8_t* closed,
              int partCount) {
  for (int i = 0; i < partCount; ++i) {
    const int n = std::max(counts[i], 0);
    if (n >= 2 && (!closed || closed[i])) {
      path.moveTo(points[0]);
      for (int k = 1; k < n; ++k) path.lineTo(points[k]);
      path.closeSubpath();
    }
    points += n;
  }
}

}  // namespace

void GetdgtDCOptions(TdgtDCOptions& Options) { Options = State().Options; }

void SetdgtDCOptions(const TdgtDCOptions& Options) {
  TDrawState& s = State();
  if (PenChanged(s.Options, Options))
    s.Pen = PatternPen(Options.LineStyle, ColorFromWin(Options.PenColor), Options.PenWidth);
  if (FillChanged(s.Options, Options)) {
    s.Fill = PatternBrush(Options.FillPattern, ColorFromWin(Options.FillColor), ColorFromWin(Options.BackColor),
                          Options.BackMode == 1);
    s.Back = QBrush(ColorFromWin(Options.BackColor));
  }
  s.Options = Options;
}

void dgtMoveTo(int x, int y) { State().Position = QPoint(x, y); }

void dgtLineTo(int x, int y) {
  TDrawState& s = State();
  const QPoint from = s.Position;
  s.Position = QPoint(x, y);
  if (QPainter* p = Prepare(false)) p->drawLine(from, s.Position);
}

void dgtLine(int x1, int y1, int x2, int y2) {
  dgtMoveTo(x1, y1);
  dgtLineTo(x2, y2);
}

void dgtRectangle1(int x1, int y1, int x2, int y2) { DrawBox(x1, y1, x2, y2, false); }

void dgtRectangle2(const QPoint& Corner1, const QPoint& Corner2) {
  DrawBox(std::min(Corner1.x(), Corner2.x()), std::min(Corner1.y(), Corner2.y()),
          int64_t(std::max(Corner1.x(), Corner2.x())) + 1, int64_t(std::max(Corner1.y(), Corner2.y())) + 1, false);
}

void dgtEllipse1(int x1, int y1, int x2, int y2) { DrawBox(x1, y1, x2, y2, true); }

void dgtTextOut(int x, int y, std::string_view Text) {
  QPainter* p = Prepare(false);
  if (!p || Text.empty()) return;
  const QFont saved = p->font();
  QFont font = saved;
  font.setStyleStrategy(QFont::NoAntialias);
  p->setFont(font);
  p->setPen(ColorFromWin(State().Options.PenColor));
  p->drawText(QPoint(x, y + p->fontMetrics().ascent()),
              QString::fromUtf8(Text.data(), qsizetype(Text.size())));
  p->setFont(saved);
}

void dgtPolyLine(const QPoint* Points, int Count) {
  if (!Points || Count < 2) return;
  if (QPainter* p = Prepare(false)) StrokePolyline(*p, Points, Count);
}

void dgtPolygon(const QPoint* Points, int Count) {
  if (!Points || Count < 2) return;
  if (QPainter* p = Prepare(true)) p->drawPolygon(Points, Count, Qt::OddEvenFill);
}

void dgtMultiPoints(const QPoint* Points, int Count) {
  if (!Points || Count < 1 || !HasPen()) return;
  QPainter* p = Prepare(false);
  if (!p) return;
  const TdgtDCOptions& o = State().Options;
  const int w = std::max<int>(o.PenWidth, 1);
  const QColor color = ColorFromWin(o.PenColor);
  for (int i = 0; i < Count; ++i)
    p->fillRect(QRectF(double(Points[i].x() - int64_t(w / 2)), double(Points[i].y() - int64_t(w / 2)), w, w), color);
}

void dgtPolyPolyline(const QPoint* Points, const int* Counts, int PartCount) {
  if (!Points || !Counts) return;
  QPainter* p = Prepare(false);
  if (!p) return;
  for (int i = 0; i < PartCount; ++i) {
    const int n = std::max(Counts[i], 0);
    if (n >= 2) StrokePolyline(*p, Points, n);
    Points += n;
  }
}

void dgtPolyPolygon(const QPoint* Points, const int* Counts, int PartCount) {
  dgtPolyPolygonAndLine(Points, Counts, nullptr, PartCount);
}

void dgtPolyPolygonAndLine(const QPoint* Points, const int* Counts, const uint8_t* Closed,
                           int PartCount) {
  if (!Points || !Counts) return;
  TDrawState& s = State();
  QPainter* p = Prepare(true);
  if (!p) return;
  s.Parts.clear();
  s.Parts.setFillRule(Qt::OddEvenFill);
  AddParts(s.Parts, Points, Counts, Closed, PartCount);
  if (!s.Parts.isEmpty()) p->drawPath(s.Parts);
  if (!Closed) return;
  p->setBrush(s.NoFill);
  for (int i = 0; i < PartCount; ++i) {
    const int n = std::max(Counts[i], 0);
    if (n >= 2 && !Closed[i]) StrokePolyline(*p, Points, n);
    Points += n;
  }
}
