#pragma once
// One render of a map: a settings object that says what to draw (the world
// rectangle, the picture's size and resolution, the coordinate system, the
// layers in draw order) and a job that draws it. The map control's paint and
// the headless pictures of tests and hosts go through the same job, so a
// picture never needs a widget.
//
// The job asks each layer for its renderer when it is made (LayerRenderer.h),
// so the drawing reads neither the layers nor their tree; the renderers draw
// into the draw buffer of the viewport the job is given or makes. The job
// holds a render context for its length: drawing state, cancelling and the
// warnings of the render (a layer that failed to draw) stay with this render.
#include <QImage>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "drawing/RenderContext.h"
#include "geometry/Geometry2D.h"
#include "projection/CoordRecords.h"

class TdgtViewPort;
class TdgtLayerAbstract;
class TdgtLayerManagerNode;

struct TMapSettings {
  // The world rectangle on view; with Size it fixes the scale.
  TRect2D ViewRect{0, 0, 0, 0};
  QSize Size{400, 300};
  int DotsPerInch = 96;
  TCoordSys CoordSys;
  // Visible layers in the order they are drawn; not owned. A job reads them
  // only while it is made: its own settings hold none.
  std::vector<TdgtLayerAbstract*> Layers;

  // What the viewport shows now, with the visible layers of the manager's
  // groups in ascending draw order.
  static TMapSettings FromView(const TdgtViewPort& viewport, const TdgtLayerManagerNode& manager);
};

class TLayerRenderer;

class TMapRenderJob {
public:
  // Makes the layers' renderers; a layer that cannot make one is left out
  // with a warning.
  explicit TMapRenderJob(TMapSettings settings);
  ~TMapRenderJob();

  // Clears the viewport's draw buffer to white and draws the layers into it.
  // The viewport is expected to show the settings' view.
  void RenderInto(TdgtViewPort& viewport);
  // Makes a viewport for the settings, renders into it and answers the
  // picture (RGB, the settings' resolution); a null picture for an empty
  // size.
  QImage Render();

  // May be called from another thread; layers stop at their next check.
  void Cancel() { FContext.Cancel(); }
  // What went wrong in the last render, each text once.
  const std::vector<std::string>& Warnings() const { return FContext.Errors(); }
  const TMapSettings& Settings() const { return FSettings; }

private:
  void AddRenderer(TdgtLayerAbstract& layer);
  void DrawLayer(TLayerRenderer& renderer, TdgtViewPort& viewport);
  void LayerFailed(const std::string& caption, const std::exception& error);

  TMapSettings FSettings;
  TRenderContext FContext;
  std::vector<std::unique_ptr<TLayerRenderer>> FRenderers;
};

// Pixels per metre of a resolution given in dots per inch.
int DotsPerMeter(int dotsPerInch);
