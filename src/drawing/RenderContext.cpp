/*
 * Implements the render context: a thread-local pointer picks the current context, falling back to
 * a per-thread default, and pen and fills are rebuilt from the options only when the fields
 * feeding them change. Each primitive first gets the active painter. When the pen and fill are
 * plain opaque colours and the painter targets a plain image, it hands the shape to
 * TPolygonRaster. Otherwise, or when the raster declines, Prepare sets the whole painter state and
 * QPainter draws. Warnings collect in the context, each text once, up to MaxErrors.
 */
#include "drawing/RenderContext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "core/WinColor.h"
#include "drawing/Patterns.h"

namespace {

// Null while no TRenderContextScope is open on this thread; scopes set it and put the previous
// value back.
thread_local TRenderContext* Current = nullptr;

TRenderContext& DefaultContext() {
  // Built on first use in each thread and kept until that thread ends.
  thread_local TRenderContext context;
  return context;
}

// Only these fields feed PatternPen, so other option changes keep the current pen.
bool PenChanged(const TdgtDCOptions& a, const TdgtDCOptions& b) {
  return a.PenWidth != b.PenWidth || a.PenColor != b.PenColor || a.LineStyle != b.LineStyle;
}

// BackMode belongs here because the brush is made with o.BackMode == 1.
bool FillChanged(const TdgtDCOptions& a, const TdgtDCOptions& b) {
  return a.FillColor != b.FillColor || a.BackColor != b.BackColor || a.FillPattern != b.FillPattern ||
         a.BackMode != b.BackMode;
}

// Wide polylines in pieces of this many segments: Qt's wide-line rasteriser
// slows down on very long paths.
constexpr int PolylineBatch = 256;

// Solid square-capped segments, batched into drawLines calls.
void DrawSegments(QPainter& p, const QPoint* points, int count) {
  // Fixed buffer flushed when full or at the last segment; 600 points give 599 segments, drawn as
  // 256, 256 and 87.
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

// Every part consumes its count of points, even a skipped one; negative counts count as zero.
// Without closed flags, each part of at least two points becomes a closed subpath.
void AddParts(QPainterPath& path, const QPoint* points, const int* counts, const uint8_t* closed, int partCount) {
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

// Parts under two points are ignored, since nothing draws them whatever their flag.
bool AllClosed(const int* counts, const uint8_t* closed, int partCount) {
  if (!closed) return true;
  for (int i = 0; i < partCount; ++i)
    if (counts[i] >= 2 && !closed[i]) return false;
  return true;
}

// Translucent or invalid colours give nothing, which keeps such shapes away from the direct
// raster.
std::optional<QRgb> OpaqueColor(const QColor& color) {
  if (!color.isValid() || color.alpha() != 255) return std::nullopt;
  return color.rgba();
}

}  // namespace

TRenderContext& CurrentRenderContext() { return Current ? *Current : DefaultContext(); }

// The previous pointer is saved before replacing it, so nested scopes unwind in reverse order.
TRenderContextScope::TRenderContextScope(TRenderContext& context) : FPrevious(Current) { Current = &context; }

TRenderContextScope::~TRenderContextScope() { Current = FPrevious; }

TRenderContext::TRenderContext() : TRenderContext(TdgtDCOptions{}) {}

// Built here so that HasPen, FSolid and the raster flags are valid before the first draw.
TRenderContext::TRenderContext(const TdgtDCOptions& options) : FOptions(options) {
  MakePen();
  MakeFills();
}

void TRenderContext::SetOptions(const TdgtDCOptions& options) {
  // The old options are kept only to compare the fields that feed the pen and the fills.
  const TdgtDCOptions old = std::exchange(FOptions, options);
  if (PenChanged(old, options)) MakePen();
  if (FillChanged(old, options)) MakeFills();
}

void TRenderContext::MakePen() {
  // Out-of-range styles only add a warning, once per text thanks to AddError's duplicate check.
  if (FOptions.LineStyle < 0 || FOptions.LineStyle >= dgtPenPatternsCount())
    AddError("Line pattern " + std::to_string(FOptions.LineStyle) + " is unknown; it is drawn solid");
  const auto Same = [](const TdgtDCOptions& a, const TdgtDCOptions& b) { return !PenChanged(a, b); };
  FPen = FMadePens.Find(FOptions, Same, [](const TdgtDCOptions& o) {
    return PatternPen(o.LineStyle, ColorFromWin(o.PenColor), o.PenWidth);
  });
  const std::optional<QRgb> color = OpaqueColor(FPen.color());
  // No pen counts as rasterisable, since there is nothing to stroke. A solid pen of width 2 gives
  // false, so polygons drawn with it go to QPainter.
  FRasterPen = !HasPen() || (FPen.style() == Qt::SolidLine && FPen.width() == 1 && color);
  // Left empty without a pen, so the raster draws no outline.
  FSolid.Pen = HasPen() ? color : std::nullopt;
}

void TRenderContext::MakeFills() {
  if (FOptions.FillPattern < 0 || FOptions.FillPattern >= dgtBrushPatternsCount())
    AddError("Fill pattern " + std::to_string(FOptions.FillPattern) + " is unknown; shapes are left unfilled");
  const auto Same = [](const TdgtDCOptions& a, const TdgtDCOptions& b) { return !FillChanged(a, b); };
  const TFills& Made = FMadeFills.Find(FOptions, Same, [](const TdgtDCOptions& o) {
    return TFills{PatternBrush(o.FillPattern, ColorFromWin(o.FillColor), ColorFromWin(o.BackColor), o.BackMode == 1),
                  QBrush(ColorFromWin(o.BackColor))};
  });
  FFill = Made.Fill;
  FBack = Made.Back;
  const bool filled = FFill.style() != Qt::NoBrush;
  const std::optional<QRgb> color = OpaqueColor(FFill.color());
  // An unfilled style qualifies; a filled one only when solid and fully opaque.
  FRasterFill = !filled || (FFill.style() == Qt::SolidPattern && color);
  FSolid.Fill = filled ? color : std::nullopt;
}

void TRenderContext::AddError(std::string text) {
  // Linear search is bounded, since the list never exceeds MaxErrors.
  if (FErrors.size() >= MaxErrors || std::find(FErrors.begin(), FErrors.end(), text) != FErrors.end()) return;
  FErrors.push_back(std::move(text));
}

QPainter* TRenderContext::ActivePainter() {
  QPainter* p = FOptions.Painter;
  // A cancelled context returns null without a warning.
  if (!p || Cancelled()) return nullptr;
  if (!p->isActive()) {
    AddError("The painter of the drawing options is not painting; nothing was drawn");
    return nullptr;
  }
  // Every QPainter drawing goes aliased, like the pixels TPolygonRaster writes.
  if (p->testRenderHint(QPainter::Antialiasing)) p->setRenderHint(QPainter::Antialiasing, false);
  return p;
}

// Maps draw polygons by the million, mostly plain ones onto an image: those
// go straight into its rows.
bool TRenderContext::RasterTarget(QPainter& p, TPixelTarget& target) const {
  // The cheap flags go first, so the painter is queried only when both pen and fill qualify.
  return FRasterPen && FRasterFill && PixelTargetOf(p, target);
}

// The painter with the current pen and, for filled shapes, the fill. The
// whole painter state is set each time, since contexts may share a painter.
QPainter* TRenderContext::Prepare(bool filled) {
  QPainter* p = ActivePainter();
  if (!p) return nullptr;
  p->setPen(FPen);
  p->setBrush(filled ? FFill : QBrush(Qt::NoBrush));
  const Qt::BGMode mode = FOptions.BackMode == 1 ? Qt::OpaqueMode : Qt::TransparentMode;
  // Compared first so unchanged state is not set again.
  if (p->backgroundMode() != mode) p->setBackgroundMode(mode);
  if (p->background() != FBack) p->setBackground(FBack);
  return p;
}

// Draws the rectangle or ellipse filling the box [left, right) x [top,
// bottom). The outline path runs one pixel in from the right and bottom edge,
// so that a width-1 outline covers exactly the box. 64-bit edges keep far-off
// corners from overflowing.
void TRenderContext::DrawBox(int64_t left, int64_t top, int64_t right, int64_t bottom, bool ellipse) {
  // An empty box draws nothing; reversed corners are ordered by min and llabs below.
  if (left == right || top == bottom) return;
  QPainter* p = Prepare(true);
  if (!p) return;
  // Example: left 0, right 10 with a pen gives width 9, whose outline at x 0 and x 9 covers ten
  // pixels.
  const int64_t inset = HasPen() ? 1 : 0;
  const QRectF box(double(std::min(left, right)), double(std::min(top, bottom)),
                   double(std::llabs(right - left) - inset), double(std::llabs(bottom - top) - inset));
  if (ellipse)
    p->drawEllipse(box);
  else
    p->drawRect(box);
}

// Dashed wide polylines in pieces, each starting its dashes where the last
// piece left them.
void TRenderContext::DrawDashedPieces(QPainter& p, const QPoint* points, int count) const {
  // A copy, so the dash offset set per piece never reaches FPen.
  QPen pen = FPen;
  double period = 0;
  // The offset below is divided by the pen width, so period and offset are both in pen widths.
  for (qreal d : pen.dashPattern()) period += d;
  double offset = 0;
  // Pieces overlap by one point: 600 points give pieces of 257, 257 and 88 points starting at 0,
  // 256 and 512.
  for (int first = 0; first < count - 1; first += PolylineBatch) {
    const int n = std::min(PolylineBatch + 1, count - first);
    pen.setDashOffset(offset);
    p.setPen(pen);
    p.drawPolyline(points + first, n);
    for (int i = first + 1; i < first + n; ++i)
      offset += std::hypot(double(points[i].x() - points[i - 1].x()), double(points[i].y() - points[i - 1].y())) /
                pen.widthF();
    // Keeps the offset within one dash period.
    offset = std::fmod(offset, period);
  }
}

// Map lines are mostly thin and solid: on a plain image those go straight
// into its rows.
bool TRenderContext::RasterStroke(QPainter& p, const QPoint* points, int count) const {
  TPixelTarget target;
  // When DrawPolyline declines, for example beyond CoordinateLimit, the caller falls back to
  // QPainter.
  return FSolid.Pen && FRasterPen && PixelTargetOf(p, target) &&
         TPolygonRaster::DrawPolyline(target, points, count, *FSolid.Pen);
}

void TRenderContext::StrokePolyline(QPainter& p, const QPoint* points, int count) const {
  if (RasterStroke(p, points, count)) return;
  // Wide dashed lines go in pieces that continue their dashes, wide solid square-capped ones as
  // separate segments, all else in one drawPolyline.
  const bool wide = FPen.width() > 1;
  if (wide && FPen.style() == Qt::CustomDashLine)
    DrawDashedPieces(p, points, count);
  else if (wide && FPen.style() == Qt::SolidLine && FPen.capStyle() == Qt::SquareCap)
    DrawSegments(p, points, count);
  else
    p.drawPolyline(points, count);
}

void TRenderContext::MoveTo(int x, int y) { FPosition = QPoint(x, y); }

void TRenderContext::LineTo(int x, int y) {
  // The position moves even when nothing is drawn, as when cancelled.
  const QPoint from = std::exchange(FPosition, QPoint(x, y));
  QPainter* p = Prepare(false);
  const QPoint line[] = {from, FPosition};
  // QPainter draws a line of no length as a dot, a polyline not at all.
  if (p && (from == FPosition || !RasterStroke(*p, line, 2))) p->drawLine(from, FPosition);
}

void TRenderContext::Line(int x1, int y1, int x2, int y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void TRenderContext::Rectangle1(int x1, int y1, int x2, int y2) { DrawBox(x1, y1, x2, y2, false); }

void TRenderContext::Rectangle2(const QPoint& corner1, const QPoint& corner2) {
  // Corners are inclusive, so one is added to the larger ones; 64 bits keep INT_MAX plus one from
  // overflowing. Corners (2,3) and (5,3) give the box [2,6) x [3,4).
  DrawBox(std::min(corner1.x(), corner2.x()), std::min(corner1.y(), corner2.y()),
          int64_t(std::max(corner1.x(), corner2.x())) + 1, int64_t(std::max(corner1.y(), corner2.y())) + 1, false);
}

void TRenderContext::Ellipse1(int x1, int y1, int x2, int y2) { DrawBox(x1, y1, x2, y2, true); }

void TRenderContext::TextOut(int x, int y, std::string_view text) {
  QPainter* p = Prepare(false);
  if (!p || text.empty()) return;
  // The painter's font is restored afterwards so later text keeps it.
  const QFont saved = p->font();
  QFont font = saved;
  font.setStyleStrategy(QFont::NoAntialias);
  p->setFont(font);
  // Text uses the plain option colour, whatever the pen's pattern or width.
  p->setPen(ColorFromWin(FOptions.PenColor));
  // y names the top of the text; adding the ascent gives QPainter its baseline.
  p->drawText(QPoint(x, y + p->fontMetrics().ascent()), QString::fromUtf8(text.data(), qsizetype(text.size())));
  p->setFont(saved);
}

void TRenderContext::PolyLine(const QPoint* points, int count) {
  if (!points || count < 2) return;
  if (QPainter* p = Prepare(false)) StrokePolyline(*p, points, count);
}

void TRenderContext::Polygon(const QPoint* points, int count) {
  if (!points || count < 2) return;
  QPainter* p = ActivePainter();
  if (!p) return;
  TPixelTarget target;
  // Draw declines beyond CoordinateLimit; QPainter then fills with the same odd-even rule.
  if (RasterTarget(*p, target) && FRaster.Draw(target, points, count, FSolid)) return;
  if ((p = Prepare(true))) p->drawPolygon(points, count, Qt::OddEvenFill);
}

void TRenderContext::MultiPoints(const QPoint* points, int count) {
  if (!points || count < 1 || !HasPen()) return;
  QPainter* p = Prepare(false);
  if (!p) return;
  // Squares are centred by w/2: w 3 at x 10 covers 9 to 11, w 4 covers 8 to 11.
  const int w = std::max<int>(FOptions.PenWidth, 1);
  const QColor color = ColorFromWin(FOptions.PenColor);
  for (int i = 0; i < count; ++i)
    p->fillRect(QRectF(double(points[i].x() - int64_t(w / 2)), double(points[i].y() - int64_t(w / 2)), w, w), color);
}

void TRenderContext::PolyPolyline(const QPoint* points, const int* counts, int partCount) {
  // A partCount of zero or less draws nothing.
  if (!points || !counts) return;
  QPainter* p = Prepare(false);
  if (!p) return;
  for (int i = 0; i < partCount; ++i) {
    const int n = std::max(counts[i], 0);
    if (n >= 2) StrokePolyline(*p, points, n);
    points += n;
  }
}

void TRenderContext::PolyPolygon(const QPoint* points, const int* counts, int partCount) {
  PolyPolygonAndLine(points, counts, nullptr, partCount);
}

void TRenderContext::PolyPolygonAndLine(const QPoint* points, const int* counts, const uint8_t* closed, int partCount) {
  if (!points || !counts) return;
  QPainter* p = ActivePainter();
  if (!p) return;
  TPixelTarget target;
  // Only when every drawn part is closed, since DrawRings fills and outlines them all as rings.
  if (AllClosed(counts, closed, partCount) && RasterTarget(*p, target) &&
      FRaster.DrawRings(target, points, counts, partCount, FSolid))
    return;
  p = Prepare(true);  // null once cancelled meanwhile
  if (!p) return;
  // Cleared rather than rebuilt, reusing its storage.
  FParts.clear();
  FParts.setFillRule(Qt::OddEvenFill);
  AddParts(FParts, points, counts, closed, partCount);
  if (!FParts.isEmpty()) p->drawPath(FParts);
  // PolyPolygon passes no flags, so its parts were all in the path.
  if (!closed) return;
  // Open parts are stroked only, never filled.
  p->setBrush(Qt::NoBrush);
  for (int i = 0; i < partCount; ++i) {
    const int n = std::max(counts[i], 0);
    // points still starts at the first part, since AddParts advanced only its own copy.
    if (n >= 2 && !closed[i]) StrokePolyline(*p, points, n);
    points += n;
  }
}
