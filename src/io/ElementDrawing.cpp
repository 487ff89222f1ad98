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

int DeviceOffset(double Value) {
  if (!(Value > -DeviceLimit)) Value = -DeviceLimit;  // NaN included
  if (Value > DeviceLimit) Value = DeviceLimit;
  return static_cast<int>(std::nearbyint(Value));  // halves to even, as Round, without its range checks
}

// One element's drawing: the canvas becomes the primitives' painter for the
// call, the options' pen and fill stay. A layer that draws many elements
// makes its canvas the painter once, and then nothing changes per element.
class TCanvasDrawing {
public:
  TCanvasDrawing(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin)
      : FViewRect(ViewRect), FScale(Scale), FOrigin(Origin) {
    GetdgtDCOptions(FSaved);
    FSwapped = FSaved.Painter != &Canvas;
    if (!FSwapped) return;
    TdgtDCOptions Options = FSaved;
    Options.Painter = &Canvas;
    SetdgtDCOptions(Options);
  }
  ~TCanvasDrawing() {
    if (FSwapped) SetdgtDCOptions(FSaved);
  }
  TCanvasDrawing(const TCanvasDrawing&) = delete;
  TCanvasDrawing& operator=(const TCanvasDrawing&) = delete;

  QPoint Device(const TPoint3D& World) const {
    return {FOrigin.x() + DeviceOffset((World.X - FViewRect.Left) * FScale),
            FOrigin.y() - DeviceOffset((World.Y - FViewRect.Top) * FScale)};
  }
  int Length(double WorldLength) const { return DeviceOffset(WorldLength * FScale); }
  // How far the pen's pixels may lie from its points.
  int PenReach() const { return std::max<int>(FSaved.PenWidth, 1); }
  bool InView(const TPoint3D& World) const { return PointInRectangle3(World, FViewRect); }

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
QRectF CanvasBox(const QPoint& A, const QPoint& B, const QPen& Pen) {
  const double Inset = Pen.style() == Qt::NoPen ? 0 : 1;
  return QRectF(std::min(A.x(), B.x()), std::min(A.y(), B.y()), std::abs(B.x() - A.x()) - Inset,
                std::abs(B.y() - A.y()) - Inset);
}

// The device points of a polyline or ring, in a buffer reused from call to
// call: a map draws a great many of them. Repeats of the previous pixel are
// dropped. False when nothing of it can reach the canvas.
template <class TPointAt>
bool DevicePath(QPainter& Canvas, const TCanvasDrawing& Drawing, int Count, TPointAt PointAt,
                std::vector<QPoint>& Device) {
  Device.clear();
  int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
  for (int I = 0; I < Count; ++I) {
    const QPoint P = Drawing.Device(PointAt(I));
    if (!Device.empty() && Device.back() == P) continue;
    Device.push_back(P);
    Left = std::min(Left, P.x()), Right = std::max(Right, P.x());
    Top = std::min(Top, P.y()), Bottom = std::max(Bottom, P.y());
  }
  // Anything off the canvas is left out cheaply; what crosses its edge the
  // painter clips. Wide pens reach beyond the points.
  const QPaintDevice* Target = Canvas.device();
  if (Device.empty() || !Target) return !Device.empty();
  const int Reach = Drawing.PenReach();
  return Right >= -Reach && Bottom >= -Reach && Left < Target->width() + Reach && Top < Target->height() + Reach;
}

thread_local std::vector<QPoint> PathBuffer;

template <class TPointAt>
bool DrawPath(QPainter& Canvas, const TCanvasDrawing& Drawing, int Count, TPointAt PointAt, bool Filled) {
  if (!DevicePath(Canvas, Drawing, Count, PointAt, PathBuffer)) return false;
  if (Filled)
    dgtPolygon(PathBuffer.data(), static_cast<int>(PathBuffer.size()));
  else
    dgtPolyLine(PathBuffer.data(), static_cast<int>(PathBuffer.size()));
  return true;
}

constexpr double DegreesPerRadian = 180 / std::numbers::pi;

}  // namespace

bool TdgtObject::Draw(QPainter&, const TRect2D&, float, const QPoint&) const { return true; }

bool TdgtPoint::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  if (!Drawing.InView(Position)) return false;
  Canvas.fillRect(QRect(Drawing.Device(Position), QSize(1, 1)), ColorFromWin(static_cast<uint32_t>(Color)));
  return true;
}

bool DrawPointMark(const TdgtPoint& Point, QPainter& Canvas, const TRect2D& ViewRect, float Scale,
                   const QPoint& Origin) {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  if (!Drawing.InView(Point.Position)) return false;
  const QPoint P = Drawing.Device(Point.Position);
  dgtRectangle1(P.x() - 2, P.y() - 2, P.x() + 2, P.y() + 2);
  return true;
}

bool TdgtLine::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  if (!Drawing.InView(StartPoint) || !Drawing.InView(EndPoint)) return false;
  const QPoint A = Drawing.Device(StartPoint), B = Drawing.Device(EndPoint);
  dgtLine(A.x(), A.y(), B.x(), B.y());
  return true;
}

bool TdgtPolyLine::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  return DrawPath(
      Canvas, Drawing, PointCount(), [this](int I) -> const TPoint3D& { return PointAt(I); }, Closed);
}

bool TdgtPolygon::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  return DrawPath(
      Canvas, Drawing, static_cast<int>(Points.size()), [this](int I) -> const TPoint3D& { return Points[size_t(I)]; },
      true);
}

// Each point as a square of the pen width.
bool TdgtMultiPoints::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  PathBuffer.clear();
  for (const TPoint3D& P : Points) PathBuffer.push_back(Drawing.Device(P));
  if (PathBuffer.empty()) return false;
  dgtMultiPoints(PathBuffer.data(), static_cast<int>(PathBuffer.size()));
  return true;
}

namespace {

// The device points of all parts one after another, with their counts.
bool DeviceParts(QPainter& Canvas, const TCanvasDrawing& Drawing,
                 const std::vector<std::unique_ptr<TdgtPolyLine>>& Parts, std::vector<QPoint>& Points,
                 std::vector<int>& Counts) {
  Points.clear();
  Counts.clear();
  // One part's points at a time; kept, so that a million elements do not
  // each allocate it.
  thread_local std::vector<QPoint> Part;
  bool Reaches = false;
  for (const auto& Line : Parts) {
    if (!Line) continue;
    Reaches |= DevicePath(
        Canvas, Drawing, Line->PointCount(), [&Line](int I) -> const TPoint3D& { return Line->PointAt(I); }, Part);
    Points.insert(Points.end(), Part.begin(), Part.end());
    Counts.push_back(static_cast<int>(Part.size()));
  }
  return Reaches;
}

thread_local std::vector<int> PartCounts;

}  // namespace

bool TdgtPLines::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  if (!DeviceParts(Canvas, Drawing, Parts, PathBuffer, PartCounts)) return false;
  dgtPolyPolyline(PathBuffer.data(), PartCounts.data(), static_cast<int>(PartCounts.size()));
  return true;
}

// The rings are filled together, so that inner rings cut holes.
bool TdgtRegion::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  if (!DeviceParts(Canvas, Drawing, Parts, PathBuffer, PartCounts)) return false;
  dgtPolyPolygon(PathBuffer.data(), PartCounts.data(), static_cast<int>(PartCounts.size()));
  return true;
}

bool TdgtBoxElement::CornersInView(const TRect2D& ViewRect) const {
  return PointInRectangle3(Corner1, ViewRect) && PointInRectangle3(Corner2, ViewRect);
}

bool TdgtRectangle::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  if (!CornersInView(ViewRect)) return false;
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  const QPoint A = Drawing.Device(Corner1), B = Drawing.Device(Corner2);
  dgtRectangle1(A.x(), A.y(), B.x(), B.y());
  return true;
}

bool TdgtEllipse::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  if (!CornersInView(ViewRect)) return false;
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  const QPoint A = Drawing.Device(Corner1), B = Drawing.Device(Corner2);
  dgtEllipse1(A.x(), A.y(), B.x(), B.y());
  return true;
}

bool TdgtRoundRect::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  if (!CornersInView(ViewRect)) return false;
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  const int Width = Drawing.Length(std::cos(Angle) * Radius);
  const int Height = Drawing.Length(std::sin(Angle) * Radius);
  const QPen Pen = Drawing.Pen();
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setPen(Pen);
  Canvas.setBrush(Drawing.Fill());
  Canvas.drawRoundedRect(CanvasBox(Drawing.Device(Corner1), Drawing.Device(Corner2), Pen), std::abs(Width) / 2.0,
                         std::abs(Height) / 2.0);
  Canvas.restore();
  return true;
}

// The classic canvas arc runs counter-clockwise from the start radial to
// the end radial; with angles measured clockwise from up, that is a sweep
// of StartAngle - EndAngle.
bool TdgtArc::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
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
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setPen(Pen);
  Canvas.drawArc(CanvasBox(C - QPoint(R, R), C + QPoint(R, R), Pen),
                 static_cast<int>(std::lround((90 - StartAngle * DegreesPerRadian) * 16)),
                 static_cast<int>(std::lround(Sweep * 16)));
  Canvas.restore();
  return true;
}

bool TdgtText::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  if (!Drawing.InView(Position)) return false;
  const QPoint At = Drawing.Device(Position);
  dgtTextOut(At.x(), At.y(), Text);
  return true;
}

bool TdgtRectText::Draw(QPainter& Canvas, const TRect2D& ViewRect, float Scale, const QPoint& Origin) const {
  const TCanvasDrawing Drawing(Canvas, ViewRect, Scale, Origin);
  TPoint3D Middle;
  GetCenter(Middle);
  if (!Drawing.InView(Middle)) return false;
  const QPoint At = Drawing.Device(Middle);
  dgtTextOut(At.x(), At.y(), Text);
  return true;
}

}  // namespace DigitalMapElements
