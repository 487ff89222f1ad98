// Drawing one million line segments of a vector map through its layer into a
// 1920 x 1080 view: 100,000 styled polylines of 10 segments each, spread over
// the view, in eight pen colours. The target is under 300 ms per drawing, and
// a view of 1 % of the map at most 5 % of that; the map should hold at most
// 24 bytes a vertex, its index included. Hit tests and selections by
// rectangle on maps of 10,000 to a million polylines.
//
// With ZEV_BENCH_SEGMENTS set, the same segments are also written there as
// text, one polyline a line ("x y x y ..."), so that another renderer can
// draw exactly them (bench/peers/map2img.sh).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "PeakMemory.h"
#include "RandomPolylines.h"
#include "core/WinColor.h"
#include "display/MapElementLayers.h"
#include "display/ViewPortUnit.h"
#include "maps/ElementMaps.h"

using namespace DigitalMapElements;

namespace {

constexpr int ViewWidth = 1920, ViewHeight = 1080;
constexpr int Polylines = 100000, SegmentsPerLine = 10;
// World metres on view: 10 m per pixel.
const TRect2D World{0, ViewHeight * 10.0, ViewWidth * 10.0, 0};

TVectorMapContents Segments() {
  constexpr uint32_t Colours[] = {clRed, clGreen, clBlue, clNavy, clMaroon, clTeal, clPurple, clOlive};
  return RandomPolylines(World, Polylines, SegmentsPerLine, 100, Colours);  // up to 10 pixels each way
}

void WriteSegments(const TVectorMapContents& contents, const char* path) {
  FILE* File = std::fopen(path, "w");
  if (!File) return;
  for (const auto& Element : contents.Elements) {
    const auto& Line = static_cast<const TdgtPolyLine&>(*Element);
    std::fprintf(File, "%06X", static_cast<unsigned>(Line.Pen.Color));
    for (const TPoint3D& P : Line.Points) std::fprintf(File, " %.3f %.3f", P.X, P.Y);
    std::fputc('\n', File);
  }
  std::fclose(File);
}

// The map and its layer, made once for every benchmark of the process.
struct TDrawnMap {
  TDrawnMap() : Map(nullptr) {
    Map.AllocState();
    Map.SetExtent(World);
    TVectorMapContents Contents = Segments();
    if (const char* Path = std::getenv("ZEV_BENCH_SEGMENTS")) WriteSegments(Contents, Path);
    Map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(std::move(Contents));
    Layer = std::make_unique<TdgtVectorLyr>(&Map);
    Layer->SetVisible(true);
  }
  TdgtVectorMap Map;
  std::unique_ptr<TdgtVectorLyr> Layer;
};

TDrawnMap& DrawnMap() {
  static int Argc = 3;
  static char Name[] = "bench_vector", Platform[] = "-platform", Offscreen[] = "offscreen";
  static char* Argv[] = {Name, Platform, Offscreen, nullptr};
  static QGuiApplication App(Argc, Argv);  // fonts and the raster engine
  static TDrawnMap Drawn;
  return Drawn;
}

// Arg: the share of the map's extent on view, in percent; 100 is the whole
// map, 1 a view a tenth as wide and high at its centre, which should cost at
// most 5 % of the whole view.
void BM_VectorLayerMillionSegments(benchmark::State& state) {
  TDrawnMap& Drawn = DrawnMap();
  const double Side = std::sqrt(double(state.range(0)) / 100);
  const double Width = (World.Right - World.Left) * Side, Height = (World.Top - World.Bottom) * Side;
  const double X = (World.Left + World.Right - Width) / 2, Y = (World.Bottom + World.Top - Height) / 2;
  TdgtViewPort View;
  View.SetWidth(ViewWidth);
  View.SetHeight(ViewHeight);
  View.ZoomToRect({X, Y + Height, X + Width, Y});
  for (auto _ : state) {
    View.ClearDrawBuffer();
    Drawn.Layer->Draw(View);
    benchmark::DoNotOptimize(View.DrawBuffer().constBits());
  }
  state.counters["segments/s"] =
      benchmark::Counter(double(Polylines) * SegmentsPerLine, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakMegabytes();
  const auto& Held = static_cast<const TElementMapContents&>(*Drawn.Map.ContentsCell()->Contents);
  state.counters["held_B_per_vertex"] = double(Held.MemoryBytes()) / (double(Polylines) * (SegmentsPerLine + 1));
  if (const char* Picture = std::getenv("ZEV_BENCH_PICTURE"); Picture && state.range(0) == 100)
    View.DrawBuffer().save(Picture);
}
BENCHMARK(BM_VectorLayerMillionSegments)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);

// Hit tests and selections by a small rectangle on maps of Arg polylines
// spread over the same world. Polylines and queries shrink as the map grows
// denser, so that each query finds about as many elements: through the index
// the cost then grows with the logarithm of the map's size, not with its size.
double Shrink(int64_t count) { return std::sqrt(10000.0 / double(count)); }

const TElementMapContents& MapOf(int64_t count) {
  static std::map<int64_t, std::unique_ptr<TElementMapContents>> Made;
  auto& Contents = Made[count];
  constexpr uint32_t Colours[] = {clRed};
  if (!Contents)
    Contents = std::make_unique<TElementMapContents>(
        RandomPolylines(World, int(count), SegmentsPerLine, 100 * Shrink(count), Colours));
  return *Contents;
}

void BM_HitTest(benchmark::State& state) {
  const TElementMapContents& Contents = MapOf(state.range(0));
  std::mt19937 Random(1);
  std::uniform_real_distribution<double> X(World.Left, World.Right), Y(World.Bottom, World.Top);
  size_t Found = 0;
  const double Distance = 10 * Shrink(state.range(0));
  for (auto _ : state) Found += Contents.ElementsNear({X(Random), Y(Random)}, Distance).size();
  state.counters["found"] = benchmark::Counter(double(Found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HitTest)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_SelectRectangle(benchmark::State& state) {
  const TElementMapContents& Contents = MapOf(state.range(0));
  std::mt19937 Random(2);
  std::uniform_real_distribution<double> X(World.Left, World.Right - 200), Y(World.Bottom, World.Top - 200);
  const double Side = 200 * Shrink(state.range(0));
  size_t Found = 0;
  for (auto _ : state) {
    const double Left = X(Random), Bottom = Y(Random);
    Found += Contents.ElementsIn({Left, Bottom + Side, Left + Side, Bottom}).size();
  }
  state.counters["found"] = benchmark::Counter(double(Found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectRectangle)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
