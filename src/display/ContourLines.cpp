#include "display/ContourLines.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/WinColor.h"
#include "display/GridRasterizer.h"
#include "display/HeightShading.h"
#include "display/ViewPortUnit.h"
#include "maps/GridFile.h"

namespace {

constexpr int32_t DefaultInterval = 10;

// Where the level crosses the edge from corner A to corner B.
TPoint2D Crossing(const TPoint2D& A, const TPoint2D& B, double ZA, double ZB, double Level) {
  const double T = (Level - ZA) / (ZB - ZA);
  return {A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y)};
}

}  // namespace

std::vector<int32_t> ContourLevels(const std::vector<TContourColorRec>& List, int32_t Lowest, int32_t Highest) {
  std::vector<int32_t> Levels;
  if (List.empty()) {
    // The first multiple of the interval at or above Lowest.
    const int64_t First = -int64_t(std::floor(-double(Lowest) / DefaultInterval)) * DefaultInterval;
    for (int64_t Level = First; Level <= Highest; Level += DefaultInterval) Levels.push_back(int32_t(Level));
    return Levels;
  }
  for (const auto& Item : List) Levels.push_back(Item.Height);
  std::sort(Levels.begin(), Levels.end());
  Levels.erase(std::unique(Levels.begin(), Levels.end()), Levels.end());
  return Levels;
}

void ContourSquare(const double (&Z)[4], const TPoint2D (&Corner)[4], const std::vector<int32_t>& Levels,
                   std::vector<TContourSegment>& Out) {
  const double Low = std::min({Z[0], Z[1], Z[2], Z[3]}), High = std::max({Z[0], Z[1], Z[2], Z[3]});
  // A level crosses only when some corner lies below it and some at or above.
  for (auto It = std::upper_bound(Levels.begin(), Levels.end(), Low); It != Levels.end() && *It <= High; ++It) {
    const double Level = *It;
    int Case = 0;
    for (int I = 0; I < 4; ++I)
      if (Z[I] >= Level) Case |= 1 << I;
    // The crossing on edge E, which runs from corner E to corner E + 1.
    const auto Edge = [&](int E) { return Crossing(Corner[E], Corner[(E + 1) % 4], Z[E], Z[(E + 1) % 4], Level); };
    const auto Add = [&](int E1, int E2) { Out.push_back({*It, Edge(E1), Edge(E2)}); };
    // Edges: 0 north, 1 east, 2 south, 3 west.
    switch (Case) {
      case 1:
      case 14:
        Add(3, 0);
        break;
      case 2:
      case 13:
        Add(0, 1);
        break;
      case 4:
      case 11:
        Add(1, 2);
        break;
      case 8:
      case 7:
        Add(2, 3);
        break;
      case 3:
      case 12:
        Add(3, 1);
        break;
      case 6:
      case 9:
        Add(0, 2);
        break;
      case 5:
      case 10: {
        // Saddle: the diagonal whose corners lie above stays joined when the
        // mean lies above too.
        const bool MeanAbove = (Z[0] + Z[1] + Z[2] + Z[3]) / 4 >= Level;
        if ((Case == 5) == MeanAbove) {
          Add(0, 1);
          Add(2, 3);
        } else {
          Add(3, 0);
          Add(1, 2);
        }
        break;
      }
      default:
        break;
    }
  }
}

std::vector<TContourSegment> ContoursOnView(const TGrid& Grid, const TGridGeometry& Geometry,
                                            const std::vector<int32_t>& Levels, const TdgtViewPort& ViewPort,
                                            const QImage& Target, const std::function<bool()>& Cancelled) {
  std::vector<TContourSegment> Segments;
  if (Levels.empty() || Target.isNull()) return Segments;
  const TGridSampling Sampling = SampleViewport(ViewPort, Geometry, PictureWorldRect(ViewPort, Target), Target);
  const TSampleLattice Columns = LatticeOf(Sampling.Columns), Rows = LatticeOf(Sampling.Rows);
  const double Cell = Geometry.CellSize;
  const auto X = [&](size_t K) { return Geometry.Left + (Columns.Cells[K] + 0.5) * Cell; };
  const auto Y = [&](size_t J) { return Geometry.Top - (Rows.Cells[J] + 0.5) * Cell; };
  // The squares between lattice rows J and J + 1, outer nodes included.
  const auto Squares = [&](size_t J, std::span<const int32_t> Upper, std::span<const int32_t> Lower) {
    for (size_t K = 0; K + 1 < Upper.size(); ++K) {
      const int32_t V[4] = {Upper[K], Upper[K + 1], Lower[K + 1], Lower[K]};
      if (std::find(std::begin(V), std::end(V), NoGridValue) != std::end(V)) continue;
      const double Z[4] = {double(V[0]), double(V[1]), double(V[2]), double(V[3])};
      const TPoint2D Corner[4] = {{X(K), Y(J)}, {X(K + 1), Y(J)}, {X(K + 1), Y(J + 1)}, {X(K), Y(J + 1)}};
      ContourSquare(Z, Corner, Levels, Segments);
    }
  };
  WalkLattice(
      Columns, Rows, HeightRowFetch(Grid),
      [&](int32_t Node, std::span<const int32_t> N, std::span<const int32_t> C, std::span<const int32_t> S) {
        Squares(size_t(Node) - 1, N, C);
        if (Node == Rows.InnerCount()) Squares(size_t(Node), C, S);
      },
      Cancelled);
  return Segments;
}

int DrawContourSegments(const std::vector<TContourSegment>& Segments,
                        const std::function<uint32_t(int32_t Height)>& ColourOf, const TdgtViewPort& ViewPort,
                        QImage& Target) {
  if (Segments.empty() || Target.isNull()) return 0;
  QPainter Canvas(&Target);
  const QRect Clip = VisiblePixels(ViewPort, Target);
  QPoint Previous[2] = {QPoint(INT_MIN, INT_MIN), QPoint(INT_MIN, INT_MIN)};
  int Drawn = 0;
  for (const TContourSegment& Segment : Segments) {
    const QPoint A = ViewPort.WorldToDevice(Segment.P1), B = ViewPort.WorldToDevice(Segment.P2);
    if (A == Previous[0] && B == Previous[1]) continue;
    Previous[0] = A;
    Previous[1] = B;
    if (!Clip.contains(A) || !Clip.contains(B)) continue;
    const uint32_t Colour = ColourOf(Segment.Height);
    Canvas.setPen(ColorFromWin(Colour));
    Canvas.drawLine(A, B);
    ++Drawn;
  }
  return Drawn;
}
