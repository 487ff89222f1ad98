/*
 * Draws a raster map's picture into a viewport's 24-bit draw buffer. The layer takes extent,
 * contents cell and coordinate parameters from its raster map, and queries the contents for the
 * picture whenever a renderer is made. Each renderer holds that picture and the layer's shared
 * placement. When coordinates carry over, Render looks up picture pixels for whole rows and
 * columns at once; otherwise it maps each view pixel back through the transformation.
 */
#include "display/MapRasterLayer.h"

#include <QImage>

#include <cmath>
#include <utility>
#include <vector>

#include "display/GridRasterizer.h"
#include "display/ViewPortUnit.h"
#include "document/zirORIDataBase.h"
#include "maps/GridGeometry.h"
#include "maps/RasterMap.h"

ZEV_DEFINE_CLASS(TdgtRasterLyr, TdgtLayerPixel, TLayerClass, TLayerClassOf<TdgtRasterLyr>)

namespace {

// A colour value (red in the low byte) from Qt's 0xAARRGGBB.
uint32_t ColourOf(QRgb pixel) {
  // Drops alpha and puts red in the low byte; for example, 0xFF112233 gives 0x332211.
  return uint32_t(qRed(pixel)) | uint32_t(qGreen(pixel)) << 8 | uint32_t(qBlue(pixel)) << 16;
}

// The picture's pixel (X, Y): 8-bit pictures through their palette, 32-bit
// ones from their rows, anything else through Qt.
QRgb PixelOf(const QImage& image, const QList<QRgb>& palette, int x, int y) {
  switch (image.format()) {
    case QImage::Format_Indexed8: {
      const uchar Index = image.constScanLine(y)[x];
      // An index past the palette gives 0.
      return Index < palette.size() ? palette[Index] : 0;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      // Both formats store one QRgb per pixel, so the row is read directly instead of calling
      // pixel each time.
      return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    default:
      return image.pixel(x, y);
  }
}

// The map's picture as it was when the renderer was made, placed over the
// map's extent.
class TRasterRenderer final : public TLayerRenderer {
public:
  TRasterRenderer(const std::string& caption, QImage image, const TRect2D& place,
                  std::shared_ptr<TMapPlacement> placement, uint8_t alpha, bool useAlpha)
      : TLayerRenderer(caption),
        FImage(std::move(image)),
        FPlace(place),
        FPlacement(std::move(placement)),
        FAlpha(alpha),
        FUseAlpha(useAlpha) {}
  void Render(TdgtViewPort& viewport) override;

private:
  void DrawPlaced(TdgtViewPort& viewport, const TCoordTransform& transform, const QList<QRgb>& palette);

  const QImage FImage;
  const TRect2D FPlace;
  const std::shared_ptr<TMapPlacement> FPlacement;
  const uint8_t FAlpha;
  const bool FUseAlpha;
};

void TRasterRenderer::Render(TdgtViewPort& viewport) {
  QImage& Target = viewport.DrawBuffer();
  // Only 24-bit buffers are drawn into; pixels are written three bytes apart.
  if (Target.isNull() || Target.depth() != 24) return;
  const double ImageWidth = FPlace.Right - FPlace.Left, ImageHeight = FPlace.Top - FPlace.Bottom;
  // The negated test also rejects NaN sizes.
  if (!(ImageWidth > 0 && ImageHeight > 0)) return;
  // Fetched once per render; it is empty for pictures without a palette.
  const QList<QRgb> Palette = FImage.colorTable();
  if (const std::shared_ptr<const TCoordTransform> Transform = FPlacement->Into(viewport)) {
    DrawPlaced(viewport, *Transform, Palette);
    return;
  }
  // The picture's pixels are the cells of a grid over the map's extent.
  const QRect Pixels = VisiblePixels(viewport, Target);
  if (Pixels.isEmpty()) return;
  // Counts from column and row 0 to the rectangle's far edge, matching the scan lines indexed from
  // 0 below.
  const int Width = Pixels.right() + 1, Height = Pixels.bottom() + 1;
  const TRect2D Picture = PictureWorldRect(viewport, Target);
  // Columns are measured from the picture's left edge and rows from its top, since picture rows
  // run downward. A negative entry marks a view pixel outside the picture.
  const std::vector<int32_t> Columns =
      CellsUnderPixels(Picture.Left - FPlace.Left, (Picture.Right - Picture.Left) / Width, Width,
                       ImageWidth / FImage.width(), FImage.width());
  const std::vector<int32_t> Rows = CellsUnderPixels(FPlace.Top - Picture.Top, (Picture.Top - Picture.Bottom) / Height,
                                                     Height, ImageHeight / FImage.height(), FImage.height());
  for (size_t Y = 0; Y < Rows.size(); ++Y) {
    if (Rows[Y] < 0) continue;
    uchar* Line = Target.scanLine(int(Y));
    for (size_t X = 0; X < Columns.size(); ++X)
      if (Columns[X] >= 0)
        PutPixel(Line + X * 3, ColourOf(PixelOf(FImage, Palette, Columns[X], Rows[Y])), FAlpha, FUseAlpha);
  }
}

void TRasterRenderer::DrawPlaced(TdgtViewPort& viewport, const TCoordTransform& transform, const QList<QRgb>& palette) {
  const double PixelWidth = (FPlace.Right - FPlace.Left) / FImage.width(),
               PixelHeight = (FPlace.Top - FPlace.Bottom) / FImage.height();
  ForEachPlacedPixel(viewport, transform, viewport.DrawBuffer(), [&](uchar* line, int x, double mapX, double mapY) {
    // Floor makes points just left of or above the picture negative, so the check below rejects
    // them.
    const double Column = std::floor((mapX - FPlace.Left) / PixelWidth),
                 Row = std::floor((FPlace.Top - mapY) / PixelHeight);
    // The negated comparison also rejects NaN coordinates.
    if (!(Column >= 0 && Row >= 0 && Column < FImage.width() && Row < FImage.height())) return;
    PutPixel(line + x * 3, ColourOf(PixelOf(FImage, palette, int(Column), int(Row))), FAlpha, FUseAlpha);
  });
}

}  // namespace

// Without a raster map owner, the contents cell stays null and no renderer is ever made.
TdgtRasterLyr::TdgtRasterLyr(TObject* owner) : TdgtLayerPixel(owner) {
  SetLayerCode(ClassLayerType());
  if (const auto* Map = dynamic_cast<const TdgtRasterMap*>(owner)) {
    FMapExtent = Map->Extent();
    FContents = Map->ContentsCell();
    FPlacement = std::make_shared<TMapPlacement>(Map->CoordBlock().Params);
  }
}

void TdgtRasterLyr::ComputeExtent() { SetExtent(FPlacement->ExtentIn(FMapExtent, Viewport())); }

std::unique_ptr<TLayerRenderer> TdgtRasterLyr::DoCreateRenderer() {
  struct TPictureAnswer : TMapAnswer {
    void Picture(const QImage& found) override { Image = found; }
    QImage Image;
  } Answer;
  if (FContents && FContents->Contents) FContents->Contents->Query({FMapExtent, 0}, Answer);
  // No picture, as while the map is closed, means no renderer.
  if (Answer.Image.isNull()) return nullptr;
  return std::make_unique<TRasterRenderer>(Caption(), std::move(Answer.Image), FMapExtent, FPlacement, Alpha(),
                                           UseAlpha());
}

void RegisterRasterLayerKind() { RegisterLayerIfFree<TdgtRasterLyr>(); }
