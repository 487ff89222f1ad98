#pragma once
// Polygon clipping with the structures and calls of the General Polygon
// Clipper, computed by Clipper. A polygon is a set of contours, each with a
// hole flag; inside means inside an odd number of contours, so the input hole
// flags only describe and the output flags come from the computed nesting.
//
// Memory: gpc_add_contour copies the vertices; gpc_polygon_clip overwrites
// its result without freeing what it held; gpc_free_polygon frees a polygon
// filled by either call and leaves it empty. A zero-initialised gpc_polygon
// is an empty polygon.

enum gpc_op : int { GPC_DIFF = 0, GPC_INT = 1, GPC_XOR = 2, GPC_UNION = 3 };

struct gpc_vertex {
  double x;
  double y;
};

struct gpc_vertex_list {
  int num_vertices;
  gpc_vertex* vertex;
};

struct gpc_polygon {
  int num_contours;
  int* hole;
  gpc_vertex_list* contour;
};

// Appends a copy of Contour. Raises ERangeError for a negative vertex count or
// a missing vertex array.
void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole);

// Result := Subject op Clip (0 difference, 1 intersection, 2 exclusive-or,
// 3 union). Contours of fewer than three vertices take no part. Raises
// ERangeError for another operation or a vertex that is not a finite number;
// Result is then empty.
void gpc_polygon_clip(gpc_op op, const gpc_polygon* subject, const gpc_polygon* clip, gpc_polygon* result);

void gpc_free_polygon(gpc_polygon* polygon);
