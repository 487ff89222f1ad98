#pragma once
// The renderers of the grid layers: the cells on view one colour per value,
// relief shading and contour lines. Each holds the grid the map held when it
// was made (grids are shared and never change) and copies of the layer's
// colours, so it draws on after the layer, its settings or its map change or
// go.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/GridRasterizer.h"
#include "display/HeightShading.h"
#include "display/LayerRenderer.h"
#include "maps/GridGeometry.h"

class TGrid;
class TMapPlacement;

// What every grid renderer draws from.
struct TGridDrawState {
  std::string Caption;
  std::shared_ptr<const TGrid> Grid;
  // Where the grid lies, its counts cut to what the grid holds.
  TGridGeometry Geometry;
  // Shared with the layer: the transformation into a view's system is made
  // once per system.
  std::shared_ptr<TMapPlacement> Placement;
  uint8_t Alpha = 255;
  bool UseAlpha = false;
};

// The colour of a height.
using THeightColourFunc = std::function<uint32_t(int32_t height)>;

// The cells on view, each in the colour of its value. A grid of another
// coordinate system than the view's is sampled at each pixel's place in the
// grid's system.
class TGridCellsRenderer final : public TLayerRenderer {
public:
  TGridCellsRenderer(TGridDrawState state, TValueColourFunc colourOf);
  void Render(TdgtViewPort& viewport) override;

private:
  const TGridDrawState FState;
  const TValueColourFunc FColourOf;
};

// Relief shading (HeightShading.h). A grid of another system is shaded in a
// picture of its own system, whose pixels then go to the view's pixels over
// cells with a height.
class TReliefRenderer final : public TLayerRenderer {
public:
  TReliefRenderer(TGridDrawState state, THeightColourFunc colourOf, const TReliefParams& params);
  void Render(TdgtViewPort& viewport) override;

private:
  const TGridDrawState FState;
  const THeightColourFunc FColourOf;
  const TReliefParams FParams;
};

// Contour lines at Levels (ContourLines.h), each in the colour of its
// height. A grid of another system is traced in its own system and the
// segments moved into the view's.
class TContourRenderer final : public TLayerRenderer {
public:
  TContourRenderer(TGridDrawState state, std::vector<int32_t> levels, THeightColourFunc colourOf);
  void Render(TdgtViewPort& viewport) override;

private:
  const TGridDrawState FState;
  const std::vector<int32_t> FLevels;
  const THeightColourFunc FColourOf;
};
