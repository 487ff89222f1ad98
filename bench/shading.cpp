// Height grids of 4000 x 4000 and 8000 x 8000 cells (cells of 30 m, hills,
// mountains and a coast made of a few octaves of smoothed noise) drawn by the
// height layer into a 1920 x 1080 view of the whole grid: in "Shading" mode
// (target for 4000: under 300 ms; for 8000: no dearer than GDAL shrinking the
// heights to the picture's size and shading those, bench/peers/gdaldem.sh),
// and in "Normal" mode (the elevation colours alone). The counter first_ms is
// the first draw, which for the elevation colours makes the thinned copy of
// the grid that later draws reuse; peak_MB is the process's peak resident
// size so far.
//
// With ZEV_BENCH_DEM=<base> each grid is also written as <base>-<side>.bil
// with its <base>-<side>.hdr (GDAL's EHdr raster: 16-bit signed, big-endian
// like the grid files) and the layer's elevation colours as <base>.colours
// (gdaldem color-relief's colour file), so that bench/peers/gdaldem.sh shades
// the same heights.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "display/HeightShading.h"
#include "display/MapGridLayers.h"
#include "display/ViewPortUnit.h"
#include "maps/GridFile.h"
#include "maps/GridMaps.h"

namespace {

constexpr int32_t CellSize = 30;
constexpr int ViewWidth = 1920, ViewHeight = 1080;

QGuiApplication& Application() {
  static int Argc = 3;
  static char Name[] = "bench_shading", Platform[] = "-platform", Offscreen[] = "offscreen";
  static char* Argv[] = {Name, Platform, Offscreen, nullptr};
  static QGuiApplication App(Argc, Argv);
  return App;
}

// Smoothed value noise: random heights on a lattice of `Spacing` cells,
// interpolated with a smooth step, several octaves halving in size, summed
// row by row. The features keep their size in cells whatever the side.
std::shared_ptr<const TGrid> Relief(int32_t side) {
  struct TOctave {
    int Spacing, Nodes;
    float Amplitude;
    std::vector<float> Lattice;
    float At(int x, int y) const { return Lattice[size_t(y) * Nodes + x]; }
  };
  std::vector<TOctave> Octaves;
  std::mt19937 Random(2026);
  std::uniform_real_distribution<float> Unit(0.0f, 1.0f);
  float Amplitude = 3000;
  for (int Spacing = 800; Spacing >= 25; Spacing /= 2, Amplitude *= 0.55f) {
    TOctave& Octave = Octaves.emplace_back(TOctave{Spacing, side / Spacing + 2, Amplitude, {}});
    Octave.Lattice.resize(size_t(Octave.Nodes) * Octave.Nodes);
    for (float& Node : Octave.Lattice) Node = Unit(Random);
  }
  auto Cells = std::make_unique<int16_t[]>(size_t(side) * side);
  std::vector<float> Heights(static_cast<size_t>(side));
  for (int32_t R = 0; R < side; ++R) {
    std::fill(Heights.begin(), Heights.end(), 0.0f);
    for (const TOctave& O : Octaves) {
      const float V = float(R) / O.Spacing;
      const int J = int(V);
      const float Sv = (V - J) * (V - J) * (3 - 2 * (V - J));
      for (int32_t C = 0; C < side; ++C) {
        const float U = float(C) / O.Spacing;
        const int I = int(U);
        const float Su = (U - I) * (U - I) * (3 - 2 * (U - I));
        const float Top = O.At(I, J) + (O.At(I + 1, J) - O.At(I, J)) * Su;
        const float Bottom = O.At(I, J + 1) + (O.At(I + 1, J + 1) - O.At(I, J + 1)) * Su;
        Heights[size_t(C)] += O.Amplitude * (Top + (Bottom - Top) * Sv);
      }
    }
    // Valleys below 800 m become sea level, as coasts do.
    for (int32_t C = 0; C < side; ++C) Cells[size_t(R) * side + C] = int16_t(std::max(0.0f, Heights[size_t(C)] - 800));
  }
  return std::make_shared<const TGrid>(side, side, side, std::move(Cells));
}

void WriteForPeers(const std::string& base, const TGrid& grid, const TdgtHeightLyr& layer) {
  const int32_t Side = grid.ColumnCount();
  const std::string Name = base + "-" + std::to_string(Side);
  if (FILE* Data = std::fopen((Name + ".bil").c_str(), "wb")) {
    for (int32_t R = 0; R < grid.RowCount(); ++R)
      for (const int16_t Value : grid.Row(R)) {
        const unsigned char Bytes[2] = {uint8_t(uint16_t(Value) >> 8), uint8_t(Value)};
        std::fwrite(Bytes, 1, 2, Data);
      }
    std::fclose(Data);
  }
  if (FILE* Header = std::fopen((Name + ".hdr").c_str(), "w")) {
    std::fprintf(Header,
                 "BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nPIXELTYPE SIGNEDINT\n"
                 "ULXMAP %d\nULYMAP %d\nXDIM %d\nYDIM %d\n",
                 Side, Side, CellSize / 2, Side * CellSize - CellSize / 2, CellSize, CellSize);
    std::fclose(Header);
  }
  if (FILE* Colours = std::fopen((base + ".colours").c_str(), "w")) {
    for (const THeightColorRec& Step : layer.HeightColors())
      std::fprintf(Colours, "%d %u %u %u\n", Step.Height, Step.Color & 0xFF, Step.Color >> 8 & 0xFF,
                   Step.Color >> 16 & 0xFF);
    std::fclose(Colours);
  }
}

// The grid of a side, made once for all the benchmarks, so that the thinned
// copies made by the first draw stay for the next benchmark too.
std::shared_ptr<const TGrid> GridOf(int32_t side) {
  static std::map<int32_t, std::shared_ptr<const TGrid>> Made;
  std::shared_ptr<const TGrid>& Grid = Made[side];
  if (!Grid) Grid = Relief(side);
  return Grid;
}

// Draws the map's layer (or the map's grid some other way) into the view.
using TDraw = std::function<void(TdgtHeightLyr& layer, const TdgtHeightMap& map, TdgtViewPort& view)>;

void LayerDraw(TdgtHeightLyr& layer, const TdgtHeightMap&, TdgtViewPort& view) { layer.Draw(view); }

void DrawGrid(benchmark::State& state, uint8_t drawMode, const TDraw& draw = LayerDraw) {
  Application();
  const int32_t Side = int32_t(state.range(0));
  const std::shared_ptr<const TGrid> Grid = GridOf(Side);
  TdgtHeightMap Map(nullptr);
  Map.AllocState();
  const TRect2D Extent = Rectangle2(0, double(Side) * CellSize, double(Side) * CellSize, 0);
  Map.SetExtent(Extent);
  Map.SetDescription(std::to_string(CellSize));
  Map.AfterIndexLine();
  Map.DrawMode = drawMode;
  Map.ContentsCell()->Contents = std::make_unique<TGridContents>(Grid);
  TdgtHeightLyr Layer(&Map);
  Layer.SetVisible(true);
  static std::set<int32_t> Written;
  const char* Base = std::getenv("ZEV_BENCH_DEM");
  if (Base && Written.insert(Side).second) WriteForPeers(Base, *Grid, Layer);

  TdgtViewPort View;
  View.SetWidth(ViewWidth);
  View.SetHeight(ViewHeight);
  View.ZoomToRect(Extent);
  const auto Start = std::chrono::steady_clock::now();
  View.ClearDrawBuffer();
  draw(Layer, Map, View);
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  for (auto _ : state) {
    View.ClearDrawBuffer();
    draw(Layer, Map, View);
    benchmark::DoNotOptimize(View.DrawBuffer().constBits());
  }
  state.counters["peak_MB"] = PeakMegabytes();
  const char* Picture = std::getenv("ZEV_BENCH_PICTURE");
  if (Picture && drawMode == TdgtHeightMap::dmShading)
    View.DrawBuffer().save(QString::fromStdString(std::string(Picture) + "-" + std::to_string(Side) + ".png"));
}

void BM_Shading(benchmark::State& state) { DrawGrid(state, TdgtHeightMap::dmShading); }
BENCHMARK(BM_Shading)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ElevationColours(benchmark::State& state) { DrawGrid(state, TdgtHeightMap::dmNormal); }
BENCHMARK(BM_ElevationColours)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
