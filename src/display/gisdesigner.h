#pragma once
// The map control. It paints its map area between the rulers and the status
// bar and renders that area into pictures for reports.
#include <QImage>
#include <QRect>
#include <QWidget>

class TzirORI : public QWidget {
  Q_OBJECT

public:
  static constexpr int TopPanelHeight = 21;
  static constexpr int LeftPanelWidth = 21;
  static constexpr int StatusBarHeight = 19;

  explicit TzirORI(QWidget* parent = nullptr);

  bool ViewTopRuler() const { return FViewTopRuler; }
  bool ViewLeftRuler() const { return FViewLeftRuler; }
  bool ShowStatus() const { return FShowStatus; }
  void SetViewTopRuler(bool value) { FViewTopRuler = value; }
  void SetViewLeftRuler(bool value) { FViewLeftRuler = value; }
  void SetShowStatus(bool value) { FShowStatus = value; }

  // The control's rectangle without the left ruler panel, the top panel and
  // the status bar, each while it is shown.
  QRect MapArea() const;
  // A picture of the map area, at the map area's size.
  QImage RenderToBitmap();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void PaintMap(QPainter& painter, const QRect& area);

  bool FViewTopRuler = true;
  bool FViewLeftRuler = true;
  bool FShowStatus = true;
};
