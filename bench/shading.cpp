// A 4000 x 4000 height grid (cells of 30 m, hills, mountains and a coast made
// of a few octaves of smoothed noise) drawn by the height layer in "Shading" mode into
// a 1920 x 1080 view of the whole grid. Target: under 300 ms.
//
// With ZEV_BENCH_DEM=<base> the grid is also written as <base>.bil with its
// <base>.hdr (GDAL's EHdr raster: 16-bit signed, big-endian like the grid
// files) and the layer's elevation colours as <base>.colours (gdaldem
// color-relief's colour file), so that bench/peers/gdaldem.sh shades the
// same heights.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/MapGridLayers.h"
#include "display/ViewPortUnit.h"
#include "maps/GridMaps.h"

namespace {

constexpr int32_t Side = 4000;
constexpr int32_t CellSize = 30;
constexpr int ViewWidth = 1920, ViewHeight = 1080;

// Smoothed value noise: random heights on a lattice of `Spacing` cells,
// interpolated with a smooth step, several octaves halving in size.
std::vector<int16_t> Relief() {
  std::vector<float> Heights(size_t(Side) * Side, 0.0f);
  std::mt19937 Random(2026);
  std::uniform_real_distribution<float> Unit(0.0f, 1.0f);
  float Amplitude = 3000;
  for (int Spacing = 800; Spacing >= 25; Spacing /= 2, Amplitude *= 0.55f) {
    const int Nodes = Side / Spacing + 2;
    std::vector<float> Lattice(size_t(Nodes) * Nodes);
    for (float& Node : Lattice) Node = Unit(Random);
    for (int32_t R = 0; R < Side; ++R) {
      const float V = float(R) / Spacing;
      const int J = int(V);
      const float Sv = (V - J) * (V - J) * (3 - 2 * (V - J));
      for (int32_t C = 0; C < Side; ++C) {
        const float U = float(C) / Spacing;
        const int I = int(U);
        const float Su = (U - I) * (U - I) * (3 - 2 * (U - I));
        const auto At = [&](int X, int Y) { return Lattice[size_t(Y) * Nodes + X]; };
        const float Top = At(I, J) + (At(I + 1, J) - At(I, J)) * Su;
        const float Bottom = At(I, J + 1) + (At(I + 1, J + 1) - At(I, J + 1)) * Su;
        Heights[size_t(R) * Side + C] += Amplitude * (Top + (Bottom - Top) * Sv);
      }
    }
  }
  std::vector<int16_t> Grid(Heights.size());
  // Valleys below 800 m become sea level, as coasts do.
  for (size_t K = 0; K < Heights.size(); ++K) Grid[K] = int16_t(std::max(0.0f, Heights[K] - 800));
  return Grid;
}

void WriteForPeers(const std::string& Base, const std::vector<int16_t>& Grid, const TdgtHeightLyr& Layer) {
  if (FILE* Data = std::fopen((Base + ".bil").c_str(), "wb")) {
    for (const int16_t Value : Grid) {
      const unsigned char Bytes[2] = {uint8_t(uint16_t(Value) >> 8), uint8_t(Value)};
      std::fwrite(Bytes, 1, 2, Data);
    }
    std::fclose(Data);
  }
  if (FILE* Header = std::fopen((Base + ".hdr").c_str(), "w")) {
    std::fprintf(Header,
                 "BYTEORDER M\nLAYOUT BIL\nNROWS %d\nNCOLS %d\nNBANDS 1\nNBITS 16\nPIXELTYPE SIGNEDINT\n"
                 "ULXMAP %d\nULYMAP %d\nXDIM %d\nYDIM %d\n",
                 Side, Side, CellSize / 2, Side * CellSize - CellSize / 2, CellSize, CellSize);
    std::fclose(Header);
  }
  if (FILE* Colours = std::fopen((Base + ".colours").c_str(), "w")) {
    for (const THeightColorRec& Step : Layer.HeightColors())
      std::fprintf(Colours, "%d %u %u %u\n", Step.Height, Step.Color & 0xFF, Step.Color >> 8 & 0xFF,
                   Step.Color >> 16 & 0xFF);
    std::fclose(Colours);
  }
}

void BM_ShadingWholeGrid(benchmark::State& State) {
  int Argc = 3;
  char Name[] = "bench_shading", Platform[] = "-platform", Offscreen[] = "offscreen";
  char* Argv[] = {Name, Platform, Offscreen, nullptr};
  QGuiApplication App(Argc, Argv);

  static const std::vector<int16_t> Values = Relief();
  TdgtHeightMap Map(nullptr);
  Map.AllocState();
  const TRect2D Extent = Rectangle2(0, double(Side) * CellSize, double(Side) * CellSize, 0);
  Map.SetExtent(Extent);
  Map.SetDescription(std::to_string(CellSize));
  Map.AfterIndexLine();
  Map.DrawMode = TdgtHeightMap::dmShading;
  auto Cells = std::make_unique<int16_t[]>(Values.size());
  std::copy(Values.begin(), Values.end(), Cells.get());
  Map.ContentsCell()->Contents =
      std::make_unique<TGridContents>(std::make_shared<TGrid>(Side, Side, Side, std::move(Cells)));
  TdgtHeightLyr Layer(&Map);
  Layer.SetVisible(true);
  if (const char* Base = std::getenv("ZEV_BENCH_DEM")) WriteForPeers(Base, Values, Layer);

  TdgtViewPort View;
  View.SetWidth(ViewWidth);
  View.SetHeight(ViewHeight);
  View.ZoomToRect(Extent);
  for (auto _ : State) {
    View.ClearDrawBuffer();
    Layer.Draw(View);
    benchmark::DoNotOptimize(View.DrawBuffer().constBits());
  }
  if (const char* Path = std::getenv("ZEV_BENCH_PICTURE")) View.DrawBuffer().save(Path);
}
BENCHMARK(BM_ShadingWholeGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
