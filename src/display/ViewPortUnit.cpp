#include "display/ViewPortUnit.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/Exceptions.h"
#include "core/Format.h"
#include "core/MathUtils.h"
#include "core/UnitConverter.h"
#include "display/MeasureTexts.h"
#include "geometry/DeviceGeometry.h"
#include "geometry/Measures.h"
#include "io/ElementKeywords.h"
#include "projection/Projection.h"

int DeviceRound(double Value) {
  if (!(Value > INT_MIN)) return INT_MIN;  // NaN included
  if (Value > INT_MAX) return INT_MAX;
  return static_cast<int>(Round(Value));
}

TdgtViewPort::TdgtViewPort() { Init(); }

TdgtViewPort::~TdgtViewPort() { Done(); }

void TdgtViewPort::Init() {
  YUp = true;
  FScale = 1.0;
  FMarginX = FMarginY = 0;
  FWidth = FPrevWidth = 400;
  FHeight = FPrevHeight = 300;
  FFullExtent = EmptyRect2D;
  FHasExtent = false;
  FProjection = CreateProjection();
  FConverter = std::make_unique<TDistanceConverter>();
  FDrawBuffer = QImage();
  FDisplayBuffer = QImage();
  ResizeBuffers();
  FPen = QPen();
  FBrush = QBrush();
  FFont = QFont();
  ResetLabelRegion();
}

void TdgtViewPort::Done() {
  FProjection.reset();
  FConverter.reset();
  FDrawBuffer = QImage();
  FDisplayBuffer = QImage();
  ResetLabelRegion();
}

// The buffers follow the size even while locked; only the event waits.
void TdgtViewPort::Resized() {
  ResizeBuffers();
  if (FHasExtent) {
    if (FWidth > FPrevWidth || FHeight > FPrevHeight) {
      FViewRect.Right = FViewRect.Left + WorldOf(FWidth);
      FViewRect.Bottom = YUp ? FViewRect.Top - WorldOf(FHeight) : FViewRect.Top + WorldOf(FHeight);
    }
    Refresh();
  }
  FPrevWidth = FWidth;
  FPrevHeight = FHeight;
  if (!FLocked && OnResize) OnResize(*this);
}

void TdgtViewPort::AfterCopy() {
  if (!FLocked && OnAfterCopy) OnAfterCopy(*this);
}

void TdgtViewPort::Changed() {
  if (!FLocked && OnChange) OnChange(*this, FHasExtent);
}

void TdgtViewPort::Present() {
  if (!FLocked && OnPresent) OnPresent(*this);
}

namespace {

// A buffer grown to at least Width x Height; the old picture stays at the top
// left and the strips that become new are white.
QImage Grown(const QImage& Old, int Width, int Height) {
  QImage Result(std::max(Width, 1), std::max(Height, 1), QImage::Format_BGR888);
  Result.fill(Qt::white);
  if (!Old.isNull()) {
    QPainter P(&Result);
    P.drawImage(0, 0, Old);
  }
  return Result;
}

bool TooSmall(const QImage& Image, int Width, int Height) {
  return Image.isNull() || Image.width() < Width || Image.height() < Height;
}

}  // namespace

// Buffers never shrink on their own: a smaller view keeps them.
void TdgtViewPort::ResizeBuffers() {
  if (TooSmall(FDrawBuffer, FWidth, FHeight) || TooSmall(FDisplayBuffer, FWidth, FHeight)) {
    FDrawBuffer = Grown(FDrawBuffer, FWidth, FHeight);
    FDisplayBuffer = Grown(FDisplayBuffer, FWidth, FHeight);
  }
  FClipBox = QRect(0, 0, FWidth, FHeight);
}

// Coordinates -----------------------------------------------------------

QPoint TdgtViewPort::WorldToDevice(double X, double Y) const {
  const double DY = YUp ? (FViewRect.Top - Y) / FScale : (Y - FViewRect.Top) / FScale;
  return QPoint(DeviceRound((X - FViewRect.Left) / FScale), DeviceRound(DY));
}

TPoint2D TdgtViewPort::DeviceToWorld(double DX, double DY) const {
  return Point2D(DX * FScale + FViewRect.Left, YUp ? FViewRect.Top - DY * FScale : FViewRect.Top + DY * FScale);
}

TRect2D TdgtViewPort::DeviceRectToWorld(const QRect& R) const {
  const double W = FWidth, H = FHeight;
  const double DX = FViewRect.Right - FViewRect.Left, DY = FViewRect.Bottom - FViewRect.Top;
  return Rectangle2(FViewRect.Left + R.left() / W * DX, FViewRect.Top + R.top() / H * DY,
                    FViewRect.Left + (R.right() + 1) / W * DX, FViewRect.Top + (R.bottom() + 1) / H * DY);
}

bool TdgtViewPort::GeoToDevice(const TPoint2D& LongLat, QPoint& Device) const {
  TPoint2D World;
  try {
    World = FProjection->Forward(LongLat);
  } catch (const std::exception&) {
    return false;
  }
  if (!std::isfinite(World.X) || !std::isfinite(World.Y)) return false;
  Device = WorldToDevice(World);
  return true;
}

int TdgtViewPort::PixelsOf(double WorldLength) const { return DeviceRound(WorldLength / FScale); }

int64_t TdgtViewPort::ScaleRatio() const { return std::max<int64_t>(1, Round(FScale * 40)); }

int64_t TdgtViewPort::ScaleRatioLeft() const { return std::max<int64_t>(1, Round(1 / (FScale * 40))); }

// View changes ------------------------------------------------------------

void TdgtViewPort::RecomputeViewRect() {
  FViewRect.Right = FViewRect.Left + WorldOf(TotalWidth());
  FViewRect.Bottom = FViewRect.Top - WorldOf(TotalHeight());
}

void TdgtViewPort::Refresh() {
  RecomputeViewRect();
  FNeedsFlip = true;
  Changed();
}

void TdgtViewPort::SetScale(double S) {
  S = std::clamp(S, MinScale, MaxScale);
  if (std::isnan(S) || S == FScale) return;
  const double Delta = (FScale - S) / 2;
  FScale = S;
  RecomputeViewRect();
  if (FHasExtent) SetOrigin(FViewRect.Left + TotalWidth() * Delta, FViewRect.Top - TotalHeight() * Delta);
}

// A move counts when it reaches a small share of a pixel: a fixed world
// tolerance would swallow whole pans at fine scales or in degrees.
void TdgtViewPort::SetOrigin(double X, double Y) {
  const double Tolerance = FScale * OriginTolerancePixels;
  if (!DoubleChanged(FViewRect.Left, X, Tolerance) && !DoubleChanged(FViewRect.Top, Y, Tolerance)) return;
  FViewRect.Left = X;
  FViewRect.Top = Y;
  if (FHasExtent) Refresh();
}

void TdgtViewPort::ZoomToRect(const TRect2D& R) {
  if (!RectangleValid2(R)) return;
  const double RW = R.Right - R.Left, RH = R.Top - R.Bottom;
  const double SX = RW / TotalWidth(), SY = RH / TotalHeight();
  if (!std::isfinite(SX) || !std::isfinite(SY)) return;
  // Both sides are centred with the scale as clamped, so a rectangle too
  // small or too large for the scale range still sits in the middle.
  const double S = std::min(std::max({MinScale, SX, SY}), MaxScale);
  const TPoint2D Origin = Point2D(R.Left - (TotalWidth() * S - RW) / 2, R.Top + (TotalHeight() * S - RH) / 2);
  FHasExtent = false;
  SetScale(S);
  SetOrigin(Origin.X, Origin.Y);
  FHasExtent = true;
  Refresh();
}

void TdgtViewPort::ZoomToDeviceRect(const QRect& R) {
  TRect2D World;
  ValidateRectangle(DeviceRectToWorld(R), World);
  ZoomToRect(World);
}

void TdgtViewPort::ZoomFull() {
  TRect2D R;
  ValidateRectangle(FFullExtent, R);
  ZoomToRect(R);
}

void TdgtViewPort::ZoomIn(const QPoint& P1, const QPoint& P2) {
  if (P1 == P2) {
    if (ZoomAtCursor)
      ZoomAt(P1, 0.5);
    else
      SetScale(FScale * 0.5);
    return;
  }
  // The far edges are excluded, as the drag's rectangle has them.
  ZoomToDeviceRect(QRect(QPoint(std::min(P1.x(), P2.x()), std::min(P1.y(), P2.y())),
                         QPoint(std::max(P1.x(), P2.x()) - 1, std::max(P1.y(), P2.y()) - 1)));
}

void TdgtViewPort::ZoomOut(const QPoint& P) {
  if (ZoomAtCursor)
    ZoomAt(P, 2);
  else
    SetScale(FScale * 2);
}

// The visible rectangle scaled about P, taken to world units before any
// rounding: far points at deep zooms cannot overflow device coordinates.
void TdgtViewPort::ZoomAt(const QPoint& P, double Factor) {
  Factor = std::clamp(Factor, 0.01, 100.0);
  const double PX = P.x(), PY = P.y();
  const TPoint2D A = DeviceToWorld(PX - PX * Factor, PY - PY * Factor);
  const TPoint2D B = DeviceToWorld(PX + (FWidth - PX) * Factor, PY + (FHeight - PY) * Factor);
  TRect2D R;
  Rectangle3(A, B, R);
  ZoomToRect(R);
}

void TdgtViewPort::Pan(int DX, int DY) {
  SetOrigin(FViewRect.Left - WorldOf(DX), YUp ? FViewRect.Top + WorldOf(DY) : FViewRect.Top - WorldOf(DY));
}

void TdgtViewPort::CenterOn(const TPoint2D& P) {
  SetOrigin(P.X - (FViewRect.Right - FViewRect.Left) / 2, P.Y + (FViewRect.Top - FViewRect.Bottom) / 2);
}

void TdgtViewPort::SetFullExtent(const TRect2D& R) {
  if (!RectangleValid2(R) || IsSameRectangle(R, FFullExtent, 0.1)) return;
  FFullExtent = R;
  if (FHasExtent) {
    FNeedsFlip = true;
    Changed();
  } else {
    ZoomToRect(R);
  }
}

void TdgtViewPort::SetViewRect(const TRect2D& R) {
  if (IsSameRectangle(R, FViewRect, 0.1)) return;
  FViewRect = R;
  Changed();
}

void TdgtViewPort::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = std::max(Value, 0);
  Resized();
}

void TdgtViewPort::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = std::max(Value, 0);
  Resized();
}

void TdgtViewPort::SetMargins(int16_t X, int16_t Y) {
  FMarginX = std::max<int16_t>(X, 0);
  FMarginY = std::max<int16_t>(Y, 0);
}

void TdgtViewPort::EndUpdate() {
  FLocked = false;
  Changed();
}

void TdgtViewPort::SetLayersDirty(bool Value) {
  if (!Value) return;
  FNeedsFlip = true;
  if (OnInvalidate) OnInvalidate();
}

// Buffers -------------------------------------------------------------------

void TdgtViewPort::ClearDrawBuffer() {
  if (!FDrawBuffer.isNull()) FDrawBuffer.fill(Qt::white);
}

void TdgtViewPort::Flip() { FlipRect(VisibleRect()); }

void TdgtViewPort::FlipIfNeeded() {
  if (!FNeedsFlip) return;
  Flip();
  FNeedsFlip = false;
}

// Copies R of the visible part of the draw buffer (which starts MarginX,
// MarginY into it) row by row into the display buffer.
void TdgtViewPort::FlipRect(const QRect& R) {
  const QRect Target = R.intersected(FDisplayBuffer.rect());
  for (int Y = Target.top(); Y <= Target.bottom(); ++Y) {
    const int SourceY = Y + FMarginY;
    const int SourceLeft = Target.left() + FMarginX;
    if (SourceY >= FDrawBuffer.height() || SourceLeft >= FDrawBuffer.width()) continue;
    const int Count = std::min(Target.width(), FDrawBuffer.width() - SourceLeft);
    std::memcpy(FDisplayBuffer.scanLine(Y) + Target.left() * 3, FDrawBuffer.constScanLine(SourceY) + SourceLeft * 3,
                size_t(Count) * 3);
  }
}

void TdgtViewPort::PresentTo(QPainter& Canvas) const { Canvas.drawImage(QPoint(0, 0), FDisplayBuffer, VisibleRect()); }

void TdgtViewPort::PresentRect(const QRect& R) {
  if (Target) Target->drawImage(R.topLeft(), FDisplayBuffer, R);
  AfterCopy();
}

void TdgtViewPort::CopyDrawToTarget() {
  if (Target) Target->drawImage(QPoint(0, 0), FDrawBuffer, VisibleRect());
}

void TdgtViewPort::SaveCanvasTools(const QPainter& Canvas) {
  FPen = Canvas.pen();
  FBrush = Canvas.brush();
  FFont = Canvas.font();
}

void TdgtViewPort::RestoreCanvasTools(QPainter& Canvas) const {
  Canvas.setPen(FPen);
  Canvas.setBrush(FBrush);
  Canvas.setFont(FFont);
}

bool TdgtViewPort::TextOutClipped(const QPoint& P, const std::string& Text, TViewBuffer Which) {
  QImage& Image = Buffer(Which);
  if (Image.isNull() || !FClipBox.contains(P)) return false;
  QPainter Canvas(&Image);
  RestoreCanvasTools(Canvas);
  Canvas.drawText(P, QString::fromStdString(Text));
  return true;
}

bool TdgtViewPort::ClaimLabelRect(const QRect& R) {
  if (AllowLabelOverlap) return true;
  if (FHasLabelRegion && FLabelRegion.intersects(R)) return false;
  FLabelRegion += R;
  FHasLabelRegion = true;
  return true;
}

// Elements ------------------------------------------------------------------

QImage* TdgtViewPort::ElementTarget(int ObjType, TViewBuffer Which) {
  if (!YUp) throw EDPSException("Drawing map elements with Y down is not available in this version of the library");
  if ((ObjType == DigitalMapElements::otText || ObjType == DigitalMapElements::otRectText) &&
      !(FScale >= MinTextScale && FScale <= MaxTextScale))
    return nullptr;
  QImage& Image = Buffer(Which);
  return Image.isNull() ? nullptr : &Image;
}

// Symbols ---------------------------------------------------------------------

namespace {

// Writes one horizontal run of a colour into 24-bit rows, inside Clip.
void FillRun(QImage& Image, const QRect& Clip, int Y, int X1, int X2, uint32_t Colour) {
  if (Y < Clip.top() || Y > Clip.bottom()) return;
  X1 = std::max(X1, Clip.left());
  X2 = std::min(X2, Clip.right());
  if (X1 > X2) return;
  uchar* Pixel = Image.scanLine(Y) + X1 * 3;
  for (int X = X1; X <= X2; ++X, Pixel += 3) {
    Pixel[0] = uchar(Colour >> 16);  // blue
    Pixel[1] = uchar(Colour >> 8);
    Pixel[2] = uchar(Colour);  // red
  }
}

}  // namespace

void TdgtViewPort::DrawSymbol(const QPoint& C, int Shape, int R, TViewBuffer Which, uint32_t Colour) {
  QImage& Image = Buffer(Which);
  if (Image.isNull() || R < 0) return;
  const QRect Clip = FClipBox.intersected(Image.rect());
  const int64_t X = C.x(), Y = C.y();
  if (X + R < Clip.left() || X - R > Clip.right() || Y + R < Clip.top() || Y - R > Clip.bottom()) return;
  const int CX = C.x(), CY = C.y();
  if (Shape == 1) {
    for (int DY = -R; DY <= R; ++DY) {
      const int Half = R - std::abs(DY);
      FillRun(Image, Clip, CY + DY, CX - Half, CX + Half, Colour);
    }
  } else if (Shape == 2) {
    // Midpoint circle: spans between the symmetric points of each octant.
    int PX = 0, PY = R, D = 3 - 2 * R;
    while (PX <= PY) {
      FillRun(Image, Clip, CY + PY, CX - PX, CX + PX, Colour);
      FillRun(Image, Clip, CY - PY, CX - PX, CX + PX, Colour);
      FillRun(Image, Clip, CY + PX, CX - PY, CX + PY, Colour);
      FillRun(Image, Clip, CY - PX, CX - PY, CX + PY, Colour);
      if (D < 0) {
        D += 4 * PX + 6;
      } else {
        D += 4 * (PX - PY) + 10;
        --PY;
      }
      ++PX;
    }
  } else {
    for (int DY = -R; DY <= R; ++DY) FillRun(Image, Clip, CY + DY, CX - R, CX + R, Colour);
  }
}

// Texts -----------------------------------------------------------------------

namespace {

const char* const Lines = "\r\n";

std::string DegreesText(const char* Label, double Value, TCoordDisplayKind Kind) {
  const double Magnitude = std::fabs(Value);
  if (Kind == cdkDegrees) return Format("%s: %s", {Label, Format("%0.7f", {Magnitude})});
  const int Degrees = static_cast<int>(Magnitude);
  const double MinutesExact = (Magnitude - Degrees) * 60;
  const int Minutes = static_cast<int>(MinutesExact);
  const double Seconds = (MinutesExact - Minutes) * 60;
  std::string Text = Format("%s%d%s", {Label, Degrees, "*"});
  Text = Format("%s%d%s", {Text, Minutes, "'"});
  return Format("%s%0.2f%s", {Text, Seconds, "\""});
}

// Pixel texts join their lines with a line break between them.
std::string PixelLines(std::initializer_list<std::string> Parts) {
  std::string Text;
  for (const std::string& Part : Parts) Text += (Text.empty() ? "" : Lines) + Part;
  return Text;
}

}  // namespace

std::string TdgtViewPort::TrackerText(const QPoint& P) const {
  if (!FHasExtent) return Format("%10d %10d", {P.x(), P.y()});
  const TPoint2D World = DeviceToWorld(P);
  if (CoordDisplayKind == cdkMapUnits)
    return Format("%s %s", {Format("%s: %s", {"X", Format("%0.3f", {World.X})}),
                            Format("%s: %s", {"Y", Format("%0.3f", {World.Y})})});
  if (!FProjection->IsEarth()) return "";
  TPoint2D Geo;
  try {
    Geo = FProjection->Inverse(World);
  } catch (const std::exception&) {
    return "";
  }
  return Format("%s %s", {DegreesText(Geo.X < 0 ? "W" : "E", Geo.X, CoordDisplayKind),
                          DegreesText(Geo.Y < 0 ? "S" : "N", Geo.Y, CoordDisplayKind)});
}

std::string TdgtViewPort::AreaText(const QPoint& P1, const QPoint& P2) const {
  if (FHasExtent) {
    const TPoint2D A = DeviceToWorld(P1), B = DeviceToWorld(P2);
    return Lines + LengthText("X", std::fabs(B.X - A.X)) + Lines + LengthText("Y", std::fabs(B.Y - A.Y)) + Lines +
           AreaValueText(CalcArea5(A, B));
  }
  const int64_t DX = std::llabs(int64_t(P2.x()) - P1.x()), DY = std::llabs(int64_t(P2.y()) - P1.y());
  return PixelLines({Format("X: %6.0d", {DX}), Format("Y: %6.0d", {DY}), Format("A: %6.0d", {DX * DY})});
}

bool TdgtViewPort::MeasuresOnSphere() const { return FHasExtent && FProjection->IsLongLat(); }

// NaN when a point has no geographic position: the tracker runs on a timer
// and must not raise.
double TdgtViewPort::SphericalDistance(const QPoint& P1, const QPoint& P2) const {
  try {
    return FProjection->SphericalDistance(FProjection->Inverse(DeviceToWorld(P1)),
                                          FProjection->Inverse(DeviceToWorld(P2)));
  } catch (const std::exception&) {
    return std::nan("");
  }
}

std::string TdgtViewPort::DistanceText(const QPoint& P1, const QPoint& P2) const {
  if (MeasuresOnSphere()) {
    const double Metres = SphericalDistance(P1, P2);
    return std::isnan(Metres) ? "" : std::string(Lines) + "Spherical " + LengthText("D", Metres);
  }
  if (FHasExtent) {
    const TPoint2D A = DeviceToWorld(P1), B = DeviceToWorld(P2);
    return Lines + LengthText("X", std::fabs(B.X - A.X)) + Lines + LengthText("Y", std::fabs(B.Y - A.Y)) + Lines +
           LengthText("D", CalcDistance3(A, B));
  }
  const int64_t DX = std::llabs(int64_t(P2.x()) - P1.x()), DY = std::llabs(int64_t(P2.y()) - P1.y());
  return PixelLines({Format("X: %6.0d", {DX}), Format("Y: %6.0d", {DY}),
                     Format("D: %6.0f", {CalcDistance2(P1.x(), P1.y(), P2.x(), P2.y())})});
}

std::string TdgtViewPort::PathLengthText(std::span<const QPoint> Points) const {
  if (Points.size() < 2) return "";
  if (MeasuresOnSphere()) {
    double Sum = 0;
    for (size_t i = 1; i < Points.size(); ++i) Sum += SphericalDistance(Points[i - 1], Points[i]);
    return std::isnan(Sum) ? "" : std::string(Lines) + "Spherical" + LengthText("D", Sum);
  }
  double Pixels = 0;
  for (size_t i = 1; i < Points.size(); ++i)
    Pixels += CalcDistance2(Points[i - 1].x(), Points[i - 1].y(), Points[i].x(), Points[i].y());
  if (FHasExtent) return Lines + LengthText("D", Pixels * FScale);
  return Format("D: %6.0f", {Pixels * FScale});
}
