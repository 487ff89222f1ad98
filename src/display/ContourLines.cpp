/*
 * Turns height grids into contour segments and draws them. ContourLevels picks the heights;
 * ContoursOnView walks the sampled lattice of visible cells, forms a square from each four
 * neighbouring nodes with known heights and lets ContourSquare append segments per crossing level
 * to one vector. DrawContourSegments maps the segments to device pixels and paints them on the
 * target image.
 */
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
TPoint2D Crossing(const TPoint2D& a, const TPoint2D& b, double za, double zb, double level) {
  // Linear interpolation: za 5, zb 15, level 10 give T 0.5, the midpoint. Only edges whose corners
  // lie on opposite sides reach here, so za differs from zb.
  const double T = (level - za) / (zb - za);
  return {a.X + T * (b.X - a.X), a.Y + T * (b.Y - a.Y)};
}

}  // namespace

std::vector<int32_t> ContourLevels(const std::vector<TContourColorRec>& list, int32_t lowest, int32_t highest) {
  std::vector<int32_t> Levels;
  if (list.empty()) {
    // The first multiple of the interval at or above Lowest.
    const int64_t First = -int64_t(std::floor(-double(lowest) / DefaultInterval)) * DefaultInterval;
    for (int64_t Level = First; Level <= highest; Level += DefaultInterval) Levels.push_back(int32_t(Level));
    return Levels;
  }
  for (const auto& Item : list) Levels.push_back(Item.Height);
  std::sort(Levels.begin(), Levels.end());
  Levels.erase(std::unique(Levels.begin(), Levels.end()), Levels.end());
  return Levels;
}

void ContourSquare(const double (&z)[4], const TPoint2D (&corner)[4], const std::vector<int32_t>& levels,
                   std::vector<TContourSegment>& out) {
  const double Low = std::min({z[0], z[1], z[2], z[3]}), High = std::max({z[0], z[1], z[2], z[3]});
  // A level crosses only when some corner lies below it and some at or above.
  for (auto It = std::upper_bound(levels.begin(), levels.end(), Low); It != levels.end() && *It <= High; ++It) {
    const double Level = *It;
    int Case = 0;
    for (int I = 0; I < 4; ++I)
      if (z[I] >= Level) Case |= 1 << I;
    // The crossing on edge E, which runs from corner E to corner E + 1.
    const auto Edge = [&](int e) { return Crossing(corner[e], corner[(e + 1) % 4], z[e], z[(e + 1) % 4], Level); };
    const auto Add = [&](int e1, int e2) { out.push_back({*It, Edge(e1), Edge(e2)}); };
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
        const bool MeanAbove = (z[0] + z[1] + z[2] + z[3]) / 4 >= Level;
        // Case 5 has north-west and south-east above; the segments 0–1 and 2–3 cut off the other
        // two corners, leaving that diagonal connected.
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

std::vector<TContourSegment> ContoursOnView(const TGrid& grid, const TGridGeometry& geometry,
                                            const std::vector<int32_t>& levels, const TdgtViewPort& viewPort,
                                            const QImage& target, const std::function<bool()>& cancelled) {
  std::vector<TContourSegment> Segments;
  if (levels.empty() || target.isNull()) return Segments;
  const TGridSampling Sampling = SampleViewport(viewPort, geometry, PictureWorldRect(viewPort, target), target);
  const TSampleLattice Columns = LatticeOf(Sampling.Columns), Rows = LatticeOf(Sampling.Rows);
  const double Cell = geometry.CellSize;
  // Corners sit at cell centres, hence + 0.5; Y falls as the row index grows, counting down from
  // Top.
  const auto X = [&](size_t k) { return geometry.Left + (Columns.Cells[k] + 0.5) * Cell; };
  const auto Y = [&](size_t j) { return geometry.Top - (Rows.Cells[j] + 0.5) * Cell; };
  // The squares between lattice rows J and J + 1, outer nodes included.
  const auto Squares = [&](size_t j, std::span<const int32_t> upper, std::span<const int32_t> lower) {
    for (size_t K = 0; K + 1 < upper.size(); ++K) {
      const int32_t V[4] = {upper[K], upper[K + 1], lower[K + 1], lower[K]};
      // One missing corner drops the whole square, leaving a gap around cells without height.
      if (std::find(std::begin(V), std::end(V), NoGridValue) != std::end(V)) continue;
      const double Z[4] = {double(V[0]), double(V[1]), double(V[2]), double(V[3])};
      const TPoint2D Corner[4] = {{X(K), Y(j)}, {X(K + 1), Y(j)}, {X(K + 1), Y(j + 1)}, {X(K), Y(j + 1)}};
      ContourSquare(Z, Corner, levels, Segments);
    }
  };
  WalkLattice(
      Columns, Rows, HeightRowFetch(grid),
      [&](int32_t node, std::span<const int32_t> n, std::span<const int32_t> c, std::span<const int32_t> s) {
        // Each node traces the band from the previous row to its own at index node - 1; the last
        // inner node also traces the band to the following row.
        Squares(size_t(node) - 1, n, c);
        if (node == Rows.InnerCount()) Squares(size_t(node), c, s);
      },
      cancelled);
  return Segments;
}

int DrawContourSegments(const std::vector<TContourSegment>& segments,
                        const std::function<uint32_t(int32_t height)>& colourOf, const TdgtViewPort& viewPort,
                        QImage& target) {
  if (segments.empty() || target.isNull()) return 0;
  QPainter Canvas(&target);
  const QRect Clip = VisiblePixels(viewPort, target);
  // INT_MIN points match no real device point, so the first segment is never skipped.
  QPoint Previous[2] = {QPoint(INT_MIN, INT_MIN), QPoint(INT_MIN, INT_MIN)};
  int Drawn = 0;
  for (const TContourSegment& Segment : segments) {
    const QPoint A = viewPort.WorldToDevice(Segment.P1), B = viewPort.WorldToDevice(Segment.P2);
    if (A == Previous[0] && B == Previous[1]) continue;
    Previous[0] = A;
    Previous[1] = B;
    if (!Clip.contains(A) || !Clip.contains(B)) continue;
    const uint32_t Colour = colourOf(Segment.Height);
    Canvas.setPen(ColorFromWin(Colour));
    Canvas.drawLine(A, B);
    ++Drawn;
  }
  return Drawn;
}
