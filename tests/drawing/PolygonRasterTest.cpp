/*
 * Checks TPolygonRaster, which writes polygon, ring and polyline pixels straight into the image,
 * against QPainter drawing the same points with the pens and brushes of the drawing options. Each
 * helper draws one input both ways into white images of one format, and Difference reports the
 * first pixel that differs, so an empty string means a match. Fixed tables cover degenerate,
 * self-crossing and off-picture shapes; seeded random loops add thousands more. Further tests pin
 * down when PixelTargetOf, Draw and DrawPolyline refuse, and that the dgt primitives give
 * QPainter's pixels whichever path they take.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "Canvas.h"
#include "core/WinColor.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/Patterns.h"
#include "drawing/PolygonRaster.h"

namespace {

// Every image is W by H; both colours are fully opaque, so neither path blends.
constexpr int W = 40, H = 30;
constexpr QRgb Fill = 0xFF2080C0, Pen = 0xFF801020;

// Which parts to draw; Styles lists the three combinations that draw something.
struct Style {
  const char* Name;
  bool Filled, Outlined;
};
constexpr Style Styles[] = {{"filled and outlined", true, true}, {"filled", true, false}, {"outlined", false, true}};

QImage Blank(QImage::Format format) {
  QImage image(W, H, format);
  image.fill(Qt::white);
  return image;
}

// What QPainter draws with the pens and brushes of the drawing options.
QImage ByQPainter(const std::vector<QPoint>& points, const Style& style, QImage::Format format) {
  QImage image = Blank(format);
  QPainter p(&image);
  p.setPen(style.Outlined ? PatternPen(SolidLinePattern, QColor::fromRgb(Pen), 1) : QPen(Qt::NoPen));
  p.setBrush(style.Filled ? QBrush(QColor::fromRgb(Fill)) : QBrush(Qt::NoBrush));
  p.drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
  return image;
}

QImage ByRaster(TPolygonRaster& raster, const std::vector<QPoint>& points, const Style& style, QImage::Format format) {
  QImage image = Blank(format);
  QPainter p(&image);
  TPixelTarget target;
  // PixelTargetOf must succeed on this plain image painter, or Draw would get no target to write
  // to.
  EXPECT_TRUE(PixelTargetOf(p, target));
  TSolidStyle solid;
  if (style.Filled) solid.Fill = Fill;
  if (style.Outlined) solid.Pen = Pen;
  // A refused Draw leaves the image white, which Difference then reports as a mismatch as well.
  EXPECT_TRUE(raster.Draw(target, points.data(), int(points.size()), solid));
  return image;
}

// Empty when equal, else the first pixel that differs.
std::string Difference(const QImage& expected, const QImage& actual) {
  // Compares only the W by H area; pixels print as hex ARGB, actual first.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (expected.pixel(x, y) != actual.pixel(x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
               QString::number(actual.pixel(x, y), 16).toStdString() + " not " +
               QString::number(expected.pixel(x, y), 16).toStdString();
  return {};
}

// Lists the points of a failing random case so it can be replayed.
std::string Describe(const std::vector<QPoint>& points) {
  std::string s;
  for (const QPoint& p : points) s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
  return s;
}

}  // namespace

TEST(PolygonRaster, SamePixelsAsQPainter) {
  // The largest coordinate the raster accepts; one more is refused in the test below.
  const int far = TPolygonRaster::CoordinateLimit;
  const struct {
    const char* Name;
    std::vector<QPoint> Points;
  } cases[] = {
      {"pentagon", {{14, 5}, {22, 11}, {19, 20}, {9, 20}, {6, 11}}},
      {"triangle of shallow and steep sides", {{1, 1}, {38, 4}, {3, 28}}},
      {"concave arrow", {{2, 2}, {30, 15}, {2, 28}, {12, 15}}},
      {"comb", {{2, 2}, {6, 25}, {10, 2}, {14, 25}, {18, 2}, {22, 25}, {26, 2}, {30, 25}, {34, 2}, {34, 28}, {2, 28}}},
      {"self-crossing star", {{20, 1}, {27, 27}, {4, 10}, {36, 10}, {13, 27}}},
      {"bow tie touching itself", {{3, 3}, {20, 15}, {37, 3}, {37, 27}, {20, 15}, {3, 27}}},
      {"two squares touching at a corner",
       {{5, 5}, {15, 5}, {15, 15}, {25, 15}, {25, 25}, {15, 25}, {15, 15}, {5, 15}}},
      {"axis-aligned box", {{4, 4}, {30, 4}, {30, 20}, {4, 20}}},
      {"box turning back on itself", {{4, 4}, {30, 4}, {30, 20}, {30, 4}, {4, 4}, {4, 20}}},
      {"repeated vertices", {{5, 5}, {5, 5}, {25, 8}, {25, 8}, {10, 22}, {5, 5}}},
      {"one point", {{10, 10}}},
      {"two points", {{3, 4}, {30, 19}}},
      {"same point twice", {{10, 10}, {10, 10}}},
      {"collinear", {{2, 2}, {12, 7}, {22, 12}}},
      {"horizontal line", {{2, 9}, {33, 9}, {17, 9}}},
      {"vertical line", {{9, 2}, {9, 26}}},
      {"one pixel square", {{10, 10}, {11, 10}, {11, 11}, {10, 11}}},
      {"thin sliver", {{0, 0}, {39, 1}, {39, 2}}},
      {"spike", {{5, 20}, {20, 19}, {35, 20}, {20, 21}}},
      {"off the left", {{-12, 3}, {10, 8}, {-5, 27}}},
      {"off the right", {{30, 3}, {55, 14}, {31, 27}}},
      {"off the top and bottom", {{10, -8}, {25, -3}, {28, 40}, {6, 35}}},
      {"around the whole picture", {{-5, -5}, {45, -4}, {44, 36}, {-6, 35}}},
      {"negative coordinates", {{-30, -20}, {-2, -1}, {-15, -3}}},
      {"beyond every edge", {{-8, 15}, {20, -9}, {48, 15}, {20, 39}}},
      {"near the coordinate limit", {{-far, -far}, {far, 3}, {12, far}}},
      {"long shallow edges from afar", {{-far, 10}, {far, 12}, {far, 13}, {-far, 20}}},
      {"steep edges from afar", {{10, -far}, {13, far}, {25, far}, {20, -far}}},
  };
  // One raster draws every case in turn, so anything it keeps between calls must not change a
  // later result.
  TPolygonRaster raster;
  // 5 formats, 3 styles and every case: each shape must match in each pairing.
  for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                            QImage::Format_BGR888, QImage::Format_RGB888})
    for (const Style& style : Styles)
      for (const auto& c : cases)
        EXPECT_EQ(Difference(ByQPainter(c.Points, style, format), ByRaster(raster, c.Points, style, format)), "")
            << c.Name << ", " << style.Name << ", format " << format;
}

TEST(PolygonRaster, SamePixelsAsQPainterForRandomPolygons) {
  // Small and picture-sized polygons, some reaching past the edges, where
  // the rounding of slopes and the joins of the outline show.
  std::mt19937 random(2024);
  TPolygonRaster raster;
  for (int i = 0; i < 20000; ++i) {
    // Every third polygon spreads ±30 pixels about its centre, the rest ±6, with centres up to 10
    // pixels past the edges.
    const int size = i % 3 == 0 ? 60 : 12;
    std::uniform_int_distribution<int> count(3, 8), x(-10, W + 10), y(-10, H + 10), offset(-size / 2, size / 2);
    const QPoint centre(x(random), y(random));
    std::vector<QPoint> points(size_t(count(random)));
    for (QPoint& p : points) p = centre + QPoint(offset(random), offset(random));
    // Variants overlap: i = 5 matches both i % 4 == 1 and i % 16 == 5, giving three copies of the
    // first point at the end.
    if (i % 4 == 1) points.push_back(points.front());  // closed by hand
    if (i % 16 == 5) points.insert(points.end(), 2, points.front());
    if (i % 8 == 3) points.insert(points.begin() + 1, points.front());
    if (i % 8 == 7) points.insert(points.end() - 1, points.back());
    const Style& style = Styles[i % 3];
    const auto format = QImage::Format_RGB32;
    ASSERT_EQ(Difference(ByQPainter(points, style, format), ByRaster(raster, points, style, format)), "")
        << Describe(points) << ", " << style.Name;
  }
}

namespace {

// Empty when the rings look as QPainter draws them as closed subpaths of a path.
std::string RingsDifference(TPolygonRaster& raster, const std::vector<QPoint>& points, const std::vector<int>& counts,
                            const Style& style) {
  QImage expected = Blank(QImage::Format_RGB32);
  {
    QPainter p(&expected);
    p.setPen(style.Outlined ? PatternPen(SolidLinePattern, QColor::fromRgb(Pen), 1) : QPen(Qt::NoPen));
    p.setBrush(style.Filled ? QBrush(QColor::fromRgb(Fill)) : QBrush(Qt::NoBrush));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const QPoint* at = points.data();
    for (int n : counts) {
      if (n >= 2) {
        path.moveTo(at[0]);
        for (int k = 1; k < n; ++k) path.lineTo(at[k]);
        path.closeSubpath();
      }
      // A ring of one point skips its point; a negative count skips none.
      at += std::max(n, 0);
    }
    p.drawPath(path);
  }
  QImage actual = Blank(QImage::Format_RGB32);
  QPainter p(&actual);
  TPixelTarget target;
  TSolidStyle solid;
  if (style.Filled) solid.Fill = Fill;
  if (style.Outlined) solid.Pen = Pen;
  // Either refusal yields a message rather than an empty string, so the caller's check fails.
  if (!PixelTargetOf(p, target) || !raster.DrawRings(target, points.data(), counts.data(), int(counts.size()), solid))
    return "not drawn";
  p.end();
  std::string rings;
  for (int n : counts) rings += " " + std::to_string(n);
  const std::string difference = Difference(expected, actual);
  return difference.empty() ? "" : difference + " for " + Describe(points) + ", counts" + rings + ", " + style.Name;
}

}  // namespace

TEST(PolygonRaster, RingsLikeAQPainterPath) {
  TPolygonRaster raster;
  // A path drops repeated points, so a line of no length off the picture
  // leaves the join of the next line alone.
  EXPECT_EQ(
      RingsDifference(raster, {{38, 27}, {53, 30}, {46, 23}, {50, 11}, {37, 13}, {42, 21}, {42, 21}}, {7}, Styles[2]),
      "");
  // Random rings one after another, some degenerate.
  std::mt19937 random(77);
  // Counts from -1 to 7 give negative, empty and one-point rings among the real ones.
  std::uniform_int_distribution<int> rings(1, 4), count(-1, 7), x(-10, W + 10), y(-10, H + 10), offset(-10, 10);
  for (int i = 0; i < 10000; ++i) {
    std::vector<QPoint> points;
    std::vector<int> counts(size_t(rings(random)));
    for (int& n : counts) {
      n = count(random);
      const QPoint centre(x(random), y(random));
      for (int k = 0; k < n; ++k) points.push_back(centre + QPoint(offset(random), offset(random)));
      // points.size() - n is the first point of the ring just added, so its last point closes it
      // by hand.
      if (n >= 2 && i % 5 == 1) points[points.size() - 1] = points[points.size() - size_t(n)];  // closed by hand
      if (n >= 3 && i % 7 == 2) points[points.size() - 2] = points[points.size() - 1];          // a repeated point
      // Every point of the ring becomes its centre, a ring of no area.
      if (n >= 2 && i % 11 == 3) std::fill(points.end() - n, points.end(), centre);             // all one point
    }
    ASSERT_EQ(RingsDifference(raster, points, counts, Styles[i % 3]), "");
  }
}

TEST(PolygonRaster, LeavesFarPointsAndOtherTargetsToQPainter) {
  QImage image = Blank(QImage::Format_RGB32);
  QPainter p(&image);
  TPixelTarget target;
  ASSERT_TRUE(PixelTargetOf(p, target));
  // The target reports the image's own size.
  EXPECT_EQ(target.Width, W);
  EXPECT_EQ(target.Height, H);
  TPolygonRaster raster;
  TSolidStyle solid;
  solid.Fill = Fill;
  // Coordinates one past CoordinateLimit, or at INT_MIN and INT_MAX, make Draw refuse the whole
  // polygon.
  const QPoint far[] = {{0, 0}, {TPolygonRaster::CoordinateLimit + 1, 5}, {5, 20}};
  EXPECT_FALSE(raster.Draw(target, far, 3, solid));
  const QPoint farthest[] = {{INT_MIN, 3}, {5, INT_MAX}, {5, 20}};
  EXPECT_FALSE(raster.Draw(target, farthest, 3, solid));
  // (3, 5) lies inside the refused triangles and must still be white.
  EXPECT_EQ(image.pixel(3, 5), QColor(Qt::white).rgb());  // nothing drawn
  TPixelTarget huge = target;
  // A target taller than the limit is refused even for points close to the origin.
  huge.Height = TPolygonRaster::CoordinateLimit + 1;
  const QPoint near[] = {{0, 0}, {5, 5}, {0, 5}};
  EXPECT_FALSE(raster.Draw(huge, near, 3, solid));
  EXPECT_TRUE(raster.Draw(target, near, 3, solid));

  const struct {
    const char* Name;
    void (*Change)(QPainter&);
  } painters[] = {
      {"clipped", [](QPainter& q) { q.setClipRect(0, 0, W, H); }},
      {"moved", [](QPainter& q) { q.translate(1, 0); }},
      {"scaled", [](QPainter& q) { q.scale(2, 2); }},
      {"half opaque", [](QPainter& q) { q.setOpacity(0.5); }},
      {"xor", [](QPainter& q) { q.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
  };
  for (const auto& c : painters) {
    // save and restore give each change its own case; after the loop the plain painter must be
    // accepted again.
    p.save();
    c.Change(p);
    EXPECT_FALSE(PixelTargetOf(p, target)) << c.Name;
    p.restore();
  }
  EXPECT_TRUE(PixelTargetOf(p, target));
  p.end();

  // An RGB16 image gives no pixel target.
  QImage rgb16(W, H, QImage::Format_RGB16);
  QPainter p16(&rgb16);
  EXPECT_FALSE(PixelTargetOf(p16, target));
}

// Through the drawing primitives: plain styles take the fast path, the rest
// QPainter, and both look the same as QPainter alone.
TEST_F(Canvas, PolygonsLookTheSameWhicheverWayTheyAreDrawn) {
  // Cases vary one setting each from a solid thin pen on a solid fill: no line, clear fill, dash,
  // width 3, a hatch, and a clNone pen.
  const QPoint shape[] = {{2, 1}, {20, 3}, {14, 10}, {9, 4}, {3, 10}};
  struct Case {
    int16_t lineStyle, penWidth, fillPattern;
    uint32_t penColor;
  };
  const Case cases[] = {{1, 1, 0, WinRed}, {0, 1, 0, WinRed}, {1, 1, 1, WinRed}, {2, 1, 0, WinRed},
                        {1, 3, 0, WinRed}, {1, 1, 4, WinRed}, {1, 1, 0, clNone}};
  for (const Case& c : cases) {
    Restart();
    Options.LineStyle = c.lineStyle;
    Options.PenWidth = c.penWidth;
    Options.PenColor = c.penColor;
    Options.FillColor = WinBlue;
    Options.FillPattern = c.fillPattern;
    Apply();
    dgtPolygon(shape, 5);
    // The image is compared whole, so painting must be ended first.
    Painter.end();
    QImage expected(Image.size(), Image.format());
    expected.fill(Qt::white);
    QPainter p(&expected);
    // A clNone pen colour is drawn as no pen; the options' WinRed and WinBlue stand for Qt::red
    // and Qt::blue, as Canvas::Code reads them.
    p.setPen(c.penColor == clNone ? QPen(Qt::NoPen) : PatternPen(c.lineStyle, Qt::red, c.penWidth));
    p.setBrush(PatternBrush(c.fillPattern, Qt::blue, Qt::white, false));
    p.drawPolygon(shape, 5, Qt::OddEvenFill);
    p.end();
    EXPECT_EQ(Image, expected) << "line " << c.lineStyle << " width " << c.penWidth << " fill " << c.fillPattern;
  }
}

namespace {

// The pen whose pixels DrawPolyline must reproduce.
QPen OnePixelPen() { return PatternPen(SolidLinePattern, QColor::fromRgb(Pen), 1); }

// Empty when DrawPolyline gives QPainter's pixels for the polyline, or for
// the line between its two points when asLine.
std::string PolylineDifference(const std::vector<QPoint>& points, QImage::Format format, bool asLine = false) {
  QImage expected = Blank(format);
  {
    QPainter p(&expected);
    p.setPen(OnePixelPen());
    // asLine compares against drawLine, since a two-point line is also drawn by the line
    // primitive.
    if (asLine)
      p.drawLine(points[0], points[1]);
    else
      p.drawPolyline(points.data(), int(points.size()));
  }
  QImage actual = Blank(format);
  QPainter p(&actual);
  TPixelTarget target;
  if (!PixelTargetOf(p, target) || !TPolygonRaster::DrawPolyline(target, points.data(), int(points.size()), Pen))
    return "not drawn";
  p.end();
  const std::string difference = Difference(expected, actual);
  return difference.empty() ? "" : difference + " for " + Describe(points);
}

}  // namespace

TEST(PolygonRaster, PolylinesLikeQPainter) {
  const int far = TPolygonRaster::CoordinateLimit;
  const struct {
    const char* Name;
    std::vector<QPoint> Points;
  } cases[] = {
      {"shallow line", {{3, 4}, {30, 19}}},
      {"steep line backwards", {{30, 27}, {22, 2}}},
      {"diagonal", {{2, 2}, {20, 20}}},
      {"horizontal", {{2, 9}, {33, 9}}},
      {"vertical upwards", {{9, 26}, {9, 2}}},
      {"one pixel long", {{10, 10}, {11, 10}}},
      {"one pixel diagonal", {{10, 10}, {11, 11}}},
      {"same point twice", {{10, 10}, {10, 10}}},
      {"one point", {{10, 10}}},
      {"zigzag", {{2, 2}, {8, 25}, {14, 3}, {20, 26}, {26, 2}, {36, 28}}},
      {"right angles", {{4, 4}, {30, 4}, {30, 20}, {4, 20}, {4, 8}}},
      {"turning back on itself", {{4, 4}, {30, 4}, {10, 4}}},
      {"turning back steeply", {{10, 3}, {12, 26}, {11, 5}}},
      {"collinear", {{2, 2}, {12, 7}, {22, 12}}},
      {"sharp spike", {{5, 20}, {35, 19}, {5, 21}}},
      {"repeated first point", {{5, 5}, {5, 5}, {25, 8}, {10, 22}}},
      {"repeated last point", {{5, 5}, {25, 8}, {10, 22}, {10, 22}}},
      {"repeated inner point", {{5, 5}, {25, 8}, {25, 8}, {10, 22}}},
      {"ends where it starts", {{5, 5}, {25, 8}, {10, 22}, {5, 5}}},
      {"there and back", {{5, 5}, {25, 8}, {5, 5}}},
      {"short steps", {{10, 10}, {11, 10}, {12, 11}, {12, 12}, {13, 12}, {13, 13}, {15, 14}}},
      {"from off the left", {{-12, 3}, {10, 8}, {20, 27}}},
      {"out and back through the right", {{30, 3}, {55, 14}, {31, 27}}},
      {"wholly off the picture", {{-12, -3}, {-5, -20}, {60, -4}}},
      {"across the picture from afar", {{-50, -40}, {90, 70}, {-30, 80}}},
      {"ending one pixel outside", {{5, 5}, {40, 12}, {20, 30}}},
      {"along the edges", {{0, 0}, {39, 0}, {39, 29}, {0, 29}}},
      {"just outside the edges", {{-1, -1}, {40, -1}, {40, 30}, {-1, 30}}},
      {"near the coordinate limit", {{-far, -far}, {far, 3}, {12, far}}},
  };
  for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                            QImage::Format_BGR888, QImage::Format_RGB888})
    for (const auto& c : cases) {
      EXPECT_EQ(PolylineDifference(c.Points, format), "") << c.Name << ", format " << format;
      // Only two distinct points are also compared as a line.
      if (c.Points.size() == 2 && c.Points[0] != c.Points[1]) {
        EXPECT_EQ(PolylineDifference(c.Points, format, true), "") << c.Name << " as a line";
      }
    }
}

TEST(PolygonRaster, RandomPolylinesLikeQPainter) {
  // Short steps as on a map and long lines past the edges, where the joins,
  // the caps and the cut ends show.
  std::mt19937 random(1213);
  for (int i = 0; i < 30000; ++i) {
    // Steps by i % 3 of up to 80, 12 or 3 pixels from the previous point, with starts up to 10
    // pixels past the edges.
    const int size = i % 3 == 0 ? 80 : i % 3 == 1 ? 12 : 3;
    std::uniform_int_distribution<int> count(2, 9), x(-10, W + 10), y(-10, H + 10), step(-size, size);
    std::vector<QPoint> points(size_t(count(random)));
    points[0] = QPoint(x(random), y(random));
    for (size_t k = 1; k < points.size(); ++k) points[k] = points[k - 1] + QPoint(step(random), step(random));
    if (i % 9 == 4) points.push_back(points.front());  // ends where it starts
    if (i % 8 == 3) points.insert(points.begin() + 1, points.front());
    if (i % 8 == 7) points.insert(points.end() - 1, points.back());
    if (i % 10 == 5) points.insert(points.begin() + 1, points[1]);
    // Exactly two distinct points are compared with drawLine rather than drawPolyline.
    ASSERT_EQ(PolylineDifference(points, QImage::Format_RGB32, points.size() == 2 && points[0] != points[1]), "");
  }
}

TEST(PolygonRaster, LeavesFarPolylinesToQPainter) {
  QImage image = Blank(QImage::Format_RGB32);
  QPainter p(&image);
  TPixelTarget target;
  ASSERT_TRUE(PixelTargetOf(p, target));
  // One coordinate past the limit, or at INT_MIN, makes DrawPolyline refuse the whole polyline.
  const QPoint far[] = {{0, 0}, {5, TPolygonRaster::CoordinateLimit + 1}};
  EXPECT_FALSE(TPolygonRaster::DrawPolyline(target, far, 2, Pen));
  const QPoint farthest[] = {{INT_MIN, 3}, {5, 20}};
  EXPECT_FALSE(TPolygonRaster::DrawPolyline(target, farthest, 2, Pen));
  // (0, 0), the first point of the refused polyline, stays white.
  EXPECT_EQ(image.pixel(0, 0), QColor(Qt::white).rgb());  // nothing drawn
}

// Lines through the drawing primitives: thin solid pens take the fast path,
// the rest QPainter, and all look as QPainter alone draws them.
TEST_F(Canvas, LinesLookTheSameWhicheverWayTheyAreDrawn) {
  // The points hold a repeated (8, 10) and serve every shape: the polyline uses the first five,
  // the parts and lines pick points by index.
  const QPoint zigzag[] = {{1, 1}, {8, 10}, {8, 10}, {15, 2}, {22, 10}, {1, 1}, {30, 6}, {-3, 4}, {12, 12}};
  // Static, so the captureless lambdas below can use it and still convert to function pointers.
  static constexpr int counts[] = {5, 0, 1, 3};
  const struct {
    int16_t lineStyle, penWidth;
    uint32_t penColor;
  } pens[] = {{1, 1, WinRed}, {2, 1, WinRed}, {0, 1, WinRed}, {1, 1, clNone}};
  const struct {
    const char* Name;
    void (*Draw)(const QPoint* points);
    void (*Expect)(QPainter& p, const QPoint* points);
  } shapes[] = {
      {"polyline", [](const QPoint* s) { dgtPolyLine(s, 5); },
       [](QPainter& q, const QPoint* s) { q.drawPolyline(s, 5); }},
      {"parts", [](const QPoint* s) { dgtPolyPolyline(s, counts, 4); },
       [](QPainter& q, const QPoint* s) {
         q.drawPolyline(s, 5);
         // The expected picture leaves out the zero-point part and the one-point part at index 5;
         // both draw nothing.
         q.drawPolyline(s + 6, 3);
       }},
      {"lines",
       [](const QPoint* s) {
         dgtLine(s[0].x(), s[0].y(), s[1].x(), s[1].y());
         // Continues from s[1], where dgtLine left the position, so the expected lines start
         // there.
         dgtLineTo(s[6].x(), s[6].y());
         dgtLineTo(s[7].x(), s[7].y());
         // A line with equal ends must match QPainter's drawLine of one point.
         dgtLine(s[3].x(), s[3].y(), s[3].x(), s[3].y());  // a dot
       },
       [](QPainter& q, const QPoint* s) {
         q.drawLine(s[0], s[1]);
         q.drawLine(s[1], s[6]);
         q.drawLine(s[6], s[7]);
         q.drawLine(s[3], s[3]);
       }},
  };
  for (const auto& pen : pens)
    for (const auto& shape : shapes) {
      Restart();
      Options.LineStyle = pen.lineStyle;
      Options.PenWidth = pen.penWidth;
      Options.PenColor = pen.penColor;
      Apply();
      shape.Draw(zigzag);
      Painter.end();
      QImage expected(Image.size(), Image.format());
      expected.fill(Qt::white);
      QPainter p(&expected);
      // The same pen rule as above: clNone means no pen, any other case the pattern pen in red.
      p.setPen(pen.penColor == clNone ? QPen(Qt::NoPen) : PatternPen(pen.lineStyle, Qt::red, pen.penWidth));
      shape.Expect(p, zigzag);
      p.end();
      EXPECT_EQ(Image, expected) << shape.Name << ", line " << pen.lineStyle << " width " << pen.penWidth;
    }
}
