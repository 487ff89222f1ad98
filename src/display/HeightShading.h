#pragma once
// Relief shading of height grids by Horn's method: the slope and aspect of
// each place come from its 3 x 3 neighbourhood (Horn's weights 1, 2, 1), and
// the shade is the light a sun at the given azimuth and altitude throws on
// that slope:
//   shade = 255 (sin(alt) cos(slope) + cos(alt) sin(slope) cos(az - aspect)),
// with negative light as 0. The shade is worked out only at the cells on view
// at the picture's resolution (the sampling lattice of GridGeometry.h):
// zoomed out the neighbours are the cells under the adjacent pixels, zoomed
// in the adjacent cells. Nothing is ever made at one pixel per cell of the
// whole grid: the lattice is a decimated walk of the cells, reading about as
// many cells as the picture has pixels however large the grid, and each
// pixel is exactly the full-resolution shade of the cell under it. (A thinned
// copy of the grid was tried: it saved under a tenth of the time at 8000 x
// 8000 cells but moved the Horn window, changing some elevation colours near
// steep colour steps by tens of levels.)
//
// Colour: the shaded colour is the cell's "Normal" mode colour (elevation
// steps, sea level 0x8787D3) multiplied by the shade, as a multiply blend of
// a grey hillshade over a hypsometric tint does. So slopes read as relief
// while the height colours stay recognisable; flat ground under a sun at 45
// degrees shows at 71 % of its colour.
//
// The 64-byte relief parameters (TReliefShadeRec) as this library reads
// them; offsets in bytes, 16-bit little-endian values:
//   +0  Kd      strength of the shade in percent (default 100: the colour is
//               multiplied by the whole shade; 0 leaves the colours flat)
//   +4  ZScale  vertical exaggeration in fiftieths (default 50: z factor 1)
//   +6  Sun     the sun's altitude in degrees above the horizon (default 45)
//   +8  azimuth of the sun in degrees clockwise from north; 0, the stored
//               default, stands for 315 (north-west), 360 for north
// The other fields (Ks, height and colour ranges, water colour, flags) are
// kept as stored and not read by the shading.
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>

#include "maps/GridGeometry.h"
#include "options/DisplayColorRecords.h"

class TGrid;
class TdgtViewPort;

struct TReliefParams {
  double Azimuth = 315;  // degrees clockwise from north
  double Altitude = 45;  // degrees above the horizon
  double ZFactor = 1;
  double Strength = 1;  // 0 .. 1
};

TReliefParams ReliefParamsOf(const TReliefShadeRec& record);

// Nine heights row by row from the north-west corner, and the world
// distances between the window's outer columns and outer rows (twice the
// spacing: 2 x CellSize at full resolution).
struct THornWindow {
  std::array<double, 9> Z{};
  double Width = 2;
  double Height = 2;
};

// Horn's shade of the window's centre, 0 .. 255.
double HornShade(const THornWindow& window, const TReliefParams& params);

// A colour value (red in the low byte) darkened by a shade of 0 .. 255.
uint32_t ShadedColour(uint32_t colour, double shade, double strength);

// The heights of a grid as the relief algorithms see them: rows fetched
// straight from the grid, void heights (-9999) and cells off the grid or in
// unread rows as NoGridValue.
TLatticeRowFetch HeightRowFetch(const TGrid& grid);

// Shades the part of the grid on view into Target (the viewport's picture),
// each pixel in the shaded colour of the lattice node under it. colourOf
// gives a height's colour. A cell without height is not drawn; a missing
// neighbour continues the slope along its row or column (the centre's height
// when it cannot), so the grid's edges and the rims of void cells shade like
// their surroundings. False, with nothing drawn, when Cancelled answered
// true.
bool DrawShadedRelief(const TGrid& grid, const TGridGeometry& geometry, const TReliefParams& params,
                      const std::function<uint32_t(int32_t height)>& colourOf, const TdgtViewPort& viewPort,
                      uint8_t alpha, bool blend, QImage& target, const std::function<bool()>& cancelled);
