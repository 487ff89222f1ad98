#pragma once
// Contour lines of height grids by marching squares. They are traced on the
// cells on view at the picture's resolution (the sampling lattice of
// GridGeometry.h), at every draw: a grid of any size costs what the picture
// costs, and nothing is kept for the whole grid. Zoomed out the squares join
// the cells under adjacent pixels, zoomed in adjacent cells, corners at the
// cell centres.
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/Geometry2D.h"
#include "maps/GridGeometry.h"
#include "options/DisplayColorRecords.h"

class TGrid;
class TdgtViewPort;

struct TContourSegment {
  int32_t Height = 0;
  TPoint2D P1, P2;
};

// The heights to trace: those of the contour list, ascending and each once;
// an empty list gives every 10 m from Lowest to Highest (multiples of 10).
std::vector<int32_t> ContourLevels(const std::vector<TContourColorRec>& list, int32_t lowest, int32_t highest);

// The segments of one square for each level (ascending) that crosses it.
// Corners run north-west, north-east, south-east, south-west, with their
// world positions; a corner at a level counts as above it. Saddles are
// split by the square's mean height.
void ContourSquare(const double (&z)[4], const TPoint2D (&corner)[4], const std::vector<int32_t>& levels,
                   std::vector<TContourSegment>& out);

// The segments of the grid's part on view in Target (the viewport's
// picture). Squares with a corner without height are left out. Stops,
// keeping what it found, when Cancelled answers true.
std::vector<TContourSegment> ContoursOnView(const TGrid& grid, const TGridGeometry& geometry,
                                            const std::vector<int32_t>& levels, const TdgtViewPort& viewPort,
                                            const QImage& target, const std::function<bool()>& cancelled);

// Draws each segment as a line in the colour ColourOf gives its height, in
// device coordinates of the viewport. A segment whose device ends equal the
// previous one's is skipped, and one is drawn only when both ends lie inside
// the visible pixels (VisiblePixels). Answers the number drawn.
int DrawContourSegments(const std::vector<TContourSegment>& segments,
                        const std::function<uint32_t(int32_t height)>& colourOf, const TdgtViewPort& viewPort,
                        QImage& target);
