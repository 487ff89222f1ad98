#pragma once
// The map control. It owns a viewport and a layer manager, shows the layers
// of the geo sets attached to it in its map area between the rulers and the
// status bar, navigates, and renders that area into pictures for reports.
// Its paint and its pictures both come from one render job (MapRenderJob.h),
// so what a report saves is what the control shows.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "display/MapControlCommands.h"
#include "display/MapControlTools.h"
#include "display/WheelAccumulator.h"
#include "document/GeoSetMessages.h"
#include "geometry/Geometry2D.h"

class TdgtViewPort;
class TdgtLayerManagerNode;
class TdgtDrawLegend;

class TzirORI : public QWidget, public TGeoSetMapControl, private TMapControlCommands {
  Q_OBJECT

public:
  static constexpr int TopPanelHeight = 21;
  static constexpr int LeftPanelWidth = 21;
  static constexpr int StatusBarHeight = 19;
  static constexpr int SelectDelayMs = 100;
  static constexpr int32_t ThemeRasterLayerType = 0x481;
  static constexpr int32_t ThemeVectorLayerType = 0x482;

  // Needs the layer kinds registered: the layer manager makes one group per
  // registered kind.
  explicit TzirORI(QWidget* parent = nullptr);
  ~TzirORI() override;

  bool ViewTopRuler() const { return FViewTopRuler; }
  bool ViewLeftRuler() const { return FViewLeftRuler; }
  bool ShowStatus() const { return FShowStatus; }
  void SetViewTopRuler(bool value);
  void SetViewLeftRuler(bool value);
  void SetShowStatus(bool value);

  // Places the control; a hidden control gets no resize events, so the
  // viewport takes the new map area here.
  void SetBounds(const QRect& bounds);

  TdgtViewPort& Viewport() const { return *FViewport; }
  TdgtViewPort& Viewport() override { return *FViewport; }
  TdgtLayerManagerNode& LayerManager() const { return *FLayerManager; }

  // The legend over the map. Hidden until shown; theme layers enter it as
  // the layer manager adds them and leave it as it removes them.
  TdgtDrawLegend& Legend() const { return *FLegend; }
  void SetLegendVisible(bool value);

  // The control's rectangle without the left ruler panel, the top panel and
  // the status bar, each while it is shown.
  QRect MapArea() const;
  // A picture of the map area, at the map area's size, with the legend over
  // it while the legend is shown.
  QImage RenderToBitmap();

  TMouseOperator CurrOperator() const { return FTools.Operator(); }
  void SetCurrOperator(TMouseOperator value);

  // View commands; device points are relative to the map area.
  void ZoomIn(const QPoint& p1, const QPoint& p2) override;
  void ZoomOut(const QPoint& p) override;
  void Pan(const QPoint& p1, const QPoint& p2) override;
  // Ignored for an invalid rectangle.
  void ZoomToRect(const TRect2D& r);
  void ZoomFull();
  void ZoomToMaps();
  void ZoomToModels();
  void ZoomToThemes();
  // Moves the centre of the full extent to the centre of the map area.
  void CenterFull();
  void SetScale(double s);
  void RefreshView() override;
  // Window message 5124 with a scale factor: the scale times the factor.
  int32_t ScaleByMessage(double factor);
  // Window message 5125: ZoomToRect of the rectangle; without one nothing
  // changes. Answered with 1 either way.
  int32_t ZoomToRectMessage(const TRect2D* r);
  // Draws the layers into the viewport's draw buffer when forced or when the
  // buffers need it, and passes the picture to the display buffer.
  void RedrawLayers(bool force);
  TPoint2D DeviceToWorld(int x, int y) const;
  QPoint WorldToDevice(double x, double y) const;
  // What went wrong in the last render (a layer that failed to draw).
  const std::vector<std::string>& RenderWarnings() const { return FRenderWarnings; }

  // What the geo sets attached to this control tell it.
  void GeoSetClosing(TdgtGeoSet& geoSet) override;
  void GeoSetRedraw(TdgtGeoSet& geoSet, uint32_t message) override;
  void ThemeFieldsChanged(TdgtGeoSet& geoSet) override;
  void ThemeRecord(TdgtGeoSet& geoSet, uint32_t message, const TThemeRecordMessage& record) override;
  void GeoSetItemRemoved(TdgtGeoSet& geoSet, TTVNodeItem& item) override;
  void ApplyCoordSys(TdgtGeoSet& geoSet, const TCoordSys& coordSys) override;

  // The measuring tools' text and where it shows, while one is shown.
  const std::string& HintText() const { return FHintText; }
  // The last shape drawn by a selection tool, in map-area pixels.
  const QPolygon& SelectionOutline() const { return FSelectionOutline; }
  // The theme raster and theme vector layers on view select what lies in
  // the outline's region; the outline goes. Runs 100 ms after a shape.
  void SelectInsideOutline();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // What the tools ask of the control.
  void ShowHint(const std::string& text, const QPoint& near) override;
  void HideHint() override;
  bool HasSelectionOutline() const override { return !FSelectionOutline.isEmpty(); }
  void SelectInside(const TSelectionShape& shape, TCombinationMode mode) override;
  void Invalidate() override { update(); }

  // A widget point in map-area pixels.
  QPoint MapPoint(const QPointF& widgetPoint) const;
  // Operator class 0: the visible layers hear the mouse.
  void BroadcastMouse(int kind, Qt::MouseButton button, Qt::KeyboardModifiers keys, const QPoint& p);
  void PaintHint(QPainter& painter) const;

  void PaintMap(QPainter& painter, const QRect& area);
  // The legend drawn where it lies over the map area at mapOrigin.
  void PaintLegendOver(QPainter& painter, const QPoint& mapOrigin);
  void WireLegend();
  void FitViewportToMapArea();
  void ViewChanged(bool hasExtent);
  // After layers were added or removed: the union of their extents becomes
  // the full extent.
  void LayersChanged();
  void ZoomToExtent(const TRect2D& extent);

  bool FViewTopRuler = true;
  bool FViewLeftRuler = true;
  bool FShowStatus = true;
  std::unique_ptr<TdgtViewPort> FViewport;
  std::unique_ptr<TdgtLayerManagerNode> FLayerManager;
  // A child widget; freed first when the control goes.
  TdgtDrawLegend* FLegend = nullptr;
  std::vector<std::string> FRenderWarnings;
  TMapControlTools FTools{*this};
  TWheelAccumulator FWheel;
  QPoint FLastMouse;
  std::string FHintText;
  QPoint FHintPoint;
  QPolygon FSelectionOutline;
  QRegion FSelectionRegion;
};
