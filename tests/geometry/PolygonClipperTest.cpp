/*
 * Checks the GPC polygon clipper through its C interface. Contours are added to gpc_polygon values
 * and clipped with one of four operations into a result, which gpc_free_polygon releases. Results
 * are judged by counting outer and hole contours and summing their areas, holes taken away. The
 * cases cover holes that each operation treats differently, empty and degenerate operands,
 * precision at map-scale and near-smallest coordinates, and input that raises ERangeError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/Exceptions.h"
#include "geometry/PolygonClipper.h"

namespace {

// A square contour from (x1, y1) to (x2, y2), counter-clockwise.
void AddSquare(gpc_polygon& p, double x1, double y1, double x2, double y2, int hole) {
  gpc_vertex v[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  gpc_vertex_list list{4, v};
  gpc_add_contour(&p, &list, hole);
}

// Shoelace formula. The modulo closes the contour from the last vertex back to the first, and fabs
// gives the same area whichever way round the contour runs.
double ContourArea(const gpc_vertex_list& c) {
  double twice = 0;
  for (int i = 0; i < c.num_vertices; ++i) {
    const gpc_vertex& a = c.vertex[i];
    const gpc_vertex& b = c.vertex[(i + 1) % c.num_vertices];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

struct Summary {
  int outers = 0;
  int holes = 0;
  double area = 0;  // outer areas minus hole areas
};

// Hole contours subtract, so a 10 x 10 square with a 2 x 2 hole gives 100 - 4 = 96.
Summary Summarise(const gpc_polygon& p) {
  Summary s;
  for (int i = 0; i < p.num_contours; ++i) {
    const double a = ContourArea(p.contour[i]);
    if (p.hole[i]) {
      ++s.holes;
      s.area -= a;
    } else {
      ++s.outers;
      s.area += a;
    }
  }
  return s;
}

// Subject: square 0..10 with a hole 6..8; clip: square 5..15. The hole lies
// inside the overlap, so each operation treats it differently.
class TwoSquares : public ::testing::Test {
protected:
  void SetUp() override {
    AddSquare(subject, 0, 0, 10, 10, 0);
    AddSquare(subject, 6, 6, 8, 8, 1);
    AddSquare(clip, 5, 5, 15, 15, 0);
  }
  void TearDown() override {
    gpc_free_polygon(&subject);
    gpc_free_polygon(&clip);
    // Freeing result again after a test has already freed it does no harm: a freed polygon is left
    // with no contours and a null contour pointer.
    gpc_free_polygon(&result);
  }
  gpc_polygon subject{}, clip{}, result{};
};

}  // namespace

TEST_F(TwoSquares, FourOperations) {
  struct Case {
    gpc_op op;
    int outers, holes;
    double area;
  };
  // The overlap is 5..10 on both axes, area 25, and holds the 4-unit hole, so only 21 of it is
  // filled. The subject alone is 96 and the clip 100.
  const Case cases[] = {
      {GPC_DIFF, 1, 0, 96 - 21},         // the L of the subject; the hole lies in the cut
      {GPC_INT, 1, 1, 25 - 4},           // the overlap keeps the hole
      {GPC_XOR, 3, 0, 75 + 75 + 4},      // two L shapes and the hole as an island
      {GPC_UNION, 1, 0, 96 + 100 - 21},  // the clip fills the hole
  };
  for (const Case& c : cases) {
    gpc_polygon_clip(c.op, &subject, &clip, &result);
    const Summary s = Summarise(result);
    EXPECT_EQ(s.outers, c.outers) << "op " << c.op;
    EXPECT_EQ(s.holes, c.holes) << "op " << c.op;
    EXPECT_NEAR(s.area, c.area, 1e-9) << "op " << c.op;
    // Freed after each case, so the next clip writes into an empty result.
    gpc_free_polygon(&result);
  }
}

TEST_F(TwoSquares, IntersectionVerticesAndHoleFlags) {
  gpc_polygon_clip(GPC_INT, &subject, &clip, &result);
  ASSERT_EQ(result.num_contours, 2);
  EXPECT_EQ(result.hole[0], 0);  // the outer contour comes before its hole
  EXPECT_EQ(result.hole[1], 1);
  EXPECT_DOUBLE_EQ(ContourArea(result.contour[1]), 4);
  for (int i = 0; i < result.contour[0].num_vertices; ++i) {
    const gpc_vertex& v = result.contour[0].vertex[i];
    // Only the values 5 and 10 appear, so the clip adds no vertices along the edges.
    EXPECT_TRUE(v.x == 5 || v.x == 10) << v.x;
    EXPECT_TRUE(v.y == 5 || v.y == 10) << v.y;
  }
}

TEST_F(TwoSquares, EmptyOperandsAndDegenerateContours) {
  gpc_polygon none{};
  gpc_vertex line[] = {{0, 0}, {50, 50}};
  gpc_vertex_list twoPoints{2, line};
  gpc_add_contour(&none, &twoPoints, 0);  // kept, but takes no part
  EXPECT_EQ(none.num_contours, 1);

  gpc_polygon_clip(GPC_UNION, &subject, &none, &result);
  EXPECT_NEAR(Summarise(result).area, 96, 1e-9);
  gpc_free_polygon(&result);
  gpc_polygon_clip(GPC_INT, &subject, &none, &result);
  EXPECT_EQ(result.num_contours, 0);
  gpc_free_polygon(&result);
  gpc_polygon_clip(GPC_DIFF, &none, &clip, &result);
  EXPECT_EQ(result.num_contours, 0);
  gpc_free_polygon(&none);
  EXPECT_EQ(none.num_contours, 0);
  EXPECT_EQ(none.contour, nullptr);
}

TEST(PolygonClipper, MapCoordinatesKeepTheirPrecision) {
  gpc_polygon a{}, b{}, r{};
  AddSquare(a, 512000.125, 3400000.5, 512010.125, 3400010.5, 0);
  AddSquare(b, 512005.375, 3400005.25, 512020.0, 3400020.0, 0);
  gpc_polygon_clip(GPC_INT, &a, &b, &r);
  ASSERT_EQ(r.num_contours, 1);
  for (int i = 0; i < r.contour[0].num_vertices; ++i) {
    const gpc_vertex& v = r.contour[0].vertex[i];
    // The comparison is exact because the inputs are exact in binary and the clip returns them
    // unrounded.
    EXPECT_TRUE(v.x == 512005.375 || v.x == 512010.125) << v.x;
    EXPECT_TRUE(v.y == 3400005.25 || v.y == 3400010.5) << v.y;
  }
  gpc_free_polygon(&a);
  gpc_free_polygon(&b);
  gpc_free_polygon(&r);
}

TEST(PolygonClipper, BadInputRaisesAndLeavesResultEmpty) {
  gpc_polygon a{}, b{}, r{};
  AddSquare(a, 0, 0, 10, 10, 0);
  AddSquare(b, 0, 0, std::numeric_limits<double>::infinity(), 10, 0);
  EXPECT_THROW(gpc_polygon_clip(GPC_UNION, &a, &b, &r), ERangeError);
  EXPECT_EQ(r.num_contours, 0);
  EXPECT_EQ(r.contour, nullptr);
  // An operation value of 4 also raises.
  EXPECT_THROW(gpc_polygon_clip(gpc_op(4), &a, &a, &r), ERangeError);
  EXPECT_EQ(r.num_contours, 0);

  gpc_vertex_list negative{-1, nullptr};
  EXPECT_THROW(gpc_add_contour(&a, &negative, 0), ERangeError);
  gpc_vertex_list missing{3, nullptr};
  EXPECT_THROW(gpc_add_contour(&a, &missing, 0), ERangeError);
  // Neither failed add changes a, which keeps its one square.
  EXPECT_EQ(a.num_contours, 1);
  gpc_free_polygon(&a);
  gpc_free_polygon(&b);
}

TEST(PolygonClipper, TinyCoordinatesStillClip) {
  gpc_polygon a{}, b{}, r{};
  AddSquare(a, 0, 0, 4e-300, 4e-300, 0);
  AddSquare(b, 2e-300, 2e-300, 6e-300, 6e-300, 0);
  gpc_polygon_clip(GPC_UNION, &a, &b, &r);
  ASSERT_EQ(r.num_contours, 1);
  // Coordinates near 1e-300 still give one contour with finite vertices.
  for (int i = 0; i < r.contour[0].num_vertices; ++i) EXPECT_TRUE(std::isfinite(r.contour[0].vertex[i].x));
  gpc_free_polygon(&a);
  gpc_free_polygon(&b);
  gpc_free_polygon(&r);
}
