// Map-sized drawing through the drawing primitives: one polyline of a million
// segments, a million small filled polygons and half a million two-ring
// regions on a 1920 x 1080 buffer.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <random>
#include <vector>

#include "drawing/DrawingPrimitives.h"

namespace {

constexpr int Width = 1920, Height = 1080;
constexpr int Million = 1000000;

// A random walk of short steps that stays on the image, like a dense road net.
const std::vector<QPoint>& Walk() {
  static const std::vector<QPoint> points = [] {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-12, 12);
    std::vector<QPoint> p;
    p.reserve(Million + 1);
    QPoint at(Width / 2, Height / 2);
    p.push_back(at);
    for (int i = 0; i < Million; ++i) {
      at = QPoint(std::clamp(at.x() + step(random), 0, Width - 1), std::clamp(at.y() + step(random), 0, Height - 1));
      p.push_back(at);
    }
    return p;
  }();
  return points;
}

// A million pentagons about 8 pixels across, five points each.
const std::vector<QPoint>& Pentagons() {
  static const std::vector<QPoint> points = [] {
    constexpr QPoint Shape[5] = {{4, 0}, {8, 3}, {6, 8}, {2, 8}, {0, 3}};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, Width - 9), y(0, Height - 9);
    std::vector<QPoint> p;
    p.reserve(size_t(Million) * 5);
    for (int i = 0; i < Million; ++i) {
      const QPoint origin(x(random), y(random));
      for (const QPoint& s : Shape) p.push_back(origin + s);
    }
    return p;
  }();
  return points;
}

struct Buffer {
  QImage Image;
  QPainter Painter;
  explicit Buffer(QImage::Format format = QImage::Format_RGB32) : Image(Width, Height, format) {
    Image.fill(Qt::white);
    Painter.begin(&Image);
  }
  ~Buffer() { SetdgtDCOptions(TdgtDCOptions{}); }
  void Use(int16_t lineStyle, int16_t penWidth, int16_t fillPattern) {
    TdgtDCOptions o;
    o.Painter = &Painter;
    o.LineStyle = lineStyle;
    o.PenWidth = penWidth;
    o.PenColor = 0x000080;
    o.FillColor = 0x00C0FF;
    o.FillPattern = fillPattern;
    SetdgtDCOptions(o);
  }
};

// Arguments: line style, pen width, and 1 for a 24-bit buffer.
void Polyline(benchmark::State& state) {
  const std::vector<QPoint>& points = Walk();
  Buffer buffer(state.range(2) ? QImage::Format_RGB888 : QImage::Format_RGB32);
  buffer.Use(int16_t(state.range(0)), int16_t(state.range(1)), 0);
  for (auto _ : state) dgtPolyLine(points.data(), int(points.size()));
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(Polyline)
    ->ArgNames({"style", "width", "rgb888"})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({1, 3, 0})
    ->Args({2, 3, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

// Arguments: line style, fill pattern, and 1 for a 24-bit buffer.
void Polygons(benchmark::State& state) {
  const std::vector<QPoint>& points = Pentagons();
  Buffer buffer(state.range(2) ? QImage::Format_RGB888 : QImage::Format_RGB32);
  buffer.Use(int16_t(state.range(0)), 1, int16_t(state.range(1)));
  for (auto _ : state)
    for (int i = 0; i < Million; ++i) dgtPolygon(points.data() + size_t(i) * 5, 5);
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(Polygons)
    ->ArgNames({"style", "fill", "rgb888"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 4, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

// Regions of two rings each, filled together: the pentagons taken in pairs,
// on the 24-bit buffer that map views draw into.
void Regions(benchmark::State& state) {
  const std::vector<QPoint>& points = Pentagons();
  Buffer buffer(QImage::Format_BGR888);
  buffer.Use(1, 1, 0);
  const int counts[] = {5, 5};
  for (auto _ : state)
    for (int i = 0; i < Million; i += 2) dgtPolyPolygon(points.data() + size_t(i) * 5, counts, 2);
  state.SetItemsProcessed(state.iterations() * Million / 2);
}
BENCHMARK(Regions)->Unit(benchmark::kMillisecond);

// As map layers draw: every polygon sets its own colours first.
void PolygonsWithOwnStyle(benchmark::State& state) {
  const std::vector<QPoint>& points = Pentagons();
  Buffer buffer;
  buffer.Use(1, 1, 0);
  TdgtDCOptions o;
  for (auto _ : state)
    for (int i = 0; i < Million; ++i) {
      GetdgtDCOptions(o);
      o.PenColor = uint32_t(i & 0xFF);
      o.FillColor = uint32_t(i & 0xFFFF00);
      o.FillPattern = 0;
      SetdgtDCOptions(o);
      dgtPolygon(points.data() + size_t(i) * 5, 5);
    }
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(PolygonsWithOwnStyle)->Unit(benchmark::kMillisecond);

}  // namespace
