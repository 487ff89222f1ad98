/*
 * Pattern tables indexed by pattern number, with lookups that fall back on unknown numbers, and
 * conversion of a pattern into a Qt pen or an 8 x 8 cell brush. PatternPen and PatternBrush both
 * go through LinePatternAt and FillPatternAt, so any int is a valid index.
 */
#include "drawing/Patterns.h"

#include <QImage>
#include <QList>

#include <algorithm>
#include <iterator>

namespace {

// Entry position is the pattern number; only the first DashCount values of Dashes are read.
constexpr TLinePattern LinePatterns[] = {
    {"None", TLineKind::None, 0, {}},
    {"Solid", TLineKind::Solid, 0, {}},
    {"Dash", TLineKind::Dashed, 2, {8, 4}},
    {"Dot", TLineKind::Dashed, 2, {1, 2}},
    {"Dash dot", TLineKind::Dashed, 4, {8, 3, 1, 3}},
    {"Dash dot dot", TLineKind::Dashed, 6, {8, 3, 1, 3, 1, 3}},
    {"Long dash", TLineKind::Dashed, 2, {16, 6}},
    {"Short dash", TLineKind::Dashed, 2, {4, 4}},
    {"Alternate", TLineKind::Dashed, 2, {1, 1}},
    {"Long dash dot", TLineKind::Dashed, 4, {16, 4, 2, 4}},
    {"Long dash short dash", TLineKind::Dashed, 4, {16, 4, 6, 4}},
    {"Sparse dot", TLineKind::Dashed, 2, {1, 5}},
};

// Solid and Clear entries leave Rows empty, since PatternBrush returns before reading them.
constexpr TFillPattern FillPatterns[] = {
    {"Solid", TFillKind::Solid, {}},
    {"Clear", TFillKind::Clear, {}},
    {"Backward diagonal", TFillKind::Bits, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {"Cross", TFillKind::Bits, {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}},
    {"Diagonal cross", TFillKind::Bits, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
    {"Forward diagonal", TFillKind::Bits, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {"Horizontal", TFillKind::Bits, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"Vertical", TFillKind::Bits, {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}},
    {"Dots 50%", TFillKind::Bits, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},
    {"Dots 25%", TFillKind::Bits, {0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00}},
    {"Dots 12%", TFillKind::Bits, {0x11, 0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00}},
    {"Dots 6%", TFillKind::Bits, {0x11, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00}},
    {"Dots 75%", TFillKind::Bits, {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF}},
    {"Bricks", TFillKind::Bits, {0xFF, 0x01, 0x01, 0x01, 0xFF, 0x10, 0x10, 0x10}},
    {"Grid", TFillKind::Bits, {0xFF, 0x11, 0x11, 0x11, 0xFF, 0x11, 0x11, 0x11}},
    {"Zigzag", TFillKind::Bits, {0x10, 0x28, 0x44, 0x82, 0x01, 0x00, 0x00, 0x00}},
};

}  // namespace

int dgtPenPatternsCount() { return int(std::size(LinePatterns)); }

int dgtBrushPatternsCount() { return int(std::size(FillPatterns)); }

const TLinePattern& LinePatternAt(int index) {
  // Negative numbers and numbers past the end both give entry SolidLinePattern.
  return index >= 0 && index < dgtPenPatternsCount() ? LinePatterns[index] : LinePatterns[SolidLinePattern];
}

const TFillPattern& FillPatternAt(int index) {
  return index >= 0 && index < dgtBrushPatternsCount() ? FillPatterns[index] : FillPatterns[ClearFillPattern];
}

QPen PatternPen(int index, const QColor& color, int width) {
  const TLinePattern& pattern = LinePatternAt(index);
  // The None pattern gives an empty pen, so width and colour do not matter.
  if (pattern.Kind == TLineKind::None) return QPen(Qt::NoPen);
  // Widths below 1 are drawn as 1, and the cap rules below use this raised width.
  width = std::max(width, 1);
  QPen pen(color, width);
  if (pattern.Kind == TLineKind::Dashed)
    pen.setDashPattern(QList<qreal>(pattern.Dashes.begin(), pattern.Dashes.begin() + pattern.DashCount));
  // Caps depend on width and kind: width 1 gets square caps, wider dashed pens flat caps, solid
  // pens up to SquarePenMaxWidth square caps with mitred joins, wider ones round.
  if (width == 1) {
    pen.setCapStyle(Qt::SquareCap);
  } else if (pattern.Kind == TLineKind::Dashed) {
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
  } else if (width <= SquarePenMaxWidth) {
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  return pen;
}

QBrush PatternBrush(int index, const QColor& fore, const QColor& back, bool opaque, int scale) {
  const TFillPattern& pattern = FillPatternAt(index);
  // A solid fill ignores Back, Opaque and Scale.
  if (pattern.Kind == TFillKind::Solid) return QBrush(fore);
  if (pattern.Kind == TFillKind::Clear) return QBrush(Qt::NoBrush);
  scale = std::max(scale, 1);
  // Colours are premultiplied to match the cell's premultiplied format; with Opaque clear the gaps
  // are fully transparent.
  const QRgb on = qPremultiply(fore.rgba());
  const QRgb off = opaque ? qPremultiply(back.rgba()) : qRgba(0, 0, 0, 0);
  // The cell is 8·scale pixels square; e.g. at scale 3 it is 24 x 24 and pixel (7, 5) reads row
  // 5/3 = 1, bit 7/3 = 2.
  QImage cell(8 * scale, 8 * scale, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < cell.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
    const uint8_t bits = pattern.Rows[size_t(y / scale)];
    for (int x = 0; x < cell.width(); ++x) row[x] = (bits >> (x / scale)) & 1 ? on : off;
  }
  return QBrush(cell);
}
