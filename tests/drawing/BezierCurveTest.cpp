#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdint>

#include "drawing/BezierCurve.h"

namespace {

// The options the curve entity passes.
constexpr TBezierOptions EntityOptions{255, 0, 0x808000, 0xFFFF, 0.1f, 1};

QImage White() {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

const QRgb Red = qRgb(255, 0, 0), Teal = qRgb(0, 128, 128), WhitePixel = qRgb(255, 255, 255);

}  // namespace

TEST(BezierCurve, CubicPassesItsEndsAndMidpoint) {
  QImage image = White();
  QPainter painter(&image);
  const QPoint arch[] = {{4, 40}, {4, 8}, {60, 8}, {60, 40}};
  Bezier(&painter, 4, arch, EntityOptions, -1);
  painter.end();
  EXPECT_EQ(image.pixel(4, 40), Red);
  EXPECT_EQ(image.pixel(60, 40), Red);
  EXPECT_EQ(image.pixel(32, 16), Red);       // t = 1/2: (x0 + 3 x1 + 3 x2 + x3) / 8
  EXPECT_EQ(image.pixel(4, 8), WhitePixel);  // control points off the curve stay clear
  EXPECT_EQ(image.pixel(32, 30), WhitePixel);
}

TEST(BezierCurve, LeftoverPointsMakeAShorterLastSpan) {
  QImage image = White();
  QPainter painter(&image);
  // A cubic span, then one point more: a straight piece to (60, 44).
  const QPoint points[] = {{4, 40}, {4, 8}, {40, 8}, {40, 30}, {60, 44}};
  Bezier(&painter, 5, points, EntityOptions, -1);
  painter.end();
  EXPECT_EQ(image.pixel(50, 37), Red);
  EXPECT_EQ(image.pixel(60, 44), Red);
}

TEST(BezierCurve, Handles) {
  QImage image = White();
  QPainter painter(&image);
  const QPoint points[] = {{10, 40}, {10, 10}, {50, 10}, {50, 40}};
  Bezier(&painter, 4, points, EntityOptions, 1);
  EXPECT_EQ(image.pixel(10, 10), Teal);  // the marked control point
  EXPECT_EQ(image.pixel(12, 12), Teal);
  EXPECT_EQ(image.pixel(50, 10), WhitePixel);
  TBezierOptions all = EntityOptions;
  all.Flags = BezierMarkAll;
  Bezier(&painter, 4, points, all, -1);
  painter.end();
  EXPECT_EQ(image.pixel(50, 10), Teal);
  EXPECT_EQ(image.pixel(50, 40), Teal);
}

TEST(BezierCurve, SegmentLimitAndBadSteps) {
  // One piece per span when the limit allows no more: the span is a chord.
  QImage image = White();
  QPainter painter(&image);
  const QPoint arch[] = {{4, 40}, {4, 8}, {60, 8}, {60, 40}};
  TBezierOptions coarse = EntityOptions;
  coarse.MaxSegments = 1;
  Bezier(&painter, 4, arch, coarse, -1);
  painter.end();
  EXPECT_EQ(image.pixel(32, 40), Red);
  EXPECT_EQ(image.pixel(32, 16), WhitePixel);

  QImage other = White();
  QPainter p2(&other);
  TBezierOptions bad = EntityOptions;
  bad.Step = -1.0f;  // falls back to ten pieces per span
  Bezier(&p2, 4, arch, bad, -1);
  Bezier(&p2, 1, arch, bad, 0);  // one point: nothing
  p2.end();
  EXPECT_EQ(other.pixel(32, 16), Red);

  // The largest limit is no limit: the curve keeps its ten pieces.
  QImage unlimited = White();
  QPainter p3(&unlimited);
  TBezierOptions open = EntityOptions;
  open.MaxSegments = UINT32_MAX;
  Bezier(&p3, 4, arch, open, -1);
  p3.end();
  EXPECT_EQ(unlimited.pixel(32, 16), Red);
  EXPECT_EQ(unlimited.pixel(32, 40), WhitePixel);
}
