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

bool RenderCancelled() { return CurrentRenderContext().Cancelled(); }

}  // namespace

TGridCellsRenderer::TGridCellsRenderer(TGridDrawState State, TValueColourFunc ColourOf)
    : TLayerRenderer(State.Caption), FState(std::move(State)), FColourOf(std::move(ColourOf)) {}

void TGridCellsRenderer::Render(TdgtViewPort& Viewport) {
  const TGrid& Grid = *FState.Grid;
  if (const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(Viewport)) {
    RasterizeGridPlaced(Viewport, *Transform, Grid, FColourOf, FState.Geometry, FState.Alpha, FState.UseAlpha,
                        Viewport.DrawBuffer());
    return;
  }
  RasterizeGrid(
      Viewport, [&Grid](int32_t Column, int32_t Row) { return Grid.Value(Column, Row); }, FColourOf, FState.Geometry,
      FState.Alpha, FState.UseAlpha, PictureWorldRect(Viewport, Viewport.DrawBuffer()), Viewport.DrawBuffer());
}

TReliefRenderer::TReliefRenderer(TGridDrawState State, THeightColourFunc ColourOf, const TReliefParams& Params)
    : TLayerRenderer(State.Caption), FState(std::move(State)), FColourOf(std::move(ColourOf)), FParams(Params) {}

void TReliefRenderer::Render(TdgtViewPort& Viewport) {
  const TGrid& Grid = *FState.Grid;
  const TGridGeometry& Geometry = FState.Geometry;
  const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(Viewport);
  if (!Transform) {
    DrawShadedRelief(Grid, Geometry, FParams, FColourOf, Viewport, FState.Alpha, FState.UseAlpha, Viewport.DrawBuffer(),
                     RenderCancelled);
    return;
  }
  const std::unique_ptr<TdgtViewPort> MapView = MapSystemViewOf(Viewport, *Transform, Viewport.DrawBuffer());
  if (!MapView || !DrawShadedRelief(Grid, Geometry, FParams, FColourOf, *MapView, 255, false, MapView->DrawBuffer(),
                                    RenderCancelled))
    return;
  const auto HasHeight = [&](double X, double Y) {
    const int32_t Height = Grid.ValueAt(Geometry, X, Y);
    return Height != NoGridValue && Height != VoidHeight;
  };
  CopyPlacedPixels(Viewport, *Transform, *MapView, HasHeight, FState.Alpha, FState.UseAlpha);
}

TContourRenderer::TContourRenderer(TGridDrawState State, std::vector<int32_t> Levels, THeightColourFunc ColourOf)
    : TLayerRenderer(State.Caption),
      FState(std::move(State)),
      FLevels(std::move(Levels)),
      FColourOf(std::move(ColourOf)) {}

void TContourRenderer::Render(TdgtViewPort& Viewport) {
  const TGrid& Grid = *FState.Grid;
  std::vector<TContourSegment> Segments;
  if (const std::shared_ptr<const TCoordTransform> Transform = FState.Placement->Into(Viewport)) {
    const std::unique_ptr<TdgtViewPort> MapView = MapSystemViewOf(Viewport, *Transform, Viewport.DrawBuffer());
    if (!MapView) return;
    Segments = ContoursOnView(Grid, FState.Geometry, FLevels, *MapView, MapView->DrawBuffer(), RenderCancelled);
    PlaceSegments(Segments, *Transform);
  } else {
    Segments = ContoursOnView(Grid, FState.Geometry, FLevels, Viewport, Viewport.DrawBuffer(), RenderCancelled);
  }
  DrawContourSegments(Segments, FColourOf, Viewport, Viewport.DrawBuffer());
}
