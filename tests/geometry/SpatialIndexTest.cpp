#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "geometry/SpatialIndex.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr int Extent = 1000;  // random maps lie on the whole numbers of [0, Extent]

std::vector<uint32_t> ScanCrossing(std::span<const TRect2D> rects, const TRect2D& query) {
  std::vector<uint32_t> Found;
  TRect2D Q, E;
  if (!NormalRectangle(query, Q)) return Found;
  for (size_t I = 0; I < rects.size(); ++I)
    if (NormalRectangle(rects[I], E) && IsRectCross1(E, Q)) Found.push_back(uint32_t(I));
  return Found;
}

// Near, told another way than RectangleNearPoint: the rectangle crosses the
// square around P, and P lies beside one of its sides or within Distance of
// its nearest corner.
bool NearByCorners(const TRect2D& r, const TPoint2D& p, double distance) {
  const TRect2D Square{p.X - distance, p.Y + distance, p.X + distance, p.Y - distance};
  if (!IsRectCross1(r, Square)) return false;
  if ((r.Left <= p.X && p.X <= r.Right) || (r.Bottom <= p.Y && p.Y <= r.Top)) return true;
  const double Cx = p.X < r.Left ? r.Left : r.Right, Cy = p.Y < r.Bottom ? r.Bottom : r.Top;
  return std::hypot(Cx - p.X, Cy - p.Y) <= distance;
}

std::vector<uint32_t> ScanNear(std::span<const TRect2D> rects, const TPoint2D& p, double distance) {
  std::vector<uint32_t> Found;
  TRect2D E;
  for (size_t I = 0; I < rects.size(); ++I)
    if (NormalRectangle(rects[I], E) && NearByCorners(E, p, distance)) Found.push_back(uint32_t(I));
  return Found;
}

int Whole(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// The rectangle of corners (X1, Y1) and (X2, Y2), given either way round.
TRect2D AnyWayRound(std::mt19937& random, double x1, double y1, double x2, double y2) {
  if (Whole(random, 0, 1)) std::swap(x1, x2);
  if (Whole(random, 0, 1)) std::swap(y1, y2);
  return TRect2D{x1, y1, x2, y2};
}

// Map features on whole numbers, so that edges often coincide: mostly small
// rectangles, lines of zero width or height, points, some long features, and
// now and then a NaN edge.
std::vector<TRect2D> RandomMap(size_t count, std::mt19937& random) {
  std::vector<TRect2D> Rects(count);
  for (TRect2D& R : Rects) {
    const int X = Whole(random, 0, Extent), Y = Whole(random, 0, Extent), Kind = Whole(random, 0, 99);
    int W = Whole(random, 0, 20), H = Whole(random, 0, 20);
    if (Kind < 10)
      W = 0;
    else if (Kind < 20)
      H = 0;
    else if (Kind < 35)
      W = H = 0;
    else if (Kind < 40)
      W = Whole(random, 100, 800);
    else if (Kind < 45)
      H = Whole(random, 100, 800);
    R = AnyWayRound(random, X, Y, std::min(X + W, Extent), std::min(Y + H, Extent));
    if (Kind == 99) (&R.Left)[Whole(random, 0, 3)] = NaN;
  }
  return Rects;
}

double EdgeX(std::span<const TRect2D> rects, std::mt19937& random) {
  const TRect2D& R = rects[size_t(Whole(random, 0, int(rects.size()) - 1))];
  return Whole(random, 0, 1) ? R.Left : R.Right;
}

double EdgeY(std::span<const TRect2D> rects, std::mt19937& random) {
  const TRect2D& R = rects[size_t(Whole(random, 0, int(rects.size()) - 1))];
  return Whole(random, 0, 1) ? R.Top : R.Bottom;
}

// Queries of every size, element rectangles themselves, queries whose edges
// are element edges, points, queries off the map and one over everything.
TRect2D RandomQuery(std::span<const TRect2D> rects, std::mt19937& random) {
  const int Kind = Whole(random, 0, 99);
  const double X = Whole(random, -50, Extent + 50), Y = Whole(random, -50, Extent + 50);
  const double Size = std::pow(2.0, Whole(random, 0, 10));
  if (rects.empty() || Kind < 25)
    return AnyWayRound(random, X, Y, X + Whole(random, 0, int(Size)), Y + Whole(random, 0, int(Size)));
  if (Kind < 40) return rects[size_t(Whole(random, 0, int(rects.size()) - 1))];
  if (Kind < 65)
    return AnyWayRound(random, EdgeX(rects, random), EdgeY(rects, random), EdgeX(rects, random), EdgeY(rects, random));
  if (Kind < 85) {
    const double Px = EdgeX(rects, random), Py = EdgeY(rects, random);
    return TRect2D{Px, Py, Px, Py};
  }
  if (Kind < 98) {
    const double Off = Extent + 1 + Whole(random, 0, 100), Left = Whole(random, 0, 1) ? Off : -Off - Size;
    return AnyWayRound(random, Left, Y, Left + Size, Y - 2 * Extent);
  }
  return AnyWayRound(random, -Inf, -1e300, Inf, 1e300);
}

void ExpectAsScans(std::span<const TRect2D> rects, int queries, std::mt19937& random) {
  const TSpatialIndex Index(rects);
  for (int I = 0; I < queries; ++I) {
    const TRect2D Q = RandomQuery(rects, random);
    ASSERT_EQ(Index.Search(Q), ScanCrossing(rects, Q)) << Q.Left << " " << Q.Top << " " << Q.Right << " " << Q.Bottom;
    const TPoint2D P{Q.Left, Q.Top};
    const double Distance = 0.5 * Whole(random, 0, 50);
    ASSERT_EQ(Index.SearchNear(P, Distance), ScanNear(rects, P, Distance)) << P.X << " " << P.Y << " " << Distance;
  }
}

}  // namespace

TEST(SpatialIndex, FindsWhatALinearScanFinds) {
  std::mt19937 Random(20260611);
  for (size_t Count : {0, 1, 2, 15, 16, 17, 255, 256, 257, 4097, 100000}) {
    SCOPED_TRACE(Count);
    const std::vector<TRect2D> Rects = RandomMap(Count, Random);
    ExpectAsScans(Rects, Count > 10000 ? 100 : 300, Random);  // fewer linear scans of the largest
  }
}

TEST(SpatialIndex, LeavesOutNaNAndHoldsUnboundedRectangles) {
  const std::vector<TRect2D> Rects = {
      {NaN, 5, 5, 0},  {0, NaN, 5, 0},         {0, 5, NaN, 0},     {0, 5, 5, NaN},  // left out
      {2, 2, 2, 2},    {-Inf, Inf, Inf, -Inf}, {10, Inf, Inf, 10},                  // a point, everything, a quarter
      {-Inf, 3, 3, 3}, {1e300, 3, -1e300, 0},  {7, 9, 8, 6},                        // a half line, a wide band
  };
  const TSpatialIndex Index(Rects);
  EXPECT_EQ(Index.Count(), 6u);
  EXPECT_EQ(Index.Search({-Inf, Inf, Inf, -Inf}), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Index.Search({3, 4, 4, 3}), (std::vector<uint32_t>{5, 7, 8}));
  EXPECT_TRUE(Index.Search({NaN, 4, 4, 3}).empty());
  EXPECT_TRUE(Index.SearchNear({NaN, 0}, 1).empty());
  std::mt19937 Random(7);
  ExpectAsScans(Rects, 200, Random);
}

TEST(SpatialIndex, AnswersTheSameAfterAMove) {
  std::mt19937 Random(11);
  const std::vector<TRect2D> Rects = RandomMap(1000, Random);
  TSpatialIndex Moved(TSpatialIndex{Rects});
  TSpatialIndex Assigned;
  Assigned = std::move(Moved);
  Moved = TSpatialIndex(std::span(Rects).first(10));
  for (int I = 0; I < 100; ++I) {
    const TRect2D Q = RandomQuery(Rects, Random);
    EXPECT_EQ(Assigned.Search(Q), ScanCrossing(Rects, Q));
    EXPECT_EQ(Moved.Search(Q), ScanCrossing(std::span(Rects).first(10), Q));
  }
}

// The curve visits the 256 x 256 cells of the grid's lower left corner first,
// each once, and steps from each cell to one beside it.
TEST(SpatialIndex, HilbertCurveStepsToNeighbours) {
  constexpr uint32_t Side = 256;
  std::vector<std::pair<uint32_t, uint32_t>> ByPlace(Side * Side, {Side, Side});
  for (uint32_t X = 0; X < Side; ++X)
    for (uint32_t Y = 0; Y < Side; ++Y) {
      const uint32_t D = HilbertIndex(X, Y);
      ASSERT_LT(D, Side * Side);
      ASSERT_EQ(ByPlace[D].first, Side) << "cells " << X << " " << Y << " share " << D;
      ByPlace[D] = {X, Y};
    }
  EXPECT_EQ(ByPlace[0], std::make_pair(0u, 0u));
  for (size_t D = 1; D < ByPlace.size(); ++D) {
    const int Dx = std::abs(int(ByPlace[D].first) - int(ByPlace[D - 1].first));
    const int Dy = std::abs(int(ByPlace[D].second) - int(ByPlace[D - 1].second));
    ASSERT_EQ(Dx + Dy, 1) << "step " << D;
  }
  EXPECT_EQ(HilbertIndex(0xFFFF, 0), 0xFFFFFFFFu);  // the curve ends in the lower right corner
}
