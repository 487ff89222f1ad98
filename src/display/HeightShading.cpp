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

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180; }

int16_t Word(const TReliefShadeRec& Record, size_t Offset) { return GetLE<int16_t>(&Record[Offset]); }

// The constant part of the shade, worked out once per drawing. With the
// aspect's cosine and sine written as gradient components, the published
// formula becomes one square root per place:
//   (sin(alt) + cos(alt) z (dz/dy sin(azm) - dz/dx cos(azm))) / sqrt(1 + z^2 |grad|^2)
// where azm is the azimuth in the mathematical sense (90 - azimuth).
struct TSun {
  double SinAltitude, XWeight, YWeight, ZSquared;
  explicit TSun(const TReliefParams& P) {
    const double Azm = Radians(90 - P.Azimuth);
    const double Lateral = std::cos(Radians(P.Altitude)) * P.ZFactor;
    SinAltitude = std::sin(Radians(P.Altitude));
    XWeight = -Lateral * std::cos(Azm);
    YWeight = Lateral * std::sin(Azm);
    ZSquared = P.ZFactor * P.ZFactor;
  }
  // The shade of a place whose height rises by DzDx a unit eastward and by
  // DzDy a unit southward.
  double Shade(double DzDx, double DzDy) const {
    const double Light =
        (SinAltitude + XWeight * DzDx + YWeight * DzDy) / std::sqrt(1 + ZSquared * (DzDx * DzDx + DzDy * DzDy));
    return std::max(0.0, 255 * Light);
  }
  double Shade(const THornWindow& W) const {
    return Shade(EastRise(W.Z) / (4 * W.Width), SouthRise(W.Z) / (4 * W.Height));
  }
  // East minus west, and south minus north, Horn-weighted: four times the
  // height difference across the window.
  static double EastRise(const std::array<double, 9>& Z) { return (Z[2] + 2 * Z[5] + Z[8]) - (Z[0] + 2 * Z[3] + Z[6]); }
  static double SouthRise(const std::array<double, 9>& Z) {
    return (Z[6] + 2 * Z[7] + Z[8]) - (Z[0] + 2 * Z[1] + Z[2]);
  }
};

// The window around the centre of Rows[1][1]. A missing neighbour continues
// the slope along its row, then along its column (twice the middle less the
// far end), so planes shade alike up to the grid's edges and around void
// cells; what is still missing takes the centre's height.
void FillWindow(THornWindow& Window, const std::array<const int32_t*, 3>& Rows) {
  std::array<bool, 9> Has;
  bool Whole = true;
  for (size_t I = 0; I < 9; ++I) {
    const int32_t Value = Rows[I / 3][I % 3];
    Has[I] = Value != NoGridValue;
    Whole = Whole && Has[I];
    Window.Z[I] = Value;
  }
  if (Whole) return;
  const auto Extend = [&](size_t A, size_t Middle, size_t B) {
    if (!Has[Middle] || Has[A] == Has[B]) return;
    const size_t Missing = Has[A] ? B : A;
    Window.Z[Missing] = 2 * Window.Z[Middle] - Window.Z[Missing == A ? B : A];
    Has[Missing] = true;
  };
  for (size_t R = 0; R < 9; R += 3) Extend(R, R + 1, R + 2);
  for (size_t C = 0; C < 3; ++C) Extend(C, C + 3, C + 6);
  for (size_t I = 0; I < 9; ++I)
    if (!Has[I]) Window.Z[I] = Window.Z[4];
}

}  // namespace

TReliefParams ReliefParamsOf(const TReliefShadeRec& Record) {
  TReliefParams Params;
  Params.Strength = std::clamp<int>(Word(Record, 0), 0, 100) / 100.0;
  Params.ZFactor = Word(Record, 4) / 50.0;
  Params.Altitude = std::clamp<int>(Word(Record, 6), 0, 90);
  const int16_t Azimuth = Word(Record, 8);
  Params.Azimuth = Azimuth == 0 ? 315 : Azimuth;
  return Params;
}

double HornShade(const THornWindow& Window, const TReliefParams& Params) { return TSun(Params).Shade(Window); }

uint32_t ShadedColour(uint32_t Colour, double Shade, double Strength) {
  const double Factor = 1 - Strength * (1 - Shade / 255);
  uint32_t Result = 0;
  // The products are not negative: adding a half and truncating rounds them
  // as lround does, without its call per channel.
  for (int Shift = 0; Shift <= 16; Shift += 8) Result |= uint32_t(((Colour >> Shift) & 0xFF) * Factor + 0.5) << Shift;
  return Result;
}

TLatticeRowFetch HeightRowFetch(const TGrid& Grid) {
  return [&Grid](int32_t Row, std::span<const int32_t> Columns, std::span<int32_t> Out) {
    const std::span<const int16_t> Cells = Grid.Row(Row);
    for (size_t K = 0; K < Columns.size(); ++K) {
      const int32_t Column = Columns[K];
      const bool Has = Column >= 0 && size_t(Column) < Cells.size() && Cells[size_t(Column)] != VoidHeight;
      Out[K] = Has ? Cells[size_t(Column)] : NoGridValue;
    }
  };
}

bool DrawShadedRelief(const TGrid& Grid, const TGridGeometry& Geometry, const TReliefParams& Params,
                      const std::function<uint32_t(int32_t Height)>& ColourOf, const TdgtViewPort& ViewPort,
                      uint8_t Alpha, bool Blend, QImage& Target, const std::function<bool()>& Cancelled) {
  if (Target.isNull() || Target.depth() != 24) return true;
  TGridSampling Sampling = SampleViewport(ViewPort, Geometry, PictureWorldRect(ViewPort, Target), Target);
  const TSampleLattice Columns = LatticeOf(Sampling.Columns), Rows = LatticeOf(Sampling.Rows);
  const int32_t Width = Columns.InnerCount();
  const double Spacing = Geometry.CellSize;
  std::vector<uint32_t> Colours(size_t(Width) * size_t(Rows.InnerCount()), NoColour);
  const TSun Sun(Params);

  // One over four times the distance between the window's outer columns, for
  // each lattice column: multiplying by it is cheaper than dividing.
  std::vector<double> PerWidth(size_t(Width) + 1), Shades(size_t(Width) + 1);
  for (size_t K = 1; K <= size_t(Width); ++K)
    PerWidth[K] = 1 / (4 * (Columns.Cells[K + 1] - Columns.Cells[K - 1]) * Spacing);

  const auto Visit = [&](int32_t RowNode, std::span<const int32_t> N, std::span<const int32_t> C,
                         std::span<const int32_t> S) {
    THornWindow Window;
    const double PerHeight = 1 / (4 * (Rows.Cells[size_t(RowNode) + 1] - Rows.Cells[size_t(RowNode) - 1]) * Spacing);
    // The shades first, in a loop without calls, so that the square roots
    // and divisions of neighbouring nodes overlap.
    for (int32_t K = 1; K <= Width; ++K) {
      if (C[size_t(K)] == NoGridValue) continue;
      FillWindow(Window, {&N[size_t(K) - 1], &C[size_t(K) - 1], &S[size_t(K) - 1]});
      Shades[size_t(K)] =
          Sun.Shade(TSun::EastRise(Window.Z) * PerWidth[size_t(K)], TSun::SouthRise(Window.Z) * PerHeight);
    }
    uint32_t* Out = &Colours[size_t(RowNode - 1) * size_t(Width)];
    for (int32_t K = 1; K <= Width; ++K)
      if (C[size_t(K)] != NoGridValue)
        Out[K - 1] = ShadedColour(ColourOf(C[size_t(K)]), Shades[size_t(K)], Params.Strength);
  };
  if (!WalkLattice(Columns, Rows, HeightRowFetch(Grid), Visit, Cancelled)) return false;

  for (size_t Y = 0; Y < Sampling.Rows.size(); ++Y) {
    const int32_t RowNode = Sampling.Rows[Y] < 0 ? -1 : Rows.NodeOfPixel[Y];
    if (RowNode < 0) continue;
    const uint32_t* Line = &Colours[size_t(RowNode - 1) * size_t(Width)];
    uchar* Pixels = Target.scanLine(int(Y));
    for (size_t X = 0; X < Sampling.Columns.size(); ++X) {
      const int32_t ColumnNode = Sampling.Columns[X] < 0 ? -1 : Columns.NodeOfPixel[X];
      if (ColumnNode < 0 || Line[ColumnNode - 1] == NoColour) continue;
      PutPixel(Pixels + X * 3, Line[ColumnNode - 1], Alpha, Blend);
    }
  }
  return true;
}
