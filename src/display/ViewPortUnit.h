#pragma once
// The window of one map control onto the world: world, geographic and device
// coordinates both ways, the scale and the world rectangle on view, the zoom
// and pan rules, the two 24-bit off-screen buffers the layers draw into, the
// drawing services layers share and the tracker and measuring texts.
//
// Headless: the buffers are QImages and every drawing goes through a QPainter
// on them, so a render needs no widget. Settings that belong to the map
// control (coordinate display kind, zoom at cursor) are plain fields its
// owner sets, not process-wide state.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "geometry/Geometry2D.h"
#include "io/DigitalMapElements.h"
#include "io/ElementDrawing.h"
#include "io/WorldFile.h"

class TProjection;
class TDistanceConverter;

// How the tracker shows a position.
enum TCoordDisplayKind : int32_t { cdkMapUnits = 0, cdkDegrees = 1, cdkDegreesMinutesSeconds = 2 };

// Which buffer a drawing service writes into.
enum TViewBuffer : int32_t { vbDraw = 0, vbDisplay = 1 };

class TdgtViewPort {
public:
  using TViewPortEvent = std::function<void(TdgtViewPort&)>;
  using TChangeEvent = std::function<void(TdgtViewPort&, bool hasExtent)>;

  static constexpr double MinScale = 0.000025;
  static constexpr double MaxScale = 400000;
  // Origin moves below this share of a pixel are no moves.
  static constexpr double OriginTolerancePixels = 0.01;

  TdgtViewPort();
  virtual ~TdgtViewPort();
  TdgtViewPort(const TdgtViewPort&) = delete;
  TdgtViewPort& operator=(const TdgtViewPort&) = delete;

  // Slots, in order.
  virtual void Init();
  virtual void Done();
  virtual void Resized();
  virtual void AfterCopy();
  virtual void Changed();
  virtual void Present();

  // Coordinates. Device values are clamped to 32 bits before rounding.
  QPoint WorldToDevice(double x, double y) const;
  QPoint WorldToDevice(const TPoint2D& p) const { return WorldToDevice(p.X, p.Y); }
  TPoint2D DeviceToWorld(double dx, double dy) const;
  TPoint2D DeviceToWorld(const QPoint& p) const { return DeviceToWorld(p.x(), p.y()); }
  TRect2D DeviceRectToWorld(const QRect& r) const;
  // False when the projection cannot convert the point; Device is then left
  // as it was.
  bool GeoToDevice(const TPoint2D& longLat, QPoint& device) const;
  int PixelsOf(double worldLength) const;
  double WorldOf(double pixels) const { return pixels * FScale; }
  int64_t ScaleRatio() const;
  int64_t ScaleRatioLeft() const;
  QRect VisibleRect() const { return QRect(0, 0, FWidth, FHeight); }

  // View changes.
  void SetScale(double s);
  void SetOrigin(double x, double y);
  void ZoomToRect(const TRect2D& r);
  void ZoomToDeviceRect(const QRect& r);
  void ZoomFull();
  void ZoomIn(const QPoint& p1, const QPoint& p2);
  void ZoomOut(const QPoint& p);
  void ZoomAt(const QPoint& p, double factor);
  void Pan(int dx, int dy);
  void CenterOn(const TPoint2D& p);
  void SetFullExtent(const TRect2D& r);
  void SetViewRect(const TRect2D& r);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetMargins(int16_t x, int16_t y);
  void BeginUpdate() { FLocked = true; }
  void EndUpdate();
  // Marks the buffers for a flip and asks the owner to repaint.
  void SetLayersDirty(bool value);

  // Buffers.
  void ClearDrawBuffer();
  void Flip();
  void FlipIfNeeded();
  void FlipRect(const QRect& r);
  void PresentTo(QPainter& canvas) const;
  void PresentRect(const QRect& r);
  void CopyDrawToTarget();
  void SaveCanvasTools(const QPainter& canvas);
  void RestoreCanvasTools(QPainter& canvas) const;
  // Draws only when P lies in the buffer's clip rectangle.
  bool TextOutClipped(const QPoint& p, const std::string& text, TViewBuffer buffer);
  void ResetLabelRegion() {
    FLabelRegion = QRegion();
    FHasLabelRegion = false;
  }

  // Drawing services.
  // A vector map element (DigitalMapElements::TdgtObject or anything with
  // its GetObjType and Draw) through its own Draw, onto the buffer; a point
  // gets the view's box mark instead of its single pixel. Texts are
  // drawn only between MinTextScale and MaxTextScale. Views with Y down
  // raise: their drawing is not available yet. Canvas, when given, is a painter already open on the
  // buffer, kept from element to element by a layer that draws many.
  static constexpr double MinTextScale = 0.0001;
  static constexpr double MaxTextScale = 10000;
  template <typename TElement>
  bool DrawElement(const TElement& e, TViewBuffer buffer, QPainter* canvas = nullptr) {
    QImage* Image = ElementTarget(e.GetObjType(), buffer);
    if (!Image) return false;
    std::optional<QPainter> Own;
    if (!canvas || canvas->device() != Image) canvas = &Own.emplace(Image);
    const float Scale = static_cast<float>(1 / FScale);
    if constexpr (std::is_base_of_v<DigitalMapElements::TdgtObject, TElement>)
      if (const auto* Point = dynamic_cast<const DigitalMapElements::TdgtPoint*>(&e))
        return DigitalMapElements::DrawPointMark(*Point, *canvas, FViewRect, Scale, QPoint(0, 0));
    return e.Draw(*canvas, FViewRect, Scale, QPoint(0, 0));
  }
  // Writes the colour straight into the buffer's rows, inside the clip box.
  // Shape 1 diamond, 2 disc, anything else a square of side 2R + 1.
  void DrawSymbol(const QPoint& c, int shape, int r, TViewBuffer buffer, uint32_t colour);
  // Whether a text's rectangle may be drawn: false when it touches the labels
  // drawn so far (unless overlap is allowed), else the rectangle joins them.
  bool ClaimLabelRect(const QRect& r);

  // Texts of the tracker and the measuring tools.
  std::string TrackerText(const QPoint& p) const;
  std::string AreaText(const QPoint& p1, const QPoint& p2) const;
  std::string DistanceText(const QPoint& p1, const QPoint& p2) const;
  std::string PathLengthText(std::span<const QPoint> points) const;

  // State.
  bool YUp = true;
  bool AllowLabelOverlap = false;
  bool ZoomAtCursor = true;
  TCoordDisplayKind CoordDisplayKind = cdkMapUnits;
  TViewPortEvent OnResize, OnPresent, OnAfterCopy;
  TChangeEvent OnChange;
  // Asks the owner to repaint.
  std::function<void()> OnInvalidate;
  // Where PresentRect and CopyDrawToTarget copy to; the owner's canvas.
  QPainter* Target = nullptr;

  TProjection& Projection() const { return *FProjection; }
  TDistanceConverter& Converter() const { return *FConverter; }
  const TRect2D& ViewRect() const { return FViewRect; }
  const TRect2D& FullExtent() const { return FFullExtent; }
  double Scale() const { return FScale; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int16_t MarginX() const { return FMarginX; }
  int16_t MarginY() const { return FMarginY; }
  int TotalWidth() const { return FWidth + 2 * FMarginX; }
  int TotalHeight() const { return FHeight + 2 * FMarginY; }
  bool HasExtent() const { return FHasExtent; }
  // Where the visible picture lies in map coordinates: its pixel (x, y) is
  // the draw buffer's (x + MarginX, y + MarginY), which shows the map point
  // DeviceToWorld of those coordinates at its centre.
  TWorldFile PicturePlacement() const {
    const TPoint2D Corner = DeviceToWorld(FMarginX, FMarginY);
    return {FScale, YUp ? -FScale : FScale, Corner.X, Corner.Y};
  }
  bool NeedsFlip() const { return FNeedsFlip; }
  void SetNeedsFlip(bool value) { FNeedsFlip = value; }
  bool Locked() const { return FLocked; }
  QImage& DrawBuffer() { return FDrawBuffer; }
  const QImage& DrawBuffer() const { return FDrawBuffer; }
  QImage& DisplayBuffer() { return FDisplayBuffer; }
  QImage& Buffer(TViewBuffer which) { return which == vbDisplay ? FDisplayBuffer : FDrawBuffer; }
  const QRect& ClipBox() const { return FClipBox; }
  const QRegion& LabelRegion() const { return FLabelRegion; }

protected:
  // The buffer an element of that type is drawn into; null when it is not
  // drawn at this scale.
  QImage* ElementTarget(int objType, TViewBuffer buffer);
  bool MeasuresOnSphere() const;
  // Metres on the sphere between the geographic points under two pixels.
  double SphericalDistance(const QPoint& p1, const QPoint& p2) const;
  void Refresh();
  void RecomputeViewRect();
  void ResizeBuffers();

private:
  std::unique_ptr<TProjection> FProjection;
  std::unique_ptr<TDistanceConverter> FConverter;
  TRect2D FViewRect{0, 0, 0, 0};
  TRect2D FFullExtent = EmptyRect2D;
  double FScale = 1.0;
  int16_t FMarginX = 0, FMarginY = 0;
  int FWidth = 400, FHeight = 300;
  int FPrevWidth = 400, FPrevHeight = 300;
  QImage FDrawBuffer, FDisplayBuffer;
  bool FNeedsFlip = false;
  bool FHasExtent = false;
  bool FLocked = false;
  QPen FPen;
  QBrush FBrush;
  QFont FFont;
  QRegion FLabelRegion;
  bool FHasLabelRegion = false;
  QRect FClipBox;
};

// A device coordinate from a pixel value: clamped to the 32-bit range (NaN
// to its lowest end, far off any picture), then rounded halves to even.
int DeviceRound(double value);
