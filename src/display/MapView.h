#pragma once
// One map view: the viewport, the layers in their tree, the legend over the
// picture, and what the view does when maps come and go (taking a map's
// coordinate system, zooming to what it shows). It is a plain object: the map
// control paints it and forwards the mouse to it, a report renders it, and a
// test drives it, without any widget. Pictures come from one render job
// (MapRenderJob.h).
#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/LayerNodeUnit.h"
#include "display/LegendPainter.h"
#include "display/LegendsManager.h"
#include "document/GeoSetMessages.h"
#include "geometry/Geometry2D.h"

class QPainter;
class TdgtViewPort;

// The legend of a view: what it lists, how it looks, and where it lies over
// the picture (in picture pixels).
struct TMapLegend {
  static constexpr int DefaultWidth = 160;
  static constexpr int DefaultHeight = 240;
  // Where the legend first lies, from the picture's top-left corner.
  static constexpr int DefaultOffset = 8;

  TLegendsManager Manager;
  TLegendLook Look;
  QRect Bounds{DefaultOffset, DefaultOffset, DefaultWidth, DefaultHeight};
  bool Visible = false;
};

class TMapView final : public TGeoSetMapControl, private TLayerViewPolicy {
public:
  // Pictures carry the screen resolution that point sizes were made for.
  static constexpr int DotsPerInch = 96;
  static constexpr int32_t ThemeRasterLayerType = 0x481;
  static constexpr int32_t ThemeVectorLayerType = 0x482;

  // Needs the layer kinds registered: the layer manager makes one group per
  // registered kind.
  TMapView();
  ~TMapView();
  TMapView(const TMapView&) = delete;
  TMapView& operator=(const TMapView&) = delete;

  TdgtViewPort& Viewport() const { return *FViewport; }
  TdgtLayerManagerNode& LayerManager() const { return *FLayerManager; }
  TMapLegend& Legend() { return FLegend; }
  const TMapLegend& Legend() const { return FLegend; }
  // The legend's entries or look changed.
  void LegendChanged();

  // The picture's size in pixels; the viewport takes it.
  void SetPictureSize(QSize size);
  QSize PictureSize() const;

  // View commands; device points are picture pixels.
  void ZoomIn(const QPoint& p1, const QPoint& p2);
  void ZoomOut(const QPoint& p);
  void Pan(const QPoint& p1, const QPoint& p2);
  // Ignored for an invalid rectangle.
  void ZoomToRect(const TRect2D& r);
  void ZoomFull();
  void ZoomToMaps();
  void ZoomToModels();
  void ZoomToThemes();
  // Moves the centre of the full extent to the centre of the picture.
  void CenterFull();
  void SetScale(double s);

  // Draws the layers into the viewport's draw buffer when forced or when the
  // buffers need it, and passes the picture to the display buffer: what a
  // map control paints.
  void RedrawLayers(bool force);
  // A new picture of the view through a render job, with the legend over it
  // while the legend is shown; white while the view has no extent.
  QImage RenderPicture();
  // Paints the legend into a picture at its place; a failure joins the
  // render warnings.
  void PaintLegend(QPainter& painter);
  // What went wrong in the last render (a layer that failed to draw).
  const std::vector<std::string>& RenderWarnings() const { return FRenderWarnings; }

  // Something on view changed: the owner repaints. Set by a map control.
  std::function<void()> OnInvalidate;
  // The legend changed: the owner repaints it.
  std::function<void()> OnLegendChanged;

  // What the geo sets attached to this view tell it.
  void GeoSetClosing(TdgtGeoSet& geoSet) override;
  void GeoSetRedraw(TdgtGeoSet& geoSet, uint32_t message) override;
  void ThemeFieldsChanged(TdgtGeoSet& geoSet) override;
  void ThemeRecord(TdgtGeoSet& geoSet, uint32_t message, const TThemeRecordMessage& record) override;
  void GeoSetItemRemoved(TdgtGeoSet& geoSet, TTVNodeItem& item) override;
  void ApplyCoordSys(TdgtGeoSet& geoSet, const TCoordSys& coordSys) override;

private:
  // What the layer manager asks when a map is added.
  bool AcceptMap(const TdgtMap& map, TMapAdoption& adoption) override;
  void MapShown(const TMapAdoption& adoption) override;
  void AdoptSystemOf(const TdgtMap& map);
  TRect2D ConvertViewTo(const TdgtMap& map) const;

  void WireLegend();
  void Invalidate();
  void ViewChanged(bool hasExtent);
  // After layers were added or removed: the union of their extents becomes
  // the full extent.
  void LayersChanged();
  void ZoomToExtent(const TRect2D& extent);
  void AddWarning(const std::string& warning);

  std::unique_ptr<TdgtViewPort> FViewport;
  std::unique_ptr<TdgtLayerManagerNode> FLayerManager;
  TMapLegend FLegend;
  std::vector<std::string> FRenderWarnings;
};

// What the layer tree asks of a map view's legend. Each does nothing without
// a view; Repaint repaints the legend after.
void AddLayerLegend(TMapView* view, TdgtLayerAbstract& layer, bool repaint);
void RemoveLayerLegend(TMapView* view, TdgtLayerAbstract& layer, bool repaint);
void RefreshLayerLegend(TMapView* view, const TdgtLayerAbstract& layer, bool repaint);
// Always repaints.
void MoveLayerLegend(TMapView* view, const TdgtLayerAbstract& layer, int newIndex);
// Always -1: the layer tree then adds a layer's legend afresh instead of
// moving it within its theme legend.
int IndexOfLayerLegend(TMapView* view, const TdgtLayerAbstract& layer);
// Whether the theme legend of the layer's type is shown; false without one.
bool IsLayerLegendVisible(TMapView* view, const TdgtLayerAbstract& layer);
