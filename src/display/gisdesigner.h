#pragma once
// The map control: a window onto one map view (MapView.h). It shows the
// view's picture in its map area between the rulers and the status bar,
// places the legend control over it, and turns the mouse, the wheel and the
// keys into view commands and tools. Geo sets attach the view itself.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "display/MapControlCommands.h"
#include "display/MapControlPanels.h"
#include "display/MapControlTools.h"
#include "display/WheelAccumulator.h"
#include "geometry/Geometry2D.h"

class TdgtViewPort;
class TdgtLayerManagerNode;
class TdgtDrawLegend;
class TMapView;

class TzirORI : public QWidget, private TMapControlCommands {
  Q_OBJECT

public:
  static constexpr int TopPanelHeight = TMapControlPanels::TopPanelHeight;
  static constexpr int LeftPanelWidth = TMapControlPanels::LeftPanelWidth;
  static constexpr int StatusBarHeight = TMapControlPanels::StatusBarHeight;
  static constexpr int SelectDelayMs = 100;

  // Needs the layer kinds registered: the layer manager makes one group per
  // registered kind.
  explicit TzirORI(QWidget* parent = nullptr);
  ~TzirORI() override;

  bool ViewTopRuler() const { return FPanels.TopRuler; }
  bool ViewLeftRuler() const { return FPanels.LeftRuler; }
  bool ShowStatus() const { return FPanels.StatusBar; }
  void SetViewTopRuler(bool value);
  void SetViewLeftRuler(bool value);
  void SetShowStatus(bool value);

  // Places the control; a hidden control gets no resize events, so the
  // viewport takes the new map area here.
  void SetBounds(const QRect& bounds);

  TMapView& View() const { return *FView; }
  TdgtViewPort& Viewport() const;
  TdgtViewPort& Viewport() override;
  TdgtLayerManagerNode& LayerManager() const;

  // The control over the view's legend. Hidden until shown; theme layers
  // enter the legend as the layer manager adds them and leave it as it
  // removes them.
  TdgtDrawLegend& Legend() const { return *FLegend; }
  void SetLegendVisible(bool value);

  // The control's rectangle without the left ruler panel, the top panel and
  // the status bar, each while it is shown.
  QRect MapArea() const;
  // The view's picture, at the map area's size, with the legend over it
  // while the legend is shown.
  QImage RenderToBitmap();

  TMouseOperator CurrOperator() const { return FTools.Operator(); }
  void SetCurrOperator(TMouseOperator value);

  // View commands; device points are relative to the map area.
  void ZoomIn(const QPoint& p1, const QPoint& p2) override;
  void ZoomOut(const QPoint& p) override;
  void Pan(const QPoint& p1, const QPoint& p2) override;
  void RefreshView() override;
  // Window message 5124 with a scale factor: the scale times the factor.
  int32_t ScaleByMessage(double factor);
  // Window message 5125: ZoomToRect of the rectangle; without one nothing
  // changes. Answered with 1 either way.
  int32_t ZoomToRectMessage(const TRect2D* r);
  TPoint2D DeviceToWorld(int x, int y) const;
  QPoint WorldToDevice(double x, double y) const;
  // What went wrong in the last render (a layer that failed to draw).
  const std::vector<std::string>& RenderWarnings() const;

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
  void FitViewportToMapArea();
  // The legend control follows the legend's place over the map area.
  void PlaceLegend();

  TMapControlPanels FPanels;
  std::unique_ptr<TMapView> FView;
  // A child widget; freed first when the control goes.
  TdgtDrawLegend* FLegend = nullptr;
  TMapControlTools FTools{*this};
  TWheelAccumulator FWheel;
  QPoint FLastMouse;
  std::string FHintText;
  QPoint FHintPoint;
  QPolygon FSelectionOutline;
  QRegion FSelectionRegion;
};
