// Drawing elements straight onto a canvas, with the pen and fill of the
// drawing primitives' current options.
#include "io/ElementDrawing.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/WinColor.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/Patterns.h"
#include "io/DigitalMapElements.h"

namespace DigitalMapElements {

namespace {

// Device coordinates are kept within this distance of the origin, so that
// far-off points of a polyline cannot overflow the painter's integers.
constexpr double DeviceLimit = 1 << 28;

int DeviceOffset(double value) {
  if (!(value > -DeviceLimit)) value = -DeviceLimit;  // NaN included
  if (value > DeviceLimit) value = DeviceLimit;
  return static_cast<int>(std::nearbyint(value));  // halves to even, as Round, without its range checks
}

// One element's drawing: the canvas becomes the primitives' painter for the
// call, the options' pen and fill stay. A layer that draws many elements
// makes its canvas the painter once, and then nothing changes per element.
class TCanvasDrawing {
public:
  TCanvasDrawing(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin)
      : FViewRect(viewRect), FScale(scale), FOrigin(origin) {
    GetdgtDCOptions(FSaved);
    FSwapped = FSaved.Painter != &canvas;
    if (!FSwapped) return;
    TdgtDCOptions Options = FSaved;
    Options.Painter = &canvas;
    SetdgtDCOptions(Options);
  }
  ~TCanvasDrawing() {
    if (FSwapped) SetdgtDCOptions(FSaved);
  }
  TCanvasDrawing(const TCanvasDrawing&) = delete;
  TCanvasDrawing& operator=(const TCanvasDrawing&) = delete;

  QPoint Device(const TPoint3D& world) const {
    return {FOrigin.x() + DeviceOffset((world.X - FViewRect.Left) * FScale),
            FOrigin.y() - DeviceOffset((world.Y - FViewRect.Top) * FScale)};
  }
  int Length(double worldLength) const { return DeviceOffset(worldLength * FScale); }
  // How far the pen's pixels may lie from its points.
  int PenReach() const { return std::max<int>(FSaved.PenWidth, 1); }
  bool InView(const TPoint3D& world) const { return PointInRectangle3(world, FViewRect); }

  QPen Pen() const { return PatternPen(FSaved.LineStyle, ColorFromWin(FSaved.PenColor), FSaved.PenWidth); }
  QBrush Fill() const {
    return PatternBrush(FSaved.FillPattern, ColorFromWin(FSaved.FillColor), ColorFromWin(FSaved.BackColor),
                        FSaved.BackMode == 1);
  }

private:
  TdgtDCOptions FSaved;
  bool FSwapped = false;
  const TRect2D& FViewRect;
  float FScale;
  QPoint FOrigin;
};

// The box [x1, x2) x [y1, y2) as the classic canvas calls take it: an
// outline runs one pixel inside the right and bottom edge.
QRectF CanvasBox(const QPoint& a, const QPoint& b, const QPen& pen) {
  const double Inset = pen.style() == Qt::NoPen ? 0 : 1;
  return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()) - Inset,
                std::abs(b.y() - a.y()) - Inset);
}

// The device points of a polyline or ring, in a buffer reused from call to
// call: a map draws a great many of them. Repeats of the previous pixel are
// dropped. False when nothing of it can reach the canvas.
template <class TPointAt>
bool DevicePath(QPainter& canvas, const TCanvasDrawing& drawing, int count, TPointAt pointAt,
                std::vector<QPoint>& device) {
  device.clear();
  int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
  for (int I = 0; I < count; ++I) {
    const QPoint P = drawing.Device(pointAt(I));
    if (!device.empty() && device.back() == P) continue;
    device.push_back(P);
    Left = std::min(Left, P.x()), Right = std::max(Right, P.x());
    Top = std::min(Top, P.y()), Bottom = std::max(Bottom, P.y());
  }
  // Anything off the canvas is left out cheaply; what crosses its edge the
  // painter clips. Wide pens reach beyond the points.
  const QPaintDevice* Target = canvas.device();
  if (device.empty() || !Target) return !device.empty();
  const int Reach = drawing.PenReach();
  return Right >= -Reach && Bottom >= -Reach && Left < Target->width() + Reach && Top < Target->height() + Reach;
}

thread_local std::vector<QPoint> PathBuffer;

template <class TPointAt>
bool DrawPath(QPainter& canvas, const TCanvasDrawing& drawing, int count, TPointAt pointAt, bool filled) {
  if (!DevicePath(canvas, drawing, count, pointAt, PathBuffer)) return false;
  if (filled)
    dgtPolygon(PathBuffer.data(), static_cast<int>(PathBuffer.size()));
  else
    dgtPolyLine(PathBuffer.data(), static_cast<int>(PathBuffer.size()));
  return true;
}

constexpr double DegreesPerRadian = 180 / std::numbers::pi;

}  // namespace

bool TdgtObject::Draw(QPainter&, const TRect2D&, float, const QPoint&) const { return true; }

bool TdgtPoint::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!Drawing.InView(Position)) return false;
  canvas.fillRect(QRect(Drawing.Device(Position), QSize(1, 1)), ColorFromWin(static_cast<uint32_t>(Color)));
  return true;
}

bool DrawPointMark(const TdgtPoint& point, QPainter& canvas, const TRect2D& viewRect, float scale,
                   const QPoint& origin) {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!Drawing.InView(point.Position)) return false;
  const QPoint P = Drawing.Device(point.Position);
  dgtRectangle1(P.x() - 2, P.y() - 2, P.x() + 2, P.y() + 2);
  return true;
}

bool TdgtLine::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!Drawing.InView(StartPoint) || !Drawing.InView(EndPoint)) return false;
  const QPoint A = Drawing.Device(StartPoint), B = Drawing.Device(EndPoint);
  dgtLine(A.x(), A.y(), B.x(), B.y());
  return true;
}

bool TdgtPolyLine::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  return DrawPath(
      canvas, Drawing, PointCount(), [this](int i) -> const TPoint3D& { return PointAt(i); }, Closed);
}

bool TdgtPolygon::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  return DrawPath(
      canvas, Drawing, static_cast<int>(Points.size()), [this](int i) -> const TPoint3D& { return Points[size_t(i)]; },
      true);
}

// Each point as a square of the pen width.
bool TdgtMultiPoints::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  PathBuffer.clear();
  for (const TPoint3D& P : Points) PathBuffer.push_back(Drawing.Device(P));
  if (PathBuffer.empty()) return false;
  dgtMultiPoints(PathBuffer.data(), static_cast<int>(PathBuffer.size()));
  return true;
}

namespace {

// The device points of all parts one after another, with their counts.
bool DeviceParts(QPainter& canvas, const TCanvasDrawing& drawing,
                 const std::vector<std::unique_ptr<TdgtPolyLine>>& parts, std::vector<QPoint>& points,
                 std::vector<int>& counts) {
  points.clear();
  counts.clear();
  // One part's points at a time; kept, so that a million elements do not
  // each allocate it.
  thread_local std::vector<QPoint> Part;
  bool Reaches = false;
  for (const auto& Line : parts) {
    if (!Line) continue;
    Reaches |= DevicePath(
        canvas, drawing, Line->PointCount(), [&Line](int i) -> const TPoint3D& { return Line->PointAt(i); }, Part);
    points.insert(points.end(), Part.begin(), Part.end());
    counts.push_back(static_cast<int>(Part.size()));
  }
  return Reaches;
}

thread_local std::vector<int> PartCounts;

}  // namespace

bool TdgtPLines::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!DeviceParts(canvas, Drawing, Parts, PathBuffer, PartCounts)) return false;
  dgtPolyPolyline(PathBuffer.data(), PartCounts.data(), static_cast<int>(PartCounts.size()));
  return true;
}

// The rings are filled together, so that inner rings cut holes.
bool TdgtRegion::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!DeviceParts(canvas, Drawing, Parts, PathBuffer, PartCounts)) return false;
  dgtPolyPolygon(PathBuffer.data(), PartCounts.data(), static_cast<int>(PartCounts.size()));
  return true;
}

bool TdgtBoxElement::CornersInView(const TRect2D& viewRect) const {
  return PointInRectangle3(Corner1, viewRect) && PointInRectangle3(Corner2, viewRect);
}

bool TdgtRectangle::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  if (!CornersInView(viewRect)) return false;
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  const QPoint A = Drawing.Device(Corner1), B = Drawing.Device(Corner2);
  dgtRectangle1(A.x(), A.y(), B.x(), B.y());
  return true;
}

bool TdgtEllipse::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  if (!CornersInView(viewRect)) return false;
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  const QPoint A = Drawing.Device(Corner1), B = Drawing.Device(Corner2);
  dgtEllipse1(A.x(), A.y(), B.x(), B.y());
  return true;
}

bool TdgtRoundRect::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  if (!CornersInView(viewRect)) return false;
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  const int Width = Drawing.Length(std::cos(Angle) * Radius);
  const int Height = Drawing.Length(std::sin(Angle) * Radius);
  const QPen Pen = Drawing.Pen();
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(Pen);
  canvas.setBrush(Drawing.Fill());
  canvas.drawRoundedRect(CanvasBox(Drawing.Device(Corner1), Drawing.Device(Corner2), Pen), std::abs(Width) / 2.0,
                         std::abs(Height) / 2.0);
  canvas.restore();
  return true;
}

// The classic canvas arc runs counter-clockwise from the start radial to
// the end radial; with angles measured clockwise from up, that is a sweep
// of StartAngle - EndAngle.
bool TdgtArc::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!Drawing.InView(Center)) return false;
  const int R = Drawing.Length(Radius);
  const QPoint C = Drawing.Device(Center);
  if ((StartAngle - EndAngle) * DegreesPerRadian >= 359.5) {
    dgtEllipse1(C.x() - R, C.y() - R, C.x() + R, C.y() + R);
    return true;
  }
  double Sweep = std::fmod((StartAngle - EndAngle) * DegreesPerRadian, 360.0);
  if (Sweep <= 0) Sweep += 360;
  const QPen Pen = Drawing.Pen();
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(Pen);
  canvas.drawArc(CanvasBox(C - QPoint(R, R), C + QPoint(R, R), Pen),
                 static_cast<int>(std::lround((90 - StartAngle * DegreesPerRadian) * 16)),
                 static_cast<int>(std::lround(Sweep * 16)));
  canvas.restore();
  return true;
}

bool TdgtText::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  if (!Drawing.InView(Position)) return false;
  const QPoint At = Drawing.Device(Position);
  dgtTextOut(At.x(), At.y(), Text);
  return true;
}

bool TdgtRectText::Draw(QPainter& canvas, const TRect2D& viewRect, float scale, const QPoint& origin) const {
  const TCanvasDrawing Drawing(canvas, viewRect, scale, origin);
  TPoint3D Middle;
  GetCenter(Middle);
  if (!Drawing.InView(Middle)) return false;
  const QPoint At = Drawing.Device(Middle);
  dgtTextOut(At.x(), At.y(), Text);
  return true;
}

}  // namespace DigitalMapElements
