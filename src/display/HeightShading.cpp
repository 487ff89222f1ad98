#include "display/HeightShading.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/ByteStream.h"
#include "display/GridRasterizer.h"
#include "display/ViewPortUnit.h"
#include "maps/GridFile.h"

namespace {

constexpr int32_t VoidHeight = -9999;
constexpr uint32_t NoColour = 0xFFFFFFFF;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

int16_t Word(const TReliefShadeRec& record, size_t offset) { return GetLE<int16_t>(&record[offset]); }

// The constant part of the shade, worked out once per drawing. With the
// aspect's cosine and sine written as gradient components, the published
// formula becomes one square root per place:
//   (sin(alt) + cos(alt) z (dz/dy sin(azm) - dz/dx cos(azm))) / sqrt(1 + z^2 |grad|^2)
// where azm is the azimuth in the mathematical sense (90 - azimuth).
struct TSun {
  double SinAltitude, XWeight, YWeight, ZSquared;
  explicit TSun(const TReliefParams& p) {
    const double Azm = Radians(90 - p.Azimuth);
    const double Lateral = std::cos(Radians(p.Altitude)) * p.ZFactor;
    SinAltitude = std::sin(Radians(p.Altitude));
    XWeight = -Lateral * std::cos(Azm);
    YWeight = Lateral * std::sin(Azm);
    ZSquared = p.ZFactor * p.ZFactor;
  }
  // The shade of a place whose height rises by DzDx a unit eastward and by
  // DzDy a unit southward.
  double Shade(double dzDx, double dzDy) const {
    const double Light =
        (SinAltitude + XWeight * dzDx + YWeight * dzDy) / std::sqrt(1 + ZSquared * (dzDx * dzDx + dzDy * dzDy));
    return std::max(0.0, 255 * Light);
  }
  double Shade(const THornWindow& w) const {
    return Shade(EastRise(w.Z) / (4 * w.Width), SouthRise(w.Z) / (4 * w.Height));
  }
  // East minus west, and south minus north, Horn-weighted: four times the
  // height difference across the window.
  static double EastRise(const std::array<double, 9>& z) { return (z[2] + 2 * z[5] + z[8]) - (z[0] + 2 * z[3] + z[6]); }
  static double SouthRise(const std::array<double, 9>& z) {
    return (z[6] + 2 * z[7] + z[8]) - (z[0] + 2 * z[1] + z[2]);
  }
};

// The window around the centre of Rows[1][1]. A missing neighbour continues
// the slope along its row, then along its column (twice the middle less the
// far end), so planes shade alike up to the grid's edges and around void
// cells; what is still missing takes the centre's height.
void FillWindow(THornWindow& window, const std::array<const int32_t*, 3>& rows) {
  std::array<bool, 9> Has;
  bool Whole = true;
  for (size_t I = 0; I < 9; ++I) {
    const int32_t Value = rows[I / 3][I % 3];
    Has[I] = Value != NoGridValue;
    Whole = Whole && Has[I];
    window.Z[I] = Value;
  }
  if (Whole) return;
  const auto Extend = [&](size_t a, size_t middle, size_t b) {
    if (!Has[middle] || Has[a] == Has[b]) return;
    const size_t Missing = Has[a] ? b : a;
    window.Z[Missing] = 2 * window.Z[middle] - window.Z[Missing == a ? b : a];
    Has[Missing] = true;
  };
  for (size_t R = 0; R < 9; R += 3) Extend(R, R + 1, R + 2);
  for (size_t C = 0; C < 3; ++C) Extend(C, C + 3, C + 6);
  for (size_t I = 0; I < 9; ++I)
    if (!Has[I]) window.Z[I] = window.Z[4];
}

}  // namespace

TReliefParams ReliefParamsOf(const TReliefShadeRec& record) {
  TReliefParams Params;
  Params.Strength = std::clamp<int>(Word(record, 0), 0, 100) / 100.0;
  Params.ZFactor = Word(record, 4) / 50.0;
  Params.Altitude = std::clamp<int>(Word(record, 6), 0, 90);
  const int16_t Azimuth = Word(record, 8);
  Params.Azimuth = Azimuth == 0 ? 315 : Azimuth;
  return Params;
}

double HornShade(const THornWindow& window, const TReliefParams& params) { return TSun(params).Shade(window); }

uint32_t ShadedColour(uint32_t colour, double shade, double strength) {
  const double Factor = 1 - strength * (1 - shade / 255);
  uint32_t Result = 0;
  // The products are not negative: adding a half and truncating rounds them
  // as lround does, without its call per channel.
  for (int Shift = 0; Shift <= 16; Shift += 8) Result |= uint32_t(((colour >> Shift) & 0xFF) * Factor + 0.5) << Shift;
  return Result;
}

TLatticeRowFetch HeightRowFetch(const TGrid& grid) {
  return [&grid](int32_t row, std::span<const int32_t> columns, std::span<int32_t> out) {
    const std::span<const int16_t> Cells = grid.Row(row);
    for (size_t K = 0; K < columns.size(); ++K) {
      const int32_t Column = columns[K];
      const bool Has = Column >= 0 && size_t(Column) < Cells.size() && Cells[size_t(Column)] != VoidHeight;
      out[K] = Has ? Cells[size_t(Column)] : NoGridValue;
    }
  };
}

bool DrawShadedRelief(const TGrid& grid, const TGridGeometry& geometry, const TReliefParams& params,
                      const std::function<uint32_t(int32_t height)>& colourOf, const TdgtViewPort& viewPort,
                      uint8_t alpha, bool blend, QImage& target, const std::function<bool()>& cancelled) {
  if (target.isNull() || target.depth() != 24) return true;
  TGridSampling Sampling = SampleViewport(viewPort, geometry, PictureWorldRect(viewPort, target), target);
  const TSampleLattice Columns = LatticeOf(Sampling.Columns), Rows = LatticeOf(Sampling.Rows);
  const int32_t Width = Columns.InnerCount();
  const double Spacing = geometry.CellSize;
  std::vector<uint32_t> Colours(size_t(Width) * size_t(Rows.InnerCount()), NoColour);
  const TSun Sun(params);

  // One over four times the distance between the window's outer columns, for
  // each lattice column: multiplying by it is cheaper than dividing.
  std::vector<double> PerWidth(size_t(Width) + 1), Shades(size_t(Width) + 1);
  for (size_t K = 1; K <= size_t(Width); ++K)
    PerWidth[K] = 1 / (4 * (Columns.Cells[K + 1] - Columns.Cells[K - 1]) * Spacing);

  const auto Visit = [&](int32_t rowNode, std::span<const int32_t> n, std::span<const int32_t> c,
                         std::span<const int32_t> s) {
    THornWindow Window;
    const double PerHeight = 1 / (4 * (Rows.Cells[size_t(rowNode) + 1] - Rows.Cells[size_t(rowNode) - 1]) * Spacing);
    // The shades first, in a loop without calls, so that the square roots
    // and divisions of neighbouring nodes overlap.
    for (int32_t K = 1; K <= Width; ++K) {
      if (c[size_t(K)] == NoGridValue) continue;
      FillWindow(Window, {&n[size_t(K) - 1], &c[size_t(K) - 1], &s[size_t(K) - 1]});
      Shades[size_t(K)] =
          Sun.Shade(TSun::EastRise(Window.Z) * PerWidth[size_t(K)], TSun::SouthRise(Window.Z) * PerHeight);
    }
    uint32_t* Out = &Colours[size_t(rowNode - 1) * size_t(Width)];
    for (int32_t K = 1; K <= Width; ++K)
      if (c[size_t(K)] != NoGridValue)
        Out[K - 1] = ShadedColour(colourOf(c[size_t(K)]), Shades[size_t(K)], params.Strength);
  };
  if (!WalkLattice(Columns, Rows, HeightRowFetch(grid), Visit, cancelled)) return false;

  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const int32_t RowNode = Sampling.Rows[Y] < 0 ? -1 : Rows.NodeOfPixel[Y];
    if (RowNode < 0) continue;
    const uint32_t* Line = &Colours[size_t(RowNode - 1) * size_t(Width)];
    uchar* Pixels = target.scanLine(int(Y));
    for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
      const int32_t ColumnNode = Sampling.Columns[X] < 0 ? -1 : Columns.NodeOfPixel[X];
      if (ColumnNode < 0 || Line[ColumnNode - 1] == NoColour) continue;
      PutPixel(Pixels + X * 3, Line[ColumnNode - 1], alpha, blend);
    }
  }
  return true;
}
