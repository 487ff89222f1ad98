#pragma once
// What the drawing primitives draw through: the options and their painter,
// the pen and fills made from them, the current position, a cancel flag and
// the warnings of one render. A render job owns a context for each render and
// makes it current with TRenderContextScope while it draws, so that overlays,
// legend swatches drawn inside a map render and tests on one thread cannot
// disturb each other. The dgt… functions draw through the current context;
// new code calls the context's own functions.
//
// Each thread has a default context, current while no scope is open, so code
// that never opens one keeps the options it sets.
#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPoint>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "core/RecentValues.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/PolygonRaster.h"

class QPainter;

class TRenderContext {
public:
  TRenderContext();
  explicit TRenderContext(const TdgtDCOptions& options);
  TRenderContext(const TRenderContext&) = delete;
  TRenderContext& operator=(const TRenderContext&) = delete;

  const TdgtDCOptions& Options() const { return FOptions; }
  void SetOptions(const TdgtDCOptions& options);

  // Once cancelled the context draws nothing more; the render's owner may
  // cancel from another thread.
  void Cancel() { FCancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }

  // The warnings of this context, each text once, in the order they arose;
  // beyond MaxErrors further ones are dropped.
  static constexpr size_t MaxErrors = 100;
  void AddError(std::string text);
  const std::vector<std::string>& Errors() const { return FErrors; }
  void ClearErrors() { FErrors.clear(); }

  // The options' painter switched to aliased drawing; null when there is
  // none, it is not painting (a warning) or the context is cancelled.
  QPainter* ActivePainter();

  // The primitives, as their dgt… namesakes in DrawingPrimitives.h.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle1(int x1, int y1, int x2, int y2);
  void Rectangle2(const QPoint& corner1, const QPoint& corner2);
  void Ellipse1(int x1, int y1, int x2, int y2);
  void TextOut(int x, int y, std::string_view text);
  void PolyLine(const QPoint* points, int count);
  void Polygon(const QPoint* points, int count);
  void MultiPoints(const QPoint* points, int count);
  void PolyPolyline(const QPoint* points, const int* counts, int partCount);
  void PolyPolygon(const QPoint* points, const int* counts, int partCount);
  void PolyPolygonAndLine(const QPoint* points, const int* counts, const uint8_t* closed, int partCount);

private:
  void MakePen();
  void MakeFills();
  QPainter* Prepare(bool filled);
  bool RasterTarget(QPainter& p, TPixelTarget& target) const;
  bool HasPen() const { return FPen.style() != Qt::NoPen; }
  void DrawBox(int64_t left, int64_t top, int64_t right, int64_t bottom, bool ellipse);
  bool RasterStroke(QPainter& p, const QPoint* points, int count) const;
  void StrokePolyline(QPainter& p, const QPoint* points, int count) const;
  void DrawDashedPieces(QPainter& p, const QPoint* points, int count) const;

  TdgtDCOptions FOptions;
  // Made from the options, rebuilt only when the fields they depend on
  // change: callers set options once per element.
  QPen FPen;
  QBrush FFill;
  QBrush FBack;
  // The pens and fills made last, by the options they were made from: the
  // elements of a map take turns among a few styles.
  struct TFills {
    QBrush Fill, Back;
  };
  TRecentValues<TdgtDCOptions, QPen> FMadePens;
  TRecentValues<TdgtDCOptions, TFills> FMadeFills;
  QPoint FPosition;
  QPainterPath FParts;  // reused for multi-part fills
  // The pen and fill as plain colours, and whether each is one that
  // TPolygonRaster draws (none counts), set with the pen and fills.
  TSolidStyle FSolid;
  bool FRasterPen = false, FRasterFill = false;
  TPolygonRaster FRaster;
  std::atomic<bool> FCancelled = false;
  std::vector<std::string> FErrors;
};

// The context the dgt… functions of this thread draw through.
TRenderContext& CurrentRenderContext();

// Makes a context current for its lifetime and then puts back the one that
// was current before, also when an exception leaves the scope. Scopes nest.
class TRenderContextScope {
public:
  explicit TRenderContextScope(TRenderContext& context);
  ~TRenderContextScope();
  TRenderContextScope(const TRenderContextScope&) = delete;
  TRenderContextScope& operator=(const TRenderContextScope&) = delete;

private:
  TRenderContext* FPrevious;
};
