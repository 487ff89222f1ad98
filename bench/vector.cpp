// Drawing one million line segments of a vector map through its layer into a
// 1920 x 1080 view: 100,000 styled polylines of 10 segments each, spread over
// the view, in eight pen colours. The target is under 300 ms per drawing.
//
// With ZEV_BENCH_SEGMENTS set, the same segments are also written there as
// text, one polyline a line ("x y x y ..."), so that another renderer can
// draw exactly them (bench/peers/map2img.sh).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

void WriteSegments(const TVectorMapContents& Contents, const char* Path) {
  FILE* File = std::fopen(Path, "w");
  if (!File) return;
  for (const auto& Element : Contents.Elements) {
    const auto& Line = static_cast<const TdgtPolyLine&>(*Element);
    std::fprintf(File, "%06X", static_cast<unsigned>(Line.Pen.Color));
    for (const TPoint3D& P : Line.Points) std::fprintf(File, " %.3f %.3f", P.X, P.Y);
    std::fputc('\n', File);
  }
  std::fclose(File);
}

void BM_VectorLayerMillionSegments(benchmark::State& State) {
  int Argc = 3;
  char Name[] = "bench_vector", Platform[] = "-platform", Offscreen[] = "offscreen";
  char* Argv[] = {Name, Platform, Offscreen, nullptr};
  QGuiApplication App(Argc, Argv);  // fonts and the raster engine

  TdgtVectorMap Map(nullptr);
  Map.AllocState();
  Map.SetExtent(World);
  TVectorMapContents Contents = Segments();
  if (const char* Path = std::getenv("ZEV_BENCH_SEGMENTS")) WriteSegments(Contents, Path);
  Map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(std::move(Contents));
  TdgtVectorLyr Layer(&Map);
  Layer.SetVisible(true);

  TdgtViewPort View;
  View.SetWidth(ViewWidth);
  View.SetHeight(ViewHeight);
  View.ZoomToRect(World);
  for (auto _ : State) {
    View.ClearDrawBuffer();
    Layer.Draw(View);
    benchmark::DoNotOptimize(View.DrawBuffer().constBits());
  }
  State.counters["segments/s"] =
      benchmark::Counter(double(Polylines) * SegmentsPerLine, benchmark::Counter::kIsIterationInvariantRate);
  if (const char* Picture = std::getenv("ZEV_BENCH_PICTURE")) View.DrawBuffer().save(Picture);
}
BENCHMARK(BM_VectorLayerMillionSegments)->Unit(benchmark::kMillisecond);

}  // namespace
