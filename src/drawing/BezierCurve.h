#pragma once
// Bézier curves for the curve entities: the control points are split into
// cubic spans sharing their end points (0-3, 3-6, ...); one or two points
// left over make a last straight or quadratic span.
#include <QPoint>

#include <cstdint>

class QPainter;

#pragma pack(push, 1)
struct TBezierOptions {
  uint32_t CurveColor;  // Windows colour value
  uint32_t Flags;       // BezierMarkAll: a handle at every control point
  uint32_t HandleColor;
  uint32_t MaxSegments;  // upper bound of straight pieces for the whole curve
  float Step;            // curve parameter step per span; 0.1 gives 10 pieces
  uint32_t PenWidth;
};
#pragma pack(pop)
static_assert(sizeof(TBezierOptions) == 24, "TBezierOptions is 24 bytes");

inline constexpr uint32_t BezierMarkAll = 1;
inline constexpr int BezierHandleSize = 5;

// Draws the curve through Count control points on Painter (aliased). Marked
// names one control point to get a handle (a square of BezierHandleSize), -1
// none. Fewer than two points draw nothing.
void Bezier(QPainter* painter, int count, const QPoint* points, const TBezierOptions& options, int marked);
