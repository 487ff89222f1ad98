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

int DotsPerMeter(int DotsPerInch) { return static_cast<int>(std::lround(DotsPerInch / 0.0254)); }

TMapSettings TMapSettings::FromView(const TdgtViewPort& Viewport, const TdgtLayerManagerNode& Manager) {
  TMapSettings Settings;
  Settings.ViewRect = Viewport.ViewRect();
  Settings.Size = QSize(Viewport.Width(), Viewport.Height());
  Settings.CoordSys = Viewport.Projection().CoordSys();
  for (int G = 0; G < Manager.GroupCount(); ++G) {
    const TdgtLayerGroupNode& Group = Manager.Group(G);
    for (int L = 0; L < Group.LayerCount(); ++L)
      if (Group.Layer(L).Visible()) Settings.Layers.push_back(&Group.Layer(L));
  }
  return Settings;
}

TMapRenderJob::TMapRenderJob(TMapSettings Settings) : FSettings(std::move(Settings)) {
  for (TdgtLayerAbstract* Layer : FSettings.Layers) AddRenderer(*Layer);
  FSettings.Layers.clear();
}

TMapRenderJob::~TMapRenderJob() = default;

void TMapRenderJob::AddRenderer(TdgtLayerAbstract& Layer) {
  try {
    if (std::unique_ptr<TLayerRenderer> Renderer = Layer.CreateRenderer()) FRenderers.push_back(std::move(Renderer));
  } catch (const std::exception& E) {
    LayerFailed(Layer.Caption(), E);
  }
}

void TMapRenderJob::RenderInto(TdgtViewPort& Viewport) {
  TRenderContextScope Scope(FContext);
  FContext.ClearErrors();  // the warnings are this render's
  Viewport.ClearDrawBuffer();
  Viewport.ResetLabelRegion();
  for (const std::unique_ptr<TLayerRenderer>& Renderer : FRenderers) {
    if (FContext.Cancelled() || Viewport.Scale() == 0) break;
    DrawLayer(*Renderer, Viewport);
  }
  Viewport.ResetLabelRegion();
}

// A layer that fails leaves what it drew; the others still draw.
void TMapRenderJob::DrawLayer(TLayerRenderer& Renderer, TdgtViewPort& Viewport) {
  try {
    Renderer.Render(Viewport);
  } catch (const std::exception& E) {
    LayerFailed(Renderer.Caption(), E);
  }
}

void TMapRenderJob::LayerFailed(const std::string& Caption, const std::exception& Error) {
  const std::string Text = Format("Layer %s was not drawn: %s", {Caption, std::string(Error.what())});
  FContext.AddError(Text);
  WriteLog(Text);
}

QImage TMapRenderJob::Render() {
  if (FSettings.Size.isEmpty()) return QImage();
  TdgtViewPort Viewport;
  Viewport.BeginUpdate();
  Viewport.SetWidth(FSettings.Size.width());
  Viewport.SetHeight(FSettings.Size.height());
  Viewport.Projection().SetCoordSys(FSettings.CoordSys);
  Viewport.ZoomToRect(FSettings.ViewRect);
  RenderInto(Viewport);
  QImage Picture = Viewport.DrawBuffer().copy(
      QRect(Viewport.MarginX(), Viewport.MarginY(), FSettings.Size.width(), FSettings.Size.height()));
  Picture.setDotsPerMeterX(DotsPerMeter(FSettings.DotsPerInch));
  Picture.setDotsPerMeterY(DotsPerMeter(FSettings.DotsPerInch));
  return Picture;
}
