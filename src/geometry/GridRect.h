#pragma once
// Cells of a regular grid in view. The grid's top-left corner is Origin (world
// Y up, so rows grow downwards), its cells are squares of CellSize, and it has
// Columns x Rows cells.
#include <QRect>

#include "geometry/Geometry2D.h"

// The cells that View touches, clipped to the grid, as an inclusive QRect of
// column (x) and row (y) indices. False (Cells left invalid) when View misses
// the grid or the grid is degenerate.
bool RectInfo(const TPoint2D& origin, double cellSize, int columns, int rows, const TRect2D& view, QRect& cells);

// Widens R to the world edges of the whole cells it touches, clipped to the
// grid. False, R unchanged, when R misses the grid.
bool AdjustRect(const TPoint2D& origin, double cellSize, int columns, int rows, TRect2D& r);
