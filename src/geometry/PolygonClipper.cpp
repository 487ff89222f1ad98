/*
 * Implements the General Polygon Clipper calls on top of Clipper. gpc_polygon_clip rejects
 * non-finite vertices and picks one power-of-two scale from the largest coordinate. It rounds
 * every contour to Clipper's integer paths, runs the operation with even-odd filling into a
 * PolyTree, and turns the tree back into gpc contours divided by the same scale. The hole flags,
 * contour lists and vertex arrays are malloc-family blocks grown with realloc, so gpc_free_polygon
 * can release what gpc_add_contour or gpc_polygon_clip built.
 */
#include "geometry/PolygonClipper.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/Exceptions.h"

namespace {

// Resizes a malloc-family block to Count items, allocating when Items is null. On failure the old
// block stays with its owner and bad_alloc is thrown. It only grows the plain gpc structs, which
// realloc may move byte by byte.
template <typename T>
T* Grow(T* items, int count) {
  void* grown = std::realloc(items, sizeof(T) * size_t(count));
  if (!grown) throw std::bad_alloc();
  return static_cast<T*>(grown);
}

// Throws on the first NaN or infinite vertex, and otherwise raises MaxAbs to the largest absolute
// coordinate. A null polygon adds nothing, and short contours are checked even though they take no
// part later.
void CheckFinite(const gpc_polygon* polygon, double& maxAbs) {
  for (int c = 0; polygon && c < polygon->num_contours; ++c) {
    const gpc_vertex_list& list = polygon->contour[c];
    for (int v = 0; v < list.num_vertices; ++v) {
      const gpc_vertex& p = list.vertex[v];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw ERangeError("Polygon vertex is not a finite number");
      maxAbs = std::max({maxAbs, std::fabs(p.x), std::fabs(p.y)});
    }
  }
}

// A power of two that brings the largest coordinate near 2^45: exact for
// integer pixel coordinates, sub-micrometre for map coordinates, and far
// inside Clipper's range. Capped so that the factor itself stays finite.
double ScaleFor(double maxAbs) {
  if (maxAbs == 0.0) return 1.0;
  int exponent = 0;
  // frexp writes maxAbs as m * 2^exponent with m in [0.5, 1), so the scaled maximum lands in
  // [2^44, 2^45): maxAbs 1000 has exponent 10 and gets scale 2^35.
  std::frexp(maxAbs, &exponent);
  return std::ldexp(1.0, std::min(45 - exponent, 1000));
}

ClipperLib::Paths ToPaths(const gpc_polygon* polygon, double scale) {
  ClipperLib::Paths paths;
  for (int c = 0; polygon && c < polygon->num_contours; ++c) {
    const gpc_vertex_list& list = polygon->contour[c];
    // Fewer than three vertices enclose no area.
    if (list.num_vertices < 3) continue;
    ClipperLib::Path& path = paths.emplace_back();
    path.reserve(size_t(list.num_vertices));
    for (int v = 0; v < list.num_vertices; ++v)
      path.emplace_back(ClipperLib::cInt(std::llround(list.vertex[v].x * scale)),
                        ClipperLib::cInt(std::llround(list.vertex[v].y * scale)));
  }
  return paths;
}

// Appends a contour whose vertex array the polygon takes over.
void AdoptContour(gpc_polygon* polygon, gpc_vertex* vertices, int count, int hole) {
  // If either array cannot grow, the vertices handed over are freed so they do not leak.
  // num_contours is still unchanged, so the polygon stays consistent.
  try {
    const int contours = polygon->num_contours + 1;
    polygon->hole = Grow(polygon->hole, contours);
    polygon->contour = Grow(polygon->contour, contours);
  } catch (...) {
    std::free(vertices);
    throw;
  }
  polygon->hole[polygon->num_contours] = hole;
  polygon->contour[polygon->num_contours] = gpc_vertex_list{count, vertices};
  ++polygon->num_contours;
}

// Outer contours come before the holes they hold, at every depth.
void AppendTree(const ClipperLib::PolyNode& node, double scale, gpc_polygon* result) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    const ClipperLib::Path& path = child->Contour;
    const int count = int(path.size());
    // At least one item is allocated, because realloc of zero bytes may return null, which Grow
    // would take for a failure.
    gpc_vertex* vertices = Grow<gpc_vertex>(nullptr, std::max(count, 1));
    for (int i = 0; i < count; ++i) vertices[i] = gpc_vertex{double(path[i].X) / scale, double(path[i].Y) / scale};
    AdoptContour(result, vertices, count, child->IsHole() ? 1 : 0);
    // Recursing right after its own contour puts everything nested in a contour straight after it,
    // depth first.
    AppendTree(*child, scale, result);
  }
}

ClipperLib::ClipType ClipTypeOf(gpc_op op) {
  switch (op) {
    case GPC_DIFF:
      return ClipperLib::ctDifference;
    case GPC_INT:
      return ClipperLib::ctIntersection;
    case GPC_XOR:
      return ClipperLib::ctXor;
    case GPC_UNION:
      return ClipperLib::ctUnion;
  }
  // Reached by any op value outside the four cases.
  throw ERangeError("Polygon clip operation is out of range");
}

}  // namespace

void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole) {
  if (!polygon || !contour || contour->num_vertices < 0 || (contour->num_vertices > 0 && !contour->vertex))
    throw ERangeError("Polygon contour is not valid");
  const int count = contour->num_vertices;
  gpc_vertex* vertices = Grow<gpc_vertex>(nullptr, std::max(count, 1));
  std::copy_n(contour->vertex, count, vertices);
  AdoptContour(polygon, vertices, count, hole);
}

void gpc_polygon_clip(gpc_op op, const gpc_polygon* subject, const gpc_polygon* clip, gpc_polygon* result) {
  if (!result) throw ERangeError("Polygon clip has no result");
  *result = gpc_polygon{0, nullptr, nullptr};
  const ClipperLib::ClipType type = ClipTypeOf(op);
  double maxAbs = 0.0;
  CheckFinite(subject, maxAbs);
  CheckFinite(clip, maxAbs);
  // Both polygons share one scale so that their vertices meet on the same integer grid.
  const double scale = ScaleFor(maxAbs);

  ClipperLib::Clipper clipper;
  clipper.AddPaths(ToPaths(subject, scale), ClipperLib::ptSubject, true);
  clipper.AddPaths(ToPaths(clip, scale), ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  // With even-odd filling, nesting alone decides what is inside, so the input hole flags play no
  // part.
  clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  try {
    AppendTree(tree, scale, result);
  } catch (...) {
    // A failed allocation partway through frees the contours appended so far and leaves Result
    // empty.
    gpc_free_polygon(result);
    throw;
  }
}

void gpc_free_polygon(gpc_polygon* polygon) {
  if (!polygon) return;
  for (int c = 0; c < polygon->num_contours; ++c) std::free(polygon->contour[c].vertex);
  std::free(polygon->contour);
  std::free(polygon->hole);
  *polygon = gpc_polygon{0, nullptr, nullptr};
}
