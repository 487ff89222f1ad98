/*
 * Builds render settings from a live viewport and its layer tree, then turns each layer into a
 * renderer once, in the constructor, so later drawing touches only the renderers. RenderInto
 * clears the buffer and label region and draws the renderers in order until cancelled or the scale
 * is zero. Creation and drawing failures both go through LayerFailed, so either one becomes a
 * logged warning. Render builds its own viewport from the settings and crops the draw buffer's
 * margins away.
 */
#include "display/MapRenderJob.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/AppLog.h"
#include "core/Format.h"
#include "display/LayerBase.h"
#include "display/LayerNodeUnit.h"
#include "display/ViewPortUnit.h"
#include "projection/Projection.h"

// Example: 96 dpi gives 96 / 0.0254 = 3779.53, rounded to 3780.
int DotsPerMeter(int dotsPerInch) { return static_cast<int>(std::lround(dotsPerInch / 0.0254)); }

TMapSettings TMapSettings::FromView(const TdgtViewPort& viewport, const TdgtLayerManagerNode& manager) {
  TMapSettings Settings;
  Settings.ViewRect = viewport.ViewRect();
  Settings.Size = QSize(viewport.Width(), viewport.Height());
  Settings.CoordSys = viewport.Projection().CoordSys();
  // Groups in the manager's order, and layers by index within each group, make the draw order;
  // hidden layers are skipped.
  for (int G = 0; G < manager.GroupCount(); ++G) {
    const TdgtLayerGroupNode& Group = manager.Group(G);
    for (int L = 0; L < Group.LayerCount(); ++L)
      if (Group.Layer(L).Visible()) Settings.Layers.push_back(&Group.Layer(L));
  }
  return Settings;
}

TMapRenderJob::TMapRenderJob(TMapSettings settings) : FSettings(std::move(settings)) {
  for (TdgtLayerAbstract* Layer : FSettings.Layers) AddRenderer(*Layer);
  FSettings.Layers.clear();
}

TMapRenderJob::~TMapRenderJob() = default;

void TMapRenderJob::AddRenderer(TdgtLayerAbstract& layer) {
  try {
    // A layer that answers no renderer is left out without a warning; only an exception becomes
    // one.
    if (std::unique_ptr<TLayerRenderer> Renderer = layer.CreateRenderer()) FRenderers.push_back(std::move(Renderer));
  } catch (const std::exception& E) {
    LayerFailed(layer.Caption(), E);
  }
}

void TMapRenderJob::RenderInto(TdgtViewPort& viewport) {
  TRenderContextScope Scope(FContext);
  FContext.ClearErrors();  // the warnings are this render's
  viewport.ClearDrawBuffer();
  // The region is reset both before and after drawing, so no labels left from this render carry
  // into the viewport's next use.
  viewport.ResetLabelRegion();
  for (const std::unique_ptr<TLayerRenderer>& Renderer : FRenderers) {
    // Checked before each layer, so a cancel takes effect at the next layer boundary and never
    // mid-layer.
    if (FContext.Cancelled() || viewport.Scale() == 0) break;
    DrawLayer(*Renderer, viewport);
  }
  viewport.ResetLabelRegion();
}

// A layer that fails leaves what it drew; the others still draw.
void TMapRenderJob::DrawLayer(TLayerRenderer& renderer, TdgtViewPort& viewport) {
  try {
    renderer.Render(viewport);
  } catch (const std::exception& E) {
    LayerFailed(renderer.Caption(), E);
  }
}

void TMapRenderJob::LayerFailed(const std::string& caption, const std::exception& error) {
  // The same text goes to the render's warnings and to the log.
  const std::string Text = Format("Layer %s was not drawn: %s", {caption, std::string(error.what())});
  FContext.AddError(Text);
  WriteLog(Text);
}

QImage TMapRenderJob::Render() {
  // An empty size (either side zero or less) returns a null image before any viewport is made.
  if (FSettings.Size.isEmpty()) return QImage();
  TdgtViewPort Viewport;
  Viewport.BeginUpdate();
  Viewport.SetWidth(FSettings.Size.width());
  Viewport.SetHeight(FSettings.Size.height());
  Viewport.Projection().SetCoordSys(FSettings.CoordSys);
  Viewport.ZoomToRect(FSettings.ViewRect);
  RenderInto(Viewport);
  // The draw buffer has margins around the picture; copying Size pixels from the margin offsets
  // crops them off.
  QImage Picture = Viewport.DrawBuffer().copy(
      QRect(Viewport.MarginX(), Viewport.MarginY(), FSettings.Size.width(), FSettings.Size.height()));
  Picture.setDotsPerMeterX(DotsPerMeter(FSettings.DotsPerInch));
  Picture.setDotsPerMeterY(DotsPerMeter(FSettings.DotsPerInch));
  return Picture;
}
