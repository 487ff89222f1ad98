/*
 * Draws the grid layers: the cells as colours, relief shading and contour lines. Each Render asks
 * the shared placement for a transformation into the viewport's system. With none, the grid is
 * drawn straight into the viewport's draw buffer. With one, the cells are sampled at each pixel's
 * place in the grid's system, or the work is done in a view of the grid's own system and the
 * result is moved into the viewport.
 */
#include "display/GridLayerRenderer.h"

#include <utility>

#include "display/ContourLines.h"
#include "display/MapPlacement.h"
#include "display/MapSystemView.h"
#include "display/ViewPortUnit.h"
#include "drawing/RenderContext.h"
#include "maps/GridMaps.h"
#include "projection/CoordTransform.h"

namespace {

// Void heights have no place in shading.
constexpr int32_t VoidHeight = -9999;

// Passed to the shading and contour routines, which stop as soon as the current render context is
// cancelled.
bool RenderCancelled() { return CurrentRenderContext().Cancelled(); }

}  // namespace

TGridCellsRenderer::TGridCellsRenderer(TGridDrawState state, TValueColourFunc colourOf)
    : TLayerRenderer(state.Caption), FState(std::move(state)), FColourOf(std::move(colourOf)) {}

void TGridCellsRenderer::Render(TdgtViewPort& viewport) {
  const TGrid& Grid = *FState.Grid;
  if (const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(viewport)) {
    RasterizeGridPlaced(viewport, *Transform, Grid, FColourOf, FState.Geometry, FState.Alpha, FState.UseAlpha,
                        viewport.DrawBuffer());
    return;
  }
  // The world rectangle of every visible pixel, so no pixel on view is left out by View.
  RasterizeGrid(
      viewport, [&Grid](int32_t column, int32_t row) { return Grid.Value(column, row); }, FColourOf, FState.Geometry,
      FState.Alpha, FState.UseAlpha, PictureWorldRect(viewport, viewport.DrawBuffer()), viewport.DrawBuffer());
}

TReliefRenderer::TReliefRenderer(TGridDrawState state, THeightColourFunc colourOf, const TReliefParams& params)
    : TLayerRenderer(state.Caption), FState(std::move(state)), FColourOf(std::move(colourOf)), FParams(params) {}

void TReliefRenderer::Render(TdgtViewPort& viewport) {
  const TGrid& Grid = *FState.Grid;
  const TGridGeometry& Geometry = FState.Geometry;
  const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(viewport);
  if (!Transform) {
    DrawShadedRelief(Grid, Geometry, FParams, FColourOf, viewport, FState.Alpha, FState.UseAlpha, viewport.DrawBuffer(),
                     RenderCancelled);
    return;
  }
  const std::unique_ptr<TdgtViewPort> MapView = MapSystemViewOf(viewport, *Transform, viewport.DrawBuffer());
  // The map-system picture is shaded opaque and unblended; the layer's alpha is applied only in
  // the copy below. A failed view or a cancelled shading copies nothing.
  if (!MapView || !DrawShadedRelief(Grid, Geometry, FParams, FColourOf, *MapView, 255, false, MapView->DrawBuffer(),
                                    RenderCancelled))
    return;
  // Only pixels over a cell with a height, neither empty nor void, take the shaded pixel, so the
  // rest of the map-system picture never reaches the viewport.
  const auto HasHeight = [&](double x, double y) {
    const int32_t Height = Grid.ValueAt(Geometry, x, y);
    return Height != NoGridValue && Height != VoidHeight;
  };
  CopyPlacedPixels(viewport, *Transform, *MapView, HasHeight, FState.Alpha, FState.UseAlpha);
}

TContourRenderer::TContourRenderer(TGridDrawState state, std::vector<int32_t> levels, THeightColourFunc colourOf)
    : TLayerRenderer(state.Caption),
      FState(std::move(state)),
      FLevels(std::move(levels)),
      FColourOf(std::move(colourOf)) {}

void TContourRenderer::Render(TdgtViewPort& viewport) {
  const TGrid& Grid = *FState.Grid;
  std::vector<TContourSegment> Segments;
  if (const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(viewport)) {
    const std::unique_ptr<TdgtViewPort> MapView = MapSystemViewOf(viewport, *Transform, viewport.DrawBuffer());
    if (!MapView) return;
    Segments = ContoursOnView(Grid, FState.Geometry, FLevels, *MapView, MapView->DrawBuffer(), RenderCancelled);
    // The segments are traced in the grid's system and then moved into the view's before the
    // shared drawing step below.
    PlaceSegments(Segments, *Transform);
  } else {
    Segments = ContoursOnView(Grid, FState.Geometry, FLevels, viewport, viewport.DrawBuffer(), RenderCancelled);
  }
  DrawContourSegments(Segments, FColourOf, viewport, viewport.DrawBuffer());
}
