#pragma once
// Cells of a regular grid in view. The grid's top-left corner is Origin (world
// Y up, so rows grow downwards), its cells are squares of CellSize, and it has
// Columns x Rows cells.
#include <QRect>

#include "geometry/Geometry2D.h"

// The cells that View touches, clipped to the grid, as an inclusive QRect of
// column (x) and row (y) indices. False (Cells left invalid) when View misses
// the grid or the grid is degenerate.
bool RectInfo(const TPoint2D& Origin, double CellSize, int Columns, int Rows, const TRect2D& View, QRect& Cells);

// Widens R to the world edges of the whole cells it touches, clipped to the
// grid. False, R unchanged, when R misses the grid.
bool AdjustRect(const TPoint2D& Origin, double CellSize, int Columns, int Rows, TRect2D& R);
