#include "overlay/ReportComposer.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdint>
#include <filesystem>

#include "core/AppLog.h"
#include "core/AtomicFile.h"
#include "core/Exceptions.h"
#include "core/FontRecord.h"
#include "core/WinColor.h"
#include "display/MapView.h"
#include "display/ViewPortUnit.h"
#include "drawing/WindowsBitmap.h"
#include "io/WorldFile.h"
#include "projection/CoordSysWkt.h"
#include "projection/Projection.h"

namespace {

// Writes Text as File, all at once; empty Text removes an older File.
void ReplaceOrRemove(const std::filesystem::path& file, const std::string& text) {
  if (!text.empty()) {
    ReplaceFile(file, text);
    return;
  }
  std::error_code missing;
  if (!std::filesystem::remove(file, missing) && missing)
    throw EInOutError("The old file " + file.string() + " could not be removed: " + missing.message());
}

// The view's system as WKT; empty when it has none that WKT states, which
// costs the picture nothing but its system.
std::string ViewSystemWkt(const TdgtViewPort& view, TWktFlavour flavour) {
  if (!view.HasExtent() || !view.Projection().IsSet()) return "";
  try {
    return CoordSysWkt(view.Projection().CoordSys(), flavour);
  } catch (const EDPSInvalid& error) {
    WriteLog(std::string("The snapshot's coordinate system is not written: ") + error.what());
    return "";
  }
}

// GDAL's side file of a picture, holding its system.
std::string GdalSideFile(const std::string& wkt) {
  if (wkt.empty()) return "";
  std::string escaped;
  for (const char c : wkt) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  return "<PAMDataset>\n  <SRS dataAxisToSRSAxisMapping=\"1,2\">" + escaped + "</SRS>\n</PAMDataset>\n";
}

// A world file and the view's coordinate system beside the picture place it
// where the maps are, for GIS tools: the system as ESRI WKT in a ".prj",
// and in the ".aux.xml" that GDAL (and through it QGIS and MapServer) reads
// a system from. A view without maps has no place: older files of the name
// would misplace the new picture, so they go.
void PlaceSnapshot(const TdgtViewPort& view, const std::string& fileName) {
  ReplaceOrRemove(WorldFilePath(fileName), view.HasExtent() ? WorldFileText(view.PicturePlacement()) : "");
  ReplaceOrRemove(std::filesystem::path(fileName).replace_extension(".prj"), ViewSystemWkt(view, TWktFlavour::Esri));
  ReplaceOrRemove(fileName + ".aux.xml", GdalSideFile(ViewSystemWkt(view, TWktFlavour::Gdal)));
}

}  // namespace

void TReportComposer::SetTitle(std::string text, TOverlayPoint position, const TOverlayFontRec& font) {
  FTitle = TOverlayTitle{std::move(text), position.X, position.Y, font};
}

QImage TReportComposer::RenderSnapshot(TMapView& view) const {
  QImage picture = view.RenderPicture();
  if (picture.isNull())
    throw EInvalidArgument("The picture has no map area: the window is smaller than its rulers and status bar");
  DrawTitle(picture);
  DrawFrame(picture);
  return picture;
}

// A Windows bitmap whatever the name's extension says, made in memory and
// written all at once: a failed save leaves an older picture of the name.
void TReportComposer::SaveSnapshot(TMapView& view, const std::string& fileName) const {
  ReplaceFile(fileName, WindowsBitmap24(RenderSnapshot(view)));
  PlaceSnapshot(view.Viewport(), fileName);
}

void TReportComposer::DrawTitle(QImage& picture) const {
  if (!FTitle || FTitle->Text.empty()) return;
  const QFont font = FontFromRecord(FTitle->Font);
  const QString text = QString::fromUtf8(FTitle->Text.data(), static_cast<qsizetype>(FTitle->Text.size()));
  // Text is placed by the top left corner of its cell. The position may be
  // anywhere in 32 bits: a cell that cannot touch the picture is not drawn,
  // so the painter only ever sees coordinates near the picture.
  const QRect extent = QFontMetrics(font).boundingRect(QRect(0, 0, picture.width(), picture.height()),
                                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  const int64_t x = FTitle->X, y = FTitle->Y;
  if (x >= picture.width() || y >= picture.height() || x + extent.right() < 0 || y + extent.bottom() < 0) return;
  QPainter painter(&picture);
  painter.setFont(font);
  painter.setPen(ColorFromWin(FTitle->Font.Color));
  painter.setBrush(Qt::NoBrush);
  const QRect cell(static_cast<int>(x), static_cast<int>(y), picture.width() - static_cast<int>(x) + extent.width(),
                   picture.height() - static_cast<int>(y) + extent.height());
  painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// A teal frame of width 3 centred on the picture's outline shrunk by one
// pixel: the outermost three pixels of every side.
void TReportComposer::DrawFrame(QImage& picture) {
  QPainter painter(&picture);
  const QColor teal = ColorFromWin(clTeal);
  const int w = picture.width();
  const int h = picture.height();
  painter.fillRect(0, 0, w, FrameWidth, teal);
  painter.fillRect(0, h - FrameWidth, w, FrameWidth, teal);
  painter.fillRect(0, 0, FrameWidth, h, teal);
  painter.fillRect(w - FrameWidth, 0, FrameWidth, h, teal);
}
