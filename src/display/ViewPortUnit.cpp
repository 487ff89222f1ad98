/*
 * Maps between world, geographic and device coordinates for one view, keeps the world rectangle in
 * step with scale, origin, size and margins, and manages the two 24-bit buffers the layers draw
 * into. Zooms, pans and centring all end in SetScale and SetOrigin, which refresh only while an
 * extent is known; Refresh recomputes the rectangle, marks a flip and fires Changed. Layers draw
 * into the draw buffer, FlipRect copies its visible part, offset by the margins, into the display
 * buffer, and PresentTo or PresentRect put that on a canvas. Events fire only while no BeginUpdate
 * lock is held, and EndUpdate fires one Changed.
 */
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

// Written as a negated comparison because every comparison with NaN is false, so NaN takes this
// branch; 3e9 takes the next one and gives INT_MAX.
int DeviceRound(double value) {
  if (!(value > INT_MIN)) return INT_MIN;  // NaN included
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(Round(value));
}

// Init runs from the constructor, where a virtual call resolves to this class's own Init, not an
// override; Done runs from the destructor in the same way.
TdgtViewPort::TdgtViewPort() { Init(); }

TdgtViewPort::~TdgtViewPort() { Done(); }

// Resets to a 400 x 300 view at scale 1 with no extent, a fresh projection and converter, and
// white buffers of that size from ResizeBuffers.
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
  // Left and Top stay put in both branches, so the map stays anchored at the top left while
  // Refresh recomputes the far sides from the new size and margins.
  if (FHasExtent) {
    if (FWidth > FPrevWidth || FHeight > FPrevHeight) {
      FViewRect.Right = FViewRect.Left + WorldOf(FWidth);
      FViewRect.Bottom = YUp ? FViewRect.Top - WorldOf(FHeight) : FViewRect.Top + WorldOf(FHeight);
    }
    Refresh();
  }
  // Recorded after the comparison, so the next resize is compared against this size.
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
QImage Grown(const QImage& old, int width, int height) {
  // A width or height of 0 still makes a 1 x 1 image, so a sized buffer is never null;
  // Format_BGR888 gives the 3 bytes per pixel that FlipRect and FillRun index by hand.
  QImage Result(std::max(width, 1), std::max(height, 1), QImage::Format_BGR888);
  Result.fill(Qt::white);
  if (!old.isNull()) {
    QPainter P(&Result);
    P.drawImage(0, 0, old);
  }
  return Result;
}

bool TooSmall(const QImage& image, int width, int height) {
  return image.isNull() || image.width() < width || image.height() < height;
}

}  // namespace

// Buffers never shrink on their own: a smaller view keeps them.
void TdgtViewPort::ResizeBuffers() {
  // Both buffers are regrown together when either falls short, so they stay the same size; the
  // clip box always follows the current view size.
  if (TooSmall(FDrawBuffer, FWidth, FHeight) || TooSmall(FDisplayBuffer, FWidth, FHeight)) {
    FDrawBuffer = Grown(FDrawBuffer, FWidth, FHeight);
    FDisplayBuffer = Grown(FDisplayBuffer, FWidth, FHeight);
  }
  FClipBox = QRect(0, 0, FWidth, FHeight);
}

// Coordinates -----------------------------------------------------------

QPoint TdgtViewPort::WorldToDevice(double x, double y) const {
  // Example with Y up: Top 1000, scale 2 and y 900 give device row 50; with Y down the difference
  // is taken the other way.
  const double DY = YUp ? (FViewRect.Top - y) / FScale : (y - FViewRect.Top) / FScale;
  return QPoint(DeviceRound((x - FViewRect.Left) / FScale), DeviceRound(DY));
}

TPoint2D TdgtViewPort::DeviceToWorld(double dx, double dy) const {
  return Point2D(dx * FScale + FViewRect.Left, YUp ? FViewRect.Top - dy * FScale : FViewRect.Top + dy * FScale);
}

TRect2D TdgtViewPort::DeviceRectToWorld(const QRect& r) const {
  // Each device edge becomes a share of the view's width or height applied to the view rectangle's
  // sides; right and bottom get + 1 because QRect's are inclusive, so (0, 0)-(399, 299) on a 400 x
  // 300 view gives the whole rectangle.
  const double W = FWidth, H = FHeight;
  const double DX = FViewRect.Right - FViewRect.Left, DY = FViewRect.Bottom - FViewRect.Top;
  return Rectangle2(FViewRect.Left + r.left() / W * DX, FViewRect.Top + r.top() / H * DY,
                    FViewRect.Left + (r.right() + 1) / W * DX, FViewRect.Top + (r.bottom() + 1) / H * DY);
}

bool TdgtViewPort::GeoToDevice(const TPoint2D& longLat, QPoint& device) const {
  TPoint2D World;
  // Exceptions from Forward are caught here, so a point the projection cannot take is only
  // reported, and infinities or NaN are rejected the same way.
  try {
    World = FProjection->Forward(longLat);
  } catch (const std::exception&) {
    return false;
  }
  if (!std::isfinite(World.X) || !std::isfinite(World.Y)) return false;
  device = WorldToDevice(World);
  return true;
}

int TdgtViewPort::PixelsOf(double worldLength) const { return DeviceRound(worldLength / FScale); }

// Example: scale 0.005 gives 0.2, so ScaleRatio is held at 1 and ScaleRatioLeft is 5.
int64_t TdgtViewPort::ScaleRatio() const { return std::max<int64_t>(1, Round(FScale * 40)); }

int64_t TdgtViewPort::ScaleRatioLeft() const { return std::max<int64_t>(1, Round(1 / (FScale * 40))); }

// View changes ------------------------------------------------------------

void TdgtViewPort::RecomputeViewRect() {
  // The rectangle spans the margins too, with Bottom below Top.
  FViewRect.Right = FViewRect.Left + WorldOf(TotalWidth());
  FViewRect.Bottom = FViewRect.Top - WorldOf(TotalHeight());
}

void TdgtViewPort::Refresh() {
  RecomputeViewRect();
  // Any change of the rectangle invalidates the display buffer, so the next FlipIfNeeded copies
  // again.
  FNeedsFlip = true;
  Changed();
}

void TdgtViewPort::SetScale(double s) {
  // std::clamp passes NaN through unchanged, so the NaN test after it keeps such a request away
  // from FScale.
  s = std::clamp(s, MinScale, MaxScale);
  if (std::isnan(s) || s == FScale) return;
  // Delta keeps the centre fixed. Example: TotalWidth 400 and scale 2 to 1 give Delta 0.5, so Left
  // moves right by 200 world units, half the 400 the view lost.
  const double Delta = (FScale - s) / 2;
  FScale = s;
  RecomputeViewRect();
  // Without an extent only the scale is stored; ZoomToRect relies on this to set scale and origin
  // before its single Refresh.
  if (FHasExtent) SetOrigin(FViewRect.Left + TotalWidth() * Delta, FViewRect.Top - TotalHeight() * Delta);
}

// A move counts when it reaches a small share of a pixel: a fixed world
// tolerance would swallow whole pans at fine scales or in degrees.
void TdgtViewPort::SetOrigin(double x, double y) {
  // Example: at scale 2 the tolerance is 0.02 world units.
  const double Tolerance = FScale * OriginTolerancePixels;
  if (!DoubleChanged(FViewRect.Left, x, Tolerance) && !DoubleChanged(FViewRect.Top, y, Tolerance)) return;
  FViewRect.Left = x;
  FViewRect.Top = y;
  if (FHasExtent) Refresh();
}

void TdgtViewPort::ZoomToRect(const TRect2D& r) {
  if (!RectangleValid2(r)) return;
  // RH is Top minus Bottom, so R is taken with Top above Bottom, as in a Y-up view.
  const double RW = r.Right - r.Left, RH = r.Top - r.Bottom;
  const double SX = RW / TotalWidth(), SY = RH / TotalHeight();
  if (!std::isfinite(SX) || !std::isfinite(SY)) return;
  // Both sides are centred with the scale as clamped, so a rectangle too
  // small or too large for the scale range still sits in the middle.
  const double S = std::min(std::max({MinScale, SX, SY}), MaxScale);
  // Example: a 400 x 300 view and a rectangle 800 wide and 300 high give SX 2, SY 1 and S 2; the
  // width fits exactly and the top is raised by (600 - 300) / 2 = 150, centring it vertically.
  const TPoint2D Origin = Point2D(r.Left - (TotalWidth() * S - RW) / 2, r.Top + (TotalHeight() * S - RH) / 2);
  // Clearing the flag makes SetScale and SetOrigin only store values; the one Refresh at the end
  // fires a single Changed.
  FHasExtent = false;
  SetScale(S);
  SetOrigin(Origin.X, Origin.Y);
  FHasExtent = true;
  Refresh();
}

void TdgtViewPort::ZoomToDeviceRect(const QRect& r) {
  TRect2D World;
  ValidateRectangle(DeviceRectToWorld(r), World);
  ZoomToRect(World);
}

void TdgtViewPort::ZoomFull() {
  TRect2D R;
  ValidateRectangle(FFullExtent, R);
  ZoomToRect(R);
}

// Example: a drag from (10, 10) to (20, 30) becomes the inclusive QRect (10, 10)-(19, 29), which
// DeviceRectToWorld widens back to 10 x 20 pixels.
void TdgtViewPort::ZoomIn(const QPoint& p1, const QPoint& p2) {
  // A click without a drag halves the scale, zooming in by 2, about the cursor or about the
  // centre.
  if (p1 == p2) {
    if (ZoomAtCursor)
      ZoomAt(p1, 0.5);
    else
      SetScale(FScale * 0.5);
    return;
  }
  // The far edges are excluded, as the drag's rectangle has them.
  ZoomToDeviceRect(QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                         QPoint(std::max(p1.x(), p2.x()) - 1, std::max(p1.y(), p2.y()) - 1)));
}

// Doubles the scale, zooming out by 2, about P or about the centre depending on ZoomAtCursor.
void TdgtViewPort::ZoomOut(const QPoint& p) {
  if (ZoomAtCursor)
    ZoomAt(p, 2);
  else
    SetScale(FScale * 2);
}

// The visible rectangle scaled about P, taken to world units before any
// rounding: far points at deep zooms cannot overflow device coordinates.
void TdgtViewPort::ZoomAt(const QPoint& p, double factor) {
  // Example: factor 0.5 and P at x 100 on a 400-wide view give device edges 50 and 250; P sits a
  // quarter of the way across both spans, so the world point under the cursor stays under it.
  factor = std::clamp(factor, 0.01, 100.0);
  const double PX = p.x(), PY = p.y();
  const TPoint2D A = DeviceToWorld(PX - PX * factor, PY - PY * factor);
  const TPoint2D B = DeviceToWorld(PX + (FWidth - PX) * factor, PY + (FHeight - PY) * factor);
  TRect2D R;
  Rectangle3(A, B, R);
  ZoomToRect(R);
}

void TdgtViewPort::Pan(int dx, int dy) {
  // Positive DX moves the origin left, so the map follows the mouse to the right; DY's sign
  // follows the axis direction.
  SetOrigin(FViewRect.Left - WorldOf(dx), YUp ? FViewRect.Top + WorldOf(dy) : FViewRect.Top - WorldOf(dy));
}

void TdgtViewPort::CenterOn(const TPoint2D& p) {
  // Keeps the current rectangle's size and puts P at its middle.
  SetOrigin(p.X - (FViewRect.Right - FViewRect.Left) / 2, p.Y + (FViewRect.Top - FViewRect.Bottom) / 2);
}

void TdgtViewPort::SetFullExtent(const TRect2D& r) {
  // A rectangle within 0.1 of the current extent counts as unchanged. The first extent zooms the
  // view to it; later ones only mark a flip and fire Changed, leaving the view where it is.
  if (!RectangleValid2(r) || IsSameRectangle(r, FFullExtent, 0.1)) return;
  FFullExtent = r;
  if (FHasExtent) {
    FNeedsFlip = true;
    Changed();
  } else {
    ZoomToRect(r);
  }
}

void TdgtViewPort::SetViewRect(const TRect2D& r) {
  // Takes the rectangle as given: nothing is recomputed from scale or size and no flip is marked.
  if (IsSameRectangle(r, FViewRect, 0.1)) return;
  FViewRect = r;
  Changed();
}

void TdgtViewPort::SetWidth(int value) {
  if (value == FWidth) return;
  // Negative sizes are stored as 0.
  FWidth = std::max(value, 0);
  Resized();
}

void TdgtViewPort::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = std::max(value, 0);
  Resized();
}

void TdgtViewPort::SetMargins(int16_t x, int16_t y) {
  // The view rectangle is not recomputed here; the next Refresh takes the new margins.
  FMarginX = std::max<int16_t>(x, 0);
  FMarginY = std::max<int16_t>(y, 0);
}

void TdgtViewPort::EndUpdate() {
  // Fires one Changed for whatever happened while locked; resize and other events skipped
  // meanwhile are not replayed.
  FLocked = false;
  Changed();
}

void TdgtViewPort::SetLayersDirty(bool value) {
  // False is ignored here; FlipIfNeeded is what clears the flag.
  if (!value) return;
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
void TdgtViewPort::FlipRect(const QRect& r) {
  // Example: with margins of 10, display row 0 comes from draw row 10 starting at column 10; rows
  // past the draw buffer are skipped and runs past its width are shortened.
  const QRect Target = r.intersected(FDisplayBuffer.rect());
  for (int Y = Target.top(); Y <= Target.bottom(); ++Y) {
    const int SourceY = Y + FMarginY;
    const int SourceLeft = Target.left() + FMarginX;
    if (SourceY >= FDrawBuffer.height() || SourceLeft >= FDrawBuffer.width()) continue;
    const int Count = std::min(Target.width(), FDrawBuffer.width() - SourceLeft);
    std::memcpy(FDisplayBuffer.scanLine(Y) + Target.left() * 3, FDrawBuffer.constScanLine(SourceY) + SourceLeft * 3,
                size_t(Count) * 3);
  }
}

void TdgtViewPort::PresentTo(QPainter& canvas) const { canvas.drawImage(QPoint(0, 0), FDisplayBuffer, VisibleRect()); }

void TdgtViewPort::PresentRect(const QRect& r) {
  // AfterCopy fires even when no Target is set.
  if (Target) Target->drawImage(r.topLeft(), FDisplayBuffer, r);
  AfterCopy();
}

void TdgtViewPort::CopyDrawToTarget() {
  // Copies from the draw buffer's top left, without the margin offset FlipRect applies.
  if (Target) Target->drawImage(QPoint(0, 0), FDrawBuffer, VisibleRect());
}

void TdgtViewPort::SaveCanvasTools(const QPainter& canvas) {
  FPen = canvas.pen();
  FBrush = canvas.brush();
  FFont = canvas.font();
}

void TdgtViewPort::RestoreCanvasTools(QPainter& canvas) const {
  canvas.setPen(FPen);
  canvas.setBrush(FBrush);
  canvas.setFont(FFont);
}

bool TdgtViewPort::TextOutClipped(const QPoint& p, const std::string& text, TViewBuffer which) {
  QImage& Image = Buffer(which);
  // Only the anchor point is tested, so the text may run past the clip box; each call opens its
  // own painter with the tools SaveCanvasTools stored.
  if (Image.isNull() || !FClipBox.contains(p)) return false;
  QPainter Canvas(&Image);
  RestoreCanvasTools(Canvas);
  Canvas.drawText(p, QString::fromStdString(text));
  return true;
}

bool TdgtViewPort::ClaimLabelRect(const QRect& r) {
  // The first claim always succeeds since no region exists yet; with overlap allowed nothing is
  // recorded.
  if (AllowLabelOverlap) return true;
  if (FHasLabelRegion && FLabelRegion.intersects(r)) return false;
  FLabelRegion += r;
  FHasLabelRegion = true;
  return true;
}

// Elements ------------------------------------------------------------------

QImage* TdgtViewPort::ElementTarget(int objType, TViewBuffer which) {
  // Y-down views raise before any other test; texts outside the text scale range and a null buffer
  // both give null, so the caller draws nothing.
  if (!YUp) throw EDPSException("Drawing map elements with Y down is not available in this version of the library");
  if ((objType == DigitalMapElements::otText || objType == DigitalMapElements::otRectText) &&
      !(FScale >= MinTextScale && FScale <= MaxTextScale))
    return nullptr;
  QImage& Image = Buffer(which);
  return Image.isNull() ? nullptr : &Image;
}

// Symbols ---------------------------------------------------------------------

namespace {

// Writes one horizontal run of a colour into 24-bit rows, inside Clip.
void FillRun(QImage& image, const QRect& clip, int y, int x1, int x2, uint32_t colour) {
  // Rows outside Clip are skipped and the run is cut to its columns, both ends inclusive.
  if (y < clip.top() || y > clip.bottom()) return;
  x1 = std::max(x1, clip.left());
  x2 = std::min(x2, clip.right());
  if (x1 > x2) return;
  uchar* Pixel = image.scanLine(y) + x1 * 3;
  for (int X = x1; X <= x2; ++X, Pixel += 3) {
    // Colour holds red in its low byte and blue in its third, so the bytes go in reverse into each
    // pixel's blue, green, red order.
    Pixel[0] = uchar(colour >> 16);  // blue
    Pixel[1] = uchar(colour >> 8);
    Pixel[2] = uchar(colour);  // red
  }
}

}  // namespace

void TdgtViewPort::DrawSymbol(const QPoint& c, int shape, int r, TViewBuffer which, uint32_t colour) {
  QImage& Image = Buffer(which);
  // A negative radius draws nothing.
  if (Image.isNull() || r < 0) return;
  const QRect Clip = FClipBox.intersected(Image.rect());
  // The reject test uses 64-bit values so the centre plus or minus the radius cannot overflow near
  // the int limits.
  const int64_t X = c.x(), Y = c.y();
  if (X + r < Clip.left() || X - r > Clip.right() || Y + r < Clip.top() || Y - r > Clip.bottom()) return;
  const int CX = c.x(), CY = c.y();
  if (shape == 1) {
    for (int DY = -r; DY <= r; ++DY) {
      // Example: R 2 gives rows of 1, 3, 5, 3 and 1 pixels.
      const int Half = r - std::abs(DY);
      FillRun(Image, Clip, CY + DY, CX - Half, CX + Half, colour);
    }
  } else if (shape == 2) {
    // Midpoint circle: spans between the symmetric points of each octant.
    int PX = 0, PY = r, D = 3 - 2 * r;
    while (PX <= PY) {
      FillRun(Image, Clip, CY + PY, CX - PX, CX + PX, colour);
      FillRun(Image, Clip, CY - PY, CX - PX, CX + PX, colour);
      FillRun(Image, Clip, CY + PX, CX - PY, CX + PY, colour);
      FillRun(Image, Clip, CY - PX, CX - PY, CX + PY, colour);
      if (D < 0) {
        D += 4 * PX + 6;
      } else {
        D += 4 * (PX - PY) + 10;
        --PY;
      }
      ++PX;
    }
  } else {
    for (int DY = -r; DY <= r; ++DY) FillRun(Image, Clip, CY + DY, CX - r, CX + r, colour);
  }
}

// Texts -----------------------------------------------------------------------

namespace {

const char* const Lines = "\r\n";

std::string DegreesText(const char* label, double value, TCoordDisplayKind kind) {
  const double Magnitude = std::fabs(value);
  // Only the magnitude is printed; the hemisphere letter in Label carries the sign.
  if (kind == cdkDegrees) return Format("%s: %s", {label, Format("%0.7f", {Magnitude})});
  // Example: 12.5125 gives 12 degrees and 30.75 minutes, so 30 minutes and 45.00 seconds, printed
  // as the label followed by 12*30'45.00".
  const int Degrees = static_cast<int>(Magnitude);
  const double MinutesExact = (Magnitude - Degrees) * 60;
  const int Minutes = static_cast<int>(MinutesExact);
  const double Seconds = (MinutesExact - Minutes) * 60;
  std::string Text = Format("%s%d%s", {label, Degrees, "*"});
  Text = Format("%s%d%s", {Text, Minutes, "'"});
  return Format("%s%0.2f%s", {Text, Seconds, "\""});
}

// Pixel texts join their lines with a line break between them.
std::string PixelLines(std::initializer_list<std::string> parts) {
  std::string Text;
  // Breaks go only between parts, whereas the world texts begin with a break.
  for (const std::string& Part : parts) Text += (Text.empty() ? "" : Lines) + Part;
  return Text;
}

}  // namespace

std::string TdgtViewPort::TrackerText(const QPoint& p) const {
  // Without an extent the raw pixel coordinates are shown, each padded to ten characters.
  if (!FHasExtent) return Format("%10d %10d", {p.x(), p.y()});
  const TPoint2D World = DeviceToWorld(p);
  if (CoordDisplayKind == cdkMapUnits)
    return Format("%s %s", {Format("%s: %s", {"X", Format("%0.3f", {World.X})}),
                            Format("%s: %s", {"Y", Format("%0.3f", {World.Y})})});
  // The degree kinds need an earth projection; without one, or when Inverse raises, the text is
  // empty.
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

std::string TdgtViewPort::AreaText(const QPoint& p1, const QPoint& p2) const {
  if (FHasExtent) {
    const TPoint2D A = DeviceToWorld(p1), B = DeviceToWorld(p2);
    return Lines + LengthText("X", std::fabs(B.X - A.X)) + Lines + LengthText("Y", std::fabs(B.Y - A.Y)) + Lines +
           AreaValueText(CalcArea5(A, B));
  }
  // Pixel differences are taken in 64 bits, so their product for the area cannot overflow.
  const int64_t DX = std::llabs(int64_t(p2.x()) - p1.x()), DY = std::llabs(int64_t(p2.y()) - p1.y());
  return PixelLines({Format("X: %6.0d", {DX}), Format("Y: %6.0d", {DY}), Format("A: %6.0d", {DX * DY})});
}

// Distances are spherical only with an extent and a long-lat projection.
bool TdgtViewPort::MeasuresOnSphere() const { return FHasExtent && FProjection->IsLongLat(); }

// NaN when a point has no geographic position: the tracker runs on a timer
// and must not raise.
double TdgtViewPort::SphericalDistance(const QPoint& p1, const QPoint& p2) const {
  try {
    return FProjection->SphericalDistance(FProjection->Inverse(DeviceToWorld(p1)),
                                          FProjection->Inverse(DeviceToWorld(p2)));
  } catch (const std::exception&) {
    return std::nan("");
  }
}

std::string TdgtViewPort::DistanceText(const QPoint& p1, const QPoint& p2) const {
  if (MeasuresOnSphere()) {
    const double Metres = SphericalDistance(p1, p2);
    // A NaN distance, from a pixel without a geographic place, gives an empty text.
    return std::isnan(Metres) ? "" : std::string(Lines) + "Spherical " + LengthText("D", Metres);
  }
  if (FHasExtent) {
    const TPoint2D A = DeviceToWorld(p1), B = DeviceToWorld(p2);
    return Lines + LengthText("X", std::fabs(B.X - A.X)) + Lines + LengthText("Y", std::fabs(B.Y - A.Y)) + Lines +
           LengthText("D", CalcDistance3(A, B));
  }
  const int64_t DX = std::llabs(int64_t(p2.x()) - p1.x()), DY = std::llabs(int64_t(p2.y()) - p1.y());
  return PixelLines({Format("X: %6.0d", {DX}), Format("Y: %6.0d", {DY}),
                     Format("D: %6.0f", {CalcDistance2(p1.x(), p1.y(), p2.x(), p2.y())})});
}

std::string TdgtViewPort::PathLengthText(std::span<const QPoint> points) const {
  if (points.size() < 2) return "";
  if (MeasuresOnSphere()) {
    double Sum = 0;
    // One failing segment makes the sum NaN, which empties the whole text.
    for (size_t i = 1; i < points.size(); ++i) Sum += SphericalDistance(points[i - 1], points[i]);
    return std::isnan(Sum) ? "" : std::string(Lines) + "Spherical" + LengthText("D", Sum);
  }
  // The planar length is summed in pixels and turned into world units by the scale, even without
  // an extent.
  double Pixels = 0;
  for (size_t i = 1; i < points.size(); ++i)
    Pixels += CalcDistance2(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
  if (FHasExtent) return Lines + LengthText("D", Pixels * FScale);
  return Format("D: %6.0f", {Pixels * FScale});
}
