#pragma once
// Pattern-aware drawing primitives on a QPainter. Callers read the current
// options, overwrite the fields they need, set them, then draw: every
// primitive draws on the options' painter with their pen and fill. Options,
// current position and painter belong to the current render context of the
// calling thread (RenderContext.h). Device coordinates are pixels; the
// painter is switched to aliased drawing so that maps come out pixel-exact.
// Without a painter, or once the context is cancelled, the primitives draw
// nothing.
//
// Like the classic device-context calls, rectangles and ellipses exclude their
// right and bottom edge, and polygons fill by the alternate (even-odd) rule.
#include <QPoint>

#include <cstdint>
#include <string_view>

class QPainter;

struct TdgtDCOptions {
  QPainter* Painter = nullptr;
  int16_t BackMode = 0;   // 0: pattern gaps show what lies below; 1: they take BackColor
  int16_t PenWidth = 1;   // pixels; below 1 counts as 1
  uint32_t PenColor = 0;  // Windows colour values 0x00BBGGRR
  uint32_t FillColor = 0;
  uint32_t BackColor = 0xFFFFFF;
  int16_t LineStyle = 1;    // line pattern number (docs/patterns.md)
  int16_t FillPattern = 0;  // fill pattern number; 0 solid

  bool operator==(const TdgtDCOptions&) const = default;
};

void GetdgtDCOptions(TdgtDCOptions& options);
void SetdgtDCOptions(const TdgtDCOptions& options);

// Lines; the current position is the end of the last line drawn or moved to.
void dgtLine(int x1, int y1, int x2, int y2);
void dgtMoveTo(int x, int y);
void dgtLineTo(int x, int y);

// The box from (x1, y1) up to but excluding (x2, y2), corners in any order.
void dgtRectangle1(int x1, int y1, int x2, int y2);
// The rectangle whose corner pixels are Corner1 and Corner2, both included.
void dgtRectangle2(const QPoint& corner1, const QPoint& corner2);
void dgtEllipse1(int x1, int y1, int x2, int y2);

// Text with its top-left corner at (x, y) in the painter's font and the pen
// colour; with BackMode 1 its box is filled with BackColor first.
void dgtTextOut(int x, int y, std::string_view text);

void dgtPolyLine(const QPoint* points, int count);
void dgtPolygon(const QPoint* points, int count);
// Each point as a square of the pen width centred on it.
void dgtMultiPoints(const QPoint* points, int count);

// Parts stored one after another in Points, Counts[i] points each. The parts
// of a polypolygon are filled together, so that inner rings cut holes.
void dgtPolyPolyline(const QPoint* points, const int* counts, int partCount);
void dgtPolyPolygon(const QPoint* points, const int* counts, int partCount);
// As dgtPolyPolygon for the parts whose Closed flag is set (filled and
// outlined); parts with the flag clear are drawn as open lines.
void dgtPolyPolygonAndLine(const QPoint* points, const int* counts, const uint8_t* closed, int partCount);
