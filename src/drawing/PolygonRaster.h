#pragma once
// Solid aliased polygons and polylines written straight into the rows of an
// image, for the many small shapes of a map. Filling with a solid colour and
// stroking with a solid one-pixel pen give the very pixels of Qt's raster
// engine (QPainter::drawPolygon and drawPolyline, odd-even rule, aliased, no
// transform, no clip): the fill samples pixel centres with the same 16.16
// fixed-point edge steps, the outline steps its lines like the engine's
// one-pixel stroker, joins and caps included. Everything else stays with
// QPainter, so the drawing calls decline rather than guess.
#include <QPoint>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QRect;

// The bytes a painter draws into, when it is a plain image we can write.
struct TPixelTarget {
  enum TLayout { Argb32, Rgb888, Bgr888 };
  unsigned char* Bits = nullptr;
  std::ptrdiff_t BytesPerLine = 0;
  int Width = 0, Height = 0;
  TLayout Layout = Argb32;
};

// The target of a painter that draws untransformed and unclipped with plain
// source-over onto a 32-bit or 24-bit image; false for anything else.
bool PixelTargetOf(QPainter& painter, TPixelTarget& target);

// Opaque fill and outline colours of a polygon; empty when not drawn.
struct TSolidStyle {
  std::optional<QRgb> Fill;
  std::optional<QRgb> Pen;
};

class TPolygonRaster {
public:
  // Vertices beyond this distance from the origin, and pictures wider or
  // taller than it, go to QPainter: it clips far-off outlines in floating
  // point first, and its fixed-point steps must stay in range.
  static constexpr int CoordinateLimit = 16383;

  // Fills and then outlines the closed polygon; false, drawing nothing, when
  // the points or the picture lie beyond CoordinateLimit.
  bool Draw(const TPixelTarget& target, const QPoint* points, int count, const TSolidStyle& style);
  // The same for rings stored one after another, Counts[i] points each (none
  // when negative, nothing drawn below two), filled together so that inner
  // rings cut holes and each outlined: QPainter's pixels for a path of these
  // rings as closed subpaths.
  bool DrawRings(const TPixelTarget& target, const QPoint* points, const int* counts, int ringCount,
                 const TSolidStyle& style);
  // Strokes the polyline with a solid one-pixel pen of square caps, as
  // QPainter::drawPolyline does (one that ends where it starts is outlined
  // as a polygon); false, drawing nothing, beyond CoordinateLimit.
  static bool DrawPolyline(const TPixelTarget& target, const QPoint* points, int count, QRgb pen);

private:
  struct TEdge {
    int64_t X;     // 16.16 crossing of the current row's centre line, plus half a pixel
    int64_t Step;  // change of X per row
    int Top, Bottom;
  };
  struct TRing {
    const QPoint* Points;
    int Count;
  };

  // Draws FRings; AsPath tells a path's rings from a polygon.
  bool DrawStored(const TPixelTarget& target, bool asPath, const TSolidStyle& style);
  template <TPixelTarget::TLayout Layout>
  static void DrawPolylineIn(const TPixelTarget& target, const QPoint* points, int count, QRgb pen);
  template <TPixelTarget::TLayout Layout>
  void DrawIn(const TPixelTarget& target, bool asPath, const QRect& bounds, const TSolidStyle& style);
  static void Prefetch(const TPixelTarget& target, const QRect& bounds, int pixelBytes);
  template <class TWriter>
  void Fill(const TWriter& writer, const QRect& bounds);
  void AddEdge(QPoint a, QPoint b, int top, int bottom);

  std::vector<TRing> FRings;
  std::vector<TEdge> FEdges;
  std::vector<TEdge*> FActive;
  std::vector<int> FCrossings;
};
