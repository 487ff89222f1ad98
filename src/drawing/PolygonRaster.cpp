#include "drawing/PolygonRaster.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <span>
#include <utility>

namespace {

// Colour writes into the rows of one target, in its layout.
template <TPixelTarget::TLayout Layout>
class TPixelWriter {
public:
  TPixelWriter(const TPixelTarget& target, QRgb color)
      : FBits(target.Bits), FStride(target.BytesPerLine), FWidth(target.Width), FHeight(target.Height), FColor(color) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Pixels [x0, x1) of row y; the caller keeps them on the picture.
  void Span(int y, int x0, int x1) const {
    unsigned char* row = FBits + std::ptrdiff_t(y) * FStride;
    if constexpr (Layout == TPixelTarget::Argb32) {
      // Spans are short: a plain loop beats a vectorised fill's set-up.
      QRgb* p = reinterpret_cast<QRgb*>(row) + x0;
      QRgb* const end = reinterpret_cast<QRgb*>(row) + x1;
      for (; end - p >= 4; p += 4) p[0] = p[1] = p[2] = p[3] = FColor;
      for (; p < end; ++p) *p = FColor;
    } else {
      const auto red = static_cast<unsigned char>(qRed(FColor)), green = static_cast<unsigned char>(qGreen(FColor)),
                 blue = static_cast<unsigned char>(qBlue(FColor));
      for (unsigned char* p = row + 3 * std::ptrdiff_t(x0); p < row + 3 * std::ptrdiff_t(x1); p += 3) {
        p[0] = Layout == TPixelTarget::Rgb888 ? red : blue;
        p[1] = green;
        p[2] = Layout == TPixelTarget::Rgb888 ? blue : red;
      }
    }
  }

  void Dot(int x, int y) const {
    if (unsigned(x) >= unsigned(FWidth) || unsigned(y) >= unsigned(FHeight)) return;
    if constexpr (Layout == TPixelTarget::Argb32)
      reinterpret_cast<QRgb*>(FBits + std::ptrdiff_t(y) * FStride)[x] = FColor;
    else
      Span(y, x, x + 1);
  }

private:
  unsigned char* FBits;
  std::ptrdiff_t FStride;
  int FWidth, FHeight;
  QRgb FColor;
};

// Insertion sort for the few items of small polygons.
template <class T, class TLess>
void Sort(T* first, T* last, TLess less) {
  if (last - first > 16) {
    std::sort(first, last, less);
    return;
  }
  for (T* i = first + 1; i < last; ++i) {
    const T item = *i;
    T* j = i;
    for (; j > first && less(item, j[-1]); --j) *j = j[-1];
    *j = item;
  }
}

// The engine's one-pixel stroker for aliased solid lines: positions in 26.6
// fixed point, the major axis stepped from pixel centre to pixel centre, and
// at each join either a pixel dropped (already drawn by the last line) or
// one added (so that a turn leaves no gap).
template <class TWriter>
class TOutline {
public:
  explicit TOutline(const TWriter& writer) : FWriter(writer), FXMax(writer.Width() + 1), FYMax(writer.Height() + 1) {}

  // A ring that repeats its first point at its end starts by joining onto
  // the line that arrives there: the last but one point's for a polygon, and
  // the last other point's for a path, which drops repeated points.
  void Closed(const QPoint* points, int count, bool asPath) {
    const QPoint& last = points[count - 1];
    const QPoint* from = &last;
    if (last == points[0] && asPath) {
      const auto begin = std::make_reverse_iterator(points + count), end = std::make_reverse_iterator(points);
      const auto other = std::find_if(begin, end, [&](const QPoint& p) { return p != points[0]; });
      if (other == end) return;  // all one point: no subpath at all
      from = &*other;
    } else if (last == points[0] && count > 2) {
      from = points + count - 2;
    }
    EndOfClosingLine(*from, points[0]);
    // A path has no lines of no length; a polygon's still forget the last
    // pixel when they lie off the picture.
    for (int i = 1; i < count; ++i)
      if (!asPath || points[i - 1] != points[i]) Line(points[i - 1], points[i]);
    if (!asPath || last != points[0]) Line(last, points[0]);
  }

  // A polyline that ends where it starts is a ring; any other gets half a
  // pixel more at its first and last line, unless those have no length.
  void Open(const QPoint* points, int count) {
    if (points[count - 1] == points[0]) {
      Closed(points, count, false);
      return;
    }
    for (int i = 1; i < count; ++i)
      Line(points[i - 1], points[i], (i == 1 ? CapBegin : NoCaps) | (i == count - 1 ? CapEnd : NoCaps));
  }

private:
  enum : int { NoDirection = 0, TopToBottom = 1, BottomToTop = 2, LeftToRight = 4, RightToLeft = 8 };
  enum : int { NoCaps = 0, CapBegin = 1, CapEnd = 2 };
  static constexpr int VerticalMask = 3, HorizontalMask = 12;

  struct TPixel {
    int X, Y;
    bool operator==(const TPixel&) const = default;
  };

  static int FixedDiv(int x, int y) {
    if (std::abs(x) > 0x7fff) return int((int64_t(x) << 16) / y);
    return (x << 16) / y;
  }
  static int To26Dot6(double v) { return int(v * 64.); }

  // Cuts the line to one pixel beyond the picture; true when nothing is left.
  // A cut end has no last pixel to join the next line to.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) {
    return ClipAxis(x1, y1, x2, y2, FXMin, FXMax) || ClipAxis(y1, x1, y2, x2, FYMin, FYMax);
  }

  // Brings the ends into [Low, High] along axis a, moving them along the line.
  bool ClipAxis(double& a1, double& b1, double& a2, double& b2, double low, double high) {
    const double start = std::clamp(a1, low, high), end = std::clamp(a2, low, high);
    if (start != a1) {
      if (end == start) {
        FLast.X = INT_MIN;
        return true;
      }
      b1 += (b2 - b1) / (a2 - a1) * (start - a1);
      a1 = start;
    }
    if (end != a2) {
      FLast.X = INT_MIN;
      b2 += (b2 - b1) / (a2 - a1) * (end - a2);
      a2 = end;
    }
    return false;
  }

  bool Inside(const QPoint& p) const { return p.x() >= FXMin && p.x() <= FXMax && p.y() >= FYMin && p.y() <= FYMax; }

  // The line from A to B in 26.6 fixed point, clipped; false when nothing is left.
  bool Fixed(const QPoint& a, const QPoint& b, int& x1, int& y1, int& x2, int& y2) {
    if (Inside(a) && Inside(b)) {
      x1 = a.x() * 64, y1 = a.y() * 64, x2 = b.x() * 64, y2 = b.y() * 64;
      return true;
    }
    double rx1 = a.x(), ry1 = a.y(), rx2 = b.x(), ry2 = b.y();
    if (ClipLine(rx1, ry1, rx2, ry2)) return false;
    x1 = To26Dot6(rx1), y1 = To26Dot6(ry1), x2 = To26Dot6(rx2), y2 = To26Dot6(ry2);
    return true;
  }

  // A line in 26.6 fixed point seen along its major axis u from its lower
  // end, with v across it stepping Inc (16.16) per pixel.
  struct TSteps {
    bool Vertical, Swapped;
    int U1, V1, U2, Inc;
    int Direction() const {
      return Vertical ? (Swapped ? BottomToTop : TopToBottom) : (Swapped ? RightToLeft : LeftToRight);
    }
    TPixel Pixel(int u, int v) const { return Vertical ? TPixel{v, u} : TPixel{u, v}; }
    int Major(const TPixel& p) const { return Vertical ? p.Y : p.X; }
  };

  // False for a line of no length.
  static bool StepsOf(int x1, int y1, int x2, int y2, TSteps& s) {
    s.Vertical = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (s.Vertical) {
      std::swap(x1, y1);
      std::swap(x2, y2);
    } else if (x1 == x2) {
      return false;
    }
    s.Swapped = x1 > x2;
    if (s.Swapped) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    s = {s.Vertical, s.Swapped, x1, y1, x2, FixedDiv(y2 - y1, x2 - x1)};
    return true;
  }

  // v at the centre of pixel u, from v (16.16) at the line's start u1.
  static int VAt(int u, int u1, int v, int inc) { return v + ((((u << 6) + (inc > 0 ? 32 : 0) - u1) * inc) >> 6); }

  // The last pixel and direction of the closing line, so that the first line
  // joins onto it as onto any other.
  void EndOfClosingLine(const QPoint& a, const QPoint& b) {
    FLast = {INT_MIN, INT_MIN};
    int x1, y1, x2, y2;
    TSteps s;
    if (!Fixed(a, b, x1, y1, x2, y2) || !StepsOf(x1, y1, x2, y2, s)) return;
    const int u = (s.U1 + 32) >> 6, us = (s.U2 + 32) >> 6;
    if (u == us) return;
    const int v = VAt(u, s.U1, s.V1 * 1024, s.Inc);
    FLast = s.Swapped ? s.Pixel(u, v >> 16) : s.Pixel(us - 1, (v + (us - u - 1) * s.Inc) >> 16);
    FDirection = s.Direction();
    FAxisAligned = std::abs(s.Inc) < (1 << 14);
  }

  // Caps name the ends of the line from A to B that get half a pixel more.
  void Line(const QPoint& a, const QPoint& b, int caps = NoCaps) {
    int x1, y1, x2, y2;
    TSteps s;
    if (!Fixed(a, b, x1, y1, x2, y2) || !StepsOf(x1, y1, x2, y2, s)) return;
    const int direction = s.Direction();
    // Turning back along the same axis adds half a pixel at the turn.
    const bool reverses = (FDirection ^ (s.Vertical ? VerticalMask : HorizontalMask)) == direction;
    const bool capBegin = (caps & (s.Swapped ? CapEnd : CapBegin)) || (reverses && !s.Swapped),
               capEnd = (caps & (s.Swapped ? CapBegin : CapEnd)) || (reverses && s.Swapped);
    int v = s.V1 * 1024;
    if (capBegin) {
      s.U1 -= 32;
      v -= s.Inc >> 1;
    }
    if (capEnd) s.U2 += 32;
    int u = (s.U1 + 32) >> 6, us = (s.U2 + 32) >> 6;
    // The half-pixel cap must not move the start off the joining pixel.
    if (capBegin && s.Major(FLast) == u + 1) ++u;
    TPixel last = FLast;
    if (u != us) {
      const int inc = s.Inc;
      v = VAt(u, s.U1, v, inc);
      TPixel first = s.Pixel(u, v >> 16);
      last = s.Pixel(us - 1, (v + (us - u - 1) * inc) >> 16);
      if (s.Swapped) std::swap(first, last);
      const bool axisAligned = std::abs(inc) < (1 << 14);
      if (FLast.X > INT_MIN) {
        if (first == FLast) {  // drawn already
          if (s.Swapped) {
            --us;
          } else {
            ++u;
            v += inc;
          }
        } else if (FDirection != direction &&
                   ((axisAligned && FAxisAligned && FLast.X != first.X && FLast.Y != first.Y) ||
                    std::abs(FLast.X - first.X) > 1 || std::abs(FLast.Y - first.Y) > 1)) {  // a gap
          if (s.Swapped) {
            ++us;
          } else {
            --u;
            v -= inc;
          }
        } else if (FDirection == direction && std::abs(FLast.X - first.X) <= 1 && std::abs(FLast.Y - first.Y) > 1) {
          v += inc >> 1;  // half a step across, to meet the last line
          last = s.Pixel(s.Major(last), s.Swapped ? v >> 16 : (v + (us - u - 1) * inc) >> 16);
        }
      }
      FDirection = direction;
      FAxisAligned = axisAligned;
      if (s.Vertical) do
          FWriter.Dot(v >> 16, u), v += inc;
        while (++u < us);
      else
        do FWriter.Dot(u, v >> 16), v += inc;
        while (++u < us);
    }
    FLast = last;
  }

  const TWriter& FWriter;
  // Lines are cut one pixel beyond the picture.
  static constexpr int FXMin = -1, FYMin = -1;
  const int FXMax, FYMax;
  TPixel FLast{INT_MIN, INT_MIN};  // none
  int FDirection = NoDirection;
  bool FAxisAligned = false;
};

// The extent of the points drawn at once, and whether it lies within reach.
class TBounds {
public:
  void Add(const QPoint* points, int count) {
    for (const QPoint& p : std::span(points, size_t(count))) {
      FLeft = std::min(FLeft, p.x());
      FRight = std::max(FRight, p.x());
      FTop = std::min(FTop, p.y());
      FBottom = std::max(FBottom, p.y());
    }
  }

  // Compared without negating, which INT_MIN would overflow.
  bool Within(const TPixelTarget& target) const {
    constexpr int limit = TPolygonRaster::CoordinateLimit;
    return FLeft >= -limit && FTop >= -limit && std::max({FRight, FBottom, target.Width, target.Height}) <= limit;
  }

  QRect Rect() const { return QRect(QPoint(FLeft, FTop), QPoint(FRight, FBottom)); }

private:
  int FLeft = INT_MAX, FTop = INT_MAX, FRight = INT_MIN, FBottom = INT_MIN;
};

}  // namespace

bool PixelTargetOf(QPainter& painter, TPixelTarget& target) {
  QPaintDevice* device = painter.device();
  QPaintEngine* engine = painter.paintEngine();
  if (!device || device->devType() != QInternal::Image || !engine || engine->type() != QPaintEngine::Raster ||
      engine->paintDevice() != device)
    return false;
  if (painter.hasClipping() || painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.deviceTransform().type() != QTransform::TxNone)
    return false;
  auto* image = static_cast<QImage*>(device);
  switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      target.Layout = TPixelTarget::Argb32;
      break;
    case QImage::Format_RGB888:
      target.Layout = TPixelTarget::Rgb888;
      break;
    case QImage::Format_BGR888:
      target.Layout = TPixelTarget::Bgr888;
      break;
    default:
      return false;
  }
  if (image->devicePixelRatio() != 1.0) return false;
  // The painter writes into these very bytes, shared with copies or not;
  // bits() could detach the image from it.
  target.Bits = const_cast<unsigned char*>(image->constBits());
  target.BytesPerLine = image->bytesPerLine();
  target.Width = image->width();
  target.Height = image->height();
  return true;
}

bool TPolygonRaster::Draw(const TPixelTarget& target, const QPoint* points, int count, const TSolidStyle& style) {
  if (count < 1) return true;
  FRings.assign(1, {points, count});
  return DrawStored(target, false, style);
}

bool TPolygonRaster::DrawRings(const TPixelTarget& target, const QPoint* points, const int* counts, int ringCount,
                               const TSolidStyle& style) {
  FRings.clear();
  for (int i = 0; i < ringCount; ++i) {
    const int n = std::max(counts[i], 0);
    if (n >= 2) FRings.push_back({points, n});
    points += n;
  }
  return FRings.empty() || DrawStored(target, true, style);
}

bool TPolygonRaster::DrawPolyline(const TPixelTarget& target, const QPoint* points, int count, QRgb pen) {
  if (count < 2) return true;
  TBounds bounds;
  bounds.Add(points, count);
  if (!bounds.Within(target)) return false;
  switch (target.Layout) {
    case TPixelTarget::Argb32:
      DrawPolylineIn<TPixelTarget::Argb32>(target, points, count, pen);
      break;
    case TPixelTarget::Rgb888:
      DrawPolylineIn<TPixelTarget::Rgb888>(target, points, count, pen);
      break;
    case TPixelTarget::Bgr888:
      DrawPolylineIn<TPixelTarget::Bgr888>(target, points, count, pen);
      break;
  }
  return true;
}

template <TPixelTarget::TLayout Layout>
void TPolygonRaster::DrawPolylineIn(const TPixelTarget& target, const QPoint* points, int count, QRgb pen) {
  const TPixelWriter<Layout> writer(target, pen);
  TOutline(writer).Open(points, count);
}

bool TPolygonRaster::DrawStored(const TPixelTarget& target, bool asPath, const TSolidStyle& style) {
  TBounds bounds;
  for (const TRing& ring : FRings) bounds.Add(ring.Points, ring.Count);
  if (!bounds.Within(target)) return false;
  switch (target.Layout) {
    case TPixelTarget::Argb32:
      DrawIn<TPixelTarget::Argb32>(target, asPath, bounds.Rect(), style);
      break;
    case TPixelTarget::Rgb888:
      DrawIn<TPixelTarget::Rgb888>(target, asPath, bounds.Rect(), style);
      break;
    case TPixelTarget::Bgr888:
      DrawIn<TPixelTarget::Bgr888>(target, asPath, bounds.Rect(), style);
      break;
  }
  return true;
}

template <TPixelTarget::TLayout Layout>
void TPolygonRaster::DrawIn(const TPixelTarget& target, bool asPath, const QRect& bounds, const TSolidStyle& style) {
  Prefetch(target, bounds, Layout == TPixelTarget::Argb32 ? 4 : 3);
  if (style.Fill) Fill(TPixelWriter<Layout>(target, *style.Fill), bounds);
  if (style.Pen) {
    const TPixelWriter<Layout> writer(target, *style.Pen);
    TOutline outline(writer);
    for (const TRing& ring : FRings) outline.Closed(ring.Points, ring.Count, asPath);
  }
}

// Small polygons land anywhere on a picture larger than the caches: asking for
// their rows first lets the memory work while the edges are set up.
void TPolygonRaster::Prefetch(const TPixelTarget& target, const QRect& bounds, int pixelBytes) {
  constexpr int MaxRows = 32;
  const int top = std::max(bounds.top(), 0), bottom = std::min(bounds.bottom(), target.Height - 1);
  if (bottom - top > MaxRows || bounds.left() >= target.Width || bounds.right() < 0) return;
  const std::ptrdiff_t left = std::ptrdiff_t(std::max(bounds.left(), 0)) * pixelBytes;
  const std::ptrdiff_t right = std::ptrdiff_t(std::min(bounds.right(), target.Width - 1)) * pixelBytes;
  for (int y = top; y <= bottom; ++y) {
    const unsigned char* row = target.Bits + std::ptrdiff_t(y) * target.BytesPerLine;
    __builtin_prefetch(row + left, 1);
    __builtin_prefetch(row + right, 1);
  }
}

// Pixel (x, y) is filled when its centre (x + 0.5, y + 0.5) lies inside by the
// odd-even rule. Each edge crosses the rows whose centre line it spans; the
// crossing steps by a 16.16 slope truncated from the exact one, and the pixel
// of a crossing is the one whose centre lies at or right of it.
template <class TWriter>
void TPolygonRaster::Fill(const TWriter& writer, const QRect& bounds) {
  const int top = std::max(0, bounds.top()), bottom = std::min(writer.Height() - 1, bounds.bottom() - 1);
  if (top > bottom) return;
  FEdges.clear();
  for (const auto& [points, count] : FRings)
    for (int i = 0; i < count; ++i) AddEdge(points[i], points[i + 1 < count ? i + 1 : 0], top, bottom);
  Sort(FEdges.data(), FEdges.data() + FEdges.size(), [](const TEdge& a, const TEdge& b) { return a.Top < b.Top; });
  FActive.clear();
  FCrossings.resize(FEdges.size());

  const int64_t right = writer.Width();
  size_t next = 0;
  for (int y = top; y <= bottom && (next < FEdges.size() || !FActive.empty()); ++y) {
    if (FActive.empty()) y = FEdges[next].Top;  // a gap between rings
    for (; next < FEdges.size() && FEdges[next].Top == y; ++next) FActive.push_back(&FEdges[next]);
    int* crossing = FCrossings.data();
    for (size_t i = 0; i < FActive.size();) {
      TEdge& edge = *FActive[i];
      *crossing++ = int(std::clamp<int64_t>(edge.X >> 16, 0, right));
      edge.X += edge.Step;
      if (edge.Bottom == y) {
        FActive[i] = FActive.back();
        FActive.pop_back();
      } else {
        ++i;
      }
    }
    Sort(FCrossings.data(), crossing, std::less<int>());
    for (const int* c = FCrossings.data(); c + 1 < crossing; c += 2)
      if (c[0] < c[1]) writer.Span(y, c[0], c[1]);
  }
}

void TPolygonRaster::AddEdge(QPoint a, QPoint b, int top, int bottom) {
  if (a.y() > b.y()) std::swap(a, b);
  const int first = std::max(top, a.y()), last = std::min(bottom, b.y() - 1);
  if (first > last) return;
  const int64_t x = int64_t(a.x()) * 65536 + 32768;
  if (a.x() == b.x()) {
    FEdges.push_back({x, 0, first, last});
    return;
  }
  const auto step = int64_t(double(b.x() - a.x()) / double(b.y() - a.y()) * 65536.);
  const int64_t rise = (int64_t(first) - a.y()) * 65536 + 32768;
  FEdges.push_back({x + ((step * rise) >> 16), step, first, last});
}
