#pragma once
// The translation of a DXF drawing's records into vector map elements:
// lines and polylines (bulges as arcs), points, circles, arcs and ellipses
// as polylines, splines as polylines through their curve (or through their
// fit points), hatches as regions of their boundary paths (outer ring and
// holes), texts as labels, and inserts as the entities of their block put
// in place by the insert's scale, rotation and insertion point.
//
// The entities of block definitions are drawn only through inserts. An
// entity of a block on layer "0" takes the layer of the insert that places
// it. A block that inserts itself, nesting deeper than the limits allow and
// copies beyond their budget are skipped with a warning.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "io/DigitalMapElements.h"
#include "io/DxfRecords.h"
#include "io/FileWarnings.h"

struct TDxfInsertLimits {
  int MaxDepth = 16;
  // Points made by inserted copies of blocks; each copy also counts one.
  size_t MaxPoints = 2'000'000;
};

// An affine map of drawing coordinates: Linear times the point, plus Offset.
struct TDxfPlacement {
  std::array<std::array<double, 3>, 3> Linear{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  TPoint3D Offset{0, 0, 0};

  static TDxfPlacement Scaling(double factor);
  TPoint3D Apply(const TPoint3D& p) const;
  TPoint3D ApplyLinear(const TPoint3D& v) const;
  // This placement after Inner: Apply(Inner.Apply(p)).
  TDxfPlacement After(const TDxfPlacement& inner) const;
};

// Where an INSERT puts the copy at Column and Row of its block (whose base
// point is Base), in the world coordinates of the drawing.
TDxfPlacement InsertPlacement(const TDxfEntity& insert, const TPoint3D& base, int32_t column, int32_t row);

struct TDxfElement {
  std::unique_ptr<DigitalMapElements::TdgtObject> Element;
  // Index into TDxfRecords::Layers.
  int32_t Layer = 0;
};

// The elements of the ENTITIES section in file order, every point through
// Placement (the map unit's scale). Entities that make no element are
// skipped with a warning in Warnings.
std::vector<TDxfElement> DxfElements(const TDxfRecords& records, const TDxfPlacement& placement,
                                     TFileWarnings& warnings, const TDxfInsertLimits& limits = {});
