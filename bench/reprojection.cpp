// Maps drawn in another coordinate system than the view's, beside the same
// job in the view's own system, into a 1920 x 1080 view:
//  - one million line segments (100,000 polylines of 10 segments) of a map
//    in UTM zone 50 north, shown in a view of zone 51 (the points move by
//    up to 700 km and turn by about 4 degrees);
//  - a 4000 x 4000 height grid of 25 m cells in zone 50, shown in zone 51.
// The element copies in the view's system are made at the first draw and
// kept; the counter first_ms is that first draw. peak_MB is the process's
// peak resident size so far.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <memory>

#include "PeakMemory.h"
#include "RandomPolylines.h"
#include "core/WinColor.h"
#include "display/MapElementLayers.h"
#include "display/MapGridLayers.h"
#include "display/ViewPortUnit.h"
#include "maps/ElementMaps.h"
#include "maps/GridFile.h"
#include "maps/GridMaps.h"
#include "projection/CoordSysText.h"
#include "projection/CoordTransform.h"
#include "projection/Projection.h"

using namespace DigitalMapElements;

namespace {

constexpr int ViewWidth = 1920, ViewHeight = 1080;
constexpr int Polylines = 100000, SegmentsPerLine = 10;
constexpr int GridSide = 4000, CellSize = 25;
// The map's area in zone 50: 100 km square north of 3000 km.
const TRect2D Area{450000, 3100000, 550000, 3000000};

QGuiApplication& Application() {
  static int Argc = 3;
  static char Name[] = "bench_reprojection", Platform[] = "-platform", Offscreen[] = "offscreen";
  static char* Argv[] = {Name, Platform, Offscreen, nullptr};
  static QGuiApplication App(Argc, Argv);
  return App;
}

TVectorMapContents Segments() {
  constexpr uint32_t Colours[] = {clBlue, clRed};
  return RandomPolylines(Area, Polylines, SegmentsPerLine, 500, Colours);
}

// A view of the area in the given system.
void Frame(TdgtViewPort& view, const char* system) {
  view.SetWidth(ViewWidth);
  view.SetHeight(ViewHeight);
  view.Projection().SetCoordSys(CoordSysFromText(system));
  const TCoordTransform ToView(CoordSysFromText("EPSG:32650"), view.Projection().CoordSys());
  view.ZoomToRect(ToView.ForwardRect(Area));
}

template <class TLayer>
void DrawLoop(benchmark::State& state, TLayer& layer, TdgtViewPort& view) {
  const auto Start = std::chrono::steady_clock::now();
  view.ClearDrawBuffer();
  layer.Draw(view);
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  for (auto _ : state) {
    view.ClearDrawBuffer();
    layer.Draw(view);
    benchmark::DoNotOptimize(view.DrawBuffer().constBits());
  }
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_Segments(benchmark::State& state, const char* viewSystem) {
  Application();
  TdgtVectorMap Map(nullptr);
  Map.AllocState();
  Map.SetCoordParams(CoordSysFromText("EPSG:32650").Params);
  Map.SetExtent(Area);
  Map.ContentsCell()->Contents = std::make_unique<TElementMapContents>(Segments());
  TdgtVectorLyr Layer(&Map);
  Layer.SetVisible(true);
  TdgtViewPort View;
  Frame(View, viewSystem);
  DrawLoop(state, Layer, View);
}
BENCHMARK_CAPTURE(BM_Segments, own_system, "EPSG:32650")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Segments, other_system, "EPSG:32651")->Unit(benchmark::kMillisecond);

void BM_Grid(benchmark::State& state, const char* viewSystem) {
  Application();
  TdgtHeightMap Map(nullptr);
  Map.AllocState();
  Map.SetCoordParams(CoordSysFromText("EPSG:32650").Params);
  Map.SetExtent(Area);
  Map.SetDescription(std::to_string(CellSize));
  Map.AfterIndexLine();
  auto Cells = std::make_unique<int16_t[]>(size_t(GridSide) * GridSide);
  for (int R = 0; R < GridSide; ++R)
    for (int C = 0; C < GridSide; ++C) Cells[size_t(R) * GridSide + C] = int16_t((R + C) % 2000);
  Map.ContentsCell()->Contents =
      std::make_unique<TGridContents>(std::make_shared<TGrid>(GridSide, GridSide, GridSide, std::move(Cells)));
  TdgtHeightLyr Layer(&Map);
  Layer.SetVisible(true);
  TdgtViewPort View;
  Frame(View, viewSystem);
  DrawLoop(state, Layer, View);
}
BENCHMARK_CAPTURE(BM_Grid, own_system, "EPSG:32650")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grid, other_system, "EPSG:32651")->Unit(benchmark::kMillisecond);

}  // namespace
