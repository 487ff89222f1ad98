#include "display/gisdesigner.h"

#include <QPainter>

namespace {
// Pictures carry the screen resolution that point sizes were made for.
constexpr int ReportDotsPerMeter = 3780;  // 96 dots per inch
}

TzirORI::TzirORI(QWidget* parent) : QWidget(parent) { resize(400, 300); }

QRect TzirORI::MapArea() const {
  QRect area = rect();
  if (FViewLeftRuler) area.setLeft(area.left() + LeftPanelWidth);
  if (FViewTopRuler) area.setTop(area.top() + TopPanelHeight);
  if (FShowStatus) area.setBottom(area.bottom() - StatusBarHeight);
  return area.isValid() ? area : QRect(area.topLeft(), QSize(0, 0));
}

QImage TzirORI::RenderToBitmap() {
  const QRect area = MapArea();
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.setDotsPerMeterX(ReportDotsPerMeter);
  picture.setDotsPerMeterY(ReportDotsPerMeter);
  if (picture.isNull()) return picture;
  QPainter painter(&picture);
  PaintMap(painter, QRect(QPoint(0, 0), area.size()));
  return picture;
}

void TzirORI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintMap(painter, MapArea());
}

void TzirORI::PaintMap(QPainter& painter, const QRect& area) {
  painter.fillRect(area, Qt::white);
}
